// The built qev, started as a user starts it, on a fresh device of its own.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "QevRun.h"
#include "TestDevice.h"

namespace {

using qev::test::RunResult;

// The one value that the import tests look for; ImportedValue reads it back from the same key and
// name.
const char kRegFile[] =
    "REGEDIT4\r\n\r\n"
    "[HKEY_CURRENT_USER\\Software\\Imported]\r\n"
    "\"Name\"=\"Value\"\r\n";

// Each test has a scratch home and a .reg file whose folder and name both contain spaces. The test
// and the qev it starts work on the same device, so the test can prepare the registry before a run
// and read the result after it.
class StartupRun : public qev::test::DeviceTest {
protected:
    StartupRun() : run_(DeviceDir(), RuntimeDir(), home_.Path()) {}

    void SetUp() override
    {
        DeviceTest::SetUp();
        std::string folder = home_.Path() + "/my files";
        mkdir(folder.c_str(), 0700);
        regFile_ = folder + "/import me.reg";
        std::ofstream(regFile_, std::ios::binary) << kRegFile;
    }

    RunResult Qev(const std::vector<std::string>& args, const std::string& terminalInput = "")
    {
        qev::device::Idle();  // what this test wrote is committed before qev looks
        return run_.Run(QEV_EXECUTABLE, args, terminalInput);
    }

    // Compared byte for byte with what qev prints, so the spelling has to follow the program's.
    std::string Question() const { return "Cofirm: Do you impoort registry file '" + regFile_ + "'?"; }

    // HKCU\Software\Imported "Name" as the device now holds it.
    std::string ImportedValue()
    {
        HKEY key;
        // A missing key gives an empty string, which the tests take as proof that nothing was
        // imported.
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Imported", 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
            return "";
        WCHAR text[64] = {};
        // One character less than the zeroed buffer holds, 126 of 128 bytes, so the text stays
        // terminated even if the stored value has no null.
        DWORD size = sizeof text - sizeof(WCHAR);
        RegQueryValueExW(key, u"Name", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
        RegCloseKey(key);
        return qev::test::U8(text);
    }

    void SetLangToggle(DWORD toggle)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Brackwill", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                  &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, u"LangToggle", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&toggle), sizeof toggle);
        RegCloseKey(key);
    }

    // Members are built in the order declared, and run_ takes its home folder from home_, so home_
    // must stay ahead of it.
    qev::test::TempDir home_;
    qev::test::QevRun run_;
    std::string regFile_;
};

TEST_F(StartupRun, SilentImportShowsNothing)
{
    RunResult result = Qev({"-s", regFile_});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(ImportedValue(), "Value");
}

// Nobody to ask: the question is answered with the button that changes
// nothing, so nothing is imported.
TEST_F(StartupRun, WithoutATerminalTheQuestionIsAnsweredNo)
{
    RunResult result = Qev({regFile_});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, Question() + "\n");
    EXPECT_EQ(ImportedValue(), "");
}

TEST_F(StartupRun, OnATerminalTheUserAnswers)
{
    struct Case {
        const char* typed;
        int exitCode;
        const char* value;
    };
    const Case cases[] = {{"y\n", 0, "Value"}, {"n\n", 1, ""}, {"maybe\nN\n", 1, ""},
                          {"\x04", 1, ""}, {"maybe\n\x04", 1, ""}};  // Ctrl-D: the end of input
    for (const Case& c : cases) {
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Imported");
        RunResult result = Qev({regFile_}, c.typed);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.typed;
        EXPECT_EQ(result.err.rfind(Question() + " [y/n] ", 0), 0u) << result.err;
        EXPECT_EQ(ImportedValue(), c.value) << c.typed;
    }
}

// With a device script the question is a box on the device screen, in the
// interface's language, and the script taps its answer.
TEST_F(StartupRun, DeviceScriptAnswersTheQuestionOnTheScreen)
{
    struct Case {
        const char* lang;
        const char* caption;
        const char* button;
        int exitCode;
        const char* value;
    };
    const Case cases[] = {
        {"C", "Cofirm", "Yes", 0, "Value"},
        {"C", "Cofirm", "No", 1, ""},
        {"ja_JP.UTF-8", "確認", "はい", 0, "Value"},
        {"ja_JP.UTF-8", "確認", "いいえ", 1, ""},
    };
    const std::string tree = home_.Path() + "/windows.json";
    const std::string script = home_.Path() + "/answer.script";
    for (const Case& c : cases) {
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Imported");
        // A run that never writes its window tree must not pass on the tree of the case before.
        std::remove(tree.c_str());
        // The order matters: the tree is written while the box is still up, and the tap on the
        // button then closes it.
        std::ofstream(script) << "windows " << tree << "\ntap-text \"" << c.button << "\"\n";
        run_.SetEnv("QEV_DEVICE_SCRIPT", script);
        run_.SetLocale(c.lang);
        RunResult result = Qev({regFile_});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.button << ": " << result.err;
        EXPECT_EQ(ImportedValue(), c.value) << c.button;
        std::string shown = qev::test::ReadWholeFile(tree);
        // The tree proves the language and the content of the box: its caption is in the locale's
        // language and the full path of the file is shown.
        EXPECT_NE(shown.find(std::string("\"text\": \"") + c.caption + "\""), std::string::npos) << shown;
        EXPECT_NE(shown.find(regFile_), std::string::npos) << shown;
    }
}

// A script that runs out while the question is open: the device closes the
// box, and a box closed without an answer declines.
TEST_F(StartupRun, AQuestionClosedByTheDeviceIsAnsweredNo)
{
    const std::string script = home_.Path() + "/leave.script";
    for (const char* lang : {"C", "ja_JP.UTF-8"}) {
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Imported");
        std::ofstream(script) << "wait 100\n";
        run_.SetEnv("QEV_DEVICE_SCRIPT", script);
        run_.SetLocale(lang);
        RunResult result = Qev({regFile_});
        EXPECT_EQ(result.exitCode, 1) << lang << ": " << result.err;
        EXPECT_EQ(ImportedValue(), "") << lang;
    }
}

TEST_F(StartupRun, MissingFileEndsWithOne)
{
    RunResult result = Qev({"missing.reg"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "Error: File 'missing.reg' is not exist.\n");
    EXPECT_EQ(ImportedValue(), "");
}

// The exit code a script sees: 0 for a file imported whole, 2 when the file
// was read but a problem was reported (the lines before it stay), 1 when it
// was never read; every refusal is told on standard error.
TEST_F(StartupRun, ExitCodeTellsWhatBecameOfTheFile)
{
    const std::string folder = home_.Path() + "/my files";
    const std::string fifo = home_.Path() + "/pipe.reg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        const char* what;
        std::string contents;  // written to the .reg file when not empty
        std::string path;
        int exitCode;
        std::string err;
        const char* value;
    } cases[] = {
        {"clean", kRegFile, regFile_, 0, "", "Value"},
        {"syntax error", std::string(kRegFile) + "*\r\n", regFile_, 2, "Error: syntax error\n", "Value"},
        {"refused value", "\"early\"=dword:1\r\n" + std::string(kRegFile), regFile_, 2, "Error: early(6)\n", "Value"},
        {"refused key", "[HKEY_CURRENT_USER\\" + std::string(256, 'k') + "]\r\n\"v\"=dword:1\r\n\"w\"=\"x\"\r\n" +
             std::string(kRegFile), regFile_, 2, "Error: HKEY_CURRENT_USER\\" + std::string(256, 'k') + " 87\n", "Value"},
        {"missing", "", home_.Path() + "/none.reg", 1, "Error: File '" + home_.Path() + "/none.reg' is not exist.\n", ""},
        {"folder", "", folder, 1, "Error: Cannot read file '" + folder + "'.\n", ""},
        {"FIFO", "", fifo, 1, "Error: Cannot read file '" + fifo + "'.\n", ""},
        {"device", "", "/dev/zero", 1, "Error: Cannot read file '/dev/zero'.\n", ""},
    };
    for (const auto& c : cases) {
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Imported");
        if (!c.contents.empty())
            std::ofstream(regFile_, std::ios::binary) << c.contents;
        RunResult result = Qev({"-s", c.path});
        EXPECT_EQ(result.exitCode, c.exitCode) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        EXPECT_EQ(result.out, "") << c.what;
        EXPECT_EQ(ImportedValue(), c.value) << c.what;
    }
}

TEST_F(StartupRun, LanguageFollowsTheLocaleAndLangToggle)
{
    const std::string english = "Error: File 'missing.reg' is not exist.\n";
    const std::string japanese = "ｴﾗｰ: 'missing.reg'は存在しません\n";
    struct Case {
        const char* lang;
        int toggle;  // -1: no "LangToggle" value
        std::string err;
    };
    // A toggle of 1 swaps the language the locale chose, in both directions; 0 or no value leaves
    // it alone.
    const Case cases[] = {
        {"ja_JP.UTF-8", -1, japanese},
        {"ja_JP.UTF-8", 1, english},
        {"en_US.UTF-8", 1, japanese},
        {"en_US.UTF-8", 0, english},
    };
    for (const Case& c : cases) {
        // Removes the toggle of the previous case, so that -1 really means no value.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Brackwill");
        if (c.toggle >= 0)
            SetLangToggle(static_cast<DWORD>(c.toggle));
        run_.SetLocale(c.lang);
        RunResult result = Qev({"missing.reg"});
        EXPECT_EQ(result.exitCode, 1) << c.lang << " " << c.toggle;
        EXPECT_EQ(result.err, c.err) << c.lang << " " << c.toggle;
    }
}

TEST_F(StartupRun, ArgumentsReachTheProgramAsGiven)
{
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // An empty argument and a lone hyphen count as file names. "-x" is passed over and "--" ends
    // the options, which makes the "-s" after it a file. Of two names the first is used. The byte
    // FF is not valid UTF-8 and comes back as U+FFFD, the bytes EF BF BD.
    const Case cases[] = {
        {{""}, "Error: File '' is not exist.\n"},
        {{"-"}, "Error: File '-' is not exist.\n"},
        {{"-x", "--", "-s"}, "Error: File '-s' is not exist.\n"},
        {{"not here.reg", "more"}, "Error: File 'not here.reg' is not exist.\n"},
        {{"\tlead.reg"}, "Error: File '\tlead.reg' is not exist.\n"},
        {{"bad\xff.reg"}, "Error: File 'bad\xEF\xBF\xBD.reg' is not exist.\n"},
    };
    for (const Case& c : cases) {
        RunResult result = Qev(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.err;
        EXPECT_EQ(result.err, c.err);
    }
}

// A name the device's command line cannot spell would reach the program as
// another file ("x y" for x y".reg): the host refuses it before the program
// starts, so nothing is asked and nothing imported.
TEST_F(StartupRun, NamesTheCommandLineCannotSpellAreRefusedBeforeTheProgramStarts)
{
    std::string folder = home_.Path() + "/my files";
    for (const char* shorter : {"x y", "my dir"})
        std::ofstream(folder + "/" + shorter, std::ios::binary) << kRegFile;
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"-s", "x y\".reg"},
         "qev: cannot pass x y\".reg: a double quote in a name with a space or a tab on the device's command line; "
         "nothing was done\n"},
        {{"-s", "my dir\\"},
         "qev: cannot pass my dir\\: a backslash at the end of a name with a space or a tab on the device's command "
         "line; nothing was done\n"},
        {{"\"x y\""},
         "qev: cannot pass \"x y\": a name that begins with a double quote on the device's command line; nothing "
         "was done\n"},
    };
    run_.SetWorkingDir(folder);
    for (const auto& c : cases) {
        RunResult result = Qev(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.err;
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(ImportedValue(), "") << c.err;
    }
}

// A host name that is no UTF-8 reaches the program's file calls as that
// very file.
TEST_F(StartupRun, AFileNameThatIsNoUtf8IsImported)
{
    std::string name = home_.Path() + "/my files/latin1 \xE9t\xE9.reg";
    std::ofstream(name, std::ios::binary) << kRegFile;
    RunResult result = Qev({"-s", name});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ImportedValue(), "Value");
}

// Headless without a script nobody can see the window: the device says so
// and closes it, and the run ends as a closed window ends it.
TEST_F(StartupRun, WithoutAFileTheMainWindowRunsUntilItIsClosed)
{
    RunResult result = Qev({});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_NE(result.err.find("there is no screen"), std::string::npos) << result.err;
    // Being closed by the device has to count as a normal end, not as a fatal error.
    EXPECT_EQ(result.err.find("Fatal"), std::string::npos) << result.err;
    EXPECT_EQ(ImportedValue(), "");
    // The view settings were written at the end.
    HKEY key;
    // The key can only come from qev, since the test itself writes nothing on this device.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Brackwill\\Qev", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    DWORD pos = 0;
    DWORD size = sizeof pos;
    EXPECT_EQ(RegQueryValueExW(key, u"Pos", nullptr, nullptr, reinterpret_cast<BYTE*>(&pos), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(pos, 40u);
}

TEST_F(StartupRun, AScriptSeesTheMainWindowAndCtrlQEndsTheRun)
{
    std::string script = home_.Path() + "/look.script";
    // Tapping the root key selects it before the tree is taken, and "windows" without a file name
    // prints the tree on standard output, where result.out picks it up. Ctrl+Q comes last because
    // it ends the program.
    std::ofstream(script) << "tap-text \"HKEY_CURRENT_USER\"\nwindows\nkey ctrl+q\n";
    run_.SetEnv("QEV_DEVICE_SCRIPT", script);
    RunResult result = Qev({});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const char* seen : {"\"class\": \"Qevlorn\"", "\"text\": \"Qev\"", "\"class\": \"SysTreeView32\"",
                             "\"text\": \"My Device\"", "\"class\": \"SysListView32\"",
                             "\"class\": \"ToolbarWindow32\"", "\"text\": \"File\""}) {
        EXPECT_NE(result.out.find(seen), std::string::npos) << seen << "\n" << result.out;
    }
    // Class, id and text are matched as one string, so the key name has to stand in the status
    // bar; found alone, it could be the tree's own item.
    EXPECT_NE(result.out.find("\"class\": \"msctls_statusbar32\", \"id\": 12600, \"text\": \"HKEY_CURRENT_USER\""),
              std::string::npos)
        << result.out;
}

TEST_F(StartupRun, ItsMutexLivesInThePrivateRuntimeFolder)
{
    ASSERT_EQ(Qev({"-s", regFile_}).exitCode, 0);
    std::string folder = RuntimeDir() + "/qev-device";
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    // The mutex is the device's: it lives in the device's own private folder.
    bool found = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_directory()) {
            EXPECT_EQ(entry.status().permissions(), std::filesystem::perms::owner_all) << entry.path();
        }
        bool mutex = entry.path().filename().string().find("Qevlorn") != std::string::npos;
        EXPECT_TRUE(!mutex || entry.path().parent_path() != folder) << entry.path();
        found = found || mutex;
    }
    EXPECT_TRUE(found);
}

// Long enough for a loaded machine; only a broken run ever waits it out.
constexpr int kPatienceMs = 30000;
constexpr int kFirstServerNumber = 200;
// With the first number this spans servers 200 to 5199; process 12345, for example, starts looking
// at 200 + 2345 = 2545.
constexpr int kServerNumbers = 5000;

bool HaveXvfb()
{
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// The first copy runs on an SDL screen under Xvfb: a headless device serves
// other processes only while its script runs, a screen for as long as it is up.
TEST_F(StartupRun, SecondStartBringsTheFirstCopyToTheFront)
{
    if (!HaveXvfb())
        GTEST_SKIP() << "xvfb-run is missing";
    qev::test::QevRun firstRun = run_;
    firstRun.SetEnv("QEV_DEVICE_DISPLAY", "sdl");
    // What the desktop's libraries behind SDL keep at exit is not this
    // test's business; the leak checker watches qev itself.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    firstRun.SetEnv("ASAN_OPTIONS", std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0");
    // A file named while the window is open is not imported: exit code 1.
    // The first copy's mode and what it says once it is in front: its
    // window, or (disabled under a box) the box over the window, so that
    // its user can go on there.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        const char* mode;
        const char* front;
    } commandLines[] = {{{"-s", regFile_}, 1, "window", "front"},
                        {{regFile_}, 1, "window", "front"},
                        {{}, 0, "window", "front"},
                        {{}, 0, "box", "box"}};
    for (const auto& [args, exitCode, mode, front] : commandLines) {
        int output = -1;
        // Tests run in parallel: each looks for a free X server number from
        // a starting point of its own, so two do not race for the same one.
        std::string serverNumber = std::to_string(kFirstServerNumber + getpid() % kServerNumbers);
        int first = firstRun.Start("/usr/bin/env", {"xvfb-run", "-a", "-n", serverNumber, QEV_FIRST_COPY, mode},
                                   &output, home_.Path() + "/first.err");
        std::string said = qev::test::QevRun::ReadLine(output, kPatienceMs);
        EXPECT_EQ(said, "ready") << qev::test::ReadWholeFile(home_.Path() + "/first.err");
        if (said == "ready") {
            // A copy on another device is no second copy: it imports there.
            qev::test::TempDir otherDevice;
            qev::test::QevRun otherRun(otherDevice.Path(), RuntimeDir(), home_.Path());
            EXPECT_EQ(otherRun.Run(QEV_EXECUTABLE, {"-s", regFile_}).exitCode, 0);
            EXPECT_TRUE(std::filesystem::exists(otherDevice.Path() + "/registry.db"));
            RunResult second = Qev(args);
            EXPECT_EQ(second.exitCode, exitCode);
            EXPECT_EQ(second.err, "");
            said = qev::test::QevRun::ReadLine(output, kPatienceMs);
            EXPECT_EQ(said, front) << mode;
        }
        if (said != front)
            qev::test::QevRun::KillGroup(first);
        int status = qev::test::QevRun::Wait(first);
        if (said == front) {
            EXPECT_EQ(status, 0);
        }
        close(output);
        EXPECT_EQ(ImportedValue(), "");
    }
}

}  // namespace
