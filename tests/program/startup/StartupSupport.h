// What the start-up tests share: a first copy's mutex held by another
// process, and a window of the program's class under another window.
#pragma once

#include <sys/types.h>

#include <windows.h>

namespace qev::test {

// Runs a child process that holds the named mutex, as a first copy of the
// program would, until the object is destroyed.
class MutexHolder {
public:
    explicit MutexHolder(const WCHAR* name);
    ~MutexHolder();
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

private:
    pid_t pid_;
    int done_;  // closing it lets the child end
};

// A shown top-level window of the class with a window of another class in
// front of it, as the running copy's main window may be.
HWND ShowWindowUnderCover(const WCHAR* className);

}  // namespace qev::test
