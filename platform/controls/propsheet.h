// Property sheets as their three files share them: the pages behind their
// handles, the state of a running sheet, and the steps between pages.
// Internal to platform/controls; the sheet is built on the public API.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <commctrl.h>

namespace qev::controls {

// A page made by CreatePropertySheetPageW.
struct SheetPage {
    std::vector<std::max_align_t> storage;  // the program's record as given, its own data after it included
    DLGTEMPLATEW tmpl{};                    // the page's template
    std::u16string title;                   // the label of its tab
    HWND window = nullptr;                  // its dialog, once made
    HWND sheet = nullptr;                   // the sheet it belongs to while one runs

    PROPSHEETPAGEW* Record() { return reinterpret_cast<PROPSHEETPAGEW*>(storage.data()); }
};

// The page of a handle, or nullptr for one that is not a live page.
SheetPage* FindPage(HPROPSHEETPAGE handle);
// Makes the page's window, hidden, as a child dialog of the sheet: the page
// callback may refuse (PSPCB_CREATE), then WM_INITDIALOG gets the record.
bool CreatePageWindow(SheetPage& page, HWND sheet);
// The handle's page is destroyed as DestroyPropertySheetPage does, also
// while it still belongs to its sheet (the sheet's own end).
void ReleasePage(HPROPSHEETPAGE handle);

// A sheet while PropertySheetW runs it.
struct Sheet {
    PROPSHEETHEADERW header{};
    const PROPSHEETHEADERW* given = nullptr;  // the program's header, which PSCB_INITIALIZED points to
    HWND hwnd = nullptr;
    HWND tab = nullptr;
    std::vector<HPROPSHEETPAGE> pages;  // in the order of the tabs
    int current = -1;                   // the page shown
    bool pocketPc = false;              // the callback asked for the Pocket PC sheet (PSCB_GETVERSION)
    std::u16string title;               // PSCB_GETTITLE: above the pages
    HWND titleText = nullptr;           // the static text showing it
    HFONT titleFont = nullptr;          // its bold font, owned
    std::u16string link;                // PSCB_GETLINKTEXT: under the tabs, as given
    bool failed = false;                // no page could be shown
    bool ended = false;
    INT_PTR result = 0;
    bool applied = false;               // the pages accepted an apply
    int restart = 0;                    // PSM_RESTARTWINDOWS / PSM_REBOOTSYSTEM
};

// The sheet's caption from a text or a string id of the module, with
// PSH_PROPTITLE in the words of the device's language.
std::u16string SheetCaption(HINSTANCE instance, LPCWSTR text, bool propertiesOf);

// The sheet of a sheet window.
Sheet* SheetOf(HWND hwnd);
// Places the tab control and the pages in the sheet.
void LayoutSheet(Sheet& sheet);
// Adds the tab of the sheet's page at index, labelled with its title.
void AddTab(const Sheet& sheet, size_t index);

// The pages' notification, answered through their DWL_MSGRESULT.
LRESULT NotifyPage(const Sheet& sheet, HWND page, UINT code, LPARAM lParam);
// The window of a page of the sheet, nullptr while it has none.
HWND PageWindow(const Sheet& sheet, int index);

// Shows the page at index (made when first shown): PSN_SETACTIVE may skip
// it (-1) in the direction of travel. False when no page could be shown.
bool ActivatePage(Sheet& sheet, int index, int direction);
// PSN_KILLACTIVE to the page shown: false when it keeps the focus.
bool LeaveCurrentPage(Sheet& sheet);
// The sheet's answer to its messages (the PSM_ ones, OK, Cancel, the
// tabs' notifications); false when it leaves a message to the dialog.
bool SheetMessage(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

}  // namespace qev::controls
