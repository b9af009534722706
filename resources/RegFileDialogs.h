// The dialog template of the Export command, which asks whether to export
// the selected key or the whole registry, and its control ids.
#pragma once

#include <windows.h>

constexpr int IDC_EXPORT_KEY = 11201;  // export the selected key; shows its full name
constexpr int IDC_EXPORT_ALL = 11202;  // export the whole registry

// Registers "DlgExport" as its "_E" and "_J" template among the resources
// of the module.
void RegisterRegFileDialogs(HINSTANCE instance);
