// Tree view geometry: the rows of the expanded items, where an item's
// button, image and label lie, hit tests, scrolling and the scroll bars
// that the control adds to itself when its rows do not fit.
#include <algorithm>

#include "controls/controls.h"
#include "crt/dpi.h"
#include "controls/treeview.h"

namespace qev::controls::tree {

namespace {

constexpr int kLabelGap = 2;      // between the image and the label's box, at 96 dpi
constexpr int kLabelPadding = 2;  // inside the label's box, each side, at 96 dpi
constexpr int kTextSpace = 3;     // rows are this much taller than the text, at 96 dpi
constexpr int kIndent = 19;       // the documented default indent, at 96 dpi

LONG StyleOf(const Tree& tree)
{
    return GetWindowLongW(tree.hwnd, GWL_STYLE);
}

// Appends the parent's children in display order and descends into an expanded one before its next
// sibling. With A expanded over A1, then B, the rows are A 0, A1 1, B 2. The parent itself gets no
// row, which keeps the root hidden. Items under a collapsed one keep an older stamp.
void AddRows(Tree& tree, Item& parent)
{
    for (Item* item : parent.children) {
        item->row = int(tree.rows.size());
        item->rowsStamp = tree.rowsStamp;
        tree.rows.push_back(item);
        if (item->state & TVIS_EXPANDED)
            AddRows(tree, *item);
    }
}

// Goes through collapsed branches too, since a hidden item may hold a width cached while it was
// shown.
void ForgetWidths(Item& parent)
{
    for (Item* item : parent.children) {
        item->textWidth = -1;
        ForgetWidths(*item);
    }
}

int ImageWidth(const Tree& tree)
{
    int cx = 0, cy = 0;
    return tree.images && ImageList_GetIconSize(tree.images, &cx, &cy) ? cx : 0;
}

// Reads tree.rows as it stands, so the rows must be current before the call. With 12 rows and 5
// visible the result is 7; when everything fits it is 0.
int MaxTopRow(Tree& tree)
{
    return std::max(0, int(tree.rows.size()) - std::max(VisibleCount(tree), 1));
}

// The widest label's right edge, unscrolled: the width the rows need.
int ContentWidth(Tree& tree)
{
    int width = 0;
    for (Item* item : tree.rows)
        width = std::max(width, LabelLeft(tree, *item) + tree.xOffset + TextWidth(tree, *item) +
                                    2 * Scaled(tree, kLabelPadding));
    return width;
}

void SetBars(Tree& tree, bool vertical, bool horizontal)
{
    LONG style = StyleOf(tree);
    LONG wanted = (style & ~LONG(WS_VSCROLL | WS_HSCROLL)) | (vertical ? WS_VSCROLL : 0) | (horizontal ? WS_HSCROLL : 0);
    // UpdateScrollBars calls this on three passes, and an unchanged style must not cost another
    // frame change.
    if (wanted == style)
        return;
    SetWindowLongW(tree.hwnd, GWL_STYLE, wanted);
    // A style bit written by SetWindowLongW does not alter the frame by itself. SWP_FRAMECHANGED
    // has the client area recalculated, so the caller's next ClientWidth and VisibleCount see the
    // room the bars took.
    SetWindowPos(tree.hwnd, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int Scaled(const Tree& tree, int pixelsAt96)
{
    return crt::ScaleForDpi(pixelsAt96, tree.dpi);
}

HFONT FontOf(const Tree& tree)
{
    return tree.font ? tree.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Derives the row height and indent from the font, image list and resolution. It invalidates
// neither rows nor window, so SetFont and SetImageList call Changed afterwards.
void Measure(Tree& tree)
{
    HDC dc = GetDC(tree.hwnd);
    // Must come before the calls to Scaled below, which read tree.dpi.
    tree.dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(tree.hwnd, dc);
    int cx = 0, cy = 0;
    if (tree.images)
        ImageList_GetIconSize(tree.images, &cx, &cy);
    // The taller of text and image decides. Without images cy is 0, so the image side asks for
    // just 1 pixel.
    int height = std::max(FontHeight(tree.hwnd, FontOf(tree)) + Scaled(tree, kTextSpace), cy + 1);
    // Without TVS_NONEVENHEIGHT an odd height goes up by one: 19 becomes 20, while 20 stays.
    if (!(StyleOf(tree) & TVS_NONEVENHEIGHT))
        height += height & 1;
    tree.itemHeight = height;
    tree.indent = std::max(Scaled(tree, kIndent), cx + Scaled(tree, kTextSpace));
    ForgetWidths(tree.root);
}

// Rebuilds the row list if Changed has marked it stale, and keeps the scroll position on the same
// item where it can. tree.top must be null or a live item here, because the search below reads it.
void EnsureRows(Tree& tree)
{
    if (tree.rowsValid)
        return;
    // The old rows may name deleted items; a new stamp retires them unread.
    ++tree.rowsStamp;
    tree.rows.clear();
    AddRows(tree, tree.root);
    tree.rowsValid = true;
    // The top item stays, or its nearest ancestor still shown.
    Item* top = tree.top;
    while (top && RowOf(tree, *top) < 0)
        top = ParentItem(tree, *top);
    // If no item from the old top upwards has a row, the old row number is kept and clamped to the
    // new list.
    int row = top ? RowOf(tree, *top) : tree.topRow;
    tree.topRow = std::clamp(row, 0, MaxTopRow(tree));
    tree.top = tree.rows.empty() ? nullptr : tree.rows[std::size_t(tree.topRow)];
}

int ClientHeight(const Tree& tree)
{
    RECT r;
    GetClientRect(tree.hwnd, &r);
    return r.bottom - r.top;
}

int ClientWidth(const Tree& tree)
{
    RECT r;
    GetClientRect(tree.hwnd, &r);
    return r.right - r.left;
}

int TopRow(Tree& tree)
{
    EnsureRows(tree);
    return tree.topRow;
}

// Counts whole rows: a client height of 105 with rows of 20 gives 5. The result is 0 for a window
// lower than one row or before Measure has set a height, hence the callers' std::max with 1.
int VisibleCount(Tree& tree)
{
    return tree.itemHeight > 0 ? ClientHeight(tree) / tree.itemHeight : 0;
}

void SetTopRow(Tree& tree, int row)
{
    EnsureRows(tree);
    row = std::clamp(row, 0, MaxTopRow(tree));
    // The item is compared as well as the row number, so tree.top is renewed if it no longer
    // matches its row.
    if (row == tree.topRow && (tree.rows.empty() || tree.top == tree.rows[std::size_t(row)]))
        return;
    tree.topRow = row;
    tree.top = tree.rows.empty() ? nullptr : tree.rows[std::size_t(row)];
    // The bar still shows the old position; the next Paint calls UpdateScrollBars, which writes
    // the new one.
    tree.scrollbarsValid = false;
    if (tree.redraw)
        InvalidateRect(tree.hwnd, nullptr, TRUE);
}

// Expands the collapsed ancestors, then scrolls by the least amount that shows the row. Returns
// true only if it scrolled without having to expand an ancestor.
bool EnsureVisible(Tree& tree, Item& target)
{
    bool expanded = false;
    // Handles are kept instead of pointers, because the notifications sent by Expand can lead to
    // deletions; FindItem then yields null for an item that is gone.
    HTREEITEM handle = target.handle;
    std::vector<HTREEITEM> collapsed;
    for (Item* p = ParentItem(tree, target); p; p = ParentItem(tree, *p))
        if (!(p->state & TVIS_EXPANDED))
            collapsed.push_back(p->handle);
    // Outermost first; the parent may delete items while it is told.
    for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it) {
        if (Item* p = FindItem(tree, *it)) {
            Expand(tree, *p, TVE_EXPAND, !(p->state & TVIS_EXPANDEDONCE), TVC_UNKNOWN);
            expanded = true;
        }
    }
    Item* item = FindItem(tree, handle);
    if (!item)
        return false;
    EnsureRows(tree);
    int row = RowOf(tree, *item);
    // The parent can refuse an expansion, which leaves the item without a row.
    if (row < 0)
        return false;
    int top = tree.topRow, visible = std::max(VisibleCount(tree), 1);
    // With top row 3 and 5 visible, rows 3 to 7 are in view. Row 1 becomes the top row itself; row
    // 10 gives 10 - 5 + 1 = 6, which puts it last.
    if (row < top)
        SetTopRow(tree, row);
    else if (row >= top + visible)
        SetTopRow(tree, row - visible + 1);
    return tree.topRow != top && !expanded;
}

int IndentColumns(const Tree& tree, const Item& item)
{
    // Top-level items get a column for their lines and buttons only at TVS_LINESATROOT.
    LONG style = StyleOf(tree);
    bool rootColumn = (style & TVS_LINESATROOT) && (style & (TVS_HASLINES | TVS_HASBUTTONS));
    return item.level + (rootColumn ? 1 : 0);
}

// This is where the image starts if there is an image list; LabelRect steps past it. Three columns
// of 19 scrolled by 10 give 47, and the result can be negative.
int LabelLeft(Tree& tree, const Item& item)
{
    return IndentColumns(tree, item) * tree.indent - tree.xOffset;
}

int TextWidth(Tree& tree, Item& item)
{
    // A negative width means not measured yet, so a measured width of 0 still counts as cached.
    if (item.textWidth < 0) {
        const std::u16string& text = TextOf(tree, item);
        HDC dc = GetDC(tree.hwnd);
        HGDIOBJ old = SelectObject(dc, FontOf(tree));
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
        SelectObject(dc, old);
        ReleaseDC(tree.hwnd, dc);
        // Callback text can differ at the next request, so its width is measured anew and not
        // stored.
        if (item.textCallback)
            return size.cx;
        item.textWidth = size.cx;
    }
    return item.textWidth;
}

// The item should have a row, which ItemRect checks first. The top is negative for rows scrolled
// off above.
RECT LabelRect(Tree& tree, Item& item)
{
    int left = LabelLeft(tree, item);
    if (int image = ImageWidth(tree))
        left += image + Scaled(tree, kLabelGap);
    int top = (RowOf(tree, item) - TopRow(tree)) * tree.itemHeight;
    return RECT{left, top, left + TextWidth(tree, item) + 2 * Scaled(tree, kLabelPadding), top + tree.itemHeight};
}

bool ItemRect(Tree& tree, Item& item, bool textOnly, RECT* rect)
{
    EnsureRows(tree);
    if (RowOf(tree, item) < 0)
        return false;
    *rect = LabelRect(tree, item);
    if (!textOnly) {
        rect->left = 0;
        rect->right = ClientWidth(tree);
    }
    return true;
}

Item* HitTest(Tree& tree, POINT pt, UINT* flags)
{
    EnsureRows(tree);
    *flags = 0;
    // The vertical and horizontal tests are independent, so a point beyond a corner gets two
    // flags. The item lookup below thus sees no negative coordinates.
    if (pt.y < 0)
        *flags |= TVHT_ABOVE;
    else if (pt.y >= ClientHeight(tree))
        *flags |= TVHT_BELOW;
    if (pt.x < 0)
        *flags |= TVHT_TOLEFT;
    else if (pt.x >= ClientWidth(tree))
        *flags |= TVHT_TORIGHT;
    if (*flags)
        return nullptr;
    // With top row 4 and rows of 20, y = 45 falls in row 4 + 2 = 6. The std::max prevents a
    // division by zero.
    std::size_t row = std::size_t(tree.topRow + pt.y / std::max(tree.itemHeight, 1));
    if (row >= tree.rows.size()) {
        *flags = TVHT_NOWHERE;
        return nullptr;
    }
    Item* item = tree.rows[row];
    int image = LabelLeft(tree, *item);
    RECT label = LabelRect(tree, *item);
    // The column left of the image holds the item's button, if it has one.
    bool column = IndentColumns(tree, *item) > 0 && pt.x >= image - tree.indent;
    if (pt.x < image)
        *flags = column && (StyleOf(tree) & TVS_HASBUTTONS) && HasButton(tree, *item) ? TVHT_ONITEMBUTTON
                                                                                      : TVHT_ONITEMINDENT;
    else if (pt.x < label.left)
        *flags = ImageWidth(tree) ? TVHT_ONITEMICON : TVHT_ONITEMLABEL;
    else if (pt.x < label.right)
        *flags = TVHT_ONITEMLABEL;
    else
        *flags = TVHT_ONITEMRIGHT;
    return item;
}

void UpdateScrollBars(Tree& tree)
{
    EnsureRows(tree);
    if (tree.scrollbarsValid)
        return;
    // Set before SetBars, so that a WM_SIZE arriving during the frame change can clear it again
    // through Resized.
    tree.scrollbarsValid = true;
    if (StyleOf(tree) & TVS_NOSCROLL) {
        SetBars(tree, false, false);
        return;
    }
    // Does not depend on the client size, so one calculation serves the three passes.
    int content = ContentWidth(tree);
    // A bar takes room from the client area, which may call for the other.
    for (int pass = 0; pass < 3; ++pass) {
        // Ten rows in room for ten, with content 210 in a width of 200, first get just the
        // horizontal bar. That leaves room for nine rows, so the second pass adds the vertical
        // bar, and the third confirms both.
        bool vertical = int(tree.rows.size()) > VisibleCount(tree);
        bool horizontal = content > ClientWidth(tree);
        SetBars(tree, vertical, horizontal);
    }
    LONG style = StyleOf(tree);
    // A larger window or shorter content lowers the limits, so both offsets are brought back into
    // range before they go to the bars.
    tree.topRow = std::clamp(tree.topRow, 0, MaxTopRow(tree));
    tree.top = tree.rows.empty() ? nullptr : tree.rows[std::size_t(tree.topRow)];
    tree.xOffset = std::clamp(tree.xOffset, 0, std::max(0, content - ClientWidth(tree)));
    if (style & WS_VSCROLL) {
        // A bar's last position is its maximum less the page plus 1. For 12 rows and 5 visible
        // that is 11 - 5 + 1 = 7, the same as MaxTopRow.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, int(tree.rows.size()) - 1,
                      UINT(std::max(VisibleCount(tree), 1)), tree.topRow, 0};
        SetScrollInfo(tree.hwnd, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, content - 1,
                      UINT(ClientWidth(tree)), tree.xOffset, 0};
        SetScrollInfo(tree.hwnd, SB_HORZ, &si, TRUE);
    }
}

// Works out the new position from the tree's own offset; from the bar it uses the thumb's track
// position. The units are rows vertically and pixels horizontally, where a line is one indent.
LRESULT Scroll(Tree& tree, int code, bool vertical)
{
    EnsureRows(tree);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(tree.hwnd, vertical ? SB_VERT : SB_HORZ, &si);
    int pos = vertical ? tree.topRow : tree.xOffset;
    int line = vertical ? 1 : tree.indent;
    int page = vertical ? std::max(VisibleCount(tree), 1) : std::max(ClientWidth(tree), 1);
    int last = vertical ? MaxTopRow(tree) : std::max(0, ContentWidth(tree) - ClientWidth(tree));
    pos = std::clamp(ScrollRequest(code, pos, line, page, si.nTrackPos, last), 0, last);
    if (vertical) {
        SetTopRow(tree, pos);
    } else if (pos != tree.xOffset) {
        tree.xOffset = pos;
        tree.scrollbarsValid = false;
        InvalidateRect(tree.hwnd, nullptr, TRUE);
    }
    return 0;
}

}  // namespace qev::controls::tree
