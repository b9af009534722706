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

// Scans literal bytes and compares the tokens, written as text and joined with blanks, with an
// expected line, along with the message boxes shown meanwhile. Two tables cover ordinary input and
// the texts of key lines and strings, both run by ExpectCases. The tests after them cover the
// length limit, line ends, read chunks that end inside a token, and the growth of the input
// buffer. Those that need the lexer's own state drive it by hand: Start with an open file, then
// NextToken until it returns 0.
std::string Join(const std::vector<std::string>& tokens)
{
    std::string out;
    for (const auto& token : tokens)
        out += (out.empty() ? "" : " ") + token;
    return out;
}

// One input with the tokens and boxes it must give; an empty list of boxes means the scan has to
// be silent.
struct LexCase {
    const char* what;
    std::string input;
    // Numbers are in hex without leading zeros. A printable single byte stands in quotes, another
    // one as # and its decimal code, so #13 is a CR. Inside texts such bytes appear as \x and two
    // hex digits, and END marks the end of input.
    const char* tokens;
    std::vector<std::string> boxes;
};

class LexerTest : public DeviceTest {};

// Keywords are matched in lower case, and the letters a to f are digits of either case, so "DWORD"
// falls apart into NUMBER(d), three letters and NUMBER(d). The longest run of digits wins:
// "abcdword" gives abcd first and the keyword is not seen. A hash opens a comment at a line start,
// which includes the line after a continuation, but not after a blank. The hyphen forms DELKEY and
// DELETE exist after the desktop header, until a REGEDIT4 header turns them off again.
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
    {"LF line end", "1\n2\r\n", "NUMBER(1) EOL NUMBER(2) EOL END", {}},
    {"LF continuation", "01,\\\n  02\n", "NUMBER(1) ',' NUMBER(2) EOL END", {}},
    {"comment ended by LF", "#c\n1", "NUMBER(1) END", {}},
    {"hyphen in REGEDIT4", "REGEDIT4\r\n\"a\"=-", "HEADER EOL STRING(a) '=' '-' END", {}},
    {"desktop header", "Windows Registry Editor Version 5.00\r\n", "HEADER EOL END", {}},
    {"desktop header misspelt", "Windows Registry", "'W' 'i' 'n' NUMBER(d) 'o' 'w' 's' 'R' NUMBER(e) 'g' 'i' 's' 't' 'r' 'y' END",
     {}},
    {"deletions after the desktop header",
     "Windows Registry Editor Version 5.00\n[-HKEY_CURRENT_USER\\A]\n\"a\"=-\n@=-\n",
     "HEADER EOL DELKEY(HKEY_CURRENT_USER\\A) STRING(a) '=' DELETE EOL '@' '=' DELETE EOL END", {}},
    {"REGEDIT4 header ends deletions", "Windows Registry Editor Version 5.00\nREGEDIT4\n[-K]\n-",
     "HEADER EOL HEADER EOL KEY(-K) '-' END", {}},
};

// A key line ends at a bracket followed by nothing but blanks and the line end, so "A]B]" keeps
// its inner bracket. The KEY token takes the line end with it, and no EOL follows. An unclosed key
// line still gives a KEY token, without a text and with a box, whereas an unclosed string gives a
// box and no token. If the input ends inside either one, there is neither token nor box. In
// strings a backslash escapes the quote, itself and n; before other characters, such as t, it
// stays in the text.
const LexCase kTextCases[] = {
    {"key line", "[HKEY_LOCAL_MACHINE\\A]\r\n", "KEY(HKEY_LOCAL_MACHINE\\A) END", {}},
    {"bracket inside key", "[HKEY_LOCAL_MACHINE\\A]B]\r\n", "KEY(HKEY_LOCAL_MACHINE\\A]B) END", {}},
    {"blank after bracket", "[A] \r\nB]\r\n", "KEY(A) NUMBER(b) ']' EOL END", {}},
    {"blanks and tabs after bracket", "[A] \t \n1", "KEY(A) NUMBER(1) END", {}},
    {"LF after bracket", "[A]\n[B]\r\n", "KEY(A) KEY(B) END", {}},
    {"blank inside key", "[A ] B]\r\n", "KEY(A ] B) END", {}},
    {"CR inside key", "[a\rb]\r\n", "KEY(a\\x0db) END", {}},
    {"key not closed at CR LF", "[a]b\r\n\"v\"", "KEY(refused) STRING(v) END", {"Debug: key not closed"}},
    {"key not closed at LF", "[a\nc]\r\n", "KEY(refused) NUMBER(c) ']' EOL END", {"Debug: key not closed"}},
    {"next line after an unclosed key", "[HKEY_CURRENT_USER\\A\r\n[B]\r\n", "KEY(refused) KEY(B) END",
     {"Debug: key not closed"}},
    {"deletion not closed", "Windows Registry Editor Version 5.00\n[-A\n", "HEADER EOL DELKEY(refused) END",
     {"Debug: key not closed"}},
    {"key open at end", "[HKEY_CURRENT_USER\\A", "END", {}},
    {"string", "\"abc\"", "STRING(abc) END", {}},
    {"escapes", "\"a\\\"b\\\\c\\nd\\te\"", "STRING(a\"b\\c\\x0ad\\te) END", {}},
    {"backslash at end of string", "\"a\\\"", "END", {}},
    {"string not closed at LF", "\"a\nb\"", "NUMBER(b) END", {"Debug: string not closed"}},
    {"CR kept in string", "\"a\rb\"", "STRING(a\\x0db) END", {}},
    {"string not closed", "\"abc\r\n1", "NUMBER(1) END", {"Debug: string not closed"}},
    {"continuation inside string", "\"a\\\r\n\"b\"", "STRING(b) END", {"Debug: string not closed"}},
    {"LF continuation inside string", "\"a\\\n\"b\"", "STRING(b) END", {"Debug: string not closed"}},
    {"string open at end", "\"abc", "END", {}},
    {"zero byte in string", "\"a\0b\""s, "STRING(a) END", {}},
    {"two strings", "\"a\"=\"b\" \"c\"", "STRING(a) '=' STRING(b) STRING(c) END", {}},
    {"Shift-JIS backslash byte", "\"\x95\\\x8e\xa6\"", "STRING(\\x95\\\\x8e\\xa6) END", {}},
};

// Takes the recorder as a parameter because a free function cannot reach the fixture's boxes_.
void ExpectCases(const LexCase* cases, size_t count, MessageBoxRecorder& boxes)
{
    for (size_t i = 0; i < count; ++i) {
        // Cleared for each row, so the boxes compared below come from that row's scan alone.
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

// Key lines and strings are kept whole up to the limit; a longer one is
// refused whole with a message and delivered without a text.
TEST_F(LexerTest, TextsAreKeptWholeUpToTheirLimit)
{
    const size_t limit = FRegLexer::kMaxTextBytes;
    // The lengths sit on both sides of each edge: 259 and 260, then the limit and one byte more.
    // Three times the limit shows that a text far too long still gives a single box.
    const struct {
        size_t length;
        bool tooLong;
    } cases[] = {{259, false}, {260, false}, {5000, false}, {limit, false}, {limit + 1, true}, {3 * limit, true}};
    for (const auto& c : cases) {
        // Letters from a to z mean nothing special inside a key line or a string, so the text must
        // come back unchanged.
        std::string text;
        for (size_t i = 0; i < c.length; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        for (const char* form : {"key", "string"}) {
            boxes_.Clear();
            bool key = std::string(form) == "key";
            // The trailing 1 shows that scanning goes on in the right place after a kept or a
            // refused text. The key line takes its own CR LF, so both forms give three tokens: the
            // text, the number and END.
            auto tokens = Tokens((key ? "[" + text + "]\r\n" : "\"" + text + "\"") + "1");
            std::string expected = (key ? "KEY(" : "STRING(") + (c.tooLong ? "refused" : text) + ")";
            // The checks below index into the tokens, so a wrong count has to stop the test.
            ASSERT_EQ(tokens.size(), 3u) << form << " " << c.length;
            // Compared as a condition, so a mismatch reports the form and length and does not
            // print two very long texts.
            EXPECT_TRUE(tokens[0] == expected) << form << " " << c.length;
            EXPECT_EQ(tokens[1], "NUMBER(1)") << form << " " << c.length;
            EXPECT_EQ(boxes_.Lines(), c.tooLong ? std::vector<std::string>{"Debug: string too long"}
                                                 : std::vector<std::string>{})
                << form << " " << c.length;
        }
    }
}

TEST_F(LexerTest, TooLongIsAskedAsADebugBox)
{
    Tokens("\"" + std::string(FRegLexer::kMaxTextBytes + 1, 'x') + "\"");
    // Guards the access to the first box below.
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    // The flags are compared as a whole, so an extra or missing one fails too.
    EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_OK | MB_ICONHAND | MB_SETFOREGROUND));
}

// Files written on Linux have LF line ends: they give the same tokens as
// CR LF files, and nothing reaches standard output.
TEST_F(LexerTest, LoneLineFeedsAreLineEnds)
{
    // The empty entries stand for blank lines, and the byte list runs on to a second line.
    const std::string lines[] = {"REGEDIT4", "", "[A]", "\"x\"=\"y\"", "#c", "\"b\"=hex:01,\\", "  02", ""};
    std::string crlf, lf;
    for (const auto& line : lines) {
        crlf += line + "\r\n";
        lf += line + "\n";
    }
    // The capture covers the LF scan alone and has to be closed by GetCapturedStdout before the
    // test goes on.
    testing::internal::CaptureStdout();
    auto tokens = Tokens(lf);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Each blank line adds an EOL of its own. The key line, the comment and the continuation
    // swallow their line ends, so no EOL stands after KEY(A), for the comment or between the comma
    // and NUMBER(2).
    EXPECT_EQ(Join(tokens), "HEADER EOL EOL KEY(A) STRING(x) '=' STRING(y) EOL STRING(b) '=' HEX ':' NUMBER(1) ',' "
                            "NUMBER(2) EOL EOL END");
    EXPECT_EQ(tokens, Tokens(crlf));
}

TEST_F(LexerTest, EndOfInputRepeats)
{
    FILE* file = FileOf("1");
    FRegLexer lexer;
    lexer.Start(file);
    DWORD value = 0;
    EXPECT_EQ(lexer.NextToken(&value), TK_NUMBER);
    // A caller may ask again after the end; the answer stays 0 and is not an error.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lexer.NextToken(&value), 0);
    // The test opened the file and closes it itself, once the lexer has been stopped.
    lexer.Stop();
    std::fclose(file);
}

// A sample with every kind of token, scanned with its start moved across
// the first read chunk's end: the tokens never depend on where chunks end.
TEST_F(LexerTest, TokensDoNotDependOnChunkEnds)
{
    // The header line is ten bytes long, which sets how far the start has to move in the loop
    // below.
    const std::string sample =
        "REGEDIT4\r\n[HKEY_CURRENT_USER\\A]\r\n\"n\"=dword:0000001f\r\n@=\"a\\\\b\"\r\n#c\r\n"
        "\"b\"=hex(7):01,\\\r\n  ff\r\n";
    auto expected = Tokens(sample);
    // The sample starts at byte pad + 2, so it moves from ten bytes before the end of the first
    // chunk to four bytes after it. At the first step the chunk ends right after the header line,
    // and later steps move that end back through the header. With pad at kReadChunkSize - 1 it
    // falls between the CR and LF of the padding.
    for (size_t pad = FRegLexer::kReadChunkSize - 12; pad <= FRegLexer::kReadChunkSize + 2; ++pad) {
        std::string padded = std::string(pad, ' ') + "\r\n" + sample;
        auto tokens = Tokens(padded);
        // Erasing from an empty vector would be undefined, so the test stops first.
        ASSERT_FALSE(tokens.empty());
        tokens.erase(tokens.begin());  // the EOL after the padding
        ASSERT_EQ(tokens, expected) << "padding " << pad;
    }
}

// The same text as UTF-16 gives the tokens of its UTF-8 twin wherever the
// reads end: inside a unit, between the halves of a pair, or between pairs.
TEST_F(LexerTest, Utf16TokensDoNotDependOnChunkEnds)
{
    const std::u16string sample = u"[HKEY_CURRENT_USER\\表]\r\n\"𝄞é\"=\"a𝄞b\"\n@=hex:01\r\n";
    // Puts the mark FF FE in front and writes the low byte of each unit first. The clef 𝄞 takes
    // two units, a surrogate pair.
    auto utf16 = [](const std::u16string& text) {
        std::string bytes = "\xff\xfe";
        for (char16_t unit : text) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
        return bytes;
    };
    auto expected = Tokens("\xef\xbb\xbf" + U8(sample));
    // Fixes the UTF-8 result in writing, so the comparison below cannot pass merely because both
    // encodings are misread alike.
    ASSERT_EQ(Join(expected), "KEY(HKEY_CURRENT_USER\\\\xe8\\xa1\\xa8) STRING(\\xf0\\x9d\\x84\\x9e\\xc3\\xa9) '=' "
                              "STRING(a\\xf0\\x9d\\x84\\x9eb) EOL '@' '=' HEX ':' NUMBER(1) EOL END");
    // The mark takes two bytes, each blank two and CR LF four, so the sample starts at byte 2 *
    // pad + 6. For an even chunk size that runs from 90 bytes before the chunk's end to 14 bytes
    // after it. As the sample is 46 units or 92 bytes long, the end passes over nearly all of it.
    for (size_t pad = FRegLexer::kReadChunkSize / 2 - 48; pad <= FRegLexer::kReadChunkSize / 2 + 4; ++pad) {
        auto tokens = Tokens(utf16(std::u16string(pad, u' ') + u"\r\n" + sample));
        ASSERT_FALSE(tokens.empty());
        tokens.erase(tokens.begin());  // the EOL after the padding
        ASSERT_EQ(tokens, expected) << "padding " << pad;
    }
}

TEST_F(LexerTest, BufferDoublesForALongNumber)
{
    // With the eight digits added below, one token of 100008 bytes has to fit in the buffer whole.
    std::string digits(100000, '0');
    digits += "12345678";
    FILE* file = FileOf(digits + "\r\n");
    FRegLexer lexer;
    lexer.Start(file);
    // Read before the first token, while the buffer still has its starting size.
    EXPECT_EQ(lexer.BufferSize(), FRegLexer::kInputBufferSize);
    DWORD value = 0;
    EXPECT_EQ(lexer.NextToken(&value), TK_NUMBER);
    // The leading zeros change nothing: the last eight digits make the value.
    EXPECT_EQ(value, 0x12345678u);
    // 65536 bytes would be too few for the 100008 digits, and the next doubling gives 131072.
    EXPECT_EQ(lexer.BufferSize(), 131072u);
    lexer.Stop();
    std::fclose(file);
    // The same digits without a line end: the number is also complete when the input ends right
    // after it.
    EXPECT_EQ(Join(Tokens(digits)), "NUMBER(12345678) END");
}

TEST_F(LexerTest, StartForgetsTheEarlierFile)
{
    FRegLexer lexer;
    DWORD value = 0;
    // The string is not closed, so the input ends while the lexer is still inside it.
    FILE* first = FileOf("\"open string");
    lexer.Start(first);
    while (lexer.NextToken(&value) != 0) {
    }
    // Stop is left out on purpose of the check: the next Start alone has to discard the old state.
    std::fclose(first);
    // The hash opens a comment at a line start and nowhere else, so getting the number 1 first
    // proves that the lexer left the string and is at a line start again.
    FILE* second = FileOf("#c\r\n1");
    lexer.Start(second);
    EXPECT_EQ(lexer.NextToken(&value), TK_NUMBER);
    EXPECT_EQ(value, 1u);
    lexer.Stop();
    std::fclose(second);
}

}  // namespace
}  // namespace qev::test
