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

std::u16string Join(std::vector<const char*> args)
{
    args.insert(args.begin(), "qev");
    return qev::entry::CommandLineFromArguments(static_cast<int>(args.size()), args.data());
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
        {{"bad\xff.reg"}, u"bad\uFFFD.reg"},
        {{"cut\xE3\x81"}, u"cut\uFFFD"},
    };
    for (const JoinCase& c : cases)
        EXPECT_EQ(U8(Join(c.args)), U8(c.commandLine));
}

TEST(Entry, TheProgramSplitsTheJoinedLineBackIntoTheArguments)
{
    const std::vector<const char*> args = {"-s", "", "/tmp/my files/a b.reg", "\tlead", "trail ", "x\\y", "-"};
    std::u16string line = Join(args);
    FCmdLine cmdLine(line.c_str());
    ASSERT_EQ(cmdLine.Count(), static_cast<int>(args.size()));
    for (size_t i = 0; i < args.size(); ++i)
        EXPECT_EQ(U8(cmdLine.Arguments()[i]), args[i]);
}

}  // namespace
