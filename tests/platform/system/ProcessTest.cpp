// CreateProcessW: the program found by its device path, host path or bare
// name, the command line split into its arguments as a Windows program
// splits its own, the exit status through WaitForSingleObject and
// GetExitCodeProcess, and the failures as the device's error codes.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

using qev::test::U16;

// Runs PROCESS_CHILD and compares what it reports. The output path reaches the child through the
// environment and its arguments come back through that file, so a case checks what the child's
// main really received.
class ProcessTest : public qev::test::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        out_ = DeviceDir() + "/child-out.txt";
        setenv("PROCESS_CHILD_OUT", out_.c_str(), 1);
    }

    // Starts the child with the command line and waits for it: its exit
    // code, and what it wrote (one bracketed line per argument).
    DWORD Run(const std::u16string& image, const std::u16string& commandLine, std::string* written)
    {
        // Without this, a child that never ran would seem to have written the previous case's
        // lines. With it, a missing file reads as empty text.
        std::filesystem::remove(out_);
        PROCESS_INFORMATION started{};
        EXPECT_TRUE(CreateProcessW(image.c_str(), commandLine.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   nullptr, &started))
            << GetLastError();
        // No thread handle is given out, so the process handle is the only one to close.
        EXPECT_EQ(started.hThread, nullptr);
        // The wait comes before the exit code and the file are read: by then the child has closed
        // its output and its status is final.
        EXPECT_EQ(WaitForSingleObject(started.hProcess, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeProcess(started.hProcess, &code));
        EXPECT_TRUE(CloseHandle(started.hProcess));
        std::ifstream file(out_);
        std::stringstream text;
        text << file.rdbuf();
        *written = text.str();
        return code;
    }

    std::string out_;
};

TEST_F(ProcessTest, TheCommandLineReachesTheProgramAsItsArgumentsSplit)
{
    const std::u16string child = U16(PROCESS_CHILD);
    const std::string name = "[" + std::string(PROCESS_CHILD) + "]\n";
    // The line holds arguments only; the name in front comes from the image. Backslashes count as
    // escapes only before a quote: two and a quote give one backslash and open or close the
    // quoting, three and a quote give one backslash and a literal quote, and elsewhere they stay
    // as they are. So a\\"b c" becomes a\b c, and a\\\"b becomes a\"b. A doubled quote inside
    // quotes gives one quote. Shell characters arrive untouched, since no shell reads the line.
    const struct {
        const char16_t* line;
        std::string arguments;
    } cases[] = {
        {u"", ""},
        {u"  a \t b  ", "[a]\n[b]\n"},
        {uR"("two words" "" x)", "[two words]\n[]\n[x]\n"},
        {uR"(a\\b \"x\" a\\"b c" a\\\"b)", "[a\\\\b]\n[\"x\"]\n[a\\b c]\n[a\\\"b]\n"},
        {uR"("a""b" e"f g"h)", "[a\"b]\n[ef gh]\n"},
        {u"; rm -rf * $HOME `id` |cat", "[;]\n[rm]\n[-rf]\n[*]\n[$HOME]\n[`id`]\n[|cat]\n"},
        {u"\xDCE9t\xDCE9", "[\xE9t\xE9]\n"},  // lone surrogates: the host bytes that are no UTF-8
    };
    for (const auto& c : cases) {
        std::string written;
        // 7 is what the child returns from main, so it also shows that the child ran to its end.
        EXPECT_EQ(Run(child, c.line, &written), 7u);
        EXPECT_EQ(written, name + c.arguments) << qev::test::U8(std::u16string(c.line));
    }
}

TEST_F(ProcessTest, TheProgramIsFoundByDevicePathHostPathOrInPath)
{
    const std::string folder = std::filesystem::path(PROCESS_CHILD).parent_path().string();
    const std::string file = std::filesystem::path(PROCESS_CHILD).filename().string();
    const std::string devicePath = qev::test::U8(qev::test::DevicePath(PROCESS_CHILD));
    // The first folder does not exist, so the search has to go on to the second to find the bare
    // name.
    setenv("PATH", ("/nonexistent:" + folder).c_str(), 1);
    for (const std::string& image : {std::string(PROCESS_CHILD), devicePath, file}) {
        std::string written;
        EXPECT_EQ(Run(U16(image), u"x", &written), 7u) << image;
        // The child's own name is the image as the caller spelled it, not the path it was resolved
        // to.
        EXPECT_EQ(written, "[" + image + "]\n[x]\n") << image;
    }
}

TEST_F(ProcessTest, AProgramEndedByASignalReportsOneHundredTwentyEightPlusTheSignal)
{
    std::string written;
    // The child raises SIGTERM, number 15, before it can return 7, so the code is 143.
    EXPECT_EQ(Run(U16(PROCESS_CHILD), u"signal", &written), 128u + 15u);
}

TEST_F(ProcessTest, FailuresAreTheDevicesErrorCodes)
{
    const std::string plain = DeviceDir() + "/not a program";
    std::ofstream(plain) << "text\n";
    // The file exists but nobody may execute it, which sets this failure apart from a missing
    // file.
    std::filesystem::permissions(plain, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A missing file in an existing folder and a missing folder give different errors, so the
    // lookup has to tell which part of the path failed.
    const struct {
        std::u16string image;
        DWORD error;
    } cases[] = {
        {U16(DeviceDir() + "/missing"), ERROR_FILE_NOT_FOUND},
        {U16(DeviceDir() + "/no folder/missing"), ERROR_PATH_NOT_FOUND},
        {U16(plain), ERROR_ACCESS_DENIED},
        {u"", ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        PROCESS_INFORMATION started{};
        SetLastError(0);
        EXPECT_FALSE(CreateProcessW(c.image.c_str(), u"", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                                    &started))
            << qev::test::U8(c.image);
        EXPECT_EQ(GetLastError(), c.error) << qev::test::U8(c.image);
        // A failed start leaves the process handle null, so the caller has nothing to close.
        EXPECT_EQ(started.hProcess, nullptr);
    }
    // The program is a valid one here; only the missing PROCESS_INFORMATION can make the call
    // fail.
    EXPECT_FALSE(CreateProcessW(U16(PROCESS_CHILD).c_str(), u"", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                                nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(ProcessTest, AClosedOrForeignHandleIsRefused)
{
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(U16(PROCESS_CHILD).c_str(), u"", nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &started));
    // The child is waited for while the handle still works, so the refusals below come from the
    // closed handle and not from a running process.
    ASSERT_EQ(WaitForSingleObject(started.hProcess, INFINITE), WAIT_OBJECT_0);
    ASSERT_TRUE(CloseHandle(started.hProcess));
    DWORD code = 0;
    EXPECT_EQ(WaitForSingleObject(started.hProcess, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(GetExitCodeProcess(started.hProcess, &code));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));

    // This handle is open and valid but belongs to a mutex, so the refusal has to look at the kind
    // of object and not only at whether the handle is known.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"qev.process.test");
    ASSERT_NE(mutex, nullptr);
    EXPECT_FALSE(GetExitCodeProcess(mutex, &code));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    CloseHandle(mutex);
}

}  // namespace
