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
    // The handle ORed with 0x01 brings the window's last active popup (an
    // open box, a sheet) to the front with it, so the other copy is shown
    // where its user left it and not as a window disabled under its box.
    SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(other) | 0x01));
    return other;
}
