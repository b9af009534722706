// The program's string table.
#pragma once

#include <windows.h>

constexpr UINT IDS_APP_CLASS_NAME = 100;  // long name: window class and mutex name
constexpr UINT IDS_APP_NAME = 101;        // short name: the main window's title
// The version page's lines, one form for both languages.
constexpr UINT IDS_ABOUT_VERSION = 102;
constexpr UINT IDS_ABOUT_MAKER1 = 103;  // two lines' room
constexpr UINT IDS_ABOUT_MAKER2 = 104;
constexpr UINT IDS_ABOUT_MAKER3 = 105;

// Registers the string table among the resources of the module instance.
void RegisterStringTable(HINSTANCE instance);
