// The path and text helpers of the registry layer, as tables of cases.
#include <fstream>
#include <string>

#include <windows.h>

#include "TestDevice.h"
#include "registry/KeyPaths.h"

namespace {

using qev::test::DeviceTest;
using qev::test::TempDir;
using qev::test::U16;
using qev::test::U8;

// A handle that matches none of the four roots; its name comes out empty.
const HKEY NotARoot = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000004u));

TEST(KeyPathsTest, RootKeysAreTheFourRootsInFixedOrder)
{
    // This has to be fatal, because the lines below index the table up to 3.
    ASSERT_EQ(4, RootKeyCount);
    EXPECT_EQ(HKEY_CLASSES_ROOT, RootKeys[0].handle);
    EXPECT_EQ(HKEY_CURRENT_USER, RootKeys[1].handle);
    EXPECT_EQ(HKEY_LOCAL_MACHINE, RootKeys[2].handle);
    EXPECT_EQ(HKEY_USERS, RootKeys[3].handle);
    EXPECT_EQ("HKEY_CLASSES_ROOT", U8(RootKeyName(HKEY_CLASSES_ROOT)));
    EXPECT_EQ("HKEY_CURRENT_USER", U8(RootKeyName(HKEY_CURRENT_USER)));
    EXPECT_EQ("HKEY_LOCAL_MACHINE", U8(RootKeyName(HKEY_LOCAL_MACHINE)));
    EXPECT_EQ("HKEY_USERS", U8(RootKeyName(HKEY_USERS)));
    EXPECT_EQ("", U8(RootKeyName(NotARoot)));
    EXPECT_EQ("", U8(RootKeyName(nullptr)));
}

// A null path counts the same as an empty one. An unknown root contributes no name, but a path
// after it still gets its backslash, so "Software" becomes "\Software".
struct FormatCase {
    HKEY root;
    const WCHAR* subKey;
    const char* name;
};

const FormatCase kFormatCases[] = {
    {HKEY_LOCAL_MACHINE, u"Software\\X", "HKEY_LOCAL_MACHINE\\Software\\X"},
    {HKEY_CURRENT_USER, u"", "HKEY_CURRENT_USER"},
    {HKEY_USERS, nullptr, "HKEY_USERS"},
    {NotARoot, u"", ""},
    {NotARoot, nullptr, ""},
    {NotARoot, u"Software", "\\Software"},
};

TEST(KeyPathsTest, FormatKeyNameJoinsRootNameAndPath)
{
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        WCHAR out[64];
        size_t length = FormatKeyName(out, 64, c.root, c.subKey);
        EXPECT_EQ(c.name, U8(out));
        // The returned length leaves out the terminating zero.
        EXPECT_EQ(std::string(c.name).size(), length);
    }
}

TEST(KeyPathsTest, FormatKeyNameCutsToItsBufferAndReportsTheWholeLength)
{
    WCHAR out[8];
    for (WCHAR& c : out)
        c = u'#';
    // The whole name has 10 + 1 + 9 = 20 characters, while the buffer holds 7 and the zero. As
    // with snprintf, a result not below the capacity means that the text was cut.
    EXPECT_EQ(20u, FormatKeyName(out, 8, HKEY_USERS, u"Abcdefghi"));
    EXPECT_EQ("HKEY_US", U8(out));
    // A null buffer of size 0 is allowed and asks for the length alone.
    EXPECT_EQ(20u, FormatKeyName(nullptr, 0, HKEY_USERS, u"Abcdefghi"));
}

TEST(KeyPathsTest, FullKeyNameIsTheWholeFormattedName)
{
    for (const FormatCase& c : kFormatCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, U8(FullKeyName(c.root, c.subKey).c_str()));
    }
    // A path longer than any fixed buffer of the interface comes back whole.
    std::u16string deep;
    // 200 times 4 characters and "Last" give a path of 804, and with the root name and its
    // backslash a full name of 823.
    for (int i = 0; i < 200; ++i)
        deep += u"Key\\";
    deep += u"Last";
    std::u16string name = FullKeyName(HKEY_LOCAL_MACHINE, deep.c_str());
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\" + U8(deep), U8(name));
    EXPECT_EQ(name.size(), FormatKeyName(nullptr, 0, HKEY_LOCAL_MACHINE, deep.c_str()));
}

struct SplitCase {
    const char* fullName;
    HKEY root;
    const char* rest;  // null: no root matches and rest is left alone
};

// A root name must be followed by a backslash or by the end of the text, so HKEY_USERSX is no
// match. It must also start the text: a leading backslash or minus sign is not skipped.
const SplitCase kSplitCases[] = {
    {"hkey_local_machine\\Software", HKEY_LOCAL_MACHINE, "Software"},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, ""},
    {"HKEY_LOCAL_MACHINE\\", HKEY_LOCAL_MACHINE, ""},
    {"HKEY_CLASSES_ROOT\\.reg\\Shell", HKEY_CLASSES_ROOT, ".reg\\Shell"},
    {"Hkey_Current_User\\A", HKEY_CURRENT_USER, "A"},
    {"HKEY_USERS", HKEY_USERS, ""},
    {"HKEY_USERSX", nullptr, nullptr},
    {"HKEY_LOCAL_MACHINEX", nullptr, nullptr},
    {"\\HKEY_LOCAL_MACHINE\\Software", nullptr, nullptr},
    {"-HKEY_LOCAL_MACHINE\\X", nullptr, nullptr},
    {"HKEY_LOCAL", nullptr, nullptr},
    {"", nullptr, nullptr},
};

TEST(KeyPathsTest, SplitRootPrefixFindsTheRootWithoutRegardToCase)
{
    for (const SplitCase& c : kSplitCases) {
        SCOPED_TRACE(c.fullName);
        std::u16string fullName = U16(c.fullName);
        // The pointer itself is compared later, not its text, to prove that a failed split does
        // not write to rest.
        const WCHAR* untouched = u"untouched";
        const WCHAR* rest = untouched;
        EXPECT_EQ(c.root, SplitRootPrefix(fullName.c_str(), &rest));
        if (c.rest)
            EXPECT_EQ(c.rest, U8(rest));
        else
            EXPECT_EQ(untouched, rest);
    }
}

struct AppendCase {
    const char* path;
    const char* result;
};

const AppendCase kAppendCases[] = {
    {"", ""},
    {"Software", "Software\\"},
    {"Software\\", "Software\\"},
    {"A\\B", "A\\B\\"},
};

TEST(KeyPathsTest, AppendBackslashEndsANonEmptyPathWithOneBackslash)
{
    for (const AppendCase& c : kAppendCases) {
        SCOPED_TRACE(c.path);
        // The array starts zeroed because copy adds no terminator.
        WCHAR path[32] = {};
        std::u16string text = U16(c.path);
        text.copy(path, text.size());
        WCHAR* end = AppendBackslash(path, 32);
        EXPECT_EQ(c.result, U8(path));
        // The returned pointer is at the new terminating zero, where a caller can go on writing.
        // It is null on failure, so it is checked before it is read.
        ASSERT_NE(nullptr, end);
        EXPECT_EQ(0, *end);
        EXPECT_EQ(path + std::string(c.result).size(), end);
    }
}

TEST(KeyPathsTest, AppendBackslashLeavesAFullBufferAlone)
{
    // Three letters and the zero fill the buffer; the backslash needs a fifth place. On failure
    // the path stays whole.
    WCHAR path[4] = u"abc";
    EXPECT_EQ(nullptr, AppendBackslash(path, 4));
    EXPECT_EQ("abc", U8(path));
    WCHAR roomy[5] = u"abc";
    EXPECT_EQ(roomy + 4, AppendBackslash(roomy, 5));
    EXPECT_EQ("abc\\", U8(roomy));
}

// An empty side adds no backslash, and one already at the end of the first path is not doubled.
struct JoinCase {
    const char* first;
    const char* second;
    const char* result;
};

const JoinCase kJoinCases[] = {
    {"", "Sub", "Sub"},
    {"Software", "", "Software"},
    {"Software", "Sub", "Software\\Sub"},
    {"Software\\", "Sub", "Software\\Sub"},
    {"A\\B", "C\\D", "A\\B\\C\\D"},
    {"", "", ""},
};

TEST(KeyPathsTest, JoinKeyPathPutsOneBackslashBetweenNonEmptyPaths)
{
    for (const JoinCase& c : kJoinCases) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        WCHAR out[32];
        std::u16string first = U16(c.first), second = U16(c.second);
        EXPECT_EQ(out, JoinKeyPath(out, 32, first.c_str(), second.c_str()));
        EXPECT_EQ(c.result, U8(out));
    }
}

TEST(KeyPathsTest, JoinKeyPathRefusesAResultThatDoesNotFit)
{
    WCHAR out[8];
    EXPECT_EQ(out, JoinKeyPath(out, 8, u"abc", u"def"));  // 7 characters and the zero
    EXPECT_EQ("abc\\def", U8(out));
    // One more letter needs 9 places. Unlike AppendBackslash, a failed join empties its output, so
    // a cut path can never be taken for another key.
    EXPECT_EQ(nullptr, JoinKeyPath(out, 8, u"abc", u"defg"));
    EXPECT_EQ("", U8(out));
    // The room is checked even when there is nothing to join: "abc" alone needs 4 places.
    EXPECT_EQ(nullptr, JoinKeyPath(out, 3, u"abc", u""));
    EXPECT_EQ("", U8(out));
}

struct QuoteCase {
    const char* text;
    const char* result;
};

// Just the space character calls for quotes; a tab does not, and an empty text stays empty.
const QuoteCase kQuoteCases[] = {
    {"\\Windows\\Qev.exe", "\\Windows\\Qev.exe"},
    {"\\Program Files\\Qev.exe", "\"\\Program Files\\Qev.exe\""},
    {" ", "\" \""},
    {"", ""},
    {"a\tb", "a\tb"},
};

TEST(KeyPathsTest, QuoteIfSpacesQuotesOnlyTextsWithASpace)
{
    for (const QuoteCase& c : kQuoteCases) {
        SCOPED_TRACE(c.text);
        WCHAR text[64] = {};
        std::u16string source = U16(c.text);
        source.copy(text, source.size());
        EXPECT_TRUE(QuoteIfSpaces(text, 64));
        EXPECT_EQ(c.result, U8(text));
    }
}

TEST(KeyPathsTest, QuoteIfSpacesNeedsRoomForBothQuotes)
{
    // Five characters, two quotes and the zero need 8 places. With 6 the call fails and leaves the
    // text unquoted but intact.
    WCHAR tight[6] = u"a b c";
    EXPECT_FALSE(QuoteIfSpaces(tight, 6));
    EXPECT_EQ("a b c", U8(tight));
    WCHAR exact[8] = u"a b c";
    EXPECT_TRUE(QuoteIfSpaces(exact, 8));
    EXPECT_EQ("\"a b c\"", U8(exact));
}

using FileExistsTest = DeviceTest;

TEST_F(FileExistsTest, TrueOnlyForAPathWhoseAttributesCanBeRead)
{
    TempDir dir;
    std::string file = dir.Path() + "/some file.reg";
    // The stream is a temporary that closes at the end of the statement, so the file is on disk
    // before it is looked up.
    std::ofstream(file) << "REGEDIT4\r\n";
    EXPECT_TRUE(FileExists(U16(file).c_str()));
    // A directory counts as existing too, so a true result does not mean that the path can be read
    // as a file.
    EXPECT_TRUE(FileExists(U16(dir.Path()).c_str()));
    EXPECT_FALSE(FileExists(U16(dir.Path() + "/missing.reg").c_str()));
    EXPECT_FALSE(FileExists(u""));
    EXPECT_FALSE(FileExists(nullptr));
}

}  // namespace
