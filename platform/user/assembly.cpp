// The hooks through which the layers above the window manager serve it,
// and the window manager's own part of starting and stopping.
#include "user/assembly.h"
#include "user/classes.h"
#include "user/menu.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// Keeps the function pointers that the upper layers install, forwards the window manager's
// requests to them, and runs its start and stop steps in a fixed order. A null pointer gives a
// neutral result: time 0, not interactive, or no action.
DisplayHooks installedDisplay{};
void (*windowSystemStart)() = nullptr;

}  // namespace

void InstallDisplay(const DisplayHooks& display)
{
    installedDisplay = display;
}

void InstallWindowSystemStart(void (*start)())
{
    windowSystemStart = start;
}

void EnsureWindowSystem()
{
    // Nothing here records an earlier start, so the installed function runs on every request and
    // has to cope with repeats.
    if (windowSystemStart)
        windowSystemStart();
}

void StartWindowManager()
{
    InitShell();
    InitScreenMessageBox();
    RegisterClasses();
}

void ResetWindowlessState()
{
    ResetMenus();
    ResetClipboard();
}

void StopWindowManager()
{
    // The channel goes first, so other processes are no longer answered while the state below is
    // torn down.
    StopPeerChannel();
    ResetFocus();
    ResetInput();
    ResetQueue();
    ResetTimers();
    ResetWindows();
}

DWORD DeviceNow()
{
    return installedDisplay.now ? installedDisplay.now() : 0;
}

void WaitForInput(bool hasDeadline, DWORD deadline)
{
    if (installedDisplay.wait)
        installedDisplay.wait(hasDeadline, deadline);
}

void PollInput()
{
    if (installedDisplay.poll)
        installedDisplay.poll();
}

bool Interactive()
{
    return installedDisplay.interactive && installedDisplay.interactive();
}

void BringDeviceToFront()
{
    if (installedDisplay.bringToFront)
        installedDisplay.bringToFront();
}

void ProgramWindowShown()
{
    if (installedDisplay.programWindowShown)
        installedDisplay.programWindowShown();
}

}  // namespace qev::user
