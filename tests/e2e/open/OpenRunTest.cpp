// The built qev-open, run as a user runs it from a shell, on a fresh device
// whose registry the test fills: what it refuses, the .reg association the
// program writes opened by the real qev, and arguments that reach the
// started program whole and untouched by any shell.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "QevRun.h"
#include "TestDevice.h"
#include "options/Association.h"

namespace {

using qev::test::RunResult;
using qev::test::U16;

class OpenRun : public qev::test::DeviceTest {
protected:
    OpenRun() : run_(DeviceDir(), RuntimeDir(), home_.Path()) {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        files_ = home_.Path() + "/my files";
        mkdir(files_.c_str(), 0700);
        run_.SetWorkingDir(files_);
    }

    // terminalInput: what the user types at the terminal qev-open runs on
    // (none: no terminal).
    RunResult Open(const std::vector<std::string>& args, const std::string& terminalInput = "")
    {
        qev::device::Idle();  // what this test wrote is committed before qev-open looks
        return run_.Run(QEV_OPEN, args, terminalInput);
    }

    // The unnamed value of HKEY_CLASSES_ROOT\subKey.
    void SetDefault(const std::u16string& subKey, const std::string& text)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        std::u16string value = U16(text);
        EXPECT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 DWORD((value.size() + 1) * sizeof(WCHAR))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    // Files of type ext open with the command.
    void Associate(const std::string& ext, const std::string& command)
    {
        SetDefault(U16("." + ext), ext + "file");
        SetDefault(U16(ext + "file\\Shell\\Open\\Command"), command);
    }

    std::string File(const std::string& name, const std::string& contents = "x")
    {
        std::string path = files_ + "/" + name;
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }

    std::string Value(const WCHAR* subKey, const WCHAR* name)
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, subKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return "";
        WCHAR text[64] = {};
        DWORD size = sizeof text - sizeof(WCHAR);
        RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        return qev::test::U8(text);
    }

    qev::test::TempDir home_;
    qev::test::QevRun run_;
    std::string files_;
};

TEST_F(OpenRun, WhatCannotBeOpenedIsSaidAndEndsWithTheToolsOwnStatus)
{
    SetDefault(u".nocls", "nosuchclass");
    Associate("empty", "   ");
    Associate("gone", "\"/nonexistent/program\" \"%1\"");
    File("not a program.sh");  // no execute permission
    Associate("plain", "\"" + files_ + "/not a program.sh\" \"%1\"");
    SetDefault(u".number", "");
    for (const char* name : {"notes.zzz", "README", "x.nocls", "x.empty", "x.gone", "x.plain", "x.number", "x."})
        File(name);
    mkdir((files_ + "/folder.reg").c_str(), 0700);

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string said;
    };
    const Case cases[] = {
        {{}, 125, "qev-open: usage: qev-open FILE\n"},
        {{"notes.zzz", "README"}, 125, "qev-open: usage: qev-open FILE\n"},
        {{""}, 125, "qev-open: usage: qev-open FILE\n"},
        {{"missing.reg"}, 125, "qev-open: missing.reg: No such file or directory\n"},
        {{"folder.reg"}, 125, "qev-open: folder.reg is a folder, not a file\n"},
        {{"notes.zzz"}, 125, "qev-open: no program is associated with \".zzz\" files"},
        {{"x.number"}, 125, "qev-open: no program is associated with \".number\" files"},
        {{"README"}, 125, "qev-open: " + files_ + "/README has no extension to find its program by\n"},
        {{"x."}, 125, "qev-open: " + files_ + "/x. has no extension to find its program by\n"},
        {{"x.nocls"}, 125,
         "qev-open: \".nocls\" files are of the class \"nosuchclass\", which has no open command "
         "(HKEY_CLASSES_ROOT\\nosuchclass\\Shell\\Open\\Command)\n"},
        {{"x.empty"}, 125, "qev-open: \".empty\" files are of the class \"emptyfile\", which has no open command"},
        {{"x.gone"}, 127, "qev-open: cannot start \"/nonexistent/program\": No such file or directory\n"},
        {{"x.plain"}, 126, "qev-open: cannot start \"" + files_ + "/not a program.sh\": Permission denied\n"},
    };
    for (const Case& c : cases) {
        std::string shown = c.args.empty() ? "(none)" : c.args[0];
        RunResult result = Open(c.args);
        EXPECT_EQ(result.exitCode, c.status) << shown << ": " << result.err;
        EXPECT_EQ(result.err.rfind(c.said, 0), 0u) << shown << ": " << result.err;
        EXPECT_EQ(result.out, "") << shown;
    }
}

// The association the Options sheet writes, on a fresh device, opens a .reg
// file in the real qev, which asks (its default answer, Yes, without a
// terminal) and imports it; a name that begins with a hyphen arrives made
// absolute, so qev asks about it rather than taking it for -s.
TEST_F(OpenRun, TheProgramsOwnAssociationOpensARegFileInQev)
{
    ASSERT_EQ(AssociateRegFiles(U16(QEV_EXECUTABLE).c_str()), ERROR_SUCCESS);
    const struct {
        const char* name;
        const char* value;
    } cases[] = {
        {"import me.reg", "spaced"},
        {"-s.reg", "hyphen"},
        {"Upper.REG", "upper"},  // the extension's key is found whatever its case
    };
    for (const auto& c : cases) {
        std::string path = File(c.name, std::string("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Opened]\r\n"
                                                     "\"Name\"=\"") + c.value + "\"\r\n");
        RunResult result = Open({c.name}, "y\n");
        EXPECT_EQ(result.exitCode, 0) << c.name << ": " << result.err;
        EXPECT_EQ(result.err, "Cofirm: Do you impoort registry file '" + path + "'? [y/n] ") << c.name;
        EXPECT_EQ(Value(u"Software\\Opened", u"Name"), c.value) << c.name;
    }
    // "--" before the file ends qev-open's own options.
    RunResult result = Open({"--", "-s.reg"}, "y\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;

    // A name that is no UTF-8 opens as itself.
    std::string latin1 = File("latin1 \xE9t\xE9.reg", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Opened]\r\n"
                                                    "\"Name\"=\"latin1\"\r\n");
    result = Open({"latin1 \xE9t\xE9.reg"}, "y\n");
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(Value(u"Software\\Opened", u"Name"), "latin1");
}

// Opened with qev, a name the device's command line cannot spell is refused
// and never taken for the shorter name in front of its quote.
TEST_F(OpenRun, ANameTheCommandLineCannotSpellIsRefusedAndNothingImported)
{
    ASSERT_EQ(AssociateRegFiles(U16(QEV_EXECUTABLE).c_str()), ERROR_SUCCESS);
    const std::string contents = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Opened]\r\n\"Name\"=\"wrong\"\r\n";
    File("x y", contents);
    std::string path = File("x y\".reg", contents);
    RunResult result = Open({"x y\".reg"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "qev: cannot pass " + path +
                              ": a double quote in a name with a space or a tab on the device's command line; nothing "
                              "was done\n");
    EXPECT_EQ(Value(u"Software\\Opened", u"Name"), "");
}

TEST_F(OpenRun, TheFileReachesTheProgramAsOneArgumentAndNoShellReadsTheCommand)
{
    std::string program = files_ + "/my tools/echo args";
    std::filesystem::create_directories(files_ + "/my tools");
    std::filesystem::copy_file(ECHO_ARGS, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    std::string marker = home_.Path() + "/shell was here";
    Associate("echo", "\"" + program + "\" --first \"%1\" ; touch \"" + marker + "\" $HOME * `id` |cat %1x");
    const std::string name = "-a \"quoted\" 'b' $(touch pwned) & c.echo";
    File(name);

    RunResult result = Open({name});
    const std::string absolute = files_ + "/" + name;
    EXPECT_EQ(result.exitCode, 7) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "[--first]\n[" + absolute + "]\n[;]\n[touch]\n[" + marker + "]\n[$HOME]\n[*]\n[`id`]\n[|cat]\n[" +
                              absolute + "x]\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_FALSE(std::filesystem::exists(files_ + "/pwned"));

    // An absolute name stays as it is; a program named without a folder is
    // looked for in PATH.
    Associate("echo", "echo \"%1\"");
    result = Open({absolute});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, absolute + "\n");
}

}  // namespace
