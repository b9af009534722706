// The host's arguments as the program's command line, and back through
// the program's own splitting.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "app/CmdLine.h"
#include "lifecycle/entry.h"

namespace {

using qev::test::U8;

// The program's name goes in front because the function takes a whole argument vector; the
// expected lines show that it is left out of the result.
std::u16string Join(std::vector<const char*> args)
{
    args.insert(args.begin(), "qev");
    return qev::entry::CommandLineFromArguments(static_cast<int>(args.size()), args.data());
}

// The first argument the command line cannot spell, with why; empty when
// it spells them all.
std::string Refused(std::vector<const char*> args)
{
    args.insert(args.begin(), "qev");
    return qev::entry::UnspellableArgument(static_cast<int>(args.size()), args.data());
}

struct JoinCase {
    std::vector<const char*> args;  // without the program's own name
    std::u16string commandLine;
};

TEST(Entry, JoinsArgumentsAsTheShellWouldQuoteThem)
{
    const JoinCase cases[] = {
        {{}, u""},
        {{"a", "b"}, u"a b"},
        {{"my file.reg"}, u"\"my file.reg\""},
        {{""}, u"\"\""},
        {{"-s", "", "x"}, u"-s \"\" x"},
        {{"a\tb"}, u"\"a\tb\""},
        {{"C:\\dir\\f.reg"}, u"C:\\dir\\f.reg"},
        {{"ﾚｼﾞｽﾄﾘ.reg"}, u"ﾚｼﾞｽﾄﾘ.reg"},
        {{"x\"y"}, u"x\"y"},      // a quote in a word without blanks is an ordinary character
        {{"C:\\dir\\"}, u"C:\\dir\\"},
        {{"a b\\\\"}, u"\"a b\\\\\""},  // two backslashes at the end escape each other
        // Bytes that are no UTF-8 travel as lone surrogates, so the name
        // reaches the program's file calls as the very file.
        {{"bad\xff.reg"}, u"bad\xDCFF.reg"},
        {{"cut\xE3\x81"}, u"cut\xDCE3\xDC81"},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(Join(c.args), c.commandLine) << U8(c.commandLine);
        EXPECT_EQ(Refused(c.args), "") << U8(c.commandLine);
    }
}

// What the program's splitter cannot read back as the argument: a double
// quote in an argument that must be quoted (or that begins one), and a
// quoted argument whose last backslash would escape the closing quote.
TEST(Entry, ArgumentsTheCommandLineCannotSpellAreNamedWithTheReason)
{
    const struct {
        std::vector<const char*> args;
        std::string refused;
    } cases[] = {
        {{"x y\".reg"}, "x y\".reg: a double quote in a name with a space or a tab"},
        {{"ok.reg", "a\tb\"c"}, "a\tb\"c: a double quote in a name with a space or a tab"},
        {{"\"start.reg"}, "\"start.reg: a name that begins with a double quote"},
        {{"-s", "my dir\\"}, "my dir\\: a backslash at the end of a name with a space or a tab"},
        {{"a b\\\\\\"}, "a b\\\\\\: a backslash at the end of a name with a space or a tab"},
        {{"\"\""}, "\"\": a name that begins with a double quote"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refused(c.args), c.refused);
}

TEST(Entry, TheProgramSplitsTheJoinedLineBackIntoTheArguments)
{
    const std::vector<const char*> args = {"-s",     "",        "/tmp/my files/a b.reg", "\tlead", "trail ", "x\\y", "-",
                                           "x\"y.reg", "C:\\dir\\", "a b\\\\", "odd \\x\\\\"};
    std::u16string line = Join(args);
    FCmdLine cmdLine(line.c_str());
    ASSERT_EQ(cmdLine.Count(), static_cast<int>(args.size()));
    for (size_t i = 0; i < args.size(); ++i)
        EXPECT_EQ(U8(cmdLine.Arguments()[i]), args[i]);
}

}  // namespace
