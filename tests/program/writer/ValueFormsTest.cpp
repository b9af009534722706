// The value lines of the REGEDIT4 writer, byte for byte, for every form:
// texts with their escapes on both code pages, numbers, byte lists with
// their 25-byte wrapping, and the values the format has no form for.
#include <string>
#include <vector>

#include <windows.h>

#include "TestDevice.h"
#include "WriterSupport.h"
#include "app/AppValues.h"
#include "regfile/RegLexer.h"
#include "regfile/RegWriter.h"

namespace {

using qev::test::DwordBytes;
using qev::test::Utf16Bytes;
using qev::test::Written;

struct FormCase {
    const char* label;
    DWORD type;
    std::u16string name;
    std::vector<BYTE> data;
    std::string line;
};

std::vector<BYTE> Counting(int count)
{
    std::vector<BYTE> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(BYTE(i));
    return bytes;
}

const std::string k25Bytes = "00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,18";

const std::vector<FormCase> kFormCases = {
    {"text with escapes", REG_SZ, u"s", Utf16Bytes(std::u16string(u"C:\\a\"b", 7)), "\"s\"=\"C:\\\\a\\\"b\"\r\n"},
    {"text stops at its first zero", REG_SZ, u"t", Utf16Bytes(std::u16string(u"ab\0cd", 6)), "\"t\"=\"ab\"\r\n"},
    {"text without a zero", REG_SZ, u"t", Utf16Bytes(u"ab"), "\"t\"=\"ab\"\r\n"},
    {"text of odd size", REG_SZ, u"t", {'a', 0, 'b'}, "\"t\"=\"a\"\r\n"},
    {"empty text", REG_SZ, u"e", {}, "\"e\"=\"\"\r\n"},
    // A line feed has its escape; a CR has none, so such a text keeps its
    // stored bytes.
    {"text with a line feed", REG_SZ, u"m", Utf16Bytes(std::u16string(u"a\nb\n", 5)), "\"m\"=\"a\\nb\\n\"\r\n"},
    {"text with CR LF", REG_SZ, u"m", Utf16Bytes(std::u16string(u"a\r\nb", 5)),
     "\"m\"=hex(1):\\\r\n  61,00,0d,00,0a,00,62,00,00,00\r\n"},
    {"text with CR alone", REG_SZ, u"m", Utf16Bytes(std::u16string(u"\r", 2)), "\"m\"=hex(1):\\\r\n  0d,00,00,00\r\n"},
    {"text the code page cannot spell", REG_SZ, u"j", Utf16Bytes(std::u16string(u"é日", 3)),
     "\"j\"=hex(1):\\\r\n  e9,00,e5,65,00,00\r\n"},
    {"half of a surrogate pair", REG_SZ, u"h", Utf16Bytes(std::u16string(u"a\xd800", 3)),
     "\"h\"=hex(1):\\\r\n  61,00,00,d8,00,00\r\n"},
    {"line break after the first zero", REG_SZ, u"m", Utf16Bytes(std::u16string(u"a\0\n", 3)),
     "\"m\"=\"a\"\r\n"},
    {"dword 31", REG_DWORD, u"Count", DwordBytes(31), "\"Count\"=dword:0000001f\r\n"},
    {"dword all ones", REG_DWORD, u"Max", DwordBytes(0xffffffff), "\"Max\"=dword:ffffffff\r\n"},
    {"dword zero", REG_DWORD, u"Zero", DwordBytes(0), "\"Zero\"=dword:00000000\r\n"},
    {"binary", REG_BINARY, u"a", {1, 2, 3}, "\"a\"=hex:\\\r\n  01,02,03\r\n"},
    {"binary of 25 bytes", REG_BINARY, u"b", Counting(25), "\"b\"=hex:\\\r\n  " + k25Bytes + "\r\n"},
    {"binary of 26 bytes", REG_BINARY, u"b", Counting(26), "\"b\"=hex:\\\r\n  " + k25Bytes + ",\\\r\n  19\r\n"},
    {"binary of 50 bytes", REG_BINARY, u"b", Counting(50),
     "\"b\"=hex:\\\r\n  " + k25Bytes +
         ",\\\r\n  19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,30,31\r\n"},
    {"bytes above 9f", REG_BINARY, u"h", {0xab, 0xff, 0x80}, "\"h\"=hex:\\\r\n  ab,ff,80\r\n"},
    {"expandable text as its stored bytes", REG_EXPAND_SZ, u"p", Utf16Bytes(std::u16string(u"%x", 3)),
     "\"p\"=hex(2):\\\r\n  25,00,78,00,00,00\r\n"},
    {"multi text as its stored bytes", REG_MULTI_SZ, u"List", Utf16Bytes(std::u16string(u"a\0b\0", 5)),
     "\"List\"=hex(7):\\\r\n  61,00,00,00,62,00,00,00,00,00\r\n"},
    {"type 11", REG_QWORD, u"q", {1, 0, 0, 0, 0, 0, 0, 0}, "\"q\"=hex(11):\\\r\n  01,00,00,00,00,00,00,00\r\n"},
    {"type 5", REG_DWORD_BIG_ENDIAN, u"n", {0, 0, 0, 1}, "\"n\"=hex(5):\\\r\n  00,00,00,01\r\n"},
    {"type 0 with its marker", REG_NONE, u"z", {7}, "/* UNKNOWN */\r\n\"z\"=hex(0):\\\r\n  07\r\n"},
    {"a large type in decimal", 0x12345, u"x", {1}, "\"x\"=hex(74565):\\\r\n  01\r\n"},
    {"Default is the default value", REG_SZ, u"Default", Utf16Bytes(std::u16string(u"x", 2)), "@=\"x\"\r\n"},
    {"default in lower case is a name", REG_SZ, u"default", Utf16Bytes(u"x"), "\"default\"=\"x\"\r\n"},
    {"empty name", REG_DWORD, u"", DwordBytes(1), "\"\"=dword:00000001\r\n"},
    {"names escape quotes, backslashes and line feeds", REG_DWORD, u"a\\\"b\nc", DwordBytes(2),
     "\"a\\\\\\\"b\\nc\"=dword:00000002\r\n"},
    // No byte is invented nor dropped: a DWORD that is not 4 bytes long
    // keeps its bytes in the byte-list form of its type.
    {"dword of 2 bytes", REG_DWORD, u"d", {0x1f, 0}, "\"d\"=hex(4):\\\r\n  1f,00\r\n"},
    {"dword of 8 bytes", REG_DWORD, u"d", Counting(8), "\"d\"=hex(4):\\\r\n  00,01,02,03,04,05,06,07\r\n"},
    // A byte list needs one byte at least: an empty one is written as its
    // value line commented out, which readers skip without losing the rest.
    {"empty binary", REG_BINARY, u"b", {}, "#\"b\"=hex:\r\n"},
    {"empty multi text", REG_MULTI_SZ, u"Default", {}, "#@=hex(7):\r\n"},
    {"empty dword", REG_DWORD, u"d", {}, "#\"d\"=hex(4):\r\n"},
    {"empty type 0", REG_NONE, u"z", {}, "/* UNKNOWN */\r\n#\"z\"=hex(0):\r\n"},
};

using ValueFormsTest = qev::test::DeviceTest;

TEST_F(ValueFormsTest, EachTypeHasItsForm)
{
    for (const FormCase& c : kFormCases) {
        SCOPED_TRACE(c.label);
        // The data sits in a buffer of exactly its size, so a read beyond it
        // is caught by the sanitizers.
        std::vector<BYTE> data = c.data;
        const BYTE* bytes = data.empty() ? nullptr : data.data();
        EXPECT_EQ(c.line, Written([&](FILE* file) {
                      WriteValueEntry(file, c.type, c.name.c_str(), bytes, DWORD(data.size()));
                  }));
    }
}

TEST_F(ValueFormsTest, DataPartsOnTheirOwn)
{
    EXPECT_EQ("dword:0000001f\r\n", Written([](FILE* file) { WriteDwordData(file, 31); }));
    EXPECT_EQ("\"a\\\\b\"\r\n", Written([](FILE* file) { WriteStringData(file, u"a\\b"); }));
    EXPECT_EQ("\"ab\"\r\n", Written([](FILE* file) { WriteStringData(file, u"abcd", 2); }));
    const BYTE bytes[] = {0x0a};
    EXPECT_EQ("hex:\\\r\n  0a\r\n", Written([&](FILE* file) { WriteHexData(file, REG_BINARY, bytes, 1); }));
    EXPECT_EQ("hex(8):\\\r\n  0a\r\n", Written([&](FILE* file) { WriteHexData(file, 8, bytes, 1); }));
}

TEST_F(ValueFormsTest, LongNamesAndTextsAreNotCutShort)
{
    std::u16string name(700, u'n');
    std::u16string text(3000, u'\\');
    std::string expected = "\"" + std::string(700, 'n') + "\"=\"" + std::string(6000, '\\') + "\"\r\n";
    std::vector<BYTE> data = Utf16Bytes(text);
    EXPECT_EQ(expected, Written([&](FILE* file) {
                  WriteValueEntry(file, REG_SZ, name.c_str(), data.data(), DWORD(data.size()));
              }));
}

TEST_F(ValueFormsTest, WesternCodePageEscapesEveryQuoteAndBackslash)
{
    // On code page 1252 é is the single byte e9, which is no lead byte there,
    // also when the Japanese interface was chosen on this device.
    std::u16string text = u"é\"ü\\";
    for (bool japanese : {false, true}) {
        IsJapanese = japanese;
        EXPECT_EQ("\"\xe9\\\"\xfc\\\\\"\r\n", Written([&](FILE* file) { WriteStringData(file, text.c_str()); }));
    }
    IsJapanese = false;
    EXPECT_EQ("\"\xe9\"=dword:00000001\r\n", Written([](FILE* file) {
                  DWORD one = 1;
                  WriteValueEntry(file, REG_DWORD, u"é", reinterpret_cast<BYTE*>(&one), 4);
              }));
}

class JapaneseFormsTest : public qev::test::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        StartDevice("ja_JP.UTF-8");
    }
    void TearDown() override
    {
        IsJapanese = false;
        DeviceTest::TearDown();
    }
};

struct JapaneseCase {
    const char* label;
    bool japaneseInterface;
    std::u16string text;
    std::string written;
};

// 表 is 95 5c and ソ is 83 5c in Windows-31J; ｱ is the single byte b1.
const JapaneseCase kJapaneseCases[] = {
    {"trail byte 5c stays unescaped", true, u"表", "\"\x95\x5c\"\r\n"},
    {"a real backslash after it is escaped", true, u"ソ\\\"", "\"\x83\x5c\\\\\\\"\"\r\n"},
    {"half-width katakana are single bytes", true, u"ｱ\\", "\"\xb1\\\\\"\r\n"},
    {"plain text", true, u"C:\\Temp", "\"C:\\\\Temp\"\r\n"},
    {"the English interface keeps them whole too", false, u"表", "\"\x95\x5c\"\r\n"},
    {"能 and ソ with a real backslash between", false, u"能\\ソ", "\"\x94\x5c\\\\\x83\x5c\"\r\n"},
};

TEST_F(JapaneseFormsTest, DoubleByteCharactersKeepTheirSecondByteInBothLanguages)
{
    ASSERT_EQ(932u, GetACP());
    for (const JapaneseCase& c : kJapaneseCases) {
        SCOPED_TRACE(c.label);
        IsJapanese = c.japaneseInterface;
        EXPECT_EQ(c.written, Written([&](FILE* file) { WriteStringData(file, c.text.c_str()); }));
    }
}

TEST_F(JapaneseFormsTest, NamesAndKeyTextsAreConvertedToTheCodePage)
{
    DWORD one = 1;
    for (bool japanese : {false, true}) {
        IsJapanese = japanese;
        EXPECT_EQ("\"\x95\x5c\\\\\"=dword:00000001\r\n", Written([&](FILE* file) {
                      WriteValueEntry(file, REG_DWORD, u"表\\", reinterpret_cast<BYTE*>(&one), 4);
                  }));
    }
}

// A name the file cannot spell writes nothing: the caller lists it.
TEST_F(ValueFormsTest, NamesTheCodePageCannotSpellAreNotWritten)
{
    DWORD one = 1;
    for (const std::u16string& name : {std::u16string(u"日本"), std::u16string(u"a\rb"), std::u16string(u"x\xdc00")}) {
        BOOL written = TRUE;
        EXPECT_EQ("", Written([&](FILE* file) {
                      written = WriteValueEntry(file, REG_DWORD, name.c_str(), reinterpret_cast<BYTE*>(&one), 4);
                  }));
        EXPECT_FALSE(written);
    }
}

// A text longer than a reader keeps in quotes is written as its bytes.
TEST_F(ValueFormsTest, TextsBeyondTheReadersLimitAreWrittenAsBytes)
{
    for (size_t length : {FRegLexer::kMaxTextBytes, FRegLexer::kMaxTextBytes + 1}) {
        std::vector<BYTE> data = Utf16Bytes(std::u16string(length, u'x'));
        std::string line = Written([&](FILE* file) {
            WriteValueEntry(file, REG_SZ, u"t", data.data(), DWORD(data.size()));
        });
        bool quoted = length <= FRegLexer::kMaxTextBytes;
        EXPECT_EQ(line.rfind(quoted ? "\"t\"=\"xxx" : "\"t\"=hex(1):\\\r\n  78,00,78,00", 0), 0u) << length;
    }
}

}  // namespace
