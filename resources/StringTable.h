// The program's string table.
#pragma once

#include <windows.h>

constexpr UINT IDS_APP_CLASS_NAME = 100;  // long name: window class and mutex name
constexpr UINT IDS_APP_NAME = 101;        // short name: the main window's title

// Registers the string table among the resources of the module instance.
void RegisterStringTable(HINSTANCE instance);
