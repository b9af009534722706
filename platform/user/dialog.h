// The dialog manager's records, shared by its files: what a dialog window
// keeps beyond its window (procedure, font, result) and the focus helpers
// of keyboard navigation. Internal to platform/user.
#pragma once

#include <windows.h>

namespace qev::user {

struct Dialog {
    DLGPROC proc = nullptr;     // the program's dialog procedure
    HFONT font = nullptr;       // the template's font (WM_SETFONT)
    bool ownsFont = false;      // created from the template, deleted with the dialog
    SIZE baseUnits{};           // average character width and height of the font
    bool modal = false;         // run by DialogBoxIndirectParamW
    bool ended = false;         // EndDialog was called
    INT_PTR result = 0;         // the value given to EndDialog
    WORD defId = 0;             // DM_SETDEFID, 0 when none was set
    HWND owner = nullptr;       // the window disabled while the dialog runs
    bool ownerDisabled = false; // the dialog disabled it (and enables it again)
    HWND savedFocus = nullptr;  // the control that had the focus when the dialog was deactivated
};

// The dialog record of a dialog window, or nullptr for any other window.
Dialog* DialogOf(HWND hwnd);

// Gives the focus to a control of a dialog the way keyboard navigation
// does: an edit control that takes the focus so has its text selected.
void SetDialogFocus(HWND dialog, HWND control);

// Dialog units to pixels with the dialog's base units.
RECT DialogUnitsToPixels(SIZE baseUnits, int x, int y, int cx, int cy);

}  // namespace qev::user
