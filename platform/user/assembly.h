// What the window manager needs from the layers above it, which install it
// when the device's platform is put together: the display back end (the
// device clock, waiting for input, the desktop window) and the start of
// the whole window system. Internal to the platform.
#pragma once

#include <windows.h>

namespace qev::user {

// The display back end as the window manager asks it.
struct DisplayHooks {
    DWORD (*now)();                                // the device clock in milliseconds
    void (*wait)(bool hasDeadline, DWORD deadline);  // until input may have come, or the deadline
    void (*poll)();                                // takes what input has come, without waiting
    bool (*interactive)();                         // someone can answer what the screen shows
    void (*bringToFront)();                        // raises the desktop window of the device
    void (*programWindowShown)();                  // a program window became visible
};
void InstallDisplay(const DisplayHooks& display);

// The start of the window system (screen, display, classes), run by
// EnsureWindowSystem on first use.
void InstallWindowSystemStart(void (*start)());

// The window manager's part of the window system's start and stop: the
// shell's chrome, the screen message box and its own classes; the channel
// that answers the device's other processes, once the classes are there;
// what lives without any window (menus, the clipboard), which goes with
// the device all the same; and, when the device stops, every window,
// queue, timer and focus without messages.
void StartWindowManager();
void StartPeerChannel();
void ResetWindowlessState();
void StopWindowManager();

// The display as the window manager's files ask it; before a display is
// installed the clock stands at 0 and nobody can answer.
DWORD DeviceNow();
void WaitForInput(bool hasDeadline, DWORD deadline);
void PollInput();
bool Interactive();
void BringDeviceToFront();
void ProgramWindowShown();

}  // namespace qev::user
