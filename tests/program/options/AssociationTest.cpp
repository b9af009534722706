// The association entries as AssociateRegFiles writes them: the exact keys
// and default values for paths with and without spaces, what it does to an
// association that other programs or broken values left, and the paths it
// refuses.
#include <string>

#include "OptionsSupport.h"
#include "options/Association.h"
#include "registry/KeyPaths.h"

namespace qev::test {
namespace {

using AssociationTest = OptionsTest;

void RemoveAssociation()
{
    DeleteSubKey(HKEY_CLASSES_ROOT, u".reg");
    DeleteSubKey(HKEY_CLASSES_ROOT, u"regfile");
}

// The longest path the program's buffer holds, with spaces in it.
std::string LongestPath()
{
    std::string path = "\\Program Files\\";
    while (path.size() < MAX_PATH - 9)
        path += "q";
    return path + "\\qev.exe";
}

TEST_F(AssociationTest, WritesTheFourEntriesForEveryKindOfPath)
{
    const std::string paths[] = {
        "/opt/qev/bin/qev",
        "\\Windows\\qev.exe",
        "\\Program Files\\Qev\\qev.exe",
        "\\Storage Card\\My Tools\\qev.exe",
        "\\ﾌﾟﾛｸﾞﾗﾑ\\Qev 日本語\\qev.exe",
        "\\Windows\\qev,1.exe",
        LongestPath(),
    };
    ASSERT_EQ(LongestPath().size(), size_t(MAX_PATH - 1));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        RemoveAssociation();
        EXPECT_EQ(AssociateRegFiles(U16(path).c_str()), ERROR_SUCCESS);
        EXPECT_EQ(AssociationKeys(), AssociationFor(path));
    }
    // Spelled out once: a path with a space is quoted in the command only.
    EXPECT_EQ(AssociationFor("\\Program Files\\qev.exe")[9],
              "regfile\\Shell\\Open\\Command||sz|\"\\Program Files\\qev.exe\" \"%1\"");
    EXPECT_EQ(AssociationFor("\\Program Files\\qev.exe")[5], "regfile\\DefaultIcon||sz|\\Program Files\\qev.exe,-101");
    EXPECT_EQ(AssociationFor("\\qev.exe")[9], "regfile\\Shell\\Open\\Command||sz|\\qev.exe \"%1\"");
}

// What the registry held before: each default value becomes the program's
// own REG_SZ text; other values and keys stay where they were.
TEST_F(AssociationTest, ReplacesWhatOtherProgramsAndBrokenValuesLeft)
{
    const std::string path = "\\Program Files\\Qev\\qev.exe";
    const Lines ours = AssociationFor(path);
    const std::string tooLong(20000, 'x');
    struct Case {
        const char* what;
        Lines before;
        Lines after;
    };
    const Case cases[] = {
        {"nothing", {}, ours},
        {"our own association", ours, ours},
        {"another program's",
         {".reg||sz|otherreg", ".reg|Content Type|sz|text/plain", "otherreg||sz|Other", "regfile|EditFlags|dword|0",
          "regfile||sz|Old Registry File", "regfile\\DefaultIcon||sz|\\Windows\\other.exe,-5",
          "regfile\\Shell\\Open\\Command||sz|other.exe %1", "regfile\\Shell\\Edit\\Command||sz|notepad.exe %1"},
         {".reg", ".reg||sz|regfile", ".reg|Content Type|sz|text/plain", "regfile", "regfile|EditFlags|dword|0",
          "regfile||sz|Registry File", "regfile\\DefaultIcon", "regfile\\DefaultIcon||sz|" + path + ",-101",
          "regfile\\Shell", "regfile\\Shell\\Open", "regfile\\Shell\\Open\\Command",
          "regfile\\Shell\\Open\\Command||sz|\"" + path + "\" \"%1\"", "regfile\\Shell\\Edit",
          "regfile\\Shell\\Edit\\Command", "regfile\\Shell\\Edit\\Command||sz|notepad.exe %1"}},
        {"values of other types",
         {".reg||dword|7", "regfile||3|de ad be", "regfile\\DefaultIcon||7|41 00 00 00 42 00 00 00 00 00",
          "regfile\\Shell\\Open\\Command||2|25 00 31 00 00 00"},
         ours},
        {"empty, odd-sized and unterminated texts",
         {".reg||sz|", "regfile||1|", "regfile\\DefaultIcon||1|41", "regfile\\Shell\\Open\\Command||1|41 00 42 00"},
         ours},
        {"a text longer than any path", {"regfile\\DefaultIcon", "regfile\\Shell\\Open\\Command||sz|" + tooLong}, ours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveAssociation();
        BuildTree(HKEY_CLASSES_ROOT, u"", c.before);
        EXPECT_EQ(AssociateRegFiles(U16(path).c_str()), ERROR_SUCCESS);
        EXPECT_EQ(AssociationKeys(), c.after);
        // Pressing Set again writes the same entries again.
        EXPECT_EQ(AssociateRegFiles(U16(path).c_str()), ERROR_SUCCESS);
        EXPECT_EQ(AssociationKeys(), c.after);
    }
    // The rest of HKEY_CLASSES_ROOT is not touched.
    EXPECT_EQ(DumpTree(HKEY_CLASSES_ROOT, u"otherreg"), Lines{"||sz|Other"});
    EXPECT_EQ(DumpTree(HKEY_CLASSES_ROOT, u".txt"), Lines{"||sz|txtfile"});
}

// A path the program's buffer could not have held, or none, writes nothing.
TEST_F(AssociationTest, RefusesAPathTooLongForTheBuffer)
{
    RemoveAssociation();
    std::u16string tooLong = U16(LongestPath() + "x");
    EXPECT_EQ(AssociateRegFiles(tooLong.c_str()), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(AssociateRegFiles(nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(AssociateRegFiles(u""), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(AssociationKeys(), Lines{});
}

// The program's own path, whole or not at all.
TEST_F(AssociationTest, TheProgramPathIsWholeOrAnError)
{
    const std::u16string own = U16(ProgramPath());
    ASSERT_FALSE(own.empty());
    const DWORD length = DWORD(own.size());
    struct Case {
        DWORD capacity;
        LONG error;
        std::u16string path;
    };
    const Case cases[] = {
        {MAX_PATH, ERROR_SUCCESS, own},
        {length + 1, ERROR_SUCCESS, own},
        {length, ERROR_INSUFFICIENT_BUFFER, u""},
        {2, ERROR_INSUFFICIENT_BUFFER, u""},
    };
    for (const Case& c : cases) {
        WCHAR path[MAX_PATH] = u"unset";
        EXPECT_EQ(GetProgramPath(path, c.capacity), c.error) << c.capacity;
        EXPECT_EQ(std::u16string(path), c.path) << c.capacity;
    }
}

}  // namespace
}  // namespace qev::test
