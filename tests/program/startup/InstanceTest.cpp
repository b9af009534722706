// One copy of the program per user: the named mutex and the running copy's window.
#include <filesystem>
#include <iterator>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "app/SingleInstance.h"

namespace {

using InstanceTest = qev::test::DeviceTest;

// Runs a child process that holds the program's mutex until the parent
// has looked, as a first copy of the program would.
class MutexHolder {
public:
    explicit MutexHolder(const WCHAR* name)
    {
        int ready[2], done[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(done), 0);
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(done[1]);
            CreateMutexW(nullptr, FALSE, name);
            char byte = GetLastError() == ERROR_ALREADY_EXISTS ? 'x' : 'k';
            if (write(ready[1], &byte, 1) != 1 || read(done[0], &byte, 1) < 0)
                _exit(1);
            _exit(0);
        }
        close(ready[1]);
        close(done[0]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        EXPECT_EQ(byte, 'k');
        close(ready[0]);
        done_ = done[1];
    }
    ~MutexHolder()
    {
        close(done_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }

private:
    pid_t pid_;
    int done_;
};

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
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(FolderEntries(runtime), before + 1);

    struct stat folder;
    ASSERT_EQ(stat(runtime.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(folder.st_uid, getuid());
}

// A shown top-level window of the class, with a window of another class
// over it, as the running copy's main window would be.
HWND ShowWindowUnderCover(const WCHAR* className)
{
    for (const WCHAR* name : {className, u"Cover"}) {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = name;
        RegisterClassW(&windowClass);
    }
    HWND window = CreateWindowExW(0, className, u"Qev", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    HWND cover = CreateWindowExW(0, u"Cover", u"Cover", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    SetForegroundWindow(cover);
    EXPECT_EQ(GetForegroundWindow(), cover);
    return window;
}

TEST_F(InstanceTest, SecondCopyBringsTheRunningCopysWindowToTheFront)
{
    HWND window = ShowWindowUnderCover(u"Qevlorn");
    MutexHolder first(u"Qevlorn");
    EXPECT_EQ(ActivateRunningInstance(u"Qevlorn"), window);
    EXPECT_EQ(GetForegroundWindow(), window);
}

TEST_F(InstanceTest, FirstCopyLeavesOtherWindowsAlone)
{
    HWND window = ShowWindowUnderCover(u"Qevlorn");
    EXPECT_EQ(ActivateRunningInstance(u"Qevlorn"), nullptr);
    EXPECT_NE(GetForegroundWindow(), window);
}

TEST_F(InstanceTest, SecondCopyWithoutAWindowRunsOn)
{
    ShowWindowUnderCover(u"Other");
    MutexHolder first(u"Qevlorn");
    EXPECT_EQ(ActivateRunningInstance(u"Qevlorn"), nullptr);
}

}  // namespace
