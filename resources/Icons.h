// The program's icons: icon groups of one image or, for the program's own
// icon, two sizes.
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

// The program's own icon, 32x32 and 16x16.
constexpr UINT IDI_PROGRAM = 100;

// The About sheet's 32x32 icons of its memory and battery pages.
constexpr UINT IDI_ABOUT_MEMORY = 118;   // a memory chip: program and data memory
constexpr UINT IDI_ABOUT_CARD = 120;     // a storage card
constexpr UINT IDI_ABOUT_BATTERY = 121;  // a battery

// Registers the icons among the resources of the module instance.
void RegisterIcons(HINSTANCE instance);
