// The program's bitmaps.
#pragma once

#include <windows.h>

constexpr UINT IDB_MENUBAR_BUTTONS = 105;  // nine 16x16 menu bar images: Cancel, OK, ...

// Registers the bitmaps among the resources of the module instance.
void RegisterBitmaps(HINSTANCE instance);
