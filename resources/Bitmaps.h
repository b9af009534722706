// The program's bitmaps.
#pragma once

#include <windows.h>

// 35 columns of 64-pixel vertical gradients, one colour family each: the
// About sheet's gauges.
constexpr UINT IDB_GAUGE = 103;
constexpr UINT IDB_MENUBAR_BUTTONS = 105;  // nine 16x16 menu bar images: Cancel, OK, ...
constexpr UINT IDB_TOOLBAR = 2001;         // six 16x16 toolbar images: Cut, Copy, Paste, Delete, Refresh, Find

// Registers the bitmaps among the resources of the module instance.
void RegisterBitmaps(HINSTANCE instance);
