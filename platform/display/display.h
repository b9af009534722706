// The display back end as the window manager sees it: the device clock,
// waiting for input, and the first sight of a program window. Internal to
// the platform.
#pragma once

#include <windows.h>

namespace qev::display {

// Chooses and starts the back end (sdl when a display is there, else
// headless; QEV_DEVICE_DISPLAY forces one) and the device script.
void Start();
void Stop();
bool Headless();

// The device clock in milliseconds: virtual on the headless screen, real on SDL.
DWORD Now();

// The program waits for input: returns once input may have arrived or, when
// hasDeadline, once the clock reaches the deadline. Presents the screen first.
void Wait(bool hasDeadline, DWORD deadline);

// The program looks for input without waiting (PeekMessageW): the desktop
// window's events come in and the screen is shown, so a long computation
// that pumps its messages stays visible and can be interrupted. The
// headless screen and its script move only when the program waits.
void Poll();
// Whether someone can answer what the screen shows: a display, or a
// device script that has not yet run out.
bool Interactive();

// Raises the desktop window that shows the device (another device process
// asked for one of this device's windows).
void BringToFront();

// A program window became visible (the headless screen says once that
// nobody can see it).
void ProgramWindowShown();

}  // namespace qev::display
