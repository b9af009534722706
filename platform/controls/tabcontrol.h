// The tab control as its two files share it: the state of a control, and
// the view that lays out, paints and scrolls its row of tabs. Internal to
// platform/controls.
#pragma once

#include <string>
#include <vector>

#include <commctrl.h>

#include "user/statetable.h"

namespace qev::controls {

struct Tab {
    std::u16string text;
    LPARAM param = 0;
    DWORD state = 0;  // TCIS_*
    int image = -1;
};

struct TabControl {
    std::vector<Tab> tabs;
    int selected = -1;         // TCM_GETCURSEL
    int focused = -1;          // TCM_GETCURFOCUS
    HFONT font = nullptr;      // WM_SETFONT; the system font when none
    bool hasFocus = false;
    bool tracking = false;     // the stylus went down on a tab
    std::vector<RECT> rects;   // each tab's rectangle in client coordinates, scrolled
    int first = 0;             // the first tab shown while the row scrolls
    bool scrolls = false;      // the tabs are wider than the control: arrows at the row's end
};

StateTable<TabControl>& TabControls();

// Whether the row of tabs runs along the bottom (TCS_BOTTOM).
bool AtBottom(HWND hwnd);
// The row's height, from the font.
int RowHeight(HWND hwnd, const TabControl& tc);
// Lays the tabs out from the left edge, each as wide as its label, from
// the first one shown; the row scrolls when they do not all fit.
void Layout(HWND hwnd, TabControl& tc);
// Scrolls the row so that the tab shows whole, as far as it can.
void EnsureVisible(HWND hwnd, TabControl& tc, int index);
// The tab under a client point, -1 for none (the arrows are no tab).
int TabAt(HWND hwnd, const TabControl& tc, POINT pt);
// A tap on the arrows scrolls the row by a tab; false when the point is
// not on them.
bool ScrollArrows(HWND hwnd, TabControl& tc, POINT pt);
void Paint(HWND hwnd, TabControl& tc);

// The tabs for the device script: each label where it shows, and the list
// of tabs in the window tree.
void RegisterTabContent();

}  // namespace qev::controls
