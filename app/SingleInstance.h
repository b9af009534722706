// Keeping to one copy of the program per user.
#pragma once

#include <windows.h>

// Claims the named mutex; when another copy holds it and shows a window of
// the class className, brings that window to the front and returns it.
// Returns 0 when this is the first copy, or the other has no window yet.
HWND ActivateRunningInstance(const WCHAR* className);
