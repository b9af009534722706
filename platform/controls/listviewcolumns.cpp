// The list view's columns: they live in its header (text, width, format,
// order) with the subitem and image kept beside; the header's
// notifications go on to the list's parent, a click on a title as
// LVN_COLUMNCLICK.
#include <algorithm>

#include "controls/controls.h"
#include "controls/listview.h"
#include "controls/listviewmessages.h"

namespace qev::controls {

namespace {

int ColumnCount(const ListView& lv)
{
    return int(lv.columns.size());
}

// The header's fields of an LVCOLUMNW.
HDITEMW ToHeader(const LVCOLUMNW& in, int index)
{
    // Fields outside the caller's mask stay zero and their HDI_ bits stay clear, so SetColumn
    // leaves those parts of the header item as they were.
    HDITEMW item{};
    if (in.mask & LVCF_FMT) {
        item.mask |= HDI_FORMAT;
        // The first column always starts at the left.
        int justify = index == 0 ? LVCFMT_LEFT : in.fmt & LVCFMT_JUSTIFYMASK;
        // LVCFMT_ and HDF_ justification bits are translated by name, not copied. A format of
        // LVCFMT_RIGHT at index 2 gives HDF_STRING | HDF_RIGHT, while the same format at index 0
        // gives HDF_STRING | HDF_LEFT.
        item.fmt = HDF_STRING | (justify == LVCFMT_RIGHT ? HDF_RIGHT : justify == LVCFMT_CENTER ? HDF_CENTER : HDF_LEFT);
    }
    if (in.mask & LVCF_WIDTH) {
        item.mask |= HDI_WIDTH;
        // A negative width becomes 0 here. LVSCW_AUTOSIZE is not measured on this path;
        // SetColumnWidth handles it.
        item.cxy = std::max(0, in.cx);
    }
    if (in.mask & LVCF_TEXT) {
        item.mask |= HDI_TEXT;
        item.pszText = in.pszText;
    }
    if (in.mask & LVCF_IMAGE) {
        item.mask |= HDI_IMAGE;
        item.iImage = in.iImage;
    }
    if (in.mask & LVCF_ORDER) {
        item.mask |= HDI_ORDER;
        item.iOrder = in.iOrder;
    }
    return item;
}

// Call this after the header has taken a change: the scroll range depends on the columns' total
// width, and the rows have to be drawn again at the new edges.
void ColumnsChanged(ListView& lv)
{
    UpdateScrollBars(lv);
    InvalidateRect(lv.hwnd, nullptr, TRUE);
}

}  // namespace

std::u16string ColumnTitle(HWND header, int index)
{
    // The buffer starts zeroed, so a header that does not answer gives an empty title. It holds at
    // most 259 characters and the terminator.
    WCHAR text[260] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(header, HDM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

LRESULT InsertColumn(ListView& lv, WPARAM at, const LVCOLUMNW* in)
{
    if (!in)
        return -1;
    // The comparison is made unsigned, so a position past the end appends: with 3 columns, 10
    // becomes 3, and so does a -1 passed as WPARAM.
    int index = int(std::min<WPARAM>(at, lv.columns.size()));
    HDITEMW item = ToHeader(*in, index);
    // A new header item gets a format and a width even when the caller gave none: left-aligned
    // text and a width of 0.
    item.mask |= HDI_FORMAT | HDI_WIDTH;
    if (!(in->mask & LVCF_FMT))
        item.fmt = HDF_LEFT | HDF_STRING;
    if (!(in->mask & LVCF_WIDTH))
        item.cxy = 0;
    // The order is held back and applied through SetColumn below, which needs the column to be in
    // lv.columns already because it refuses an index past the end.
    item.mask &= ~UINT(HDI_ORDER);
    // The header goes first. If it refuses the item, lv.columns and the rows' texts are still
    // unchanged and the two sides agree.
    if (SendMessageW(lv.header, HDM_INSERTITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item)) < 0)
        return -1;
    ListColumn column;
    column.subItem = (in->mask & LVCF_SUBITEM) ? in->iSubItem : index;
    column.image = (in->mask & LVCF_IMAGE) ? in->iImage : 0;
    lv.columns.insert(lv.columns.begin() + index, column);
    // The subitems at and after the new column move one to the right.
    if (index > 0) {
        // Inserting at 1 turns {"a", "b"} into {"a", "", "b"}. A row with no text at that index is
        // left short, and at index 0 nothing moves because texts[0] is the label.
        for (ListItem& row : lv.items) {
            if (row.texts.size() > size_t(index))
                row.texts.insert(row.texts.begin() + index, std::u16string());
        }
    }
    if (in->mask & LVCF_ORDER)
        SetColumn(lv, WPARAM(index), in);
    ColumnsChanged(lv);
    return index;
}

LRESULT DeleteColumn(ListView& lv, WPARAM wParam)
{
    // The index is tested as a signed int, so a WPARAM of -1 is refused by the first half of the
    // test below.
    int index = int(wParam);
    if (index < 0 || index >= ColumnCount(lv))
        return FALSE;
    SendMessageW(lv.header, HDM_DELETEITEM, wParam, 0);
    lv.columns.erase(lv.columns.begin() + index);
    for (ListItem& row : lv.items) {
        // Rows may hold fewer texts than there are columns, so the size is checked per row.
        // Deleting column 1 turns {"a", "b", "c"} into {"a", "c"} and leaves {"a"} alone.
        if (row.texts.size() > size_t(index)) {
            if (index == 0)
                row.texts[0].clear();  // the label stays, emptied
            else
                row.texts.erase(row.texts.begin() + index);
        }
    }
    ColumnsChanged(lv);
    return TRUE;
}

LRESULT SetColumn(ListView& lv, WPARAM index, const LVCOLUMNW* in)
{
    if (!in || index >= lv.columns.size())
        return FALSE;
    HDITEMW item = ToHeader(*in, int(index));
    // With just LVCF_SUBITEM in the mask there is nothing for the header, so no message is sent.
    // When the header refuses a change, the subitem and image kept here stay as they were.
    if (item.mask && !SendMessageW(lv.header, HDM_SETITEMW, index, reinterpret_cast<LPARAM>(&item)))
        return FALSE;
    if (in->mask & LVCF_SUBITEM)
        lv.columns[index].subItem = in->iSubItem;
    if (in->mask & LVCF_IMAGE)
        lv.columns[index].image = in->iImage;
    ColumnsChanged(lv);
    return TRUE;
}

LRESULT GetColumn(const ListView& lv, WPARAM index, LVCOLUMNW* out)
{
    if (!out || index >= lv.columns.size())
        return FALSE;
    HDITEMW item{};
    // Text is requested only when the caller asked for it, since pszText and cchTextMax are the
    // caller's and may otherwise hold nothing usable. The other fields land in the local item and
    // are copied out by mask.
    item.mask = HDI_FORMAT | HDI_WIDTH | HDI_ORDER | ((out->mask & LVCF_TEXT) ? HDI_TEXT : 0);
    item.pszText = out->pszText;
    item.cchTextMax = out->cchTextMax;
    SendMessageW(lv.header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    if (out->mask & LVCF_FMT) {
        int justify = item.fmt & HDF_JUSTIFYMASK;
        out->fmt = justify == HDF_RIGHT ? LVCFMT_RIGHT : justify == HDF_CENTER ? LVCFMT_CENTER : LVCFMT_LEFT;
    }
    if (out->mask & LVCF_WIDTH)
        out->cx = item.cxy;
    if (out->mask & LVCF_SUBITEM)
        out->iSubItem = lv.columns[index].subItem;
    if (out->mask & LVCF_IMAGE)
        out->iImage = lv.columns[index].image;
    if (out->mask & LVCF_ORDER)
        out->iOrder = item.iOrder;
    return TRUE;
}

LRESULT SetColumnWidth(ListView& lv, WPARAM index, int width)
{
    if (index >= lv.columns.size())
        return FALSE;
    // The margin counts both sides of the cell. At a scale of 1, a widest text of 80 pixels needs
    // 86, and a 16-pixel icon with its gap makes that 104 in column 0.
    int margin = 2 * ScaledToScreen(kLabelMargin);
    if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
        int wanted = WidestText(lv, int(index)) + margin;
        if (index == 0 && lv.smallImages)
            wanted += SmallIconWidth(lv) + ScaledToScreen(kIconGap);
        if (width == LVSCW_AUTOSIZE_USEHEADER) {
            int title = TextWidth(lv, ColumnTitle(lv.header, int(index)));
            wanted = std::max(wanted, title + 2 * ScaledToScreen(kHeaderTextMargin));
            // The last column by the order fills what is left of the list.
            std::vector<ColumnSpan> spans = ColumnSpans(lv);
            RECT area = RowsArea(lv);
            // The spans are listed by index, so the last column shown is found by its right edge,
            // not by its number. With the rows' area ending at 240 and the column starting at 150,
            // it becomes at least 90 wide.
            if (spans[index].right == TotalWidth(lv))
                wanted = std::max(wanted, int(area.right) - spans[index].left);
        }
        width = wanted;
    }
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    item.cxy = std::max(0, width);
    // Nothing is repainted here. HeaderNotify runs ColumnsChanged when the header reports the new
    // width with HDN_ITEMCHANGEDW.
    return SendMessageW(lv.header, HDM_SETITEMW, index, reinterpret_cast<LPARAM>(&item));
}

LRESULT GetColumnWidth(const ListView& lv, WPARAM index)
{
    if (index >= lv.columns.size())
        return 0;
    HDITEMW item{};
    item.mask = HDI_WIDTH;
    SendMessageW(lv.header, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item));
    return item.cxy;
}

LRESULT SetColumnOrder(ListView& lv, WPARAM count, const int* order)
{
    LRESULT done = SendMessageW(lv.header, HDM_SETORDERARRAY, count, reinterpret_cast<LPARAM>(order));
    if (done)
        ColumnsChanged(lv);
    return done;
}

LRESULT GetColumnOrder(const ListView& lv, WPARAM count, int* order)
{
    return SendMessageW(lv.header, HDM_GETORDERARRAY, count, reinterpret_cast<LPARAM>(order));
}

LRESULT HeaderNotify(ListView& lv, NMHDR* nm)
{
    auto* header = reinterpret_cast<NMHEADERW*>(nm);
    switch (nm->code) {
    case HDN_ITEMCLICKW: {
        // An open label edit is committed before the parent hears of the click, because a parent
        // that sorts on it would move the row under the edit.
        if (lv.edit)
            EndEdit(lv, true);
        // There is no row in a column click, so the item is -1 and the column's index travels as
        // the subitem.
        return NotifyItem(lv, LVN_COLUMNCLICK, -1, header->iItem);
    }
    case HDN_DIVIDERDBLCLICKW: {
        // The parent hears of the double tap before the column is resized, and its answer is kept
        // to be returned afterwards.
        LRESULT result = Forward(lv, *nm);
        SetColumnWidth(lv, WPARAM(header->iItem), LVSCW_AUTOSIZE);
        return result;
    }
    case HDN_ITEMCHANGEDW:
    case HDN_ENDDRAG:
    case HDN_ENDTRACKW: {
        // The edit sits at the label's old position, so it is ended before the parent and the
        // repaint deal with the moved columns.
        if (lv.edit)
            EndEdit(lv, true);
        LRESULT result = Forward(lv, *nm);
        ColumnsChanged(lv);
        return result;
    }
    }
    return Forward(lv, *nm);
}

}  // namespace qev::controls
