// The lexer: tokens of literal inputs under each condition, its messages,
// and its input buffer.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderSupport.h"
#include "RegGrammar.tab.h"
#include "TestDevice.h"
#include "regfile/RegLexer.h"

namespace qev::test {
namespace {

using namespace std::string_literals;

std::string Join(const std::vector<std::string>& tokens)
{
    std::string out;
    for (const auto& token : tokens)
        out += (out.empty() ? "" : " ") + token;
    return out;
}

// One input and the token line that Join makes of it, in the spelling of TokenName; boxes are the
// messages shown while scanning.
struct LexCase {
    const char* what;
    std::string input;
    const char* tokens;
    std::vector<std::string> boxes;
};

class LexerTest : public DeviceTest {};

// A run of hex digits is taken as far as it goes, so abcdword loses its d to the number and no
// keyword is left, while in dworda the keyword comes first. A hash opens a comment only at the
// start of a line, which includes the place after a continuation. The comment takes its line end
// with it and gives no EOL. A zero byte ends the input.
const LexCase kInitialCases[] = {
    {"header", "REGEDIT4\r\n", "HEADER EOL END", {}},
    {"other header", "REGEDIT5", "'R' NUMBER(e) 'G' NUMBER(ed) 'I' 'T' NUMBER(5) END", {}},
    {"keywords", "dword:hex(", "DWORD ':' HEX '(' END", {}},
    {"upper-case keyword", "DWORD", "NUMBER(d) 'W' 'O' 'R' NUMBER(d) END", {}},
    {"dw without ord", "dwx", "NUMBER(d) 'w' 'x' END", {}},
    {"keyword then digits", "hexdead dworda", "HEX NUMBER(dead) DWORD NUMBER(a) END", {}},
    {"digits before keyword", "abcdword", "NUMBER(abcd) 'w' 'o' 'r' NUMBER(d) END", {}},
    {"number", "deadbeef", "NUMBER(deadbeef) END", {}},
    {"leading zeros", "0000001f", "NUMBER(1f) END", {}},
    {"last eight digits", "123456789", "NUMBER(23456789) END", {}},
    {"blanks skipped", " \t 01 ,\t02", "NUMBER(1) ',' NUMBER(2) END", {}},
    {"continuation", "01,\\\r\n  02\r\n", "NUMBER(1) ',' NUMBER(2) EOL END", {}},
    {"backslash alone", "\\x", "'\\' 'x' END", {}},
    {"CR without LF", "a\rb", "NUMBER(a) #13 NUMBER(b) END", {}},
    {"single bytes", "@=;*", "'@' '=' ';' '*' END", {}},
    {"high byte", "\x81\xff", "#129 #255 END", {}},
    {"comment line", "# note\r\nhex", "HEX END", {}},
    {"comment after continuation", "\\\r\n#x\r\n1", "NUMBER(1) END", {}},
    {"blank before hash", " #x\r\n", "'#' 'x' EOL END", {}},
    {"hash inside a line", "1#\r\n", "NUMBER(1) '#' EOL END", {}},
    {"comment at line start after key", "[K]\r\n#c\r\n", "KEY(K) END", {}},
    {"comment with CR inside", "#a\rb\r\n2", "NUMBER(2) END", {}},
    {"comment at end of input", "#open", "END", {}},
    {"zero byte ends", "a\0b"s, "NUMBER(a) END", {}},
};

// A key closes at a bracket directly followed by CRLF; with a blank between them the text runs on
// into the next line. A string that meets CRLF first is dropped with a box, and neither a STRING
// nor an EOL comes out. A backslash escapes a quote, a backslash or an n, but \t stays two
// characters. Text is shown up to its first zero byte, so a string with one inside reads as a
// although the scan goes on to the closing quote.
const LexCase kTextCases[] = {
    {"key line", "[HKEY_LOCAL_MACHINE\\A]\r\n", "KEY(HKEY_LOCAL_MACHINE\\A) END", {}},
    {"bracket inside key", "[HKEY_LOCAL_MACHINE\\A]B]\r\n", "KEY(HKEY_LOCAL_MACHINE\\A]B) END", {}},
    {"blank after bracket", "[A] \r\nB]\r\n", "KEY(A] \\x0dB) END", {}},
    {"CR and LF in key", "[a\rb\nc]\r\n", "KEY(a\\x0dbc) END", {}},
    {"key open at end", "[HKEY_CURRENT_USER\\A", "END", {}},
    {"string", "\"abc\"", "STRING(abc) END", {}},
    {"escapes", "\"a\\\"b\\\\c\\nd\\te\"", "STRING(a\"b\\c\\x0ad\\te) END", {}},
    {"backslash at end of string", "\"a\\\"", "END", {}},
    {"LF dropped in string", "\"a\nb\"", "STRING(ab) END", {}},
    {"CR kept in string", "\"a\rb\"", "STRING(a\\x0db) END", {}},
    {"string not closed", "\"abc\r\n1", "NUMBER(1) END", {"Debug: string not closed"}},
    {"continuation inside string", "\"a\\\r\n\"b\"", "STRING(b) END", {"Debug: string not closed"}},
    {"string open at end", "\"abc", "END", {}},
    {"zero byte in string", "\"a\0b\""s, "STRING(a) END", {}},
    {"two strings", "\"a\"=\"b\" \"c\"", "STRING(a) '=' STRING(b) STRING(c) END", {}},
    {"Shift-JIS backslash byte", "\"\x95\\\x8e\xa6\"", "STRING(\\x95\\\\x8e\\xa6) END", {}},
};

// The recorder is passed in because it belongs to the fixture. It is emptied before each scan and
// read after Tokens has run the lexer to its end.
void ExpectCases(const LexCase* cases, size_t count, MessageBoxRecorder& boxes)
{
    for (size_t i = 0; i < count; ++i) {
        boxes.Clear();
        EXPECT_EQ(Join(Tokens(cases[i].input)), cases[i].tokens) << cases[i].what;
        EXPECT_EQ(boxes.Lines(), cases[i].boxes) << cases[i].what;
    }
}

TEST_F(LexerTest, InitialCondition)
{
    ExpectCases(kInitialCases, std::size(kInitialCases), boxes_);
}

TEST_F(LexerTest, KeyAndStringConditions)
{
    ExpectCases(kTextCases, std::size(kTextCases), boxes_);
}

TEST_F(LexerTest, TextsAreKeptToTheirLimit)
{
    // The box comes as soon as the text reaches 260 characters, even when nothing is lost, and it
    // comes once: lengths 260 and 5000 both keep 260 characters and show one box.
    const struct {
        size_t length;
        size_t kept;
        bool tooLong;
    } cases[] = {{259, 259, false}, {260, 260, true}, {261, 260, true}, {5000, 260, true}};
    for (const auto& c : cases) {
        std::string text;
        // Running letters make it visible that the first 260 characters are kept and not the last.
        for (size_t i = 0; i < c.length; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        for (const char* form : {"key", "string"}) {
            boxes_.Clear();
            bool key = std::string(form) == "key";
            auto tokens = Tokens(key ? "[" + text + "]\r\n" : "\"" + text + "\"");
            std::string expected = (key ? "KEY(" : "STRING(") + text.substr(0, c.kept) + ")";
            ASSERT_EQ(tokens.size(), 2u) << form << " " << c.length;
            EXPECT_EQ(tokens[0], expected) << form << " " << c.length;
            EXPECT_EQ(boxes_.Lines().size(), c.tooLong ? 1u : 0u) << form << " " << c.length;
            if (c.tooLong) {
                EXPECT_EQ(boxes_.Lines()[0], "Debug: string too long");
            }
        }
    }
}

TEST_F(LexerTest, TooLongIsAskedAsADebugBox)
{
    Tokens("\"" + std::string(260, 'x') + "\"");
    // The lines compared elsewhere hold caption and text; the buttons and icon are found in Boxes.
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_OK | MB_ICONHAND | MB_SETFOREGROUND));
}

TEST_F(LexerTest, LoneLineFeedsAreEchoedAndGiveNoLineEnds)
{
    testing::internal::CaptureStdout();
    auto tokens = Tokens("REGEDIT4\n\n[A]\n\"x\"\n");
    // Only the two line feeds before the bracket are echoed; the later ones fall inside the key
    // text and are dropped there.
    std::string echoed = testing::internal::GetCapturedStdout();
    // The key line never closes, so the string after it belongs to its text.
    EXPECT_EQ(Join(tokens), "HEADER END");
    EXPECT_EQ(echoed, "\n\n");
}

TEST_F(LexerTest, EndOfInputRepeats)
{
    FILE* file = FileOf("1");
    FRegLexer lexer;
    lexer.Start(file);
    DWORD value = 0;
    EXPECT_EQ(lexer.NextToken(&value), TK_NUMBER);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lexer.NextToken(&value), 0);
    lexer.Stop();
    std::fclose(file);
}

// A sample with every kind of token, scanned with its start moved across
// the first read chunk's end: the tokens never depend on where chunks end.
TEST_F(LexerTest, TokensDoNotDependOnChunkEnds)
{
    const std::string sample =
        "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"n\"=dword:0000001f\r\n@=\"a\\\\b\"\r\n#c\r\n"
        "\"b\"=hex(7):01,\\\r\n  ff\r\n";
    auto expected = Tokens(sample);
    // A CRLF follows the padding, so with kReadChunkSize - 12 blanks the chunk ends just after the
    // sample's ten-byte header line, with - 1 it ends between the padding's CR and LF, and with +
    // 2 among the blanks.
    for (size_t pad = FRegLexer::kReadChunkSize - 12; pad <= FRegLexer::kReadChunkSize + 2; ++pad) {
        std::string padded = std::string(pad, ' ') + "\r\n" + sample;
        auto tokens = Tokens(padded);
        ASSERT_FALSE(tokens.empty());
        tokens.erase(tokens.begin());  // the EOL after the padding
        ASSERT_EQ(tokens, expected) << "padding " << pad;
    }
}

TEST_F(LexerTest, BufferDoublesForALongNumber)
{
    // A token has to stay whole in the buffer, so 100008 digits make it double until it reaches
    // 131072, the first power of two that holds them. The value comes from the last eight digits.
    std::string digits(100000, '0');
    digits += "12345678";
    FILE* file = FileOf(digits + "\r\n");
    FRegLexer lexer;
    lexer.Start(file);
    EXPECT_EQ(lexer.BufferSize(), FRegLexer::kInputBufferSize);
    DWORD value = 0;
    EXPECT_EQ(lexer.NextToken(&value), TK_NUMBER);
    EXPECT_EQ(value, 0x12345678u);
    EXPECT_EQ(lexer.BufferSize(), 131072u);
    lexer.Stop();
    std::fclose(file);
    EXPECT_EQ(Join(Tokens(digits)), "NUMBER(12345678) END");
}

TEST_F(LexerTest, StartForgetsTheEarlierFile)
{
    FRegLexer lexer;
    DWORD value = 0;
    FILE* first = FileOf("\"open string");
    lexer.Start(first);
    // Reading to the end leaves the lexer inside the open string. If Start kept that state, #c and
    // the 1 would be taken as more of the string and not as a comment and a number.
    while (lexer.NextToken(&value) != 0) {
    }
    std::fclose(first);
    FILE* second = FileOf("#c\r\n1");
    lexer.Start(second);
    EXPECT_EQ(lexer.NextToken(&value), TK_NUMBER);
    EXPECT_EQ(value, 1u);
    lexer.Stop();
    std::fclose(second);
}

}  // namespace
}  // namespace qev::test
