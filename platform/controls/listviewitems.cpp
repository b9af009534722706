// The list view's items: inserting, changing, reading and deleting them,
// their states with LVN_ITEMCHANGING / LVN_ITEMCHANGED, and the searches
// (LVM_FINDITEMW, LVM_GETNEXTITEM).
#include <algorithm>

#include <wcecrt.h>

#include "controls/controls.h"
#include "controls/listview.h"
#include "controls/listviewmessages.h"

namespace qev::controls {

namespace {

// Keeps the items in one vector, with selectedCount, focused and mark beside it, and these must
// agree with the items after each change. A change of state runs through SetOneState, which asks
// the parent, then stores through StoreState, then reports; insertion and deletion also use
// StoreState to settle the counts quietly. Handlers run inside the notifications and may change
// the list, so indices are checked and items looked up again afterwards. Changes to the number or
// order of items end in ItemsChanged, which brings the view up to date.
const std::u16string kNoText;

// Grows the item's texts on demand, so a column added after the item was inserted can still be
// written. A null text and the callback marker are both stored as an empty string.
void SetText(ListItem& item, int column, const WCHAR* text)
{
    if (item.texts.size() <= size_t(column))
        item.texts.resize(size_t(column) + 1);
    item.texts[size_t(column)] = text && text != LPSTR_TEXTCALLBACKW ? text : u"";
}

// Drops the bits that are not item states, so a caller's mask of all ones cannot store stray bits
// in an item.
UINT StateMask(UINT mask)
{
    return mask & (LVIS_FOCUSED | LVIS_SELECTED | LVIS_CUT | LVIS_DROPHILITED | LVIS_OVERLAYMASK | LVIS_STATEIMAGEMASK);
}

// Applies a new state without notifications, keeping the counts.
void StoreState(ListView& lv, int index, UINT state)
{
    ListItem& item = lv.items[size_t(index)];
    // The exclusive or finds a real change of selection, so storing the same state twice does not
    // count the item twice.
    if ((item.state ^ state) & LVIS_SELECTED)
        lv.selectedCount += (state & LVIS_SELECTED) ? 1 : -1;
    // Focus is kept twice, as a bit in the item and as an index in the list. Clearing the bit
    // resets the index only if it pointed at this item.
    if (state & LVIS_FOCUSED)
        lv.focused = index;
    else if (lv.focused == index)
        lv.focused = -1;
    item.state = state;
}

// Returns false if the parent refuses or the item vanishes meanwhile, and true if there was
// nothing to change. The index must be valid on entry.
bool SetOneState(ListView& lv, int index, UINT state, UINT mask)
{
    ListItem& item = lv.items[size_t(index)];
    UINT old = item.state;
    // Bits outside the mask keep their old value: old 2 (selected), state 1 (focused) and mask 3
    // give 1, while mask 1 gives 3.
    UINT wanted = (old & ~mask) | (state & mask);
    if (wanted == old)
        return true;
    if (NotifyItem(lv, LVN_ITEMCHANGING, index, 0, old, wanted, LVIF_STATE))
        return false;
    // One item has the focus: the one losing it hears so first.
    if ((wanted & ~old & LVIS_FOCUSED) && ValidItem(lv, lv.focused) && lv.focused != index) {
        // The nested call only clears a bit, so it cannot enter this branch again, and the
        // recursion ends after one level.
        int previous = lv.focused;
        // Its parent may refuse; the focus moves all the same.
        if (!SetOneState(lv, previous, 0, LVIS_FOCUSED) && ValidItem(lv, previous))
            StoreState(lv, previous, lv.items[size_t(previous)].state & ~LVIS_FOCUSED);
    }
    // Handlers have run since the first check. The index is tested again and the old state read
    // afresh, so that LVN_ITEMCHANGED reports what was really replaced.
    if (!ValidItem(lv, index))
        return false;
    old = lv.items[size_t(index)].state;
    wanted = (old & ~mask) | (state & mask);
    StoreState(lv, index, wanted);
    InvalidateItem(lv, index);
    NotifyItem(lv, LVN_ITEMCHANGED, index, 0, old, wanted, LVIF_STATE);
    return true;
}

// LVFI_PARAM wins over the text flags. Texts compare without regard to case: "rep" finds "Report"
// with LVFI_PARTIAL, but not with LVFI_STRING alone. An empty partial text matches any label.
bool Matches(const ListItem& item, const LVFINDINFOW& find)
{
    if (find.flags & LVFI_PARAM)
        return item.param == find.lParam;
    if (!(find.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.psz)
        return false;
    const std::u16string& label = ItemText(item, 0);
    size_t n = wcslen(find.psz);
    if (find.flags & LVFI_PARTIAL)
        return label.size() >= n && _wcsnicmp(label.c_str(), find.psz, n) == 0;
    return label.size() == n && _wcsicmp(label.c_str(), find.psz) == 0;
}

}  // namespace

const std::u16string& ItemText(const ListItem& item, int column)
{
    // A negative column turns into a huge size_t and so also gets the empty text. The result is a
    // reference, valid only while the item and its texts stay in place.
    return size_t(column) < item.texts.size() ? item.texts[size_t(column)] : kNoText;
}

bool SetItemState(ListView& lv, int index, UINT state, UINT mask)
{
    mask = StateMask(mask);
    if (index != -1)
        return ValidItem(lv, index) && SetOneState(lv, index, state, mask);
    // Every item: only the ones that change hear of it, as SetOneState
    // keeps quiet about the others.
    bool all = true;
    // The call stands before "&& all" so that one refusal does not stop the remaining items from
    // being changed.
    for (int i = 0; i < ItemCount(lv); ++i)
        all = SetOneState(lv, i, state, mask) && all;
    return all;
}

void SelectOnly(ListView& lv, int index)
{
    // The search stops when only the item itself is left selected.
    int keep = ValidItem(lv, index) && (lv.items[size_t(index)].state & LVIS_SELECTED) ? 1 : 0;
    // With items 3 and 7 selected and index 7, keep is 1 and the loop ends right after item 3. An
    // invalid index clears the whole selection and leaves the mark alone.
    for (int i = 0; i < ItemCount(lv) && lv.selectedCount > keep; ++i) {
        if (i != index && (lv.items[size_t(i)].state & LVIS_SELECTED))
            SetOneState(lv, i, 0, LVIS_SELECTED);
    }
    if (ValidItem(lv, index)) {
        SetOneState(lv, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        lv.mark = index;
    }
}

void SelectRange(ListView& lv, int index)
{
    // Without a valid mark the range is the one item. With mark 5 and index 2 it runs from 2 to 5.
    int anchor = ValidItem(lv, lv.mark) ? lv.mark : index;
    int first = std::min(anchor, index), last = std::max(anchor, index);
    for (int i = 0; i < ItemCount(lv); ++i) {
        bool inside = i >= first && i <= last;
        if (!inside && (lv.items[size_t(i)].state & LVIS_SELECTED))
            SetOneState(lv, i, 0, LVIS_SELECTED);
    }
    for (int i = first; i <= last; ++i)
        SetOneState(lv, i, LVIS_SELECTED, LVIS_SELECTED);
    SetOneState(lv, index, LVIS_FOCUSED, LVIS_FOCUSED);
    // The mark stays at the anchor rather than moving to index, so the next range is measured from
    // the same row.
    lv.mark = anchor;
}

LRESULT InsertItem(ListView& lv, const LVITEMW* in)
{
    if (!in || in->iSubItem != 0 || in->iItem < 0)
        return -1;
    // A position past the end appends: 50 in a list of three items becomes 3. That index is also
    // the return value.
    int index = std::min(in->iItem, ItemCount(lv));
    ListItem item;
    item.texts.resize(std::max<size_t>(1, lv.columns.size()));
    if (in->mask & LVIF_TEXT)
        SetText(item, 0, in->pszText);
    if (in->mask & LVIF_IMAGE)
        item.image = in->iImage;
    if (in->mask & LVIF_PARAM)
        item.param = in->lParam;
    if (in->mask & LVIF_INDENT)
        item.indent = in->iIndent;
    // The state is held back until the item is in the list, because StoreState works by index and
    // has to update the counts.
    UINT state = (in->mask & LVIF_STATE) ? in->state & StateMask(in->stateMask) : 0;
    lv.items.insert(lv.items.begin() + index, std::move(item));
    // Focus and mark follow their items before StoreState runs. Otherwise an unfocused item
    // inserted at the focused index would make StoreState take the focus away.
    if (lv.focused >= index)
        ++lv.focused;
    if (lv.mark >= index)
        ++lv.mark;
    // The former owner loses its bit without a notification, so that two items never carry the
    // focus after an insertion.
    if ((state & LVIS_FOCUSED) && ValidItem(lv, lv.focused))
        StoreState(lv, lv.focused, lv.items[size_t(lv.focused)].state & ~LVIS_FOCUSED);
    StoreState(lv, index, state);
    NotifyItem(lv, LVN_INSERTITEM, index);
    ItemsChanged(lv);
    return index;
}

LRESULT SetItem(ListView& lv, const LVITEMW* in)
{
    if (!in || !ValidItem(lv, in->iItem) || in->iSubItem < 0)
        return FALSE;
    ListItem& item = lv.items[size_t(in->iItem)];
    // Other columns hold text only: the remaining mask bits are ignored and the parent is not
    // notified. With no columns at all, every subitem is refused.
    if (in->iSubItem > 0) {
        if (size_t(in->iSubItem) >= std::max<size_t>(1, lv.columns.size()))
            return FALSE;
        if (in->mask & LVIF_TEXT)
            SetText(item, in->iSubItem, in->pszText);
        InvalidateItem(lv, in->iItem);
        return TRUE;
    }
    UINT changed = in->mask & (LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT);
    if (changed) {
        // Old and new state are passed as equal; the changed flags tell the parent what this is
        // about. A refusal leaves the item untouched, its state included.
        if (NotifyItem(lv, LVN_ITEMCHANGING, in->iItem, 0, item.state, item.state, changed))
            return FALSE;
        // Looked up again, since a handler that inserted items may have moved the vector's storage
        // and left the earlier reference dangling.
        ListItem& now = lv.items[size_t(in->iItem)];
        if (in->mask & LVIF_TEXT)
            SetText(now, 0, in->pszText);
        if (in->mask & LVIF_IMAGE)
            now.image = in->iImage;
        if (in->mask & LVIF_PARAM)
            now.param = in->lParam;
        if (in->mask & LVIF_INDENT)
            now.indent = in->iIndent;
        InvalidateItem(lv, in->iItem);
        NotifyItem(lv, LVN_ITEMCHANGED, in->iItem, 0, now.state, now.state, changed);
    }
    // The state goes last and has its own pair of notifications. If it is refused the answer is
    // FALSE, though text, image, param and indent are already stored.
    if (in->mask & LVIF_STATE)
        return SetItemState(lv, in->iItem, in->state, in->stateMask);
    return TRUE;
}

LRESULT GetItem(const ListView& lv, LVITEMW* out)
{
    if (!out || !ValidItem(lv, out->iItem) || out->iSubItem < 0)
        return FALSE;
    const ListItem& item = lv.items[size_t(out->iItem)];
    if (out->mask & LVIF_TEXT)
        CopyTextOut(ItemText(item, out->iSubItem), out->pszText, out->cchTextMax);
    // Image, param, indent and state belong to the whole item, so for a subitem these fields are
    // left as the caller had them.
    if (out->iSubItem > 0)
        return TRUE;
    if (out->mask & LVIF_IMAGE)
        out->iImage = item.image;
    if (out->mask & LVIF_PARAM)
        out->lParam = item.param;
    if (out->mask & LVIF_INDENT)
        out->iIndent = item.indent;
    if (out->mask & LVIF_STATE)
        out->state = item.state & out->stateMask;
    return TRUE;
}

LRESULT GetItemText(const ListView& lv, WPARAM index, LVITEMW* out)
{
    if (!out || !ValidItem(lv, int(index)) || !out->pszText || out->cchTextMax <= 0)
        return 0;
    const std::u16string& text = ItemText(lv.items[index], out->iSubItem);
    CopyTextOut(text, out->pszText, out->cchTextMax);
    // Counts the characters that fit without the terminator: "Report" in a buffer of 4 gives 3.
    return LRESULT(std::min(text.size(), size_t(out->cchTextMax - 1)));
}

LRESULT SetItemText(ListView& lv, WPARAM index, const LVITEMW* in)
{
    if (!in)
        return FALSE;
    // Works on a copy because the caller's structure is const. Only its subitem and text count;
    // mask and index are replaced.
    LVITEMW item = *in;
    item.mask = LVIF_TEXT;
    item.iItem = int(index);
    return SetItem(lv, &item);
}

LRESULT DeleteItem(ListView& lv, WPARAM wParam)
{
    int index = int(wParam);
    if (!ValidItem(lv, index))
        return FALSE;
    if (lv.edit && lv.editItem == index)
        EndEdit(lv, false);
    // The item gives up its selection and focus as the user would see it go.
    SetItemState(lv, index, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // Sent while the item is still in the list, so a handler can read it one last time.
    NotifyItem(lv, LVN_DELETEITEM, index, 0, 0, 0, 0);
    if (!ValidItem(lv, index))
        return FALSE;
    // Clears the state even if the parent refused above. This keeps selectedCount right and sets
    // focused to -1 if it was here, so only later indices need moving below.
    StoreState(lv, index, 0);
    lv.items.erase(lv.items.begin() + index);
    if (lv.focused > index)
        --lv.focused;
    if (lv.mark == index)
        lv.mark = -1;
    else if (lv.mark > index)
        --lv.mark;
    // An edit on a later item goes on, and its index moves down with the item.
    if (lv.editItem > index)
        --lv.editItem;
    ItemsChanged(lv);
    return TRUE;
}

LRESULT DeleteAllItems(ListView& lv)
{
    if (lv.edit)
        EndEdit(lv, false);
    // A nonzero answer to LVN_DELETEALLITEMS spares the parent the notification for each item. An
    // empty list sends neither.
    bool quiet = lv.items.empty() || NotifyItem(lv, LVN_DELETEALLITEMS, -1) != 0;
    for (int i = ItemCount(lv) - 1; i >= 0 && !quiet; --i) {
        if (ValidItem(lv, i))
            NotifyItem(lv, LVN_DELETEITEM, i);
    }
    lv.items.clear();
    // Clearing alone would keep the vector's capacity.
    lv.items.shrink_to_fit();
    lv.selectedCount = 0;
    lv.focused = -1;
    lv.mark = -1;
    lv.top = 0;
    ItemsChanged(lv);
    return TRUE;
}

LRESULT SetItemCount(ListView& lv, WPARAM count)
{
    // Only sets memory aside for later insertions; no item is added.
    lv.items.reserve(count);
    return TRUE;
}

LRESULT SortItems(ListView& lv, LPARAM data, PFNLVCOMPARE compare)
{
    if (!compare)
        return FALSE;
    if (lv.edit)
        EndEdit(lv, false);
    // The callback sees the items' params, not their indices. Items it calls equal keep their
    // order.
    std::stable_sort(lv.items.begin(), lv.items.end(), [&](const ListItem& a, const ListItem& b) {
        return compare(a.param, b.param, data) < 0;
    });
    // States travel with their items, so selectedCount still holds, but stored indices do not. The
    // focus is found again by its bit; the mark has no bit and is dropped.
    lv.focused = -1;
    lv.mark = -1;
    for (int i = 0; i < ItemCount(lv); ++i) {
        if (lv.items[size_t(i)].state & LVIS_FOCUSED)
            lv.focused = i;
    }
    ItemsChanged(lv);
    return TRUE;
}

LRESULT FindItem(const ListView& lv, int start, const LVFINDINFOW* find)
{
    if (!find)
        return -1;
    int count = ItemCount(lv);
    // The search begins after start. With five items and start 2 it tries 3 and 4, then with
    // LVFI_WRAP 0, 1 and 2, so the start item comes last.
    int first = start < 0 ? 0 : start + 1;
    for (int i = first; i < count; ++i) {
        if (Matches(lv.items[size_t(i)], *find))
            return i;
    }
    if (find->flags & LVFI_WRAP) {
        for (int i = 0; i < std::min(first, count); ++i) {
            if (Matches(lv.items[size_t(i)], *find))
                return i;
        }
    }
    return -1;
}

LRESULT GetNextItem(const ListView& lv, int start, UINT flags)
{
    UINT wanted = 0;
    if (flags & LVNI_FOCUSED)
        wanted |= LVIS_FOCUSED;
    if (flags & LVNI_SELECTED)
        wanted |= LVIS_SELECTED;
    if (flags & LVNI_CUT)
        wanted |= LVIS_CUT;
    if (flags & LVNI_DROPHILITED)
        wanted |= LVIS_DROPHILITED;
    // An item must have all the wanted states. With none wanted, any item fits.
    auto fits = [&](int i) { return (lv.items[size_t(i)].state & wanted) == wanted; };
    int count = ItemCount(lv);
    // The focused index is known, so no scan is needed; it counts only if it lies after start.
    if (wanted == LVIS_FOCUSED && !(flags & (LVNI_ABOVE | LVNI_BELOW)))
        return lv.focused > start ? lv.focused : -1;
    if (wanted == LVIS_SELECTED && lv.selectedCount == 0)
        return -1;
    // In a report the rows stand in one column: above is before, everything
    // else after. FIXME: left and right neighbours in the icon views.
    if (flags & LVNI_ABOVE) {
        // Start 4 tries 3 down to 0, and a start past the end begins with the last item.
        for (int i = std::min(start, count) - 1; i >= 0; --i) {
            if (fits(i))
                return i;
        }
        return -1;
    }
    for (int i = std::max(start + 1, 0); i < count; ++i) {
        if (fits(i))
            return i;
    }
    return -1;
}

LRESULT GetItemState(const ListView& lv, WPARAM index, LPARAM mask)
{
    return ValidItem(lv, int(index)) ? LRESULT(lv.items[index].state & UINT(mask)) : 0;
}

LRESULT SetItemStateMessage(ListView& lv, WPARAM index, const LVITEMW* in)
{
    // An index of -1 reaches SetItemState unchanged and so addresses all items.
    return in ? SetItemState(lv, int(index), in->state, in->stateMask) : FALSE;
}

}  // namespace qev::controls
