// The program's icons: the panes' each an icon group of one 16x16 image.
#pragma once

#include <windows.h>

constexpr UINT IDI_PROGRAM = 100;        // the program: the main window's icon
// The key tree's image list, in this order.
constexpr UINT IDI_DEVICE = 133;         // a handheld device: the tree's top item
constexpr UINT IDI_FOLDER_CLOSED = 130;  // a key
constexpr UINT IDI_FOLDER_OPEN = 131;    // the selected key

// The value list's image list, in this order.
constexpr UINT IDI_VALUE_TEXT = 1001;    // ab: string values
constexpr UINT IDI_VALUE_MULTI = 1002;   // m: multi-string values
constexpr UINT IDI_VALUE_BINARY = 1003;  // 0110: numbers and raw bytes

// The icon of .reg files in the shell, named by the association entries,
// at 32x32 and 16x16; the 16x16 image has an icon number of its own.
constexpr UINT IDI_REG_FILE = 101;
constexpr UINT IDI_REG_FILE_SMALL_IMAGE = 1101;

// Registers the icons among the resources of the module instance.
void RegisterIcons(HINSTANCE instance);
