// Named mutexes as the single-instance check uses them.
#include <filesystem>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

// Its own name, so its cases stand apart from other suites' in CTest.
class MutexTest : public qev::test::DeviceTest {};

// The capitals matter: one case asks for the same letters in lower case and expects a different
// mutex.
constexpr const WCHAR* kName = u"Qevlorn";

// The last error another process gets when it creates the mutex `name`,
// on the same device or on the device in deviceDir.
DWORD ErrorInOtherProcess(const WCHAR* name, const std::string& deviceDir = "")
{
    // The child starts as a copy of the test process, with the same device settings. What it opens
    // closes when it ends, so one probe leaves nothing behind for the next.
    pid_t child = fork();
    if (child == 0) {
        if (!deviceDir.empty()) {
            qev::device::Options options = qev::device::Current();
            options.deviceDir = deviceDir;
            qev::device::Start(options);
        }
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
        // The error travels back as the exit status, which keeps only eight bits: 183 fits, and
        // 255 stands for no handle at all. _exit skips the exit handlers and buffered output that
        // the child copied from the test.
        _exit(mutex ? static_cast<int>(GetLastError() == ERROR_ALREADY_EXISTS ? 183 : GetLastError()) : 255);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // 254 means the child did not exit normally. No case expects 254 or 255, so either one fails
    // the comparison.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 254;
}

TEST_F(MutexTest, SecondProcessSeesTheMutexWhileItIsHeld)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
    ASSERT_NE(mutex, nullptr);
    // A valid handle comes back whether the mutex is new or already there, so only the last error
    // tells the two apart.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(ErrorInOtherProcess(kName), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(ErrorInOtherProcess(u"Another"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(ErrorInOtherProcess(u"qevlorn"), static_cast<DWORD>(ERROR_SUCCESS));  // names keep their case
    EXPECT_TRUE(CloseHandle(mutex));
    // Closing the last handle frees the name, so the next process creates it anew.
    EXPECT_EQ(ErrorInOtherProcess(kName), static_cast<DWORD>(ERROR_SUCCESS));
}

// Each device has its own copies of the program: the lock is the device's,
// whatever way its folder is spelled.
TEST_F(MutexTest, TheMutexBelongsToItsDevice)
{
    qev::test::TempDir other;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kName);
    ASSERT_NE(mutex, nullptr);
    // The first folder is the device's own, spelled differently, and must meet the held mutex. A
    // separate folder and one nested inside the device's are other devices, where the name is
    // still free.
    const struct {
        std::string deviceDir;
        DWORD error;
    } cases[] = {
        {DeviceDir() + "/./", static_cast<DWORD>(ERROR_ALREADY_EXISTS)},
        {other.Path(), static_cast<DWORD>(ERROR_SUCCESS)},
        {DeviceDir() + "/inner", static_cast<DWORD>(ERROR_SUCCESS)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorInOtherProcess(kName, c.deviceDir), c.error) << c.deviceDir;
    EXPECT_TRUE(CloseHandle(mutex));
}

TEST_F(MutexTest, SameProcessOpensTheExistingMutex)
{
    // Both calls ask to own the mutex at once, but that request counts only for the call that
    // creates it.
    HANDLE first = CreateMutexW(nullptr, TRUE, kName);
    HANDLE second = CreateMutexW(nullptr, TRUE, kName);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_NE(first, second);
    EXPECT_TRUE(ReleaseMutex(first));
    EXPECT_FALSE(ReleaseMutex(second));  // it opened the mutex, it does not own it
    EXPECT_TRUE(CloseHandle(first));
    EXPECT_EQ(ErrorInOtherProcess(kName), static_cast<DWORD>(ERROR_ALREADY_EXISTS));  // still one handle open
    EXPECT_TRUE(CloseHandle(second));
    EXPECT_EQ(ErrorInOtherProcess(kName), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(MutexTest, MutexNamesStayInsideTheRuntimeFolder)
{
    // The name mixes both kinds of separator, parent steps and a space, yet must end up as exactly
    // one regular file under the runtime folder.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, u"../../escape/..\\x y");
    ASSERT_NE(mutex, nullptr);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(RuntimeDir())) {
        if (entry.is_directory()) {
            EXPECT_EQ(entry.status().permissions(), std::filesystem::perms::owner_all) << entry.path();
            continue;
        }
        ++files;
        EXPECT_EQ(entry.path().filename().string().find('/'), std::string::npos);
        EXPECT_TRUE(entry.is_regular_file());
    }
    EXPECT_EQ(files, 1);
    // From a folder one level inside the runtime folder, the two parent steps would lead here,
    // beside the runtime folder.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(RuntimeDir()).parent_path() / "escape"));
    // Each of these characters takes three bytes in UTF-8, 3000 in all, while common Linux file
    // systems allow 255 for a file name.
    std::u16string longName(1000, u'界');
    EXPECT_NE(CreateMutexW(nullptr, FALSE, longName.c_str()), nullptr);
}

TEST_F(MutexTest, UnsafeRuntimeFolderRefusesNamedMutexes)
{
    chmod(RuntimeDir().c_str(), 0777);
    // Captured and dropped, so that anything written about the refusal stays out of the test's
    // output.
    testing::internal::CaptureStderr();
    EXPECT_EQ(CreateMutexW(nullptr, FALSE, kName), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    testing::internal::GetCapturedStderr();
    EXPECT_NE(CreateMutexW(nullptr, FALSE, nullptr), nullptr);  // unnamed ones need no folder
}

TEST_F(MutexTest, HandlesThatAreNotOpenFailCleanly)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(CloseHandle(mutex));
    // The first was valid until its close, so a stale handle is tried as well as values that never
    // were one.
    const HANDLE bad[] = {mutex, nullptr, INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x1234)};
    for (HANDLE handle : bad) {
        // Cleared before each call, so the error that is checked cannot be left over from the call
        // before.
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0);
        EXPECT_FALSE(ReleaseMutex(handle));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(MutexTest, StoppingTheDeviceReleasesItsMutexes)
{
    // The handle is left open on purpose: stopping the device has to free the name without a
    // CloseHandle.
    ASSERT_NE(CreateMutexW(nullptr, FALSE, kName), nullptr);
    qev::device::Stop();
    StartDevice("C");
    EXPECT_EQ(ErrorInOtherProcess(kName), static_cast<DWORD>(ERROR_SUCCESS));
}

}  // namespace
