// The "SysTreeView32" control: a hierarchy of items with labels and
// images, expanded and collapsed by the program, the stylus or the keys,
// one selected item, in-place label editing, and the notifications the
// documented control sends its parent in their documented order.
//
// FIXME: no drag notifications (TVN_BEGINDRAGW), state images, check
// boxes or tooltips.
#include <algorithm>
#include <cstring>

#include "controls/controls.h"
#include "controls/treeview.h"
#include "user/statetable.h"

namespace qev::controls::tree {

namespace {

// Created on first use and never deleted, so no destructor runs at program exit while windows
// might still look up their state.
StateTable<Tree>& Trees()
{
    static StateTable<Tree>& trees = *new StateTable<Tree>;
    return trees;
}

// Accepts null, and does nothing for an item without a row. It covers the full width of the row.
void InvalidateItem(Tree& tree, Item* item)
{
    RECT r;
    if (item && tree.redraw && ItemRect(tree, *item, false, &r))
        InvalidateRect(tree.hwnd, &r, TRUE);
}

// TVM_EXPAND: the first expansion of an item tells the parent; later
// ones, once TVIS_EXPANDEDONCE is set, do not.
LRESULT ExpandMessage(Tree& tree, UINT code, HTREEITEM handle)
{
    Item* item = FindItem(tree, handle);
    if (!item)
        return FALSE;
    // The same test governs collapsing, so an item that has been expanded once also collapses
    // silently here. TVE_COLLAPSERESET clears the bit, and the next expansion tells the parent
    // again.
    return Expand(tree, *item, code, !(item->state & TVIS_EXPANDEDONCE), TVC_UNKNOWN);
}

LRESULT DeleteMessage(Tree& tree, HTREEITEM handle)
{
    if (!handle || handle == TVI_ROOT) {
        DeleteAll(tree);
        return TRUE;
    }
    Item* item = FindItem(tree, handle);
    if (!item)
        return FALSE;
    Delete(tree, item);
    return TRUE;
}

// Moves by rows, not siblings, so it enters expanded branches and leaves them at their end. Null
// comes back for an item without a row and for a step past either end.
Item* NextVisible(Tree& tree, Item* item, int step)
{
    EnsureRows(tree);
    if (!item || RowOf(tree, *item) < 0)
        return nullptr;
    int row = RowOf(tree, *item) + step;
    return row >= 0 && row < int(tree.rows.size()) ? tree.rows[std::size_t(row)] : nullptr;
}

LRESULT GetNextItem(Tree& tree, UINT code, HTREEITEM handle)
{
    auto out = [](Item* item) { return reinterpret_cast<LRESULT>(item ? item->handle : nullptr); };
    // These codes do not use the handle, so they are answered before it is looked up.
    switch (code) {
    case TVGN_ROOT: return out(tree.root.children.empty() ? nullptr : tree.root.children.front());
    case TVGN_CARET: return out(tree.caret);
    case TVGN_DROPHILITE: return out(tree.dropHilite);
    case TVGN_FIRSTVISIBLE: EnsureRows(tree); return out(tree.top);
    // This is the last row of the whole expanded tree, which may lie below the window's bottom
    // edge.
    case TVGN_LASTVISIBLE: EnsureRows(tree); return out(tree.rows.empty() ? nullptr : tree.rows.back());
    default: break;
    }
    Item* item = FindItem(tree, handle);
    // Comes before the null check, because the root is named by a null handle or TVI_ROOT and not
    // by an item's handle.
    if (code == TVGN_CHILD && (!handle || handle == TVI_ROOT))
        return out(tree.root.children.empty() ? nullptr : tree.root.children.front());
    if (!item)
        return 0;
    switch (code) {
    case TVGN_NEXT: return out(NextSibling(*item));
    case TVGN_PREVIOUS: return out(PreviousSibling(*item));
    case TVGN_PARENT: return out(ParentItem(tree, *item));
    case TVGN_CHILD: return out(item->children.empty() ? nullptr : item->children.front());
    case TVGN_NEXTVISIBLE: return out(NextVisible(tree, item, 1));
    case TVGN_PREVIOUSVISIBLE: return out(NextVisible(tree, item, -1));
    }
    return 0;
}

LRESULT SelectMessage(Tree& tree, UINT code, HTREEITEM handle)
{
    Item* item = handle ? FindItem(tree, handle) : nullptr;
    // A null handle is a valid request to clear the selection or drop target; a handle that finds
    // no item is refused.
    if (handle && !item)
        return FALSE;
    switch (code) {
    case TVGN_CARET: return Select(tree, item, TVC_UNKNOWN);
    case TVGN_DROPHILITE:
        // The old target's bit is cleared before the new one's is set. In the other order, naming
        // the same item twice would leave it unmarked.
        if (tree.dropHilite)
            tree.dropHilite->state &= ~UINT(TVIS_DROPHILITED);
        InvalidateItem(tree, tree.dropHilite);
        tree.dropHilite = item;
        if (item)
            item->state |= TVIS_DROPHILITED;
        InvalidateItem(tree, item);
        return TRUE;
    case TVGN_FIRSTVISIBLE:
        if (!item)
            return FALSE;
        EnsureVisible(tree, *item);
        item = FindItem(tree, handle);  // the expansions' notifications may have deleted it
        if (!item || RowOf(tree, *item) < 0)
            return FALSE;
        // SetTopRow clamps, so an item near the end may not reach the top: with 12 rows and 5
        // visible, asking for row 10 gives top row 7.
        SetTopRow(tree, RowOf(tree, *item));
        return TRUE;
    }
    return FALSE;
}

LRESULT GetItemRect(Tree& tree, BOOL textOnly, RECT* rect)
{
    if (!rect)
        return FALSE;
    HTREEITEM handle;
    // It must be read before ItemRect overwrites the rectangle. Copying the bytes also avoids a
    // misaligned read where a handle needs stricter alignment than a RECT.
    std::memcpy(&handle, rect, sizeof handle);  // the item comes in the rectangle's first bytes
    Item* item = FindItem(tree, handle);
    return item && ItemRect(tree, *item, textOnly != 0, rect);
}

LRESULT HitTestMessage(Tree& tree, TVHITTESTINFO* info)
{
    if (!info)
        return 0;
    // HitTest fills in the flags even when it finds no item, so the caller can tell which side the
    // point missed on.
    Item* item = HitTest(tree, info->pt, &info->flags);
    info->hItem = item ? item->handle : nullptr;
    return reinterpret_cast<LRESULT>(info->hItem);
}

// Returns the list that was in the slot and does not destroy it. The new list is stored before
// Measure, which takes the image size from tree.images.
LRESULT SetImageList(Tree& tree, WPARAM which, HIMAGELIST list)
{
    HIMAGELIST& slot = which == TVSIL_STATE ? tree.stateImages : tree.images;
    HIMAGELIST previous = slot;
    slot = list;
    Measure(tree);
    Changed(tree);
    return reinterpret_cast<LRESULT>(previous);
}

LRESULT SetFont(Tree& tree, HFONT font, BOOL redraw)
{
    // A null font is kept as null: FontOf then supplies the stock font, while WM_GETFONT still
    // answers null.
    tree.font = font;
    Measure(tree);
    Changed(tree);
    if (redraw)
        InvalidateRect(tree.hwnd, nullptr, TRUE);
    return 0;
}

LRESULT SetRedraw(Tree& tree, WPARAM on)
{
    DefWindowProcW(tree.hwnd, WM_SETREDRAW, on, 0);
    // Set before Changed, which invalidates the window only while redraw is on. Changes made with
    // redraw off have marked the rows stale without asking for a paint, so turning it on repaints
    // everything.
    tree.redraw = on != 0;
    if (tree.redraw)
        Changed(tree);
    return 0;
}

LRESULT Focus(Tree& tree, bool gained)
{
    // Stored before the parent is told. The selected label's highlight and focus rectangle depend
    // on it, hence the repaint of the caret's row.
    tree.focused = gained;
    InvalidateItem(tree, tree.caret);
    NMHDR header{};
    Notify(tree, gained ? NM_SETFOCUS : NM_KILLFOCUS, header);
    return 0;
}

// Runs at WM_NCCREATE, so the state exists by the time WM_CREATE calls Measure. The table owns the
// Tree, and the pointer here is borrowed.
LRESULT Create(HWND hwnd, const CREATESTRUCTW* cs)
{
    Tree* tree = Trees().Add(hwnd, std::make_unique<Tree>());
    tree->hwnd = hwnd;
    tree->root.owner = hwnd;
    return DefWindowProcW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs));
}

// Runs at WM_NCDESTROY, after Destroying has used the Tree to delete the items and notify the
// parent.
LRESULT Destroy(HWND hwnd)
{
    Trees().Remove(hwnd);
    return 0;
}

// The items go with their notifications while the parent still exists;
// an open edit goes with the window, as its child.
LRESULT Destroying(Tree& tree)
{
    // Set first, so it is already true while DeleteAll runs.
    tree.editing.ending = true;
    DeleteAll(tree);
    return 0;
}

LRESULT Resized(Tree& tree)
{
    // The rows stay valid, since a new size does not change which items are expanded. The next
    // paint settles the bars and offsets.
    tree.scrollbarsValid = false;
    InvalidateRect(tree.hwnd, nullptr, TRUE);
    return 0;
}

LRESULT CALLBACK TreeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    Tree* t = Trees().Find(hwnd);
    // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE, when there is no
    // Tree yet.
    if (!t)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    Tree& tree = *t;
    // Meaningful only in the cases whose lParam carries an item handle; for the others it is an
    // unused reading of the same bits.
    auto handle = reinterpret_cast<HTREEITEM>(lParam);
    switch (message) {
    case WM_CREATE: Measure(tree); return 0;
    case WM_DESTROY: return Destroying(tree);
    case WM_NCDESTROY: return Destroy(hwnd);
    case WM_PAINT: Paint(tree); return 0;
    // Paint fills the update rectangle with the window colour itself, so erasing first would be
    // wasted and could flicker.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: return Resized(tree);
    case WM_SETREDRAW: return SetRedraw(tree, wParam);
    case WM_SETFONT: return SetFont(tree, reinterpret_cast<HFONT>(wParam), BOOL(lParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(tree.font);
    case WM_SETFOCUS: return Focus(tree, true);
    case WM_KILLFOCUS: return Focus(tree, false);
    // PaintLabel chooses the text colour by whether the window is enabled.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Without these codes a dialog would use the arrow keys to move between its controls, and
    // KeyDown would not get them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: return KeyDown(tree, wParam);
    case WM_CHAR: return Char(tree, WCHAR(wParam));
    case WM_LBUTTONDOWN: return StylusDown(tree, lParam);
    case WM_LBUTTONDBLCLK: return StylusDouble(tree, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return 0;
    case WM_RBUTTONDOWN: return RightButton(tree);
    case WM_TIMER: EditTimer(tree); return 0;
    case WM_VSCROLL: return Scroll(tree, LOWORD(wParam), true);
    case WM_HSCROLL: return Scroll(tree, LOWORD(wParam), false);
    case TVM_INSERTITEMW: {
        auto* insert = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
        Item* item = insert ? Insert(tree, *insert) : nullptr;
        return reinterpret_cast<LRESULT>(item ? item->handle : nullptr);
    }
    case TVM_DELETEITEM: return DeleteMessage(tree, handle);
    case TVM_EXPAND: return ExpandMessage(tree, UINT(wParam), handle);
    case TVM_GETITEMRECT: return GetItemRect(tree, BOOL(wParam), reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT: return LRESULT(tree.count);
    case TVM_GETINDENT: return tree.indent;
    case TVM_SETINDENT: tree.indent = std::max(int(wParam), 0); Changed(tree); return 0;
    case TVM_GETITEMHEIGHT: return tree.itemHeight;
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? tree.stateImages : tree.images);
    case TVM_SETIMAGELIST: return SetImageList(tree, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case TVM_GETNEXTITEM: return GetNextItem(tree, UINT(wParam), handle);
    case TVM_SELECTITEM: return SelectMessage(tree, UINT(wParam), handle);
    case TVM_GETITEMW: return lParam && GetItem(tree, *reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: return lParam && SetItem(tree, *reinterpret_cast<const TVITEMW*>(lParam));
    case TVM_EDITLABELW: return reinterpret_cast<LRESULT>(EditLabel(tree, FindItem(tree, handle)));
    case TVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(tree.editing.edit);
    case TVM_ENDEDITLABELNOW: EndEdit(tree, wParam != 0); return TRUE;
    case TVM_GETVISIBLECOUNT: return VisibleCount(tree);
    case TVM_HITTEST: return HitTestMessage(tree, reinterpret_cast<TVHITTESTINFO*>(lParam));
    case TVM_ENSUREVISIBLE: {
        Item* item = FindItem(tree, handle);
        return item && EnsureVisible(tree, *item);
    }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Tree* TreeOf(HWND hwnd)
{
    return Trees().Find(hwnd);
}

// The parent gets the header's address, so for a larger structure such as NMTREEVIEWW the header
// must be the first member, letting the parent reach the fields behind it.
LRESULT Notify(Tree& tree, UINT code, NMHDR& header)
{
    return SendNotify(tree.hwnd, code, &header);
}

// A null item leaves the structure zeroed, with an empty mask that marks no field as valid. No
// text is supplied for an item either.
void FillItem(TVITEMW& tvi, const Item* item)
{
    tvi = TVITEMW{};
    if (!item)
        return;
    tvi.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    tvi.hItem = item->handle;
    tvi.state = item->state;
    tvi.stateMask = 0xFFFF;
    tvi.lParam = item->param;
}

LRESULT NotifyTree(Tree& tree, UINT code, UINT action, Item* oldItem, Item* newItem)
{
    NMTREEVIEWW info{};
    info.action = action;
    FillItem(info.itemOld, oldItem);
    FillItem(info.itemNew, newItem);
    DWORD pos = GetMessagePos();
    // The position packs two signed 16-bit screen coordinates. Without the SHORT casts, x = -10 on
    // a monitor left of the primary one would read as 65526.
    info.ptDrag = POINT{SHORT(LOWORD(pos)), SHORT(HIWORD(pos))};
    ScreenToClient(tree.hwnd, &info.ptDrag);
    return Notify(tree, code, info.hdr);
}

// Only marks things stale. EnsureRows and UpdateScrollBars do the work when next called, so a run
// of insertions needs no rebuild for each one.
void Changed(Tree& tree)
{
    tree.rowsValid = false;
    tree.scrollbarsValid = false;
    if (tree.redraw)
        InvalidateRect(tree.hwnd, nullptr, TRUE);
}

bool Select(Tree& tree, Item* item, UINT action)
{
    // Choosing the item that is already selected succeeds without notifications or scrolling.
    if (item == tree.caret)
        return true;
    HTREEITEM wanted = item ? item->handle : nullptr;
    // A nonzero answer is the parent's veto, and nothing has been changed by then.
    if (NotifyTree(tree, TVN_SELCHANGINGW, action, tree.caret, item))
        return false;
    // The parent may have deleted either item meanwhile.
    item = wanted ? FindItem(tree, wanted) : nullptr;
    if (wanted && !item)
        return false;
    // Read after the notification, so that a caret changed by the parent meanwhile is the one that
    // gets cleared.
    Item* old = tree.caret;
    if (old) {
        old->state &= ~UINT(TVIS_SELECTED);
        InvalidateItem(tree, old);
    }
    tree.caret = item;
    tree.editCandidate = nullptr;
    if (item)
        item->state |= TVIS_SELECTED;
    NotifyTree(tree, TVN_SELCHANGEDW, action, old, item);
    // Looked up again because the parent may delete the item while handling TVN_SELCHANGEDW. The
    // selection still counts as made.
    item = wanted ? FindItem(tree, wanted) : nullptr;
    if (item) {
        EnsureVisible(tree, *item);
        InvalidateItem(tree, item);
    }
    return true;
}

bool Expand(Tree& tree, Item& target, UINT code, bool notify, UINT cause)
{
    // TVE_TOGGLE is the expand and collapse bits together, so it serves as a mask that strips
    // flags such as TVE_COLLAPSERESET.
    UINT action = code & TVE_TOGGLE;
    if (action == TVE_TOGGLE)
        action = (target.state & TVIS_EXPANDED) ? TVE_COLLAPSE : TVE_EXPAND;
    if (action == 0)
        return false;
    bool expanded = (target.state & TVIS_EXPANDED) != 0;
    // Expanding an open item succeeds silently, and expanding one without a button fails.
    if (action == TVE_EXPAND && (expanded || !HasButton(tree, target)))
        return expanded;
    bool reset = action == TVE_COLLAPSE && (code & TVE_COLLAPSERESET);
    // Collapsing a closed item has nothing to do, unless a reset must still remove its children.
    if (action == TVE_COLLAPSE && !expanded && !reset)
        return true;
    HTREEITEM handle = target.handle;
    if (notify && NotifyTree(tree, TVN_ITEMEXPANDINGW, action, nullptr, &target))
        return false;
    Item* item = FindItem(tree, handle);  // the parent may have deleted it
    if (!item)
        return false;
    if (action == TVE_EXPAND) {
        // Set even if there are no children, so an attempt that yielded none still counts as the
        // first expansion. TVIS_EXPANDED needs at least one child, which the parent may have added
        // while handling TVN_ITEMEXPANDINGW.
        item->state |= TVIS_EXPANDEDONCE;
        if (!item->children.empty())
            item->state |= TVIS_EXPANDED;
    } else {
        item->state &= ~UINT(TVIS_EXPANDED);
        if (tree.caret && IsAncestor(item, tree.caret))
            Select(tree, item, cause);
        if (reset) {
            while (!item->children.empty())
                Delete(tree, item->children.back());
            item->state &= ~UINT(TVIS_EXPANDEDONCE);
        }
    }
    // Comes before the final notification, so a parent that asks for rows or rectangles in its
    // handler gets the new layout.
    Changed(tree);
    if (notify)
        NotifyTree(tree, TVN_ITEMEXPANDEDW, action, nullptr, item);
    return true;
}

}  // namespace qev::controls::tree

namespace qev::controls {

void RegisterTreeView()
{
    tree::Trees().Purge();
    tree::RegisterTreeContent();
    // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, which TreeProc passes to
    // StylusDouble. CS_GLOBALCLASS lets other modules in the process create the control.
    RegisterControlClass(WC_TREEVIEWW, tree::TreeProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace qev::controls
