// Splitting the command line and reading its options.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "app/CmdLine.h"

namespace {

using qev::test::U16;
using qev::test::U8;

// Goes through UTF-16 and back so that cases can be plain UTF-8 literals. The arguments are copied
// out before cmdLine goes out of scope, since they point into its buffer.
std::vector<std::string> Split(const std::string& commandLine)
{
    std::u16string text = U16(commandLine);
    FCmdLine cmdLine(text.c_str());
    std::vector<std::string> arguments;
    for (int i = 0; i < cmdLine.Count(); ++i)
        arguments.push_back(U8(cmdLine.Arguments()[i]));
    return arguments;
}

// Puts a space before each word but the first, so Words(3) is "w1 w2 w3" with no blank at the end.
std::string Words(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += (i > 1 ? " w" : "w") + std::to_string(i);
    return text;
}

// What Words(count) should split into. Comparing Words(70) with WordList(64) pins the limit: words
// after the 64th are dropped and the first 64 stay intact.
std::vector<std::string> WordList(int count)
{
    std::vector<std::string> words;
    for (int i = 1; i <= count; ++i)
        words.push_back("w" + std::to_string(i));
    return words;
}

struct SplitCase {
    const char* name;
    std::string commandLine;
    std::vector<std::string> arguments;
};

TEST(CmdLine, SplitsAsTheShellQuotes)
{
    // A closing quote ends its argument even with no blank after it, while an unterminated quote
    // loses its own argument and keeps the earlier ones. A tab is skipped before a word but does
    // not end one. Backslashes stay in the text: one before a quote keeps the quote from closing,
    // two in a row let it close.
    const SplitCase cases[] = {
        {"empty", "", {}},
        {"blanks only", "  \t  ", {}},
        {"words", "a b c", {"a", "b", "c"}},
        {"runs of spaces", "  a   b  ", {"a", "b"}},
        {"one trailing space", "a ", {"a"}},
        {"tab inside a word", "a\tb", {"a\tb"}},
        {"tabs before a word", "\t\ta", {"a"}},
        {"quoted words", "\"a b\" c", {"a b", "c"}},
        {"quote followed by a word", "\"a b\"c", {"a b", "c"}},
        {"empty quotes", "\"\"", {""}},
        {"empty quotes then a word", "\"\" x", {"", "x"}},
        {"unterminated quote", "\"abc", {}},
        {"unterminated quote after a word", "x \"abc", {"x"}},
        {"backslash quote stays inside", "\"a\\\"b\"", {"a\\\"b"}},
        {"two backslashes before the quote", "\"a\\\\\" b", {"a\\\\", "b"}},
        {"backslash hides the closing quote", "\"a\\\"", {}},
        {"backslash at the very end", "\"a\\", {}},
        {"unquoted backslashes", "C:\\dir\\file.reg", {"C:\\dir\\file.reg"}},
        {"quote inside an unquoted word", "a\"b c\"", {"a\"b", "c\""}},
        {"option and quoted path", "-s \"/tmp/my file.reg\"", {"-s", "/tmp/my file.reg"}},
        {"Japanese", "\"ﾚｼﾞｽﾄﾘ 確認.reg\"", {"ﾚｼﾞｽﾄﾘ 確認.reg"}},
        {"64 words", Words(64), WordList(64)},
        {"70 words", Words(70), WordList(64)},
        {"64 words then a quote", Words(64) + " \"x y\"", WordList(64)},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(Split(c.commandLine), c.arguments) << c.name;
}

TEST(CmdLine, NullCommandLineHasNoArguments)
{
    FCmdLine cmdLine(nullptr);
    EXPECT_EQ(cmdLine.Count(), 0);
}

TEST(CmdLine, ArgumentsPointIntoAPrivateCopy)
{
    std::u16string text = u"one two";
    FCmdLine cmdLine(text.c_str());
    // Would turn the first argument into "Xne" if FCmdLine kept the caller's pointer.
    text[0] = u'X';
    ASSERT_EQ(cmdLine.Count(), 2);
    EXPECT_EQ(U8(cmdLine.Arguments()[0]), "one");
    // "one" and its terminator take 4 characters, so the second argument starts right behind the
    // first in the same buffer.
    EXPECT_EQ(cmdLine.Arguments()[1], cmdLine.Arguments()[0] + 4);
}

struct OptCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<int> results;  // every result of GetOpt, the closing -1 included
    int index;                 // OptIndex when the options have ended
};

TEST(GetOpt, ReadsOptionsUntilTheFirstOperand)
{
    // A "--" is consumed, so {"-x", "--", "-s"} ends at index 2 with "-s" left as an operand; a
    // lone "-" is not consumed and index stays on it.
    const OptCase cases[] = {
        {"no arguments", {}, {-1}, 0},
        {"operand only", {"file"}, {-1}, 0},
        {"silent", {"-s", "f"}, {'s', -1}, 1},
        {"both letters in one word", {"-sS", "f"}, {'s', 'S', -1}, 1},
        {"unknown option then --", {"-x", "--", "-s"}, {'?', -1}, 2},
        {"hyphen alone is an operand", {"-"}, {-1}, 0},
        {"double hyphen alone", {"--"}, {-1}, 1},
        {"colon is unknown", {"-s:"}, {'s', '?', -1}, 1},
        {"hyphen after an option", {"-s", "-", "x"}, {'s', -1}, 1},
        {"operand before an option", {"a", "-s"}, {-1}, 0},
        {"only the first double hyphen ends", {"-S", "--", "--"}, {'S', -1}, 2},
        {"options at the end", {"-S", "-q"}, {'S', '?', -1}, 2},
    };
    for (const OptCase& c : cases) {
        // All texts are stored before argv takes pointers into them, because a growing vector may
        // move the characters of short strings.
        std::vector<std::u16string> texts;
        for (const std::string& argument : c.arguments)
            texts.push_back(U16(argument));
        std::vector<WCHAR*> argv;
        for (std::u16string& text : texts)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        // The scan's state is global, so each case has to start it afresh.
        ResetGetOpt();
        std::vector<int> results;
        int result;
        // The bound of 10 ends a scan that never returns -1; the comparison below then fails
        // instead of the test hanging.
        do {
            result = GetOpt(static_cast<int>(texts.size()), argv.data(), u"Ss");
            results.push_back(result);
        } while (result != -1 && results.size() < 10);
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(OptIndex, c.index) << c.name;
        EXPECT_EQ(OptPosition, 1) << c.name;
    }
}

TEST(GetOpt, KeepsTheLastOptionCharacter)
{
    std::u16string word = u"-sx:";
    WCHAR* argv[] = {word.data(), nullptr};
    ResetGetOpt();
    EXPECT_EQ(GetOpt(1, argv, u"Ss"), u's');
    EXPECT_EQ(OptChar, u's');
    EXPECT_EQ(GetOpt(1, argv, u"Ss"), u'?');
    EXPECT_EQ(OptChar, u'x');
    // The position is that of the next character to read: after "-sx" it is 3, the colon. Reading
    // the colon finishes the word, which moves OptIndex to 1.
    EXPECT_EQ(OptPosition, 3);
    EXPECT_EQ(GetOpt(1, argv, u"Ss"), u'?');
    EXPECT_EQ(OptChar, u':');
    EXPECT_EQ(OptIndex, 1);
}

}  // namespace
