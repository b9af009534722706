// The program's shell menu bar resources.
#pragma once

#include <windows.h>

constexpr UINT IDR_DIALOG_MENUBAR = 99;  // the dialogs' menu bar: no buttons of its own

// Registers the menu bar resources among those of the module instance.
void RegisterMenuBars(HINSTANCE instance);
