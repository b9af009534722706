// The tab control ("SysTabControl32"): one row of tabs along the top, or
// along the bottom with TCS_BOTTOM as Pocket PC sheets have them, above or
// below the display area where the program puts what the selected tab
// shows. A tap on a tab, or Left and Right while the control has the
// focus, asks the parent with TCN_SELCHANGING (which may refuse) and then
// tells it TCN_SELCHANGE; TCM_SETCURSEL selects without asking. The row
// itself is laid out, painted and scrolled by tabcontrolview.cpp.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <commctrl.h>

#include "controls/controls.h"
#include "controls/tabcontrol.h"

namespace qev::controls {

namespace {

// Turns messages into changes of a TabControl record: its tabs and the selected and focused
// indices, where -1 means none. Edits of the tabs end in Changed, which lays the row out before
// asking for a repaint; a new selection leaves the layout alone and scrolls its tab into view.
// Taps and keys lead to Choose. Notifications run the parent's code at once, which may edit or
// destroy the control, so a record must be looked up again after one before it is used.
void Changed(HWND hwnd, TabControl& tc)
{
    Layout(hwnd, tc);
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT Notify(HWND hwnd, UINT code)
{
    NMHDR hdr{};
    return SendNotify(hwnd, code, &hdr);
}

// Selects a tab as the user does: the parent may refuse. The parent's
// answer may change the tabs or destroy the control, so the state is
// looked up again after it.
void Choose(HWND hwnd, int index)
{
    TabControl* tc = TabControls().Find(hwnd);
    // A tap beside the tabs arrives as -1 and ends here, as does a tap on the selected tab, so the
    // parent hears nothing of either.
    if (!tc || index < 0 || index >= int(tc->tabs.size()) || index == tc->selected)
        return;
    if (Notify(hwnd, TCN_SELCHANGING))
        return;
    tc = TabControls().Find(hwnd);
    // The range is tested again because the parent may have deleted tabs: with 4 tabs and index 3,
    // one deletion leaves 3 and the choice is dropped.
    if (!tc || index >= int(tc->tabs.size()))
        return;
    // Set before TCN_SELCHANGE so that a parent asking TCM_GETCURSEL in its handler gets the new
    // tab. The notification comes last, as tc may be gone after it.
    tc->selected = tc->focused = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    EnsureVisible(hwnd, *tc, index);
    Notify(hwnd, TCN_SELCHANGE);
}

// ---------------------------------------------------------------------------
// Items.

LRESULT InsertItem(HWND hwnd, TabControl& tc, WPARAM index, const TCITEMW* item)
{
    if (!item)
        return -1;
    Tab tab;
    if ((item->mask & TCIF_TEXT) && item->pszText)
        tab.text = item->pszText;
    if (item->mask & TCIF_PARAM)
        tab.param = item->lParam;
    if (item->mask & TCIF_IMAGE)
        tab.image = item->iImage;
    if (item->mask & TCIF_STATE)
        tab.state = item->dwState & item->dwStateMask;
    // An index past the end appends: with 3 tabs, 10 becomes 3. WPARAM is unsigned, so -1 appends
    // too.
    int at = int(std::min<WPARAM>(index, tc.tabs.size()));
    tc.tabs.insert(tc.tabs.begin() + at, tab);
    // The first tab is selected at once; later ones keep the selected tab selected.
    if (tc.selected < 0)
        tc.selected = 0;
    else if (at <= tc.selected)
        ++tc.selected;
    // The focus follows its tab like the selection: with both on 1, an insertion at 0 moves both
    // to 2. Without a focus it takes the selected tab, already adjusted above.
    if (tc.focused < 0)
        tc.focused = tc.selected;
    else if (at <= tc.focused && tc.tabs.size() > 1)
        ++tc.focused;
    Changed(hwnd, tc);
    return at;
}

// The caller's mask picks the fields to fill; the others stay untouched. Text goes to the caller's
// own buffer, with cchTextMax as its size.
LRESULT GetItem(const TabControl& tc, WPARAM index, TCITEMW* item)
{
    if (!item || index >= tc.tabs.size())
        return FALSE;
    const Tab& tab = tc.tabs[index];
    if (item->mask & TCIF_TEXT)
        CopyTextOut(tab.text, item->pszText, item->cchTextMax);
    if (item->mask & TCIF_PARAM)
        item->lParam = tab.param;
    if (item->mask & TCIF_IMAGE)
        item->iImage = tab.image;
    if (item->mask & TCIF_STATE)
        item->dwState = tab.state & item->dwStateMask;
    return TRUE;
}

LRESULT SetItem(HWND hwnd, TabControl& tc, WPARAM index, const TCITEMW* item)
{
    if (!item || index >= tc.tabs.size())
        return FALSE;
    Tab& tab = tc.tabs[index];
    if (item->mask & TCIF_TEXT)
        tab.text = item->pszText ? item->pszText : u"";
    if (item->mask & TCIF_PARAM)
        tab.param = item->lParam;
    if (item->mask & TCIF_IMAGE)
        tab.image = item->iImage;
    // Bits outside the mask survive: state 1 with mask 2 and new value 2 gives 3, and with new
    // value 0 stays 1.
    if (item->mask & TCIF_STATE)
        tab.state = (tab.state & ~item->dwStateMask) | (item->dwState & item->dwStateMask);
    Changed(hwnd, tc);
    return TRUE;
}

// An index after a removed tab moves down; the removed tab's own is gone.
int AfterRemoval(int current, int removed)
{
    // Removing tab 1 turns an index of 2 into 1, leaves 0 alone and turns 1 into -1.
    return current == removed ? -1 : current > removed ? current - 1 : current;
}

// Deleting the selected tab leaves none selected, and no neighbour takes its place. The parent
// isn't notified; the program picks the next tab itself.
LRESULT DeleteItem(HWND hwnd, TabControl& tc, WPARAM index)
{
    if (index >= tc.tabs.size())
        return FALSE;
    tc.tabs.erase(tc.tabs.begin() + LONG_PTR(index));
    tc.selected = AfterRemoval(tc.selected, int(index));
    tc.focused = AfterRemoval(tc.focused, int(index));
    Changed(hwnd, tc);
    return TRUE;
}

LRESULT DeleteAll(HWND hwnd, TabControl& tc)
{
    tc.tabs.clear();
    tc.selected = tc.focused = -1;
    Changed(hwnd, tc);
    return TRUE;
}

// The result -1 has two meanings: the index was out of range and nothing changed, or no tab was
// selected before. Focus moves along with the selection.
LRESULT SetCurSel(HWND hwnd, TabControl& tc, WPARAM index)
{
    if (index >= tc.tabs.size())
        return -1;
    int previous = tc.selected;
    tc.selected = tc.focused = int(index);
    InvalidateRect(hwnd, nullptr, TRUE);
    EnsureVisible(hwnd, tc, int(index));
    return previous;
}

LRESULT SetCurFocus(HWND hwnd, TabControl& tc, WPARAM index)
{
    if (index >= tc.tabs.size())
        return 0;
    // With TCS_BUTTONS the focus moves alone and the selection stays. Otherwise focusing a tab
    // means choosing it, with both notifications, so tc may be invalid once Choose returns.
    if (GetWindowLongW(hwnd, GWL_STYLE) & TCS_BUTTONS) {
        tc.focused = int(index);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    Choose(hwnd, int(index));
    return 0;
}

LRESULT ItemRect(const TabControl& tc, WPARAM index, RECT* out)
{
    // Checked against rects rather than tabs, since rects is what gets indexed.
    if (!out || index >= tc.rects.size())
        return FALSE;
    *out = tc.rects[index];
    return TRUE;
}

LRESULT HitTest(HWND hwnd, const TabControl& tc, TCHITTESTINFO* info)
{
    if (!info)
        return -1;
    int index = TabAt(hwnd, tc, info->pt);
    info->flags = index < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
    return index;
}

// TRUE: from a display rectangle to the window rectangle that holds it;
// FALSE: from the window rectangle to its display area.
LRESULT AdjustRect(HWND hwnd, const TabControl& tc, BOOL larger, RECT* r)
{
    if (!r)
        return 0;
    // Just the edge beside the row moves. With a row 20 high on top, a window from 0 to 100 gives
    // a display area from 20 to 100, and the reverse call restores 0.
    int height = RowHeight(hwnd, tc);
    bool bottom = AtBottom(hwnd);
    if (bottom)
        r->bottom += larger ? height : -height;
    else
        r->top += larger ? -height : height;
    // A rectangle lower than the row would turn inside out, so the moved edge stops at the other
    // one: 0 to 10 with a row of 20 becomes an empty area at 10, or at 0 when the row is at the
    // bottom.
    if (r->bottom < r->top)
        (bottom ? r->bottom : r->top) = bottom ? r->top : r->bottom;
    return 0;
}

// ---------------------------------------------------------------------------
// Stylus and keys.

LRESULT StylusDown(HWND hwnd, LPARAM lParam)
{
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & TCS_FOCUSNEVER))
        SetFocus(hwnd);
    // Looked up after SetFocus, which sends the focus messages at once and through them notifies
    // the parent.
    TabControl* tc = TabControls().Find(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // A tap that ScrollArrows takes leaves tracking unset, so lifting the stylus sends no
    // NM_CLICK.
    if (!tc || ScrollArrows(hwnd, *tc, pt))
        return 0;
    // Has to precede Choose, after which tc may no longer exist.
    tc->tracking = true;
    Choose(hwnd, TabAt(hwnd, *tc, pt));
    return 0;
}

LRESULT StylusUp(HWND hwnd, TabControl& tc)
{
    if (!tc.tracking)
        return 0;
    // Cleared before the notification, because the parent may destroy the control while handling
    // it.
    tc.tracking = false;
    Notify(hwnd, NM_CLICK);
    return 0;
}

LRESULT KeyDown(HWND hwnd, WPARAM key)
{
    NMTCKEYDOWN info{};
    info.wVKey = WORD(key);
    // The parent hears of each key before it acts, whether or not the control uses it.
    SendNotify(hwnd, TCN_KEYDOWN, &info.hdr);
    TabControl* now = TabControls().Find(hwnd);
    if (!now)
        return 0;
    // Falls back to the selected tab when none has the focus. If both are -1, Right goes to tab 0
    // and Left does nothing; neither key wraps at the ends.
    int from = now->focused >= 0 ? now->focused : now->selected;
    if (key == VK_LEFT && from > 0)
        SetCurFocus(hwnd, *now, WPARAM(from - 1));
    else if (key == VK_RIGHT && from + 1 < int(now->tabs.size()))
        SetCurFocus(hwnd, *now, WPARAM(from + 1));
    return 0;
}

LRESULT FocusChange(HWND hwnd, TabControl& tc, bool has)
{
    tc.hasFocus = has;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, has ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

LRESULT SetFont(HWND hwnd, TabControl& tc, HFONT font, BOOL redraw)
{
    tc.font = font;
    // Done even when no redraw is asked for, since a new font changes the size of the texts.
    Layout(hwnd, tc);
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT CALLBACK TabControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    TabControl* tc = TabControls().Find(hwnd);
    // The new record is added here, then the message falls through the switch to DefWindowProcW,
    // whose result lets creation continue.
    if (message == WM_NCCREATE)
        tc = TabControls().Add(hwnd, std::make_unique<TabControl>());
    if (!tc)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: TabControls().Remove(hwnd); return 0;
    case WM_PAINT: Paint(hwnd, *tc); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: Layout(hwnd, *tc); return 0;
    case WM_SETFONT: return SetFont(hwnd, *tc, reinterpret_cast<HFONT>(wParam), BOOL(lParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tc->font);
    case WM_SETFOCUS: return FocusChange(hwnd, *tc, true);
    case WM_KILLFOCUS: return FocusChange(hwnd, *tc, false);
    // In a dialog the arrow keys would otherwise move between controls and never reach KeyDown.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick taps arrives as a double click; handled as a press,
    // it still selects a tab or scrolls.
    case WM_LBUTTONDBLCLK: return StylusDown(hwnd, lParam);
    case WM_LBUTTONUP: return StylusUp(hwnd, *tc);
    case WM_RBUTTONUP: Notify(hwnd, NM_RCLICK); return 0;
    case WM_KEYDOWN: return KeyDown(hwnd, wParam);
    case TCM_INSERTITEMW: return InsertItem(hwnd, *tc, wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_GETITEMW: return GetItem(*tc, wParam, reinterpret_cast<TCITEMW*>(lParam));
    case TCM_SETITEMW: return SetItem(hwnd, *tc, wParam, reinterpret_cast<const TCITEMW*>(lParam));
    case TCM_DELETEITEM: return DeleteItem(hwnd, *tc, wParam);
    case TCM_DELETEALLITEMS: return DeleteAll(hwnd, *tc);
    case TCM_GETITEMCOUNT: return LRESULT(tc->tabs.size());
    case TCM_GETCURSEL: return tc->selected;
    case TCM_SETCURSEL: return SetCurSel(hwnd, *tc, wParam);
    case TCM_GETCURFOCUS: return tc->focused;
    case TCM_SETCURFOCUS: return SetCurFocus(hwnd, *tc, wParam);
    case TCM_GETITEMRECT: return ItemRect(*tc, wParam, reinterpret_cast<RECT*>(lParam));
    case TCM_HITTEST: return HitTest(hwnd, *tc, reinterpret_cast<TCHITTESTINFO*>(lParam));
    case TCM_ADJUSTRECT: return AdjustRect(hwnd, *tc, BOOL(wParam), reinterpret_cast<RECT*>(lParam));
    case TCM_GETROWCOUNT: return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterTabControl()
{
    // Drops records left by windows that vanished without WM_NCDESTROY; those of living windows
    // stay.
    TabControls().Purge();
    RegisterTabContent();
    RegisterControlClass(WC_TABCONTROLW, TabControlProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace qev::controls
