// The message boxes through which the program shows every message: text
// formatted printf-style (%s is UTF-16 text) into 520 characters, an OK
// button, and a caption in the language of the user interface.
#pragma once

#include <windows.h>

// Characters a formatted message may hold, the terminating zero included.
constexpr int MessageBoxTextSize = 520;

// The halves of a surrogate pair, which a text cut to fit a box must keep
// together.
constexpr bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c < 0xDC00; }
constexpr bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c < 0xE000; }

int ErrorBox(HWND owner, const WCHAR* format, ...);
int InfoBox(HWND owner, const WCHAR* format, ...);
int FatalBox(HWND owner, const WCHAR* format, ...);
// Owned by the window active at the time of the call, captioned "Debug" in
// both languages and brought to the foreground.
int DebugBox(const WCHAR* format, ...);
