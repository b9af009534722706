// The program's icons: the panes' each an icon group of one 16x16 image,
// the others of one 32x32 image or of two sizes.
#pragma once

#include <windows.h>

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

// The program's own icon at 32x32 and 16x16; the 16x16 image has an icon
// number of its own.
constexpr UINT IDI_PROGRAM = 100;
constexpr UINT IDI_PROGRAM_SMALL_IMAGE = 1100;

// The About sheet's 32x32 icons of its memory and battery pages.
constexpr UINT IDI_ABOUT_MEMORY = 118;   // a memory chip: program and data memory
constexpr UINT IDI_ABOUT_CARD = 120;     // a storage card
constexpr UINT IDI_ABOUT_BATTERY = 121;  // a battery

// Registers the icons among the resources of the module instance.
void RegisterIcons(HINSTANCE instance);
