// Tree view painting: rows from the top item down, each with the dotted
// lines to its parent and siblings, its +/- button, its image and its
// label, the selected label highlighted and, while the tree has the
// focus, framed by the focus rectangle.
#include <algorithm>

#include "controls/treeview.h"

namespace qev::controls::tree {

namespace {

constexpr int kButton = 9;        // the +/- box's side at 96 dpi (odd, so the sign is centred)
constexpr int kSignMargin = 2;    // between the box's frame and its sign, at 96 dpi

void Fill(HDC dc, const RECT& r, int colour)
{
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// Dots every other pixel, on the pixels whose coordinates add up even, so
// that lines of neighbouring rows meet.
void DottedVertical(HDC dc, int x, int top, int bottom, COLORREF colour)
{
    for (int y = top + ((x + top) & 1); y < bottom; y += 2)
        SetPixel(dc, x, y, colour);
}

void DottedHorizontal(HDC dc, int y, int left, int right, COLORREF colour)
{
    for (int x = left + ((left + y) & 1); x < right; x += 2)
        SetPixel(dc, x, y, colour);
}

struct RowGeometry {
    int top, bottom, middle;
    int column;  // the item's own column (-1: top-level item without one)
};

int ColumnCentre(const Tree& tree, int column)
{
    return column * tree.indent + tree.indent / 2 - tree.xOffset;
}

void PaintLines(Tree& tree, HDC dc, Item& item, const RowGeometry& row)
{
    COLORREF colour = GetSysColor(COLOR_GRAYTEXT);
    int x = ColumnCentre(tree, row.column);
    bool above = PreviousSibling(item) || ParentItem(tree, item);
    if (above)
        DottedVertical(dc, x, row.top, row.middle, colour);
    if (NextSibling(item))
        DottedVertical(dc, x, row.middle, row.bottom, colour);
    DottedHorizontal(dc, row.middle, x, (row.column + 1) * tree.indent - tree.xOffset, colour);
    // The lines of ancestors whose later siblings lie below pass through.
    int column = row.column - 1;
    for (Item* a = ParentItem(tree, item); a && column >= 0; a = ParentItem(tree, *a), --column)
        if (NextSibling(*a))
            DottedVertical(dc, ColumnCentre(tree, column), row.top, row.bottom, colour);
}

void PaintButton(Tree& tree, HDC dc, const Item& item, const RowGeometry& row)
{
    int side = Scaled(tree, kButton) | 1, margin = Scaled(tree, kSignMargin);
    int x = ColumnCentre(tree, row.column) - side / 2, y = row.middle - side / 2;
    RECT box{x, y, x + side, y + side};
    Fill(dc, box, COLOR_GRAYTEXT);
    RECT inside{x + 1, y + 1, x + side - 1, y + side - 1};
    Fill(dc, inside, COLOR_WINDOW);
    int thickness = std::max(1, Scaled(tree, 1));
    int mid = y + side / 2 - thickness / 2;
    Fill(dc, RECT{x + 1 + margin, mid, x + side - 1 - margin, mid + thickness}, COLOR_WINDOWTEXT);
    if (!(item.state & TVIS_EXPANDED)) {
        int centre = x + side / 2 - thickness / 2;
        Fill(dc, RECT{centre, y + 1 + margin, centre + thickness, y + side - 1 - margin}, COLOR_WINDOWTEXT);
    }
}

void PaintLabel(Tree& tree, HDC dc, Item& item, const RowGeometry& row, int textHeight)
{
    RECT label = LabelRect(tree, item);
    LONG style = GetWindowLongW(tree.hwnd, GWL_STYLE);
    bool selected = &item == tree.caret && (tree.focused || (style & TVS_SHOWSELALWAYS));
    bool strong = (item.state & TVIS_DROPHILITED) || (selected && tree.focused);
    int text = IsWindowEnabled(tree.hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    if (strong) {
        Fill(dc, label, COLOR_HIGHLIGHT);
        text = COLOR_HIGHLIGHTTEXT;
    } else if (selected) {
        Fill(dc, label, COLOR_BTNFACE);
    }
    SetTextColor(dc, GetSysColor(text));
    const std::u16string& shown = TextOf(tree, item);
    int padding = (label.right - label.left - TextWidth(tree, item)) / 2;
    ExtTextOutW(dc, label.left + padding, row.top + (tree.itemHeight - textHeight) / 2, ETO_CLIPPED, &label,
                shown.c_str(), UINT(shown.size()), nullptr);
    if (&item == tree.caret && tree.focused && !tree.editing.edit)
        DrawFocusRect(dc, &label);
}

void PaintRow(Tree& tree, HDC dc, Item& item, int top, int textHeight)
{
    LONG style = GetWindowLongW(tree.hwnd, GWL_STYLE);
    RowGeometry row{top, top + tree.itemHeight, top + tree.itemHeight / 2, IndentColumns(tree, item) - 1};
    if (row.column >= 0 && (style & TVS_HASLINES))
        PaintLines(tree, dc, item, row);
    if (row.column >= 0 && (style & TVS_HASBUTTONS) && HasButton(tree, item))
        PaintButton(tree, dc, item, row);
    int cx = 0, cy = 0;
    if (tree.images && ImageList_GetIconSize(tree.images, &cx, &cy)) {
        int image = ImageOf(tree, item, &item == tree.caret);
        if (image >= 0)
            ImageList_Draw(tree.images, image, dc, LabelLeft(tree, item), top + (tree.itemHeight - cy) / 2,
                           ILD_TRANSPARENT);
    }
    PaintLabel(tree, dc, item, row, textHeight);
}

}  // namespace

void Paint(Tree& tree)
{
    UpdateScrollBars(tree);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(tree.hwnd, &ps);
    if (!dc)
        return;
    Fill(dc, ps.rcPaint, COLOR_WINDOW);
    HGDIOBJ oldFont = SelectObject(dc, FontOf(tree));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SetBkMode(dc, TRANSPARENT);
    int height = ClientHeight(tree);
    int first = std::max(0, int(ps.rcPaint.top) / std::max(tree.itemHeight, 1));
    for (int i = first; tree.itemHeight > 0; ++i) {
        int top = i * tree.itemHeight;
        std::size_t row = std::size_t(tree.topRow + i);
        if (top >= height || top >= ps.rcPaint.bottom || row >= tree.rows.size())
            break;
        PaintRow(tree, dc, *tree.rows[row], top, int(metrics.tmHeight));
    }
    SelectObject(dc, oldFont);
    EndPaint(tree.hwnd, &ps);
}

}  // namespace qev::controls::tree
