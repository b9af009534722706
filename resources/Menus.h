// The program's menus: the main menu the shell turns into the menu bar,
// and the popup menus of the value list and the key tree, each in English
// and Japanese.
#pragma once

#include <windows.h>

constexpr UINT IDR_MAIN_MENU_J = 101;   // File, Edit, New and View as menu bar buttons
constexpr UINT IDR_MAIN_MENU_E = 102;
constexpr UINT IDR_VALUE_POPUP_J = 103; // popup 0: the list's background, popup 1: a row
constexpr UINT IDR_VALUE_POPUP_E = 104;
constexpr UINT IDR_KEY_POPUP_J = 105;   // popup 0: the tree's background, popup 1: an item
constexpr UINT IDR_KEY_POPUP_E = 106;

// Registers the menus among the resources of the module instance.
void RegisterMenus(HINSTANCE instance);
