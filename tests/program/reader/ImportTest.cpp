// The grammar and the importer: literal files, each followed by what the
// registry holds and the messages shown.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderSupport.h"
#include "TestDevice.h"
#include "app/AppValues.h"
#include "regfile/RegImport.h"
#include "regfile/RegLexer.h"

namespace qev::test {
namespace {

using namespace std::string_literals;

// Writes literal .reg bytes to a temporary file, runs ApplyRegFile on it and compares three
// outcomes: the returned result, a text dump of the registry and the message boxes the fixture
// recorded. Tables of cases go through ExpectCases, which hands each row to Import; Import deletes
// HKEY_CURRENT_USER\T and clears the boxes first, so rows do not depend on one another. Tests that
// need an earlier import's keys to remain call ApplyRegFile directly. The end of the code covers
// OpenImportKey, a Japanese device and interface, and the growth steps of the parser's stacks.
const std::string kKey = "[HKEY_CURRENT_USER\\T]\r\n";

// The expected result has no field of its own: a row without boxes must import as Clean, a row
// with boxes as Problems.
struct ImportCase {
    const char* what;
    std::string file;
    // Written as name=type:data, with the type in decimal and the data in hex, so "a=4:1f000000"
    // is the dword 0x1f with its low byte first. "missing" means the key does not exist, while an
    // empty text means it exists without values.
    const char* values;  // of HKEY_CURRENT_USER\T afterwards
    std::vector<std::string> boxes;
};

class ImportTest : public DeviceTest {
protected:
    // Imports the bytes into a registry without HKEY_CURRENT_USER\T.
    ImportResult Import(const std::string& bytes)
    {
        // The result is ignored, so a key that is not there yet is no failure.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"T");
        // Must come before the import, or boxes of an earlier row would be compared with this
        // row's.
        boxes_.Clear();
        return ApplyRegFile(WriteFile(folder_.Path(), "import.reg", bytes).c_str());
    }

    void ExpectCases(const ImportCase* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i) {
            ImportResult expected = cases[i].boxes.empty() ? ImportResult::Clean : ImportResult::Problems;
            // The import runs inside this check, so it has to stay ahead of the next two, which
            // read what it left behind.
            EXPECT_EQ(Import(cases[i].file), expected) << cases[i].what;
            EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), cases[i].values) << cases[i].what;
            EXPECT_EQ(boxes_.Lines(), cases[i].boxes) << cases[i].what;
        }
    }

    TempDir folder_;
};

// Each row imports without a box. A dword keeps its last eight digits: 123456789 becomes 23456789
// and is stored low byte first as 89674523. The type in hex(10) is itself hex, hence type 16. A
// list entry keeps its low eight bits, so 1ff,100 gives ff and 00. Strings are stored as UTF-16
// with a closing zero unit, so "x" becomes 78000000. A zero byte ends the text "x" early, and in a
// byte list it ends the whole file, which is why b is absent from the last row.
const ImportCase kValueCases[] = {
    {"dword", kKey + "\"a\"=dword:0000001f\r\n", "a=4:1f000000", {}},
    {"dword keeps last eight digits", kKey + "\"a\"=dword:123456789\r\n", "a=4:89674523", {}},
    {"string", kKey + "\"s\"=\"C:\\\\a\\\"b\"\r\n", "s=1:43003a005c006100220062000000", {}},
    {"default name", kKey + "@=\"x\"\r\n", "=1:78000000", {}},
    {"empty name", kKey + "\"\"=dword:1\r\n", "=4:01000000", {}},
    {"binary", kKey + "\"b\"=hex:01,02,ff\r\n", "b=3:0102ff", {}},
    {"binary over continuations", kKey + "\"b\"=hex:\\\r\n  01,\\\r\n  02\r\n", "b=3:0102", {}},
    {"multi-string", kKey + "\"a\"=hex(7):41,00,00,00\r\n", "a=7:41000000", {}},
    {"type read as hex", kKey + "\"b\"=hex(10):01\r\n", "b=16:01", {}},
    {"low eight bits", kKey + "\"b\"=hex:1ff,100\r\n", "b=3:ff00", {}},
    {"two strings on a line", kKey + "\"a\"=\"x\" \"b\"=\"y\"\r\n", "a=1:78000000 b=1:79000000", {}},
    {"blank and header lines", "\r\nREGEDIT4\r\n\r\n" + kKey + "\r\n\"a\"=dword:2\r\n\r\n", "a=4:02000000", {}},
    {"comment lines", "#c\r\n" + kKey + "# another\r\n\"a\"=dword:2\r\n", "a=4:02000000", {}},
    {"value set twice", kKey + "\"a\"=dword:1\r\n\"a\"=\"z\"\r\n", "a=1:7a000000", {}},
    {"bytes restart per list", kKey + "\"a\"=hex:01,02\r\n\"b\"=hex:03\r\n", "a=3:0102 b=3:03", {}},
    {"zero byte in a string", kKey + "\"a\"=\"x\0y\"\r\n"s, "a=1:78000000", {}},
    {"byte list ended by a zero byte", kKey + "\"a\"=hex:01\0\"b\"=hex:02"s, "a=3:01", {}},
};

// A string value stands without its line end, but a key line does not: T is "missing" there
// because the key was not created. In the rows that begin with kKey the key exists, so a lost
// value shows as an empty dump.
const ImportCase kLastLineCases[] = {
    {"dword without line end", kKey + "\"a\"=dword:1", "", {"Error: syntax error"}},
    {"byte list without line end", kKey + "\"a\"=hex:01,02", "a=3:0102", {}},
    {"string without line end", kKey + "\"a\"=\"x\"", "a=1:78000000", {}},
    {"key line without line end", "[HKEY_CURRENT_USER\\T]", "missing", {"Error: syntax error"}},
    {"name without value", kKey + "\"a\"=", "", {"Error: syntax error"}},
};

// A syntax error stops the import at that point: values completed before it stay, and b is absent
// from these dumps because it stands after the error. In "bad byte after a list" the star is
// itself the token that completes the list, so a is stored and then the error is shown. A list
// ending in a comma still waits for a number and stores nothing. The dword followed by a second
// name is lost since a name arrives where its line end is due.
const ImportCase kSyntaxErrorCases[] = {
    {"empty file", "", "missing", {"Error: syntax error"}},
    {"comments only", "# a\r\n# b\r\n", "missing", {"Error: syntax error"}},
    {"byte list without bytes", kKey + "\"a\"=hex:\r\n\"b\"=dword:1\r\n", "", {"Error: syntax error"}},
    {"byte list ending in a comma", kKey + "\"a\"=hex:01,\r\n", "", {"Error: syntax error"}},
    {"upper-case DWORD", kKey + "\"a\"=DWORD:1\r\n", "", {"Error: syntax error"}},
    {"upper-case HEX", kKey + "\"a\"=HEX:1\r\n", "", {"Error: syntax error"}},
    {"semicolon comment", kKey + "; note\r\n\"a\"=dword:1\r\n", "", {"Error: syntax error"}},
    {"unknown-type marker", kKey + "\"a\"=dword:1\r\n/* UNKNOWN */\r\n\"b\"=hex(0):01\r\n", "a=4:01000000",
     {"Error: syntax error"}},
    {"a first line of another format", "REGEDIT5\r\n" + kKey, "missing", {"Error: syntax error"}},
    {"blank before a comment", kKey + " # c\r\n", "", {"Error: syntax error"}},
    {"value line without equals", kKey + "\"a\" dword:1\r\n", "", {"Error: syntax error"}},
    {"bad byte after a list", kKey + "\"a\"=hex:01 *\r\n\"b\"=dword:1\r\n", "a=3:01", {"Error: syntax error"}},
    {"dword without line end before next", kKey + "\"a\"=dword:1 \"b\"=dword:2\r\n", "", {"Error: syntax error"}},
    {"error mid-file keeps earlier lines", kKey + "\"a\"=dword:1\r\n!\r\n\"b\"=dword:2\r\n", "a=4:01000000",
     {"Error: syntax error"}},
    {"deletion of a value in REGEDIT4", kKey + "\"a\"=dword:1\r\n\"a\"=-\r\n", "a=4:01000000", {"Error: syntax error"}},
    {"deletion of the default value in REGEDIT4", kKey + "@=\"x\"\r\n@=-\r\n", "=1:78000000", {"Error: syntax error"}},
};

TEST_F(ImportTest, ValueLines)
{
    ExpectCases(kValueCases, std::size(kValueCases));
}

// A byte list takes effect when the token after its last byte arrives, a
// dword only with its line end.
TEST_F(ImportTest, LastLineWithoutLineEnd)
{
    ExpectCases(kLastLineCases, std::size(kLastLineCases));
}

TEST_F(ImportTest, SyntaxErrorsEndTheImportKeepingEarlierLines)
{
    ExpectCases(kSyntaxErrorCases, std::size(kSyntaxErrorCases));
}

TEST_F(ImportTest, LexerMessagesComeInReadingOrder)
{
    // The lost string leaves the next line's name to stand for the data, and
    // the equals sign after it is then out of place.
    EXPECT_EQ(Import(kKey + "\"a\"=\"lost\r\n\"b\"=dword:1\r\n"), ImportResult::Problems);
    // 6200 is the letter b in UTF-16: the name on the second line was stored as the data of a.
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "a=1:62000000");
    // The lexer shows its box while scanning the first line, before the parser meets the misplaced
    // equals sign.
    EXPECT_EQ(boxes_.Lines(), (std::vector<std::string>{"Debug: string not closed", "Error: syntax error"}));

    // A string longer than the lexer keeps is refused whole, not cut; the
    // next line goes on.
    EXPECT_EQ(Import(kKey + "\"a\"=\"" + std::string(FRegLexer::kMaxTextBytes + 1, 'x') + "\"\r\n\"b\"=dword:1\r\n"),
              ImportResult::Problems);
    // The value a is absent because its text was refused, yet b on the next line is stored. The
    // result is still Problems, since a box was shown.
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "b=4:01000000");
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Debug: string too long"});
}

TEST_F(ImportTest, KeyLines)
{
    // One key line creates the missing levels in between. The second key line is in lower case and
    // still reaches the same T, as the dumps below show.
    EXPECT_EQ(Import("[HKEY_CURRENT_USER\\T\\Deep\\Er]\r\n\"a\"=dword:1\r\n[hkey_current_user\\t]\r\n\"b\"=dword:2\r\n"), ImportResult::Clean);
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T\\Deep\\Er"), "a=4:01000000");
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "b=4:02000000");
    EXPECT_TRUE(boxes_.Lines().empty());

    // A root alone: the values go straight into the root.
    EXPECT_EQ(Import("[HKEY_USERS]\r\n\"rootValue\"=dword:3\r\n"), ImportResult::Clean);
    // An empty subkey path dumps the root itself.
    EXPECT_EQ(DumpValues(HKEY_USERS, u""), "rootValue=4:03000000");

    // An existing key keeps what it holds; key lines never delete.
    EXPECT_EQ(Import(kKey + "\"a\"=dword:1\r\n"), ImportResult::Clean);
    // Import would delete T first, so the second file is applied directly to find the value a
    // still there.
    EXPECT_EQ(ApplyRegFile(WriteFile(folder_.Path(), "again.reg", kKey + "\"b\"=dword:2\r\n").c_str()), ImportResult::Clean);
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "a=4:01000000 b=4:02000000");
}

TEST_F(ImportTest, FailedKeysAndValuesAreReportedAndTheImportGoesOn)
{
    // A failed value is shown as name(code), a failed key as its path and code. Code 6 is
    // ERROR_INVALID_HANDLE, given here because no key line came before the value; -1 stands for a
    // path whose root is not known. After a failed key line the values below it are skipped
    // without boxes of their own, until the next key line that succeeds.
    ImportCase cases[] = {
        {"value before the first key line", "\"a\"=dword:1\r\n" + kKey + "\"b\"=dword:2\r\n", "b=4:02000000",
         {"Error: a(6)"}},
        {"deletion form is no root", "[-HKEY_CURRENT_USER\\T]\r\n\"a\"=dword:1\r\n@=\"x\"\r\n" + kKey + "\"b\"=dword:2\r\n",
         "b=4:02000000", {"Error: -HKEY_CURRENT_USER\\T -1"}},
        {"unknown root", "[HKEY_CURRENT_USERX\\T]\r\n\"a\"=hex:01\r\n", "missing",
         {"Error: HKEY_CURRENT_USERX\\T -1"}},
        {"key after a failed key", "[nothing]\r\n" + kKey + "\"b\"=dword:2\r\n", "b=4:02000000", {"Error: nothing -1"}},
    };
    ExpectCases(cases, std::size(cases));
}

TEST_F(ImportTest, KeyTheRegistryRefusesIsReportedWithItsCode)
{
    // An empty key name inside the path: the registry's own answer is shown.
    HKEY key = nullptr;
    // The registry is asked directly for its code, so the expected box need not fix a number.
    LONG refused = RegCreateKeyExW(HKEY_CURRENT_USER, u"T\\\\x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    // Stops here if the path was accepted, since there would be no error code to compare with.
    ASSERT_NE(refused, ERROR_SUCCESS);
    EXPECT_EQ(Import("[HKEY_CURRENT_USER\\T\\\\x]\r\n\"a\"=dword:1\r\n"), ImportResult::Problems);
    // The value line below the refused key adds no second box.
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Error: HKEY_CURRENT_USER\\T\\\\x " + std::to_string(refused)});
}

// Texts longer than 260 bytes, which fixed buffers of 260 would cut, are
// used whole: the key is the very key named, the name the whole name.
TEST_F(ImportTest, TextsBeyondTheOldBuffersAreUsedWhole)
{
    // 255 characters is the longest name a registry key can have, so the length has to come from
    // two levels: 20 + 255 + 1 + 255 makes a key text of 531 bytes.
    std::string last(255, 'n');
    std::string keyText = "HKEY_CURRENT_USER\\T\\" + last + "\\" + last;
    std::string name(300, 'v');
    std::string text(5000, 's');
    EXPECT_EQ(Import("[" + keyText + "]\r\n\"" + name + "\"=dword:5\r\n@=\"" + text + "\"\r\n"), ImportResult::Clean);
    EXPECT_TRUE(boxes_.Lines().empty());
    // Each s is 7300 in UTF-16, 5000 times over; the check below appends 0000 for the closing zero
    // unit.
    std::string textHex;
    for (size_t i = 0; i < text.size(); ++i)
        textHex += "7300";
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, U16("T\\" + last + "\\" + last)),
              name + "=4:05000000 =1:" + textHex + "0000");
    // Exactly one subkey is listed, so no shortened twin was created beside it.
    EXPECT_EQ(DumpSubKeys(HKEY_CURRENT_USER, u"T"), last);
}

TEST_F(ImportTest, ByteListsLongerThanTheDataBufferGrowIt)
{
    std::string file = kKey + "\"big\"=hex:";
    std::string expected = "big=3:";
    for (int i = 0; i < 20000; ++i) {
        char byte[8];
        // The values run from 0 to 250. As 251 divides no power of two, losing or repeating a
        // block of such a size would shift the pattern and show in the comparison.
        std::snprintf(byte, sizeof byte, "%02x", i % 251);
        // A continuation starts before each group of 25 bytes, the first included. The last byte
        // takes the line end in place of a comma.
        file += (i % 25 == 0 ? "\\\r\n  " : "") + std::string(byte) + (i + 1 < 20000 ? "," : "\r\n");
        expected += byte;
    }
    EXPECT_EQ(Import(file), ImportResult::Clean);
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), expected);
    EXPECT_TRUE(boxes_.Lines().empty());

    // The next import starts with the data buffer of a fresh one.
    EXPECT_EQ(Import(kKey + "\"small\"=hex:07\r\n"), ImportResult::Clean);
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T"), "small=3:07");
}

TEST_F(ImportTest, NothingCarriesOverFromAnImportThatStoppedEarly)
{
    // Each file stops in a different state: inside a string, inside a key line, in a typed byte
    // list that expects another byte, after a name without data, and at a token the grammar
    // refuses.
    const std::string stopped[] = {
        kKey + "\"a\"=\"open string",
        kKey + "[HKEY_CURRENT_USER\\open key",
        kKey + "\"a\"=hex(7):01,",
        kKey + "\"a\"=",
        kKey + "!",
    };
    for (const auto& first : stopped) {
        // The result is of no interest; the import serves to leave the importer in the stopped
        // state.
        Import(first);
        boxes_.Clear();
        // No current key, no pending name or type, the lexer at a line start.
        EXPECT_EQ(ApplyRegFile(WriteFile(folder_.Path(), "next.reg", "#c\r\n\"b\"=hex:01\r\n").c_str()), ImportResult::Problems);
        // Had T stayed the current key, b would have been stored without a box. Code 6 is the same
        // answer a value gets before any key line.
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Error: b(6)"}) << first;
    }
}

TEST_F(ImportTest, OpenImportKey)
{
    // Missing keys are created on the way, with no import running; the empty dump below shows that
    // the key exists and holds nothing.
    EXPECT_EQ(OpenImportKey(u"HKEY_CURRENT_USER\\T\\Made"), ERROR_SUCCESS);
    EXPECT_EQ(DumpValues(HKEY_CURRENT_USER, u"T\\Made"), "");
    EXPECT_EQ(OpenImportKey(u"HKEY_LOCAL_MACHINE"), ERROR_SUCCESS);
    // A root must match as a whole: an extra letter, a leading backslash and an empty path all
    // give -1.
    EXPECT_EQ(OpenImportKey(u"HKEY_LOCAL_MACHINEX"), -1);
    EXPECT_EQ(OpenImportKey(u"\\HKEY_LOCAL_MACHINE\\A"), -1);
    EXPECT_EQ(OpenImportKey(u""), -1);
}

TEST_F(ImportTest, AFileThatCannotBeOpenedImportsNothing)
{
    EXPECT_EQ(ApplyRegFile(U16(folder_.Path() + "/missing.reg").c_str()), ImportResult::Refused);
    // Refused is the sole sign of the failure; the importer shows no box for it.
    EXPECT_TRUE(boxes_.Lines().empty());
}

TEST_F(ImportTest, JapaneseDeviceReadsShiftJis)
{
    // The device is restarted with a Japanese locale, under which the bytes of the file are read
    // as Shift-JIS.
    StartDevice("ja_JP.UTF-8");
    boxes_.Clear();
    // 表 is 95 5C: in a key line its second byte is an ordinary byte; in a
    // string the backslash escapes nothing before 8E A6 (示).
    std::string file = "[HKEY_CURRENT_USER\\T\\\x95\x5c]\r\n\"\x96\xbc\"=\"\x95\x5c\x8e\xa6\"\r\n";
    EXPECT_EQ(ApplyRegFile(WriteFile(folder_.Path(), "ja.reg", file).c_str()), ImportResult::Clean);
    EXPECT_TRUE(boxes_.Lines().empty());
    EXPECT_EQ(DumpSubKeys(HKEY_CURRENT_USER, u"T"), "表");
    // Zeroed and larger than the three units expected, so the text ends properly when it is
    // compared below.
    WCHAR text[16] = {};
    DWORD size = sizeof text;
    DWORD type = 0;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"T\\表", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    // The name 名 is the pair 96 BC in the file, so finding the value proves that names are
    // converted as well as data.
    EXPECT_EQ(RegQueryValueExW(key, u"名", nullptr, &type, reinterpret_cast<BYTE*>(text), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(std::u16string(text), u"表示");
}

TEST_F(ImportTest, JapaneseInterfaceCaptionsErrorsButNotDebugBoxes)
{
    // A global that outlives the test, so it is put back before the checks.
    IsJapanese = true;
    // The overlong name gives the debug box and its value is dropped without another one; the
    // exclamation mark then gives the syntax error.
    Import(kKey + "\"" + std::string(FRegLexer::kMaxTextBytes + 1, 'n') + "\"=dword:1\r\n!");
    IsJapanese = false;
    EXPECT_EQ(boxes_.Lines(), (std::vector<std::string>{"Debug: string too long", "ｴﾗｰ: syntax error"}));
}

TEST(ParseStacks, StartAt500AndGrowByHalfUpTo10000)
{
    // Pairs of the present depth and the next one. Growth by half rounds up: 1125 gives 1687.5 and
    // so 1688. From 8546 half more would be 12819, so the limit of 10000 applies, and at 10000 the
    // answer 0 means no further growth.
    const DWORD steps[][2] = {{1, 500}, {500, 750}, {750, 1125}, {1125, 1688}, {1688, 2532}, {2532, 3798},
                              {3798, 5697}, {5697, 8546}, {8546, 10000}, {9999, 10000}, {10000, 0}};
    for (const auto& step : steps)
        EXPECT_EQ(NextParseDepth(step[0]), step[1]) << step[0];
}

}  // namespace
}  // namespace qev::test
