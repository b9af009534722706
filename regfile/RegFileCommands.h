// The File menu's Import Registry and Export Registry commands: a .reg file
// chosen in the platform's file dialog, the export's scope asked in
// DlgExport, the importer or the writer run under the wait cursor, and the
// outcome reported. Every dialog and message box is owned by the main
// window handed in.
#pragma once

#include <functional>

#include <windows.h>

class FKeyTree;

// What the main window does after every import so that the imported keys
// and values appear: the Refresh command's body.
using RefreshAllFunction = std::function<void()>;

// Import Registry: a file chosen for opening is imported; Cancel does
// nothing.
void ImportCommand(HWND owner, const RefreshAllFunction& refreshAll);

// Export Registry: the key selected in the tree, or the whole registry
// when the device item or nothing is selected or DlgExport says so, is
// written to a file chosen for saving; Cancel at either step does nothing.
void ExportCommand(HWND owner, const FKeyTree& tree);

// Imports the file and says whether the importer could open it; the panes
// are refreshed either way. The importer reports its own problems.
bool RunImport(HWND owner, const WCHAR* path, const RefreshAllFunction& refreshAll);

// Writes the key (root, subKey), or with root 0 the whole registry, to the
// file and says whether the whole file was written.
bool RunExport(HWND owner, const WCHAR* path, HKEY root, const WCHAR* subKey);
