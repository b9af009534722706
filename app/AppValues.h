// The process-wide values that start-up fixes once, and the scaling of
// lengths designed at 96 dpi to the screen's resolution.
#pragma once

#include <windows.h>

extern HINSTANCE AppInstance;    // the module instance, for every resource lookup
extern WCHAR AppClassName[128];  // long product name: window class and mutex name
extern WCHAR AppName[128];       // short product name: the main window's title
extern bool IsJapanese;          // Japanese user interface when true
extern int DpiX;                 // screen pixels per inch, horizontally
extern int DpiY;                 // screen pixels per inch, vertically

// A length n designed at 96 dpi in pixels: (n * dpi + 48) / 96, a negative
// length scaled by its magnitude and given its sign back.
int ScaleLength(int n, int dpi);
inline int ScaleX(int n) { return ScaleLength(n, DpiX); }
inline int ScaleY(int n) { return ScaleLength(n, DpiY); }
