// The menus behind HMENU handles as the menu files and the shell's menu
// bar share them: the items of a menu, the handle table, and the popup
// tracking that TrackPopupMenuEx and the menu bar run. Internal to the
// platform.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace qev::user {

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_* (MFT_SEPARATOR, MFT_RADIOCHECK, ...)
    UINT state = 0;          // MFS_* (grayed, disabled, checked, hilite, default)
    UINT id = 0;             // the command; 0 for separators and popups made by LoadMenuW
    HMENU subMenu = nullptr; // the popup this item opens, owned by the menu
    std::u16string text;     // with its & prefixes and any "\t" accelerator text
    ULONG_PTR data = 0;      // dwItemData
};

struct Menu {
    HMENU handle = nullptr;
    bool popup = false;            // CreatePopupMenu, or a popup of a loaded menu
    std::vector<MenuItem> items;   // in order
};

// The live menu behind a handle, or nullptr (last error
// ERROR_INVALID_MENU_HANDLE) for a stale, foreign or null handle.
Menu* FindMenu(HMENU menu);
// The same without touching the last error.
Menu* PeekMenu(HMENU menu);
Menu* NewMenu(bool popup);
// Forgets every menu (the device stopped); their handles go stale.
void ResetMenus();

// The item a position or command names (MF_BYPOSITION or MF_BYCOMMAND in
// flags); a command is looked for in the submenus too. *owner receives the
// menu that holds the item.
MenuItem* FindItem(Menu* menu, UINT position, UINT flags, Menu** owner = nullptr);

// The item at a position of a menu; nullptr for no menu or a position
// outside it.
MenuItem* ItemAtPosition(Menu* menu, int position);

// The item a call names, with the last error set when there is none.
MenuItem* NamedItem(HMENU menu, UINT position, UINT flags, Menu** owner = nullptr);
// Readies a menu to be the popup of an item of `menu`; false with the last
// error set when it is no menu, or `menu` is it or lies below it (a loop).
bool AttachPopup(Menu* menu, HMENU popup);
// Inserts an item where InsertMenuW's position and flags name (a command
// is looked for in the submenus too), and tells the open popups.
bool InsertItem(Menu* menu, UINT position, UINT flags, MenuItem item);

// Tells the open popups that a menu changed, so the ones that show it
// measure and draw it again (or close, when it is gone).
void MenuChanged(HMENU menu);

// What a menu bar asks of the menu loop and learns from it.
struct MenuRun {
    int position = 0;           // WM_INITMENUPOPUP's position of the first popup in its menu
    // Out:
    int step = 0;               // -1 or +1: Left or Right on the first level, where no
                                // submenu opens or closes, ended the loop
    bool tappedOutside = false; // a stylus press outside the popups ended it, at `tap`
    POINT tap{};                // screen point
};

// Shows a popup at the screen point with the TPM_ flags and runs the menu
// loop; returns the chosen command (0 when nothing was chosen), or -1 with
// the last error set when the menu cannot be shown. With `run`, Left and
// Right on the first level end the loop for the bar to move on. Sends and
// posts what TrackPopupMenuEx does; `exclude`, when given, is a screen
// rectangle the first popup keeps clear of.
LONG TrackMenu(HMENU menu, UINT flags, POINT at, HWND owner, MenuRun* run, const RECT* exclude = nullptr);

// The popups of the menu loop, as the tracking and the popup windows
// share them.
struct PopupLevel {
    HMENU menu = nullptr;
    HWND window = nullptr;
    int selected = -1;            // the highlighted item, -1 for none
    std::vector<RECT> itemRects;  // one per item, client coordinates
};

// Where popups go on the screen: the first at the point as the TPM_ flags
// align it (clear of `exclude` when given), a submenu beside the parent's
// selected entry, and any popup moved back onto the screen.
RECT PlaceRootPopup(POINT at, SIZE size, UINT flags, const RECT* exclude);
RECT PlaceCascade(const PopupLevel& parent, SIZE size);
RECT KeepOnScreen(POINT topLeft, SIZE size);

// Measures the menu's items into level.itemRects; returns the popup's size.
SIZE LayoutPopup(PopupLevel& level);
// A new popup window at the screen rectangle, not yet shown.
HWND CreatePopupWindow(HWND owner, const RECT& rect);
// The open level a popup window shows, or nullptr.
PopupLevel* LevelOfWindow(HWND hwnd);
// Ends the menu loop without a choice.
void CancelTracking();
// The item text before any "\t", and the accelerator text after it.
std::u16string ItemLabel(const MenuItem& item);
std::u16string ItemShortcut(const MenuItem& item);
bool ItemSelectable(const MenuItem& item);  // not a separator
bool ItemEnabled(const MenuItem& item);     // neither grayed nor disabled

}  // namespace qev::user
