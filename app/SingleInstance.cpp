#include "app/SingleInstance.h"

HWND ActivateRunningInstance(const WCHAR* className)
{
    // The handle is never closed: the mutex marks this copy as running for
    // as long as the process lives.
    CreateMutexW(nullptr, FALSE, className);
    if (GetLastError() != ERROR_ALREADY_EXISTS)
        return nullptr;

    // The other copy may still be busy with a command-line import and have
    // no main window; then this one runs as well.
    HWND other = FindWindowW(className, nullptr);
    if (other == nullptr)
        return nullptr;
    SetForegroundWindow(other);
    return other;
}
