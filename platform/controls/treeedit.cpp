// In-place label editing: an edit over the item's label, begun by the
// program or by a second tap on the selected label, ended by Enter, by
// Escape (cancelled) or by the focus leaving it. The parent may refuse the
// start and may accept or refuse the new text.
#include <algorithm>

#include "controls/controls.h"
#include "controls/treeview.h"

namespace qev::controls::tree {

namespace {

constexpr int kLimit = 259;         // characters a label edit takes
constexpr int kEditRoom = 20;       // pixels beyond the text to type into, at 96 dpi
constexpr UINT_PTR kEditId = 1;

// Stands in for the edit's own procedure while tree.editing names this window. Messages that
// arrive before EditLabel has filled that record, or after it is cleared, get default handling.
LRESULT CALLBACK EditHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Tree* tree = TreeOf(GetParent(hwnd));
    if (!tree || tree->editing.edit != hwnd || !tree->editing.editProc)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    // Copied because EndEdit clears tree.editing.
    WNDPROC proc = tree->editing.editProc;
    switch (LabelEditKeyOf(message, wParam)) {
    case LabelEditKey::Keep: EndEdit(*tree, false); return 0;
    case LabelEditKey::Drop: EndEdit(*tree, true); return 0;
    case LabelEditKey::Swallow: return 0;
    case LabelEditKey::Other: break;
    }
    switch (message) {
    // Asks for all keys, so that a dialog's keyboard handling leaves Enter and Escape to the edit.
    case WM_GETDLGCODE: return CallWindowProcW(proc, hwnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KILLFOCUS: {
        // The edit handles the loss of focus first, since EndEdit destroys its window.
        LRESULT result = CallWindowProcW(proc, hwnd, message, wParam, lParam);
        EndEdit(*tree, false);
        return result;
    }
    }
    return CallWindowProcW(proc, hwnd, message, wParam, lParam);
}

// The edit is at least one indent wide and stops at the client's edge, or at the label's own end
// if that lies further right. A label from 30 to 80 with 20 of room would reach 100; in a client
// 90 wide it ends at 90.
RECT EditRect(Tree& tree, Item& item)
{
    RECT label = LabelRect(tree, item);
    int width = std::max<int>(label.right - label.left + Scaled(tree, kEditRoom), tree.indent);
    int right = std::min<int>(label.left + width, std::max<int>(ClientWidth(tree), label.right));
    return RECT{label.left, label.top, right, label.bottom};
}

}  // namespace

HWND EditLabel(Tree& tree, Item* item)
{
    if (!item)
        return nullptr;
    HWND hwnd = tree.hwnd;
    if (tree.editing.edit)
        EndEdit(tree, false);
    HTREEITEM handle = item->handle;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    // Changing the focus can run program code that deletes the item or the whole tree, so the item
    // is looked up again by its handle, here and after each later step of that kind.
    if (!IsWindow(hwnd) || !(item = FindItem(tree, handle)))
        return nullptr;
    Select(tree, item, TVC_UNKNOWN);
    if (!(item = FindItem(tree, handle)))
        return nullptr;
    EnsureVisible(tree, *item);
    std::u16string text = TextOf(tree, *item);
    NMTVDISPINFOW info{};
    FillItem(info.item, item);
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = text.data();
    info.item.cchTextMax = int(text.size()) + 1;
    if (Notify(tree, TVN_BEGINLABELEDITW, info.hdr) || !IsWindow(hwnd) || !(item = FindItem(tree, handle)))
        return nullptr;
    // The program may have changed the tree while answering; an item left without a row has no
    // place for an edit.
    EnsureRows(tree);
    if (RowOf(tree, *item) < 0)
        return nullptr;
    RECT r = EditRect(tree, *item);
    HWND edit = CreateWindowExW(0, u"Edit", text.c_str(), WS_CHILD | WS_BORDER | ES_AUTOHSCROLL | ES_LEFT,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, hwnd,
                                reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
    if (!edit)
        return nullptr;
    SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(tree)), 0);
    // Matches the buffer in EndEdit, which holds this many characters and the terminator.
    SendMessageW(edit, EM_LIMITTEXT, kLimit, 0);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    tree.editing = Editing{edit, item,
                           reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC,
                                                                       reinterpret_cast<LONG_PTR>(EditHook))),
                           false};
    ShowWindow(edit, SW_SHOW);
    SetFocus(edit);
    return edit;
}

void EndEdit(Tree& tree, bool cancel)
{
    Editing& editing = tree.editing;
    if (!editing.edit || editing.ending)
        return;
    // Set before the notification and the focus change below, as either can bring WM_KILLFOCUS and
    // so a second EndEdit, which then returns at once.
    editing.ending = true;
    HWND hwnd = tree.hwnd, edit = editing.edit;
    WCHAR buffer[kLimit + 1] = {};
    GetWindowTextW(edit, buffer, kLimit + 1);
    HTREEITEM handle = editing.item ? editing.item->handle : nullptr;
    NMTVDISPINFOW info{};
    FillItem(info.item, editing.item);
    info.item.mask |= TVIF_TEXT;
    // A null text tells the parent that the edit was cancelled.
    info.item.pszText = cancel ? nullptr : buffer;
    info.item.cchTextMax = kLimit + 1;
    LRESULT accepted = Notify(tree, TVN_ENDLABELEDITW, info.hdr);
    if (!IsWindow(hwnd))
        return;
    // The parent may have deleted the item while it answered.
    if (Item* item = handle ? FindItem(tree, handle) : nullptr; item && !cancel && accepted) {
        // Taken from the buffer the parent was shown, so a change it made there in place is stored
        // too.
        TVITEMW tvi{TVIF_TEXT, handle, 0, 0, buffer, 0, 0, 0, 0, 0};
        SetItem(tree, tvi);
    }
    if (GetFocus() == edit)
        SetFocus(hwnd);
    // Destroyed while tree.editing still names it, so the edit's own procedure sees its last
    // messages.
    DestroyWindow(edit);
    tree.editing = Editing{};
    if (tree.redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
}

// Takes the edit away without telling the parent or storing the text, for an item about to be
// deleted. If EndEdit is already running, only the item is forgotten and EndEdit destroys the
// window itself.
void DropEdit(Tree& tree)
{
    Editing& editing = tree.editing;
    if (editing.ending) {
        editing.item = nullptr;
        return;
    }
    if (!editing.edit)
        return;
    editing.ending = true;
    HWND edit = editing.edit;
    if (GetFocus() == edit)
        SetFocus(tree.hwnd);
    DestroyWindow(edit);
    tree.editing = Editing{};
}

}  // namespace qev::controls::tree
