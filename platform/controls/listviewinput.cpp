// The list view's input: the stylus selects rows (Shift and Ctrl extend
// the selection), tap-and-hold and the right button ask for the context
// menu with NM_RCLICK, keys move the focus and the selection after
// LVN_KEYDOWN, and a second tap on the focused label, F2 or
// LVM_EDITLABELW edit the label in place.
#include <aygshell.h>

#include "controls/controls.h"
#include "controls/listview.h"
#include "controls/listviewmessages.h"

namespace qev::controls {

namespace {

// Up starts this timer, Down cancels it and Timer acts on it, so the three must agree on the id.
constexpr UINT_PTR kEditTimer = 42;   // the wait after a tap on the focused label
constexpr UINT kDoubleTapTime = 500;  // ms a second tap may follow the first
constexpr DWORD kTypeAheadTime = 1000;  // ms after which typing starts a new search

// Multiple selection is the default of the control; the style bit turns it off.
bool MultiSelect(const ListView& lv)
{
    return !(StyleOf(lv) & LVS_SINGLESEL);
}

UINT KeyFlags()
{
    // GetKeyState sets the high bit for a key that is down, which makes the SHORT it returns
    // negative.
    UINT flags = 0;
    if (GetKeyState(VK_MENU) < 0)
        flags |= LVKF_ALT;
    if (GetKeyState(VK_CONTROL) < 0)
        flags |= LVKF_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        flags |= LVKF_SHIFT;
    return flags;
}

// NM_CLICK, NM_DBLCLK and NM_RCLICK: the item and subitem at the point.
LRESULT NotifyClick(ListView& lv, UINT code, POINT pt)
{
    // The point is tested again with subitems, since Down and Up test for the row alone. Off the
    // rows the item is not valid and lParam stays 0.
    LVHITTESTINFO hit{pt, 0, -1, 0};
    HitTest(lv, &hit, true);
    NMITEMACTIVATE nm{};
    nm.iItem = hit.iItem;
    nm.iSubItem = hit.iSubItem;
    nm.ptAction = pt;
    nm.uKeyFlags = KeyFlags();
    if (ValidItem(lv, hit.iItem))
        nm.lParam = lv.items[size_t(hit.iItem)].param;
    return NotifyParent(lv, nm.hdr, code);
}

// The selection a tap at an item makes, by the keys held.
void SelectByTap(ListView& lv, int index, WPARAM keys)
{
    // A tap on empty space clears the selection through index -1, meaning all items, and leaves
    // the focus where it was. With Shift or Ctrl held the selection is kept.
    if (!ValidItem(lv, index)) {
        if (!(keys & (MK_SHIFT | MK_CONTROL)))
            SetItemState(lv, -1, 0, LVIS_SELECTED);
        return;
    }
    if (MultiSelect(lv) && (keys & MK_SHIFT)) {
        SelectRange(lv, index);
    } else if (MultiSelect(lv) && (keys & MK_CONTROL)) {
        UINT selected = lv.items[size_t(index)].state & LVIS_SELECTED;
        // Ctrl toggles one row and leaves the others: a selected row gives 0 for the selection
        // bit, an unselected one gives LVIS_SELECTED. Both bits are in the mask so that the row
        // also takes the focus.
        SetItemState(lv, index, (selected ^ LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        // The next Shift range starts from the row toggled last.
        lv.mark = index;
    } else {
        SelectOnly(lv, index);
    }
    EnsureVisible(lv, index);
}

bool HeldStill(ListView& lv, POINT pt)
{
    // SHRecognizeGesture waits until the stylus lifts, moves away or has been held long enough.
    // SHRG_RETURNCMD makes it report the hold as its result, so the caller can send NM_RCLICK
    // itself.
    SHRGINFO info{};
    info.cbSize = sizeof(info);
    info.hwndClient = lv.hwnd;
    info.ptDown = pt;
    info.dwFlags = SHRG_RETURNCMD;
    return SHRecognizeGesture(&info) == GN_CONTEXTMENU;
}

LRESULT Down(ListView& lv, WPARAM keys, POINT pt, bool doubleTap)
{
    // Read before EndEdit and SetFocus, which can both give the list the focus. Otherwise the tap
    // that brings the focus here would count as a second tap and start an edit.
    bool hadFocus = lv.hasFocus;
    if (lv.edit)
        EndEdit(lv, true);
    // A second tap within the wait takes back the edit that the first one scheduled, so a double
    // tap does not open the label.
    KillTimer(lv.hwnd, kEditTimer);
    lv.pendingEdit = false;
    if (GetFocus() != lv.hwnd)
        SetFocus(lv.hwnd);
    LVHITTESTINFO hit{pt, 0, -1, 0};
    int index = HitTest(lv, &hit, false);
    // A double tap leaves pressed false, so Up ignores the lift that follows and no extra NM_CLICK
    // is sent.
    if (doubleTap) {
        SelectByTap(lv, index, keys);
        NotifyClick(lv, NM_DBLCLK, pt);
        return 0;
    }
    // A tap on the label of the one focused, selected row edits it later.
    bool again = hadFocus && ValidItem(lv, index) && index == lv.focused && lv.selectedCount == 1 &&
                 (lv.items[size_t(index)].state & LVIS_SELECTED) && (hit.flags & LVHT_ONITEMLABEL) &&
                 !(keys & (MK_SHIFT | MK_CONTROL));
    // This comes after the test above because it changes the focused row and the selected count
    // that the test reads.
    SelectByTap(lv, index, keys);
    if (HeldStill(lv, pt)) {
        // A hold ends the tap here: neither the capture nor pressed is set, so the lift brings no
        // NM_CLICK.
        NotifyClick(lv, NM_RCLICK, pt);
        return 0;
    }
    if (!IsWindow(lv.hwnd))
        return 0;
    lv.pressed = true;
    lv.pressItem = index;
    lv.pendingEdit = again && (StyleOf(lv) & LVS_EDITLABELS);
    // With the capture, the lift reaches Up even when the stylus has slid out of the list.
    SetCapture(lv.hwnd);
    return 0;
}

LRESULT Up(ListView& lv, POINT pt)
{
    if (!lv.pressed)
        return 0;
    // The item is copied and pressed cleared before ReleaseCapture, which sends WM_CAPTURECHANGED
    // to the list at once.
    int pressed = lv.pressItem;
    lv.pressed = false;
    if (GetCapture() == lv.hwnd)
        ReleaseCapture();
    LVHITTESTINFO hit{pt, 0, -1, 0};
    int index = HitTest(lv, &hit, false);
    // The edit is scheduled only when the stylus lifts from the row it went down on. It then waits
    // out the double-tap time.
    if (lv.pendingEdit && index == pressed)
        SetTimer(lv.hwnd, kEditTimer, kDoubleTapTime, nullptr);
    else
        lv.pendingEdit = false;
    lv.pressItem = -1;
    NotifyClick(lv, NM_CLICK, pt);
    return 0;
}

// The row a navigation key moves the focus to.
int Target(ListView& lv, WPARAM key)
{
    int count = ItemCount(lv);
    int focus = lv.focused;
    int page = std::max(1, RowsPerPage(lv));
    // The last row of the page, or of the list when that comes sooner: with top 10, 8 rows per
    // page and 100 items it is 17.
    int bottom = std::min(count - 1, lv.top + page - 1);
    switch (key) {
    case VK_UP: return focus < 0 ? 0 : std::max(0, focus - 1);
    case VK_DOWN: return focus < 0 ? 0 : std::min(count - 1, focus + 1);
    case VK_HOME: return 0;
    case VK_END: return count - 1;
    case VK_PRIOR: return focus != lv.top ? lv.top : std::max(0, focus - (page - 1));
    // The first press goes to the bottom of the page, the next ones turn it with one row kept in
    // view. With top 10 and 8 rows per page, focus 12 goes to 17, and then 17 goes to 24. VK_PRIOR
    // mirrors this at the top.
    case VK_NEXT: return focus != bottom ? bottom : std::min(count - 1, focus + (page - 1));
    }
    return -1;
}

void Navigate(ListView& lv, WPARAM key)
{
    int target = Target(lv, key);
    // In an empty list Target can still give 0 or -1, and both are refused here.
    if (!ValidItem(lv, target))
        return;
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    if (MultiSelect(lv) && shift)
        SelectRange(lv, target);
    else if (MultiSelect(lv) && control)
        SetItemState(lv, target, LVIS_FOCUSED, LVIS_FOCUSED);
    else
        SelectOnly(lv, target);
    EnsureVisible(lv, target);
}

void Space(ListView& lv)
{
    if (!ValidItem(lv, lv.focused))
        return;
    // Ctrl with Space toggles the focused row, which is how a row reached with Ctrl and the arrows
    // joins the selection.
    if (MultiSelect(lv) && GetKeyState(VK_CONTROL) < 0) {
        UINT selected = lv.items[size_t(lv.focused)].state & LVIS_SELECTED;
        SetItemState(lv, lv.focused, selected ^ LVIS_SELECTED, LVIS_SELECTED);
    } else {
        SelectOnly(lv, lv.focused);
    }
}

void Activate(ListView& lv)
{
    NMHDR nm{};
    // NM_RETURN goes out even when no row has the focus; LVN_ITEMACTIVATE needs one. The focused
    // row is checked after the first notification because the parent may remove rows while
    // handling it.
    NotifyParent(lv, nm, NM_RETURN);
    if (!IsWindow(lv.hwnd) || !ValidItem(lv, lv.focused))
        return;
    NMITEMACTIVATE activate{};
    activate.iItem = lv.focused;
    activate.uKeyFlags = KeyFlags();
    activate.lParam = lv.items[size_t(lv.focused)].param;
    NotifyParent(lv, activate.hdr, LVN_ITEMACTIVATE);
}

// The edit control over a label: Enter keeps the text, Escape drops it,
// and losing the focus keeps it as Enter does.
LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListView* lv = FindListView(GetParent(edit));
    WNDPROC base = lv && lv->edit == edit ? lv->editProc : nullptr;
    if (!base)
        return DefWindowProcW(edit, message, wParam, lParam);
    // These keys are taken before the edit control sees them. Keep and Drop return without calling
    // the base procedure, because EndEdit may already have destroyed the window.
    switch (LabelEditKeyOf(message, wParam)) {
    case LabelEditKey::Keep: EndEdit(*lv, true); return 0;
    case LabelEditKey::Drop: EndEdit(*lv, false); return 0;
    case LabelEditKey::Swallow: return 0;
    case LabelEditKey::Other: break;
    }
    switch (message) {
    // Without DLGC_WANTALLKEYS, a dialog's message loop would take Enter and Escape for its
    // default and cancel buttons.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | CallWindowProcW(base, edit, message, wParam, lParam);
    case WM_KILLFOCUS: {
        // The edit control handles the loss of focus first, while its window still exists; EndEdit
        // then destroys it. The flag keeps a focus change during the end notification, such as a
        // message box of the parent's, from starting a second end.
        LRESULT result = CallWindowProcW(base, edit, message, wParam, lParam);
        if (!lv->endingEdit)
            EndEdit(*lv, true);
        return result;
    }
    }
    return CallWindowProcW(base, edit, message, wParam, lParam);
}

LRESULT NotifyEdit(ListView& lv, UINT code, int index, WCHAR* text, int capacity, bool withText)
{
    NMLVDISPINFOW nm{};
    const ListItem& item = lv.items[size_t(index)];
    // The index must be valid, as the item is read without a check. Without text, pszText is null,
    // which tells the parent that the edit was cancelled.
    nm.item.mask = LVIF_PARAM | LVIF_STATE | LVIF_IMAGE | (withText ? LVIF_TEXT : 0);
    nm.item.iItem = index;
    nm.item.state = item.state;
    nm.item.stateMask = ~0U;
    nm.item.iImage = item.image;
    nm.item.lParam = item.param;
    nm.item.pszText = withText ? text : nullptr;
    nm.item.cchTextMax = withText ? capacity : 0;
    return NotifyParent(lv, nm.hdr, code);
}

std::u16string WindowText(HWND hwnd)
{
    // The extra character is room for the terminator that GetWindowTextW writes, and the resize
    // drops it again: "abc" uses a buffer of 4 and ends with size 3.
    std::u16string text(size_t(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
    return text;
}

}  // namespace

LRESULT Stylus(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign, which matters under capture: a point left of or above the list has
    // negative coordinates.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN: return Down(lv, wParam, pt, false);
    case WM_LBUTTONDBLCLK: return Down(lv, wParam, pt, true);
    case WM_LBUTTONUP: return Up(lv, pt);
    }
    return 0;  // FIXME: dragging rows (LVN_BEGINDRAG) and the marquee
}

LRESULT RightButton(ListView& lv, UINT message, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_RBUTTONDOWN) {
        if (lv.edit)
            EndEdit(lv, true);
        if (GetFocus() != lv.hwnd)
            SetFocus(lv.hwnd);
        LVHITTESTINFO hit{pt, 0, -1, 0};
        int index = HitTest(lv, &hit, false);
        // A row outside the selection becomes the selection.
        if (ValidItem(lv, index) && !(lv.items[size_t(index)].state & LVIS_SELECTED))
            SelectOnly(lv, index);
        // NM_RCLICK waits for the button to go up, and this flag makes an up count only when its
        // down was in the list too.
        lv.rightPressed = true;
        return 0;
    }
    if (!lv.rightPressed)
        return 0;
    lv.rightPressed = false;
    NotifyClick(lv, NM_RCLICK, pt);
    return 0;
}

LRESULT KeyDown(ListView& lv, WPARAM key)
{
    NMLVKEYDOWN nm{};
    nm.wVKey = WORD(key);
    nm.flags = 0;
    // The parent hears of the key before the list acts on it, and its answer does not stop the
    // key.
    NotifyParent(lv, nm.hdr, LVN_KEYDOWN);
    if (!IsWindow(lv.hwnd))
        return 0;
    switch (key) {
    case VK_UP: case VK_DOWN: case VK_HOME: case VK_END: case VK_PRIOR: case VK_NEXT: Navigate(lv, key); break;
    case VK_LEFT: if (IsReport(lv)) Scroll(lv, SB_LINELEFT, 0, false); break;
    case VK_RIGHT: if (IsReport(lv)) Scroll(lv, SB_LINERIGHT, 0, false); break;
    case VK_SPACE: Space(lv); break;
    case VK_RETURN: Activate(lv); break;
    // With no focused row this passes -1, which EditLabel refuses.
    case VK_F2: if (StyleOf(lv) & LVS_EDITLABELS) EditLabel(lv, lv.focused); break;
    }
    return 0;
}

LRESULT TypeAhead(ListView& lv, WCHAR ch)
{
    // Control characters such as Enter, Escape and Backspace arrive as WM_CHAR too and must not
    // become part of the search text.
    if (ch < u' ' || lv.items.empty())
        return 0;
    DWORD now = DWORD(GetMessageTime());
    // The unsigned difference survives the wrap of the message clock: from 0xFFFFFF00 to
    // 0x00000100 is 512 ms, still the same search.
    if (now - lv.typedAt > kTypeAheadTime)
        lv.typed.clear();
    lv.typedAt = now;
    lv.typed += ch;
    // A first character looks past the focused row, so typing it again
    // steps through the rows that start with it; more characters refine.
    LVFINDINFOW find{};
    find.flags = LVFI_PARTIAL | LVFI_WRAP;
    find.psz = lv.typed.c_str();
    // The search begins after the start row. With row 4 focused, a first character looks from row
    // 5 on, while a second starts after row 3 so that row 4 can still match the longer text.
    int start = lv.typed.size() == 1 ? lv.focused : lv.focused - 1;
    int found = int(FindItem(lv, start, &find));
    // Typing "b" twice first looks for "bb". When no row starts with that, the text goes back to
    // "b" and the search moves on past the focused row; "bo" without a match is kept as typed.
    if (found < 0 && lv.typed.size() > 1 && lv.typed.find_first_not_of(ch) == std::u16string::npos) {
        // The same letter again and again: the rows that start with it in turn.
        lv.typed.assign(1, ch);
        // The pointer is taken again because assigning to the string may invalidate the earlier
        // one.
        find.psz = lv.typed.c_str();
        found = int(FindItem(lv, lv.focused, &find));
    }
    if (ValidItem(lv, found)) {
        SelectOnly(lv, found);
        EnsureVisible(lv, found);
    }
    return 0;
}

LRESULT Timer(ListView& lv, WPARAM id)
{
    if (id != kEditTimer)
        return 0;
    // A window timer repeats until killed, and one edit per tap is wanted.
    KillTimer(lv.hwnd, kEditTimer);
    if (lv.pendingEdit && ValidItem(lv, lv.focused)) {
        lv.pendingEdit = false;
        EditLabel(lv, lv.focused);
    }
    return 0;
}

HWND EditLabel(ListView& lv, int index)
{
    // One edit exists at a time, so an earlier one is committed before the index is checked;
    // committing can change the items.
    if (lv.edit)
        EndEdit(lv, true);
    if (!ValidItem(lv, index))
        return nullptr;
    if (GetFocus() != lv.hwnd)
        SetFocus(lv.hwnd);
    // Scrolling comes before the rectangle is read, or the edit would be placed where the label
    // used to be.
    EnsureVisible(lv, index);
    RECT r;
    ItemRect(lv, index, LVIR_LABEL, &r);
    // A copy, since the parent may change or remove the item during the notification below.
    std::u16string text = ItemText(lv.items[size_t(index)], 0);
    HWND edit = CreateWindowExW(0, WC_EDIT, text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT, r.left,
                                r.top, std::max(LONG(ScaledToScreen(40)), r.right - r.left), r.bottom - r.top, lv.hwnd,
                                nullptr, nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(lv.font), FALSE);
    // The edit exists while the parent decides, so it may look at it.
    lv.edit = edit;
    lv.editItem = index;
    lv.editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
    std::u16string buffer = text;
    // The parent gets a buffer of at least 260 characters, or the label and its terminator when
    // that is longer: 300 characters give 301.
    buffer.resize(std::max<size_t>(buffer.size() + 1, 260));
    // A nonzero answer refuses the edit. The parent may also have ended it from inside the
    // notification, in which case lv.edit no longer matches and the window must not be destroyed a
    // second time.
    if (NotifyEdit(lv, LVN_BEGINLABELEDITW, index, buffer.data(), int(buffer.size()), true) || lv.edit != edit) {
        if (lv.edit == edit) {
            lv.edit = nullptr;
            lv.editItem = -1;
            DestroyWindow(edit);
        }
        return nullptr;
    }
    SendMessageW(edit, EM_SETSEL, 0, -1);
    // The edit was created without WS_VISIBLE, so a refused edit never shows on screen.
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    InvalidateItem(lv, index);
    return edit;
}

void EndEdit(ListView& lv, bool commit)
{
    // Sending the end notification or moving the focus can lead back here, and the flag turns such
    // a nested call into nothing.
    if (!lv.edit || lv.endingEdit)
        return;
    lv.endingEdit = true;
    HWND edit = lv.edit;
    int index = lv.editItem;
    // The text is read before the parent is notified, while the edit still holds what was typed.
    std::u16string text = WindowText(edit);
    bool accepted = false;
    // The row may have been deleted while the edit was open. A cancelled edit is announced too,
    // with a null text, and its answer has no effect on the label.
    if (ValidItem(lv, index))
        accepted = NotifyEdit(lv, LVN_ENDLABELEDITW, index, text.data(), int(text.size()) + 1, commit) != 0;
    // The row is checked again because the parent may have removed it in the notification just
    // sent.
    if (commit && accepted && ValidItem(lv, index)) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index;
        item.pszText = text.data();
        // Going through the list's own message stores the label by the same path as a change the
        // program makes.
        SendMessageW(lv.hwnd, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // Cleared before the focus moves and the window goes, so that EditProc no longer treats the
    // messages these cause as those of a running edit.
    lv.edit = nullptr;
    lv.editItem = -1;
    // The list takes the focus back only from the edit; when the user has gone to another window,
    // the focus stays there.
    if (GetFocus() == edit)
        SetFocus(lv.hwnd);
    DestroyWindow(edit);
    lv.endingEdit = false;
    InvalidateItem(lv, index);
}

}  // namespace qev::controls
