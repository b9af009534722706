// Files as real users have them: LF line ends, blanks after a key line, a
// byte-order mark, the desktop's UTF-16 format with its deletions, Japanese
// double-byte texts, and names and texts up to the registry's limits. Each
// case is the file's bytes, then the registry and the import's result.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderSupport.h"
#include "RegGrammar.tab.h"
#include "TestDevice.h"
#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "registry/KeyPaths.h"
#include "regfile/RegImport.h"
#include "regfile/RegLexer.h"

namespace qev::test {
namespace {

using namespace std::string_literals;

const std::string kKey = "[HKEY_CURRENT_USER\\T]\r\n";
const std::string kDesktop = "Windows Registry Editor Version 5.00\r\n\r\n";

// The text as a UTF-16 LE file with its byte-order mark.
std::string Utf16File(const std::u16string& text)
{
    std::string bytes = "\xff\xfe";
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// The UTF-16 bytes of a text and its terminator, as DumpValues shows them.
std::string TextHex(const std::u16string& text)
{
    std::string out;
    char byte[8];
    for (char16_t unit : text + u'\0') {
        std::snprintf(byte, sizeof byte, "%02x%02x", unit & 0xFF, unit >> 8);
        out += byte;
    }
    return out;
}

struct FileCase {
    const char* what;
    std::string file;
    std::string values;   // of HKEY_CURRENT_USER\T afterwards
    std::string subKeys;  // of HKEY_CURRENT_USER\T afterwards
    std::vector<std::string> boxes;
    std::u16string deeper = u"";  // a key below HKEY_CURRENT_USER\T to look into, with its values
    std::string deeperValues = "";
};

class RealFilesTest : public DeviceTest {
protected:
    // Imports each file into a registry whose HKEY_CURRENT_USER\T holds the
    // value "old" and the subkey Old with a subkey of its own.
    void ExpectCases(const FileCase* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            const FileCase& c = cases[i];
            DeleteSubKey(HKEY_CURRENT_USER, u"T");
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"T\\Old\\Deeper", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                      nullptr),
                      ERROR_SUCCESS);
            RegCloseKey(key);
            ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"T", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
            DWORD one = 1;
            RegSetValueExW(key, u"old", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
            RegCloseKey(key);
            boxes_.Clear();
            ImportResult result = ApplyRegFile(WriteFile(folder_.Path(), "real.reg", c.file).c_str());
            EXPECT_EQ(result, c.boxes.empty() ? ImportResult::Clean : ImportResult::Problems) << c.what;
            EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), c.values) << c.what;
            EXPECT_EQ(DumpSubKeys(HKEY_CURRENT_USER, u"T"), c.subKeys) << c.what;
            EXPECT_EQ(boxes_.Lines(), c.boxes) << c.what;
            if (!c.deeper.empty()) {
                EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T\\" + c.deeper), c.deeperValues) << c.what;
            }
        }
    }

    TempDir folder_;
};

const std::string kOld = "old=4:01000000";

const FileCase kLineCases[] = {
    {"LF line ends", "REGEDIT4\n\n" "[HKEY_CURRENT_USER\\T]\n" "\"a\"=dword:2\n" "\"s\"=\"x\"\n" "\"b\"=hex:01,\\\n  02\n",
     kOld + " a=4:02000000 s=1:78000000 b=3:0102", "Old", {}},
    {"mixed line ends", "REGEDIT4\r\n" + kKey + "\"a\"=dword:2\n#c\n\"s\"=\"x\"\r\n",
     kOld + " a=4:02000000 s=1:78000000", "Old", {}},
    {"blank after the bracket", "[HKEY_CURRENT_USER\\T] \r\n\"v\"=dword:3\r\n[HKEY_CURRENT_USER\\T\\U]\t\r\n\"w\"=dword:4\r\n",
     kOld + " v=4:03000000", "Old U", {}},
    {"key not closed", kKey + "\"a\"=dword:2\r\n[HKEY_CURRENT_USER\\T\\X\r\n\"b\"=dword:3\r\n" + kKey +
         "\"d\"=dword:4\r\n",
     kOld + " a=4:02000000 d=4:04000000", "Old", {"Debug: key not closed"}},
    {"text after the bracket", kKey + "[HKEY_CURRENT_USER\\T\\X] x\r\n\"b\"=dword:3\r\n", kOld, "Old",
     {"Debug: key not closed"}},
};

const FileCase kEncodingCases[] = {
    {"UTF-8 with its mark", "\xef\xbb\xbfREGEDIT4\r\n" + kKey + "\"\xc3\xa9\"=\"\xe6\x97\xa5\xe6\x9c\xac\"\r\n",
     kOld + " é=1:" + TextHex(u"日本"), "Old", {}},
    {"UTF-8 without a mark is code-page bytes", "REGEDIT4\r\n" + kKey + "\"s\"=\"\xc3\xa9\"\r\n",
     kOld + " s=1:" + TextHex(u"Ã©"), "Old", {}},
    {"UTF-16 desktop format", Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\T\\表]\r\n"
                                        u"\"名\"=\"表示 é 𝄞\"\r\n\"d\"=dword:0000001f\r\n"
                                        u"\"m\"=hex(7):61,00,00,00,00,00\r\n\"q\"=hex(b):01,00,00,00,00,00,00,00\r\n"
                                        u"[HKEY_CURRENT_USER\\T]\r\n\"old\"=-\r\n"),
     "", "Old 表", {}, u"表", "名=1:" + TextHex(u"表示 é 𝄞") + " d=4:1f000000 m=7:610000000000 q=11:0100000000000000"},
    {"UTF-16 REGEDIT4 keeps its rules", Utf16File(u"REGEDIT4\r\n[HKEY_CURRENT_USER\\T]\r\n\"s\"=\"é\"\r\n\"old\"=-\r\n"),
     kOld + " s=1:" + TextHex(u"é"), "Old", {"Error: syntax error"}},
    {"UTF-16 with LF line ends and a broken pair", Utf16File(u"REGEDIT4\n[HKEY_CURRENT_USER\\T]\n\"s\"=\"a\xd800" u"b\"\n"),
     kOld + " s=1:" + TextHex(u"a\xfffd" u"b"), "Old", {}},
    {"UTF-16 with an odd last byte", Utf16File(u"[HKEY_CURRENT_USER\\T]\r\n\"s\"=\"x\"\r\n") + "\x41",
     kOld + " s=1:78000000", "Old", {"Error: syntax error"}},
};

const FileCase kDeletionCases[] = {
    {"key with its subtree", kDesktop + "[-HKEY_CURRENT_USER\\T\\Old]\r\n", kOld, "", {}},
    {"value and default value", kDesktop + kKey + "@=\"x\"\r\n\"old\"=-\r\n\"v\"=dword:1\r\n@=-\r\n", "v=4:01000000", "Old",
     {}},
    {"what is not there is already gone", kDesktop + "[-HKEY_CURRENT_USER\\T\\None]\r\n" + kKey + "\"none\"=-\r\n",
     kOld, "Old", {}},
    {"LF line ends", "Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\T\\Old]\n", kOld, "", {}},
    {"a root cannot go", kDesktop + "[-HKEY_CURRENT_USER]\r\n", kOld, "Old", {"Error: HKEY_CURRENT_USER 5"}},
    {"unknown root", kDesktop + "[-HKEY_NOWHERE\\T]\r\n", kOld, "Old", {"Error: HKEY_NOWHERE\\T -1"}},
    {"no key is current after a deletion", kDesktop + "[-HKEY_CURRENT_USER\\T\\Old]\r\n\"v\"=dword:1\r\n", kOld, "",
     {"Error: v(6)"}},
    {"a key line is no deletion in REGEDIT4", "REGEDIT4\r\n[-HKEY_CURRENT_USER\\T\\Old]\r\n", kOld, "Old",
     {"Error: -HKEY_CURRENT_USER\\T\\Old -1"}},
    {"nothing is deleted under a key line not closed", kDesktop + kKey + "[HKEY_CURRENT_USER\\T\\Old\r\n\"old\"=-\r\n",
     kOld, "Old", {"Debug: key not closed"}},
    {"a value deletion is an error in REGEDIT4", "REGEDIT4\r\n" + kKey + "\"old\"=-\r\n", kOld, "Old",
     {"Error: syntax error"}},
};

TEST_F(RealFilesTest, LineEndsAndKeyLines)
{
    ExpectCases(kLineCases, std::size(kLineCases));
}

TEST_F(RealFilesTest, EncodingsByByteOrderMark)
{
    ExpectCases(kEncodingCases, std::size(kEncodingCases));
}

TEST_F(RealFilesTest, DesktopFormatDeletions)
{
    ExpectCases(kDeletionCases, std::size(kDeletionCases));
}

// 表 is 95 5C, ソ 83 5C, ゾ 83 5D: on a Japanese device a trail byte is
// never an escape or the end of a key line, in either interface language.
TEST_F(RealFilesTest, JapaneseDoubleByteTexts)
{
    StartDevice("ja_JP.UTF-8");
    const FileCase cases[] = {
        {"trail bytes 5C in strings", kKey + "\"\x83\x5c\"=\"\x95\x5c\x83\x5c\"\r\n\"b\"=\"\x94\x5c\\\\\"\r\n",
         kOld + " ソ=1:" + TextHex(u"表ソ") + " b=1:" + TextHex(u"能\\"), "Old", {}},
        {"trail byte 5D in a key line", "[HKEY_CURRENT_USER\\T\\\x83\x5d]\r\n\"v\"=dword:1\r\n", kOld, "Old ゾ", {}, u"ゾ",
         "v=4:01000000"},
        {"trail byte 5D before the bracket", "[HKEY_CURRENT_USER\\T\\\x83\x5d]]\r\n", kOld, "Old ゾ]", {}},
        {"a lead byte without a trail byte stands alone", kKey + "\"s\"=\"\x83\"\r\n", kOld + " s=1:" + TextHex(u"\ufffd"),
         "Old", {}},
    };
    for (bool japanese : {false, true}) {
        IsJapanese = japanese;
        ExpectCases(cases, std::size(cases));
    }
    IsJapanese = false;
}

// On a Western device the same bytes are two characters each, and 5C is a
// backslash: the code page alone decides.
TEST_F(RealFilesTest, WesternDeviceReadsTheSameBytesAsSingleBytes)
{
    const FileCase cases[] = {
        {"5C escapes", kKey + "\"s\"=\"\x83\x5c\"\"\r\n", kOld + " s=1:" + TextHex(u"ƒ\""), "Old", {}},
        {"5D ends a key line", "[HKEY_CURRENT_USER\\T\\\x83]\r\n", kOld, "Old ƒ", {}},
    };
    ExpectCases(cases, std::size(cases));
}

// Names at the registry's limits are read whole into that very key; beyond
// them the line is refused with a message and its values go nowhere else.
TEST_F(RealFilesTest, NamesAndTextsAtTheRegistrysLimits)
{
    const std::string longest(255, 'k');
    const std::string path = "HKEY_CURRENT_USER\\T\\" + longest + "\\" + longest;
    const std::string name(16383, 'n');
    const std::string text(FRegLexer::kMaxTextBytes, 't');
    const std::string textHex = TextHex(std::u16string(text.begin(), text.end()));
    const FileCase cases[] = {
        {"255-character keys at depth", "[" + path + "]\r\n\"v\"=dword:1\r\n", kOld, "Old " + longest, {},
         U16(longest + "\\" + longest), "v=4:01000000"},
        {"longest value name", kKey + "\"" + name + "\"=dword:2\r\n", kOld + " " + name + "=4:02000000", "Old", {}},
        {"1 MiB string", kKey + "\"s\"=\"" + text + "\"\r\n", kOld + " s=1:" + textHex, "Old", {}},
        {"string over 1 MiB", kKey + "\"s\"=\"" + text + "t\"\r\n\"after\"=dword:3\r\n", kOld + " after=4:03000000",
         "Old", {"Debug: string too long"}},
        {"value name over 1 MiB", kKey + "\"" + text + "n\"=dword:4\r\n\"after\"=dword:3\r\n", kOld + " after=4:03000000",
         "Old", {"Debug: string too long"}},
        {"key line over 1 MiB", "[HKEY_CURRENT_USER\\T\\" + text + "]\r\n\"v\"=dword:1\r\n", kOld, "Old",
         {"Debug: string too long"}},
    };
    ExpectCases(cases, std::size(cases));
}

// The values of every form that may follow a key line, and the good key
// line after them.
const std::string kValuesOfEveryForm = "\"v\"=dword:2\r\n\"s\"=\"x\"\r\n\"b\"=hex:01\r\n\"m\"=hex(7):00,00\r\n@=\"d\"\r\n" + kKey +
                                       "\"after\"=dword:3\r\n";

// The box of a key line the registry refused: the path and the code,
// cut where any box is cut.
std::string KeyRefusal(const std::string& path, LONG code)
{
    return "Error: " + (path + " " + std::to_string(code)).substr(0, MessageBoxTextSize - 1);
}

// A key line the registry refuses is told once; its values are skipped
// without a box each and land in no other key, until the next key line.
TEST_F(RealFilesTest, KeyLinesTheRegistryRefusesSkipTheirValues)
{
    const std::string tooLong = "HKEY_CURRENT_USER\\T\\" + std::string(256, 'k');
    std::string tooDeep = "HKEY_CURRENT_USER\\T";
    for (int depth = 0; depth < 512; ++depth)
        tooDeep += "\\d";
    std::string tooLongPath = "HKEY_CURRENT_USER\\T";
    for (int depth = 0; depth < 520; ++depth)
        tooLongPath += "\\" + std::string(255, 'p');
    const std::string before = kKey + "\"a\"=dword:1\r\n";
    const std::string kept = kOld + " a=4:01000000 after=4:03000000";
    const FileCase cases[] = {
        {"a name of 256 characters", before + "[" + tooLong + "]\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal(tooLong, ERROR_INVALID_PARAMETER)}},
        {"an empty name inside the path", before + "[HKEY_CURRENT_USER\\T\\\\x]\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal("HKEY_CURRENT_USER\\T\\\\x", ERROR_INVALID_PARAMETER)}},
        {"deeper than the registry goes", before + "[" + tooDeep + "]\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal(tooDeep, ERROR_INVALID_PARAMETER)}},
        {"a path longer than the registry takes", before + "[" + tooLongPath + "]\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal(tooLongPath, ERROR_INVALID_PARAMETER)}},
        {"an unknown root", before + "[HKEY_NOWHERE\\T]\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal("HKEY_NOWHERE\\T", -1)}},
        {"a root's name run on", before + "[HKEY_CURRENT_USERX]\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal("HKEY_CURRENT_USERX", -1)}},
        {"a deletion form in REGEDIT4", "REGEDIT4\r\n" + before + "[-HKEY_CURRENT_USER\\T\\Old]\r\n" + kValuesOfEveryForm,
         kept, "Old", {KeyRefusal("-HKEY_CURRENT_USER\\T\\Old", -1)}},
        {"a zero byte in a key name", before + "[HKEY_CURRENT_USER\\T\\Old\0x]\r\n"s + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal("HKEY_CURRENT_USER\\T\\Old\xef\xbf\xbdx", ERROR_INVALID_PARAMETER)}, u"Old", ""},
        {"two refused key lines", before + "[HKEY_NOWHERE]\r\n\"v\"=dword:2\r\n[" + tooLong + "]\r\n" + kValuesOfEveryForm,
         kept, "Old", {KeyRefusal("HKEY_NOWHERE", -1), KeyRefusal(tooLong, ERROR_INVALID_PARAMETER)}},
    };
    ExpectCases(cases, std::size(cases));

    // The desktop's format: a deletion refused, or a key line refused
    // before a value deletion, deletes nothing and sets nothing.
    const FileCase desktopCases[] = {
        {"a root cannot go", kDesktop + before + "[-HKEY_CURRENT_USER]\r\n\"old\"=-\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal("HKEY_CURRENT_USER", ERROR_ACCESS_DENIED)}},
        {"deletion under an unknown root", kDesktop + before + "[-HKEY_NOWHERE\\T]\r\n" + kValuesOfEveryForm, kept, "Old",
         {KeyRefusal("HKEY_NOWHERE\\T", -1)}},
        {"a zero byte in a deleted key's name", kDesktop + before + "[-HKEY_CURRENT_USER\\T\\Old\0x]\r\n"s +
             kValuesOfEveryForm, kept, "Old", {KeyRefusal("HKEY_CURRENT_USER\\T\\Old\xef\xbf\xbdx", ERROR_INVALID_PARAMETER)},
         u"Old\\Deeper", ""},
        {"value deletion under a refused key", kDesktop + before + "[" + tooLong + "]\r\n\"a\"=-\r\n@=-\r\n" +
             kValuesOfEveryForm, kept, "Old", {KeyRefusal(tooLong, ERROR_INVALID_PARAMETER)}},
    };
    ExpectCases(desktopCases, std::size(desktopCases));
}

}  // namespace
}  // namespace qev::test
