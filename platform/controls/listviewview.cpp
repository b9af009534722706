// The list view on the screen: where its rows, cells, icons and labels
// lie, which row is at a point, scrolling by rows and pixels with the
// window's scroll bars, and painting only the rows that show.
#include <algorithm>

#include "controls/controls.h"
#include "controls/listview.h"

namespace qev::controls {

namespace {

// Works out row and cell geometry on demand from a little state in the list: the top row, the
// sideways offset, the cached row height and the header's column rectangles. Painting, hit testing
// and the rectangle queries share PartsOf, so they agree on where an icon or label lies. Column
// spans are in header coordinates, and lv.xOffset is subtracted to get window coordinates. A
// scroll request goes through Scroll to SetTop or SetXOffset, which clamp the position, update the
// bars and invalidate the window for Paint. After the item count changes, ItemsChanged brings the
// top row back into range.
HFONT FontOf(const ListView& lv)
{
    return lv.font ? lv.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

HGDIOBJ SelectFont(const ListView& lv, HDC dc)
{
    return SelectObject(dc, FontOf(lv));
}

// The greatest top row: the one that shows the last row at the bottom.
int HighestTop(ListView& lv)
{
    // With 50 items and 10 rows to a page this is 40; when all the items fit it is 0.
    return std::max(0, ItemCount(lv) - RowsPerPage(lv));
}

int RowTop(ListView& lv, int index)
{
    // Takes any index, so rows above the top one get a place above the area. With the area at 24,
    // top row 5 and height 20, row 7 starts at 24 + 2 * 20 = 64.
    return RowsArea(lv).top + (index - lv.top) * RowHeight(lv);
}

// The first column's cell split into its icon and label parts.
struct LabelParts {
    RECT icon;
    RECT label;
};

// The report's columns, none in the other views.
std::vector<ColumnSpan> ReportSpans(const ListView& lv)
{
    // Callers take an empty result to mean one label column as wide as the window, so a report
    // without columns is laid out that way too.
    return IsReport(lv) ? ColumnSpans(lv) : std::vector<ColumnSpan>();
}

int LeftEdge(const std::vector<ColumnSpan>& spans)
{
    // Spans are in column index order, not screen order, so after a reorder the leftmost one need
    // not be spans[0].
    int left = spans.empty() ? 0 : spans[0].left;
    for (const ColumnSpan& span : spans)
        left = std::min(left, span.left);
    return left;
}

int RightEdge(const std::vector<ColumnSpan>& spans)
{
    int right = 0;
    for (const ColumnSpan& span : spans)
        right = std::max(right, span.right);
    return right;
}

// The parts of a row, with the spans ReportSpans gives.
LabelParts PartsOf(ListView& lv, int index, const std::vector<ColumnSpan>& spans)
{
    RECT area = RowsArea(lv);
    int top = RowTop(lv, index), bottom = top + RowHeight(lv);
    // Without columns the label runs to the right edge of the rows' area.
    int left = -lv.xOffset, right = area.right;
    if (!spans.empty()) {
        // Column 0 carries the icon and label wherever it stands. A span of 0 to 100 with an
        // offset of 30 lies at -30 to 70 in the window.
        left = spans[0].left - lv.xOffset;
        right = spans[0].right - lv.xOffset;
    }
    LabelParts parts{};
    int iconRight = left;
    if (lv.smallImages) {
        int iconLeft = left + ScaledToScreen(kIconGap);
        // The icon and the gap after it are cut at the column's right edge, so a narrow column
        // doesn't push them into its neighbour.
        iconRight = std::min(right, iconLeft + SmallIconWidth(lv));
        parts.icon = RECT{iconLeft, top, iconRight, bottom};
        iconRight = std::min(right, iconRight + ScaledToScreen(kIconGap));
    } else {
        // Without images the icon is an empty rectangle at the cell's left: no point hits it, yet
        // LVIR_SELECTBOUNDS can still take its left edge from it.
        parts.icon = RECT{left, top, left, bottom};
    }
    parts.label = RECT{iconRight, top, std::max(iconRight, right), bottom};
    return parts;
}

// The whole row (LVIR_BOUNDS): under all the columns of a report, to the
// label's end otherwise.
RECT BoundsOf(const ListView& lv, const LabelParts& parts, const std::vector<ColumnSpan>& spans)
{
    // The row starts at the scrolled origin rather than at column 0, which may have been moved to
    // the right.
    int right = spans.empty() ? int(parts.label.right) : RightEdge(spans) - lv.xOffset;
    return RECT{-lv.xOffset, parts.icon.top, right, parts.icon.bottom};
}

int TextWidth(HDC dc, const std::u16string& text)
{
    // Measures in whatever font the device context holds, so the list's font must be selected
    // first.
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

int Justify(int format)
{
    // The mask drops the other format bits; whatever is neither right nor centred is drawn to the
    // left.
    int justify = format & HDF_JUSTIFYMASK;
    return justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
}

void Fill(HDC dc, RECT r, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

COLORREF BackgroundOf(const ListView& lv)
{
    return lv.background == CLR_NONE ? GetSysColor(COLOR_WINDOW) : lv.background;
}

// How a selected row shows: in the highlight with focus, grey without
// (LVS_SHOWSELALWAYS), or not at all.
enum class Shown { Plain, Highlight, Grey };

Shown SelectionShown(const ListView& lv, const ListItem& item)
{
    // A drop target is highlighted even when it isn't selected and the list has no focus; a merely
    // selected row depends on focus and style.
    if (!(item.state & (LVIS_SELECTED | LVIS_DROPHILITED)))
        return Shown::Plain;
    if (lv.hasFocus || (item.state & LVIS_DROPHILITED))
        return Shown::Highlight;
    return (StyleOf(lv) & LVS_SHOWSELALWAYS) ? Shown::Grey : Shown::Plain;
}

void DrawCellText(HDC dc, const std::u16string& text, RECT cell, int format)
{
    // The margin is taken from both sides, so a cell no wider than two margins draws no text.
    RECT r{cell.left + ScaledToScreen(kLabelMargin), cell.top, cell.right - ScaledToScreen(kLabelMargin), cell.bottom};
    if (r.right > r.left && !text.empty())
        DrawTextW(dc, text.c_str(), int(text.size()), &r,
                  UINT(Justify(format)) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void PaintRow(ListView& lv, HDC dc, int index, const std::vector<ColumnSpan>& spans)
{
    // The index isn't checked here; Paint keeps it within the items.
    const ListItem& item = lv.items[size_t(index)];
    LabelParts parts = PartsOf(lv, index, spans);
    Shown shown = SelectionShown(lv, item);
    bool fullRow = IsReport(lv) && (lv.exStyle & LVS_EX_FULLROWSELECT);
    RECT row = BoundsOf(lv, parts, spans);
    // The cells right of the icon, or every cell when the columns were
    // reordered and another one comes first.
    RECT cells{parts.label.left, row.top, row.right, row.bottom};
    if (!spans.empty() && LeftEdge(spans) < spans[0].left)
        cells.left = LeftEdge(spans) - lv.xOffset;
    // The label's highlight covers its text, or the whole row.
    RECT selection = parts.label;
    if (!fullRow) {
        // The highlight is the text plus a margin on each side, cut at the label's right edge.
        int width = TextWidth(dc, ItemText(item, 0)) + 2 * ScaledToScreen(kLabelMargin);
        selection.right = std::min(selection.right, selection.left + width);
    } else {
        selection = cells;
    }
    // The text background goes down first, so that the selection is painted over it.
    if (lv.textBackground != CLR_DEFAULT && lv.textBackground != CLR_NONE)
        Fill(dc, cells, lv.textBackground);
    if (shown != Shown::Plain)
        FillRect(dc, &selection, GetSysColorBrush(shown == Shown::Highlight ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    // Drawn after the fills, because with reordered columns the cells can start left of the icon
    // and would cover it.
    if (lv.smallImages)
        DrawSmallIcon(lv, dc, item.image, parts.icon, shown == Shown::Highlight);
    COLORREF plain = lv.textColour;
    // A grey selection keeps the plain text colour.
    COLORREF highlighted = shown == Shown::Highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : plain;
    SetTextColor(dc, highlighted);
    if (spans.empty()) {
        DrawCellText(dc, ItemText(item, 0), parts.label, HDF_LEFT);
    } else {
        for (size_t column = 0; column < spans.size(); ++column) {
            RECT cell{spans[column].left - lv.xOffset, row.top, spans[column].right - lv.xOffset, row.bottom};
            // The first column's text starts after its icon; other columns use their full span.
            if (column == 0)
                cell.left = parts.label.left;
            // Without full row select the highlight lies under the label alone, so the other
            // columns keep the plain colour.
            SetTextColor(dc, column == 0 || fullRow ? highlighted : plain);
            DrawCellText(dc, ItemText(item, int(column)), cell, column == 0 ? HDF_LEFT : spans[column].format);
        }
    }
    if (lv.hasFocus && index == lv.focused && !lv.edit)
        DrawFocusRect(dc, &selection);
}

void PaintGrid(ListView& lv, HDC dc, const std::vector<ColumnSpan>& spans, int rows)
{
    RECT area = RowsArea(lv);
    HBRUSH brush = GetSysColorBrush(COLOR_BTNFACE);
    int height = RowHeight(lv);
    for (int i = 1; i <= rows; ++i) {
        // Each line takes the last pixel of its row: with the area at 20 and height 21, the first
        // covers y 40. The row count comes from the window's height, so lines continue below the
        // last item.
        RECT line{area.left, area.top + i * height - 1, area.right, area.top + i * height};
        FillRect(dc, &line, brush);
    }
    for (const ColumnSpan& span : spans) {
        RECT line{span.right - lv.xOffset - 1, area.top, span.right - lv.xOffset, area.bottom};
        FillRect(dc, &line, brush);
    }
}

bool WantsBar(ListView& lv, bool vertical)
{
    if (StyleOf(lv) & LVS_NOSCROLL)
        return false;
    RECT area = RowsArea(lv);
    // Whole rows are counted, so an item that would show only in part already calls for the bar.
    if (vertical)
        return ItemCount(lv) > RowsPerPage(lv);
    return IsReport(lv) && TotalWidth(lv) > area.right - area.left;
}

void SetBar(ListView& lv, int bar, int max, int page, int pos)
{
    // The range includes its maximum, so callers pass the count less one. For 50 items and a page
    // of 10, the range 0 to 49 lets the thumb reach 49 - 10 + 1 = 40, which is HighestTop.
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, max), UINT(std::max(0, page)), pos, 0};
    SetScrollInfo(lv.hwnd, bar, &si, TRUE);
}

// Where the thumb was dragged: the message carries its low 16 bits, the
// scroll bar's track position all 32 that a long list needs.
int ThumbPosition(ListView& lv, bool vertical, int thumb)
{
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS;
    // The track position is used only if its low 16 bits match the message. For position 70000 the
    // message carries 4464, which matches, so 70000 is returned; on a mismatch the message's own
    // value stands.
    bool tracked = GetScrollInfo(lv.hwnd, vertical ? SB_VERT : SB_HORZ, &si) && (si.nTrackPos & 0xFFFF) == (thumb & 0xFFFF);
    return tracked ? si.nTrackPos : thumb & 0xFFFF;
}

}  // namespace

int TextWidth(ListView& lv, const std::u16string& text)
{
    HDC dc = GetDC(lv.hwnd);
    // A fresh device context holds the system's default font, so the list's font is selected for
    // measuring and the old one put back before release.
    HGDIOBJ old = SelectFont(lv, dc);
    int width = TextWidth(dc, text);
    SelectObject(dc, old);
    ReleaseDC(lv.hwnd, dc);
    return width;
}

int WidestText(ListView& lv, int column)
{
    HDC dc = GetDC(lv.hwnd);
    HGDIOBJ old = SelectFont(lv, dc);
    // Visits every item with one device context. The result leaves out the cell margins and is 0
    // for an empty list.
    int widest = 0;
    for (const ListItem& item : lv.items)
        widest = std::max(widest, TextWidth(dc, ItemText(item, column)));
    SelectObject(dc, old);
    ReleaseDC(lv.hwnd, dc);
    return widest;
}

int RowHeight(ListView& lv)
{
    // The height is kept once worked out, so a change of font or small images has no effect here
    // until lv.rowHeight is reset to zero. Other methods divide by it, so it must stay positive.
    if (lv.rowHeight > 0)
        return lv.rowHeight;
    lv.rowHeight = std::max(FontHeight(lv.hwnd, FontOf(lv)), SmallIconHeight(lv)) + ScaledToScreen(1);
    return lv.rowHeight;
}

int HeaderHeight(const ListView& lv)
{
    // The header's own style: the list itself may be hidden still.
    if (!IsReport(lv) || !(GetWindowLongW(lv.header, GWL_STYLE) & WS_VISIBLE))
        return 0;
    RECT r;
    GetWindowRect(lv.header, &r);
    return r.bottom - r.top;
}

RECT RowsArea(ListView& lv)
{
    RECT client;
    GetClientRect(lv.hwnd, &client);
    // In a window shorter than its header the area becomes empty instead of upside down: a client
    // height of 15 under a header of 20 gives a top of 15.
    client.top = std::min(client.bottom, client.top + HeaderHeight(lv));
    return client;
}

int RowsPerPage(ListView& lv)
{
    RECT area = RowsArea(lv);
    // Rounds down to rows that show in full; Paint rounds up to include the partial one.
    return std::max(0, int(area.bottom - area.top) / RowHeight(lv));
}

std::vector<ColumnSpan> ColumnSpans(const ListView& lv)
{
    std::vector<ColumnSpan> spans(lv.columns.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        RECT r{};
        // The rectangle is relative to the header window, which LayoutHeader itself shifts, so it
        // doesn't include the scroll offset and callers must subtract it.
        SendMessageW(lv.header, HDM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(lv.header, HDM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        spans[i] = ColumnSpan{int(r.left), int(r.right), item.fmt};
    }
    return spans;
}

int TotalWidth(const ListView& lv)
{
    return RightEdge(ColumnSpans(lv));
}

void LayoutHeader(ListView& lv)
{
    if (!lv.header)
        return;
    RECT client;
    GetClientRect(lv.hwnd, &client);
    WINDOWPOS pos{};
    HDLAYOUT layout{&client, &pos};
    // The header answers with its wanted place in the client area. Moving it left by the offset
    // needs as much extra width to reach the right edge: for a width of 240 and an offset of 50 it
    // lies at -50 and is 290 wide.
    SendMessageW(lv.header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    // The header scrolls sideways with the rows.
    SetWindowPos(lv.header, nullptr, pos.x - lv.xOffset, pos.y, pos.cx + lv.xOffset, pos.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

bool ItemRect(ListView& lv, int index, int code, RECT* out)
{
    // For an invalid index or an unknown code the result is false and the caller's rectangle is
    // left untouched.
    if (!ValidItem(lv, index))
        return false;
    std::vector<ColumnSpan> spans = ReportSpans(lv);
    LabelParts parts = PartsOf(lv, index, spans);
    switch (code) {
    case LVIR_ICON: *out = parts.icon; return true;
    case LVIR_LABEL: *out = parts.label; return true;
    case LVIR_SELECTBOUNDS:
        *out = RECT{parts.icon.left, parts.icon.top, parts.label.right, parts.label.bottom};
        // The larger right edge is taken, so the selection reaches past the label to the end of
        // the last column on screen.
        if (IsReport(lv) && (lv.exStyle & LVS_EX_FULLROWSELECT))
            out->right = std::max(out->right, LONG(RightEdge(spans) - lv.xOffset));
        return true;
    case LVIR_BOUNDS: *out = BoundsOf(lv, parts, spans); return true;
    }
    return false;
}

bool SubItemRect(ListView& lv, int index, int column, int code, RECT* out)
{
    // Column 0 is accepted even when the list has no columns, which lets views other than the
    // report use this call.
    if (!ValidItem(lv, index) || column < 0 || (column > 0 && size_t(column) >= lv.columns.size()))
        return false;
    if (column == 0)
        return ItemRect(lv, index, code, out);
    ColumnSpan span = ColumnSpans(lv)[size_t(column)];
    int top = RowTop(lv, index);
    *out = RECT{span.left - lv.xOffset, top, span.right - lv.xOffset, top + RowHeight(lv)};
    // Columns after the first have no separate icon part, so all three codes give the whole cell.
    return code == LVIR_BOUNDS || code == LVIR_LABEL || code == LVIR_ICON;
}

int HitTest(ListView& lv, LVHITTESTINFO* info, bool subItems)
{
    if (!info)
        return -1;
    POINT pt = info->pt;
    info->flags = 0;
    info->iItem = -1;
    info->iSubItem = 0;
    RECT client;
    GetClientRect(lv.hwnd, &client);
    RECT area = RowsArea(lv);
    if (pt.x < client.left)
        info->flags |= LVHT_TOLEFT;
    else if (pt.x >= client.right)
        info->flags |= LVHT_TORIGHT;
    // The area starts below the header, so a point on the header counts as above. The sideways and
    // vertical flags can combine.
    if (pt.y < area.top)
        info->flags |= LVHT_ABOVE;
    else if (pt.y >= client.bottom)
        info->flags |= LVHT_BELOW;
    if (info->flags)
        return -1;
    // The point is known to be inside the area here, so the division can't go negative. With top
    // row 10, the area at 20 and height 21, y 65 gives 10 + 45 / 21 = row 12.
    int index = lv.top + (pt.y - area.top) / RowHeight(lv);
    info->flags = LVHT_NOWHERE;
    if (!ValidItem(lv, index))
        return -1;
    std::vector<ColumnSpan> spans = ReportSpans(lv);
    LabelParts parts = PartsOf(lv, index, spans);
    int column = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (pt.x >= spans[i].left - lv.xOffset && pt.x < spans[i].right - lv.xOffset)
            column = int(i);
    }
    // The gaps around the icon belong to neither part. They, and the other columns, count as the
    // label only by the last test, under full row select or, for columns after the first, when
    // sub-items are asked for.
    if (pt.x >= parts.icon.left && pt.x < parts.icon.right)
        info->flags = LVHT_ONITEMICON;
    else if (pt.x >= parts.label.left && pt.x < parts.label.right)
        info->flags = LVHT_ONITEMLABEL;
    else if (IsReport(lv) && pt.x < RightEdge(spans) - lv.xOffset &&
             ((lv.exStyle & LVS_EX_FULLROWSELECT) || (subItems && column > 0)))
        info->flags = LVHT_ONITEMLABEL;
    if (info->flags == LVHT_NOWHERE)
        return -1;
    info->iItem = index;
    info->iSubItem = subItems ? column : 0;
    return index;
}

void UpdateScrollBars(ListView& lv)
{
    // Changing the frame can resize the client area and lead back here, so the flag stops a nested
    // update.
    if (!lv.redraw || lv.updatingBars)
        return;
    lv.updatingBars = true;
    LONG style = StyleOf(lv);
    // Starts with no bars and the passes only add them, so the two bars can't keep switching each
    // other on and off.
    LONG wanted = style & ~(WS_VSCROLL | WS_HSCROLL);
    // Showing one bar narrows the rows, which may call for the other.
    for (int pass = 0; pass < 2; ++pass) {
        if (WantsBar(lv, true))
            wanted |= WS_VSCROLL;
        if (WantsBar(lv, false))
            wanted |= WS_HSCROLL;
        // A changed frame style takes effect only with SWP_FRAMECHANGED, and the next pass must
        // measure the narrowed client area.
        if (wanted != StyleOf(lv)) {
            SetWindowLongW(lv.hwnd, GWL_STYLE, wanted);
            SetWindowPos(lv.hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        }
    }
    // Measured again after the passes, so the page sizes match the final frame.
    RECT area = RowsArea(lv);
    if (wanted & WS_VSCROLL)
        SetBar(lv, SB_VERT, ItemCount(lv) - 1, RowsPerPage(lv), lv.top);
    if (wanted & WS_HSCROLL)
        SetBar(lv, SB_HORZ, TotalWidth(lv) - 1, area.right - area.left, lv.xOffset);
    lv.updatingBars = false;
}

void SetTop(ListView& lv, int top)
{
    // Callers may pass any row; it is clamped here.
    top = std::clamp(top, 0, HighestTop(lv));
    if (top == lv.top)
        return;
    // The label edit is ended while the old top row still holds, before the rows move.
    if (lv.edit)
        EndEdit(lv, true);
    lv.top = top;
    UpdateScrollBars(lv);
    // No erase is needed, as Paint fills the whole client area itself.
    InvalidateRect(lv.hwnd, nullptr, FALSE);
}

void SetXOffset(ListView& lv, int x)
{
    RECT area = RowsArea(lv);
    // Columns 400 wide in an area of 240 allow offsets from 0 to 160; when they fit, only 0.
    x = std::clamp(x, 0, std::max(0, TotalWidth(lv) - int(area.right - area.left)));
    if (x == lv.xOffset)
        return;
    // Must be set before LayoutHeader, which places the header by it.
    lv.xOffset = x;
    LayoutHeader(lv);
    UpdateScrollBars(lv);
    InvalidateRect(lv.hwnd, nullptr, FALSE);
}

void EnsureVisible(ListView& lv, int index)
{
    if (!ValidItem(lv, index))
        return;
    // At least one row is assumed, so a window too short for a whole row can still bring the item
    // to the top. With top row 0 and 10 rows, item 14 gives a new top of 14 - 10 + 1 = 5.
    int rows = std::max(1, RowsPerPage(lv));
    if (index < lv.top)
        SetTop(lv, index);
    else if (index >= lv.top + rows)
        SetTop(lv, index - rows + 1);
}

LRESULT Scroll(ListView& lv, int code, int thumb, bool vertical)
{
    RECT area = RowsArea(lv);
    int page = vertical ? std::max(1, RowsPerPage(lv)) : int(area.right - area.left);
    int line = vertical ? 1 : ScaledToScreen(8);
    int pos = vertical ? lv.top : lv.xOffset;
    bool thumbCode = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
    // ScrollRequest's answer needs no range check here, since SetTop and SetXOffset both clamp it.
    pos = ScrollRequest(code, pos, line, page, thumbCode ? ThumbPosition(lv, vertical, thumb) : thumb,
                        vertical ? ItemCount(lv) : TotalWidth(lv));
    if (vertical)
        SetTop(lv, pos);
    else
        SetXOffset(lv, pos);
    return 0;
}

void InvalidateItem(ListView& lv, int index)
{
    // The row just after the last whole one is let through, because it may show in part at the
    // bottom.
    if (!ValidItem(lv, index) || index < lv.top || index > lv.top + RowsPerPage(lv))
        return;
    RECT r = RowsArea(lv);
    r.top = RowTop(lv, index);
    r.bottom = r.top + RowHeight(lv);
    InvalidateRect(lv.hwnd, &r, FALSE);
}

void ItemsChanged(ListView& lv)
{
    if (!lv.redraw)
        return;
    // Clamped directly rather than through SetTop, which returns early when the top row stays the
    // same, while a new item count still needs fresh bars and a repaint.
    lv.top = std::clamp(lv.top, 0, HighestTop(lv));
    UpdateScrollBars(lv);
    InvalidateRect(lv.hwnd, nullptr, FALSE);
}

void Paint(ListView& lv)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(lv.hwnd, &ps);
    RECT client;
    GetClientRect(lv.hwnd, &client);
    Fill(dc, client, BackgroundOf(lv));
    RECT area = RowsArea(lv);
    // The clip comes after the background fill and keeps rows from being drawn over the header.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    HGDIOBJ oldFont = SelectFont(lv, dc);
    SetBkMode(dc, TRANSPARENT);
    std::vector<ColumnSpan> spans = ReportSpans(lv);
    int height = RowHeight(lv);
    // Rounds up to include a partial last row: 100 pixels at height 21 give 120 / 21 = 5 rows.
    int rows = (int(area.bottom - area.top) + height - 1) / height;
    // Skips rows wholly above the part to repaint; the maximum keeps an update that starts within
    // the header from giving a row before the top one.
    int first = lv.top + std::max(0, int(ps.rcPaint.top - area.top) / height);
    int last = std::min(ItemCount(lv), lv.top + rows);
    for (int index = first; index < last; ++index) {
        if (RowTop(lv, index) >= ps.rcPaint.bottom)
            break;
        PaintRow(lv, dc, index, spans);
    }
    // The grid goes last, since the rows' fills would cover its lines.
    if (IsReport(lv) && (lv.exStyle & LVS_EX_GRIDLINES))
        PaintGrid(lv, dc, spans, rows);
    SelectObject(dc, oldFont);
    EndPaint(lv.hwnd, &ps);
}

}  // namespace qev::controls
