// The page template of the Options sheet and its control id.
#pragma once

#include <windows.h>

constexpr int IDC_ASSOC_SET = 10201;  // the Set button: associate .reg files with the program

// Registers "PageAssoc" as its "_E" and "_J" template among the resources
// of the module.
void RegisterOptionsPages(HINSTANCE instance);
