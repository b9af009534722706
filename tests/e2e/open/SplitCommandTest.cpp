// Open commands split into a program and its arguments as a Windows
// program splits its command line, and the file put in for %1.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellCommand.h"

namespace {

using Words = std::vector<std::string>;

TEST(SplitCommandTest, WordsAsAWindowsCommandLineSplits)
{
    const struct {
        const char* line;
        Words words;
    } cases[] = {
        {R"("C:\Program Files\qev.exe" "%1")", {R"(C:\Program Files\qev.exe)", "%1"}},
        {R"(/usr/bin/qev "%1")", {"/usr/bin/qev", "%1"}},
        {"  prog  a \t b  ", {"prog", "a", "b"}},
        {R"(prog a\\b "c d" e"f g"h)", {"prog", R"(a\\b)", "c d", "ef gh"}},
        {R"(prog \"x\")", {"prog", R"("x")"}},               // an odd run before a quote: a literal quote
        {R"(prog a\\"b c")", {"prog", R"(a\b c)"}},          // an even run: half of it, and the quote opens
        {R"(prog a\\\"b)", {"prog", R"(a\"b)"}},
        {R"(prog "a""b" "")", {"prog", R"(a"b)", ""}},       // "" inside quotes is one quote
        {R"(prog "open to the end)", {"prog", "open to the end"}},
        {R"("C:\dir\" x)", {R"(C:\dir\)", "x"}},              // the program's backslashes escape nothing
        {R"("unclosed program)", {"unclosed program"}},
        {"prog\targ", {"prog", "arg"}},
        {"prog ; rm -rf * $HOME `id` |cat", {"prog", ";", "rm", "-rf", "*", "$HOME", "`id`", "|cat"}},
        {"", {}},
        {"   ", {}},
        {R"("" x)", {}},  // no program
    };
    for (const auto& c : cases)
        EXPECT_EQ(qev::shell::SplitCommandLine(c.line), c.words) << c.line;
}

TEST(SplitCommandTest, TheFileReplacesEveryPercentOneAfterTheProgramWhole)
{
    Words words = {"%1prog", "%1", "--file=%1;%1", "%2", "100%"};
    qev::shell::SubstituteFile(words, "/x/a %1 \"b\".reg");
    EXPECT_EQ(words, (Words{"%1prog", "/x/a %1 \"b\".reg", "--file=/x/a %1 \"b\".reg;/x/a %1 \"b\".reg", "%2", "100%"}));
}

// Joined into a command line, the arguments split back into exactly
// themselves, whatever quotes, backslashes and blanks they hold.
TEST(SplitCommandTest, JoinedArgumentsSplitBackIntoThemselves)
{
    const Words cases[] = {
        {"prog"},
        {"prog", ""},
        {"prog", "plain", "two words", "\ttab"},
        {"prog", R"(a "quoted" b)", R"(")", R"("")"},
        {"prog", R"(C:\dir\)", R"(\)", R"(\\")", R"(a\"b)", R"(\"\)"},
        {"prog", "-a \"quoted\" 'b' $(touch pwned) & c.echo", "100%", "%1"},
        {"prog", "latin1 \xE9t\xE9.reg", "\t\t", "  "},
    };
    for (const Words& words : cases) {
        std::string line = "prog " + qev::shell::JoinArguments(words);
        EXPECT_EQ(qev::shell::SplitCommandLine(line), words) << line;
    }
}

}  // namespace
