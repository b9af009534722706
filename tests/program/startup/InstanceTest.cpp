// One copy of the program per user: the named mutex and the running copy's window.
#include <filesystem>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "StartupSupport.h"
#include "app/SingleInstance.h"

namespace {

using InstanceTest = qev::test::DeviceTest;
using qev::test::MutexHolder;
using qev::test::ShowWindowUnderCover;

// With the error_code overload a folder that cannot be read gives an end iterator, so the count is
// 0 and nothing is thrown.
size_t FolderEntries(const std::string& path)
{
    std::error_code ignored;
    auto entries = std::filesystem::directory_iterator(path, ignored);
    return static_cast<size_t>(std::distance(begin(entries), end(entries)));
}

TEST_F(InstanceTest, FirstCopyHoldsItsMutexInThePrivateRuntimeFolder)
{
    const std::string& runtime = qev::device::Current().runtimeDir;
    size_t before = FolderEntries(runtime);
    EXPECT_EQ(ActivateRunningInstance(u"Qevlorn"), nullptr);
    // Has to follow the call directly, since other calls may overwrite the last error.
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // The mutex shows up as exactly one new entry in the runtime folder.
    EXPECT_EQ(FolderEntries(runtime), before + 1);

    struct stat folder;
    ASSERT_EQ(stat(runtime.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, getuid());
}

TEST_F(InstanceTest, SecondCopyBringsTheRunningCopysWindowToTheFront)
{
    HWND window = ShowWindowUnderCover(u"Qevlorn");
    // The holder is another process, so the name already exists when this process asks for it, as
    // for a real second start.
    MutexHolder first(u"Qevlorn");
    EXPECT_EQ(ActivateRunningInstance(u"Qevlorn"), window);
    EXPECT_EQ(GetForegroundWindow(), window);
}

// A window of the class is there but nobody holds the mutex: the mutex alone decides whether
// another copy runs.
TEST_F(InstanceTest, FirstCopyLeavesOtherWindowsAlone)
{
    HWND window = ShowWindowUnderCover(u"Qevlorn");
    EXPECT_EQ(ActivateRunningInstance(u"Qevlorn"), nullptr);
    EXPECT_NE(GetForegroundWindow(), window);
}

// The mutex is taken but no window of the class exists; null tells the caller to go on starting.
TEST_F(InstanceTest, SecondCopyWithoutAWindowRunsOn)
{
    ShowWindowUnderCover(u"Other");
    MutexHolder first(u"Qevlorn");
    EXPECT_EQ(ActivateRunningInstance(u"Qevlorn"), nullptr);
}

}  // namespace
