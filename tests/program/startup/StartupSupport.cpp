/*
 * Stages a running first copy for the start-up tests. A forked child creates the mutex, reports
 * over one pipe and then blocks on a second until the destructor closes it, so the name is known
 * to be taken once the constructor returns. The window helper works in the test's own process and
 * leaves its window behind a cover.
 */
#include "StartupSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace qev::test {

MutexHolder::MutexHolder(const WCHAR* name)
{
    int ready[2], done[2];
    EXPECT_EQ(pipe(ready), 0);
    EXPECT_EQ(pipe(done), 0);
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        // The child's own copy of the write end would keep its read from ever seeing the end of
        // the pipe.
        close(done[1]);
        CreateMutexW(nullptr, FALSE, name);
        // 'x' reports that the name was already taken, which fails the check in the parent.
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

MutexHolder::~MutexHolder()
{
    // Must come before waitpid: the child ends only when its read returns.
    close(done_);
    int status = 0;
    waitpid(pid_, &status, 0);
}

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

}  // namespace qev::test
