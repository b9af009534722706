// How the toolbar looks: its buttons' sizes and places from the image
// size and their texts (beside the image with TBSTYLE_LIST, below it
// otherwise), and their drawing. Flat buttons show an edge only while
// pressed or checked, others are raised; disabled and indeterminate
// buttons show their image embossed in gray and their text grayed; flat
// separators are etched lines.
#include <algorithm>

#include "controls/bars.h"
#include "controls/toolbar.h"

namespace qev::controls {

namespace {

constexpr int kSeparatorWidth = 8;
constexpr int kPadX = 8;      // around the contents of a button, in all
constexpr int kPadY = 6;
constexpr int kTextGap = 4;   // between the image and the text beside it
constexpr int kTextGapBelow = 2;

int Border() { return GetSystemMetrics(SM_CXBORDER); }

HFONT FontOf(const Toolbar& tb)
{
    return tb.font ? tb.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

SIZE TextExtent(HDC dc, const std::u16string& text)
{
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    return extent;
}

// The widest and tallest text of the buttons.
SIZE MeasureTexts(HWND hwnd, const Toolbar& tb)
{
    SIZE most{};
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, FontOf(tb));
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        if (const std::u16string* text = TextOf(tb, i)) {
            SIZE extent = TextExtent(dc, *text);
            most.cx = std::max(most.cx, extent.cx);
            most.cy = std::max(most.cy, extent.cy);
        }
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return most;
}

// Size of a button whose text has the given extent.
SIZE SizeFor(const Toolbar& tb, SIZE text, bool list)
{
    if (text.cx == 0)
        return SIZE{tb.bitmapCx + kPadX, tb.bitmapCy + kPadY};
    if (list)
        return SIZE{tb.bitmapCx + kTextGap + text.cx + kPadX, std::max<LONG>(tb.bitmapCy, text.cy) + kPadY};
    return SIZE{std::max<LONG>(tb.bitmapCx, text.cx) + kPadX, tb.bitmapCy + kTextGapBelow + text.cy + kPadY};
}

// A button's width: its own text's with TBSTYLE_AUTOSIZE, else the common one.
int ButtonWidth(HWND hwnd, const Toolbar& tb, size_t index)
{
    const TBBUTTON& b = tb.buttons[index];
    if (IsSeparator(b))
        return b.iBitmap > 0 ? b.iBitmap : kSeparatorWidth;
    const std::u16string* text = TextOf(tb, index);
    if (!(b.fsStyle & TBSTYLE_AUTOSIZE) || (tb.buttonCx > 0 && tb.buttonCy > 0) || !tb.listStyle)
        return ButtonSize(tb).cx;
    SIZE own{};
    if (text) {
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, FontOf(tb));
        own = TextExtent(dc, *text);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    return SizeFor(tb, own, true).cx;
}

// A checked button's face: light dots between the face colour's.
void CheckedFace(HDC dc, RECT r)
{
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((y + r.left) & 1); x < r.right; x += 2)
            SetPixel(dc, x, y, light);
}

// Draws an image on a ground of the colour and reads it back.
class ImageCopy {
public:
    ImageCopy(HDC like, HIMAGELIST images, int index, int cx, int cy, COLORREF ground)
        : dc_(CreateCompatibleDC(like)), bits_(CreateCompatibleBitmap(like, cx, cy)), old_(SelectObject(dc_, bits_))
    {
        RECT all{0, 0, cx, cy};
        HBRUSH brush = CreateSolidBrush(ground);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
        ImageList_Draw(images, index, dc_, 0, 0, ILD_TRANSPARENT);
    }
    ~ImageCopy()
    {
        SelectObject(dc_, old_);
        DeleteObject(bits_);
        DeleteDC(dc_);
    }
    ImageCopy(const ImageCopy&) = delete;
    ImageCopy& operator=(const ImageCopy&) = delete;
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bits_;
    HGDIOBJ old_;
};

// A disabled image: its shape (the pixels that cover the ground) in the
// highlight colour one pixel down and right, and in the shadow colour
// above that.
void GrayImage(HDC dc, HIMAGELIST images, int index, int x, int y, int cx, int cy)
{
    ImageCopy onWhite(dc, images, index, cx, cy, RGB(255, 255, 255));
    ImageCopy onBlack(dc, images, index, cx, cy, RGB(0, 0, 0));
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    for (int pass = 0; pass < 2; ++pass) {
        int offset = pass ? 0 : 1;
        for (int py = 0; py < cy; ++py)
            for (int px = 0; px < cx; ++px)
                if (onWhite.At(px, py) != RGB(255, 255, 255) || onBlack.At(px, py) != RGB(0, 0, 0))
                    SetPixel(dc, x + px + offset, y + py + offset, pass ? shadow : light);
    }
}

void PaintSeparator(HDC dc, RECT r, bool flat)
{
    if (!flat)
        return;
    int x = r.left + (r.right - r.left) / 2 - Border();
    RECT line{x, r.top, x + 2 * Border(), r.bottom};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
}

void PaintButton(HDC dc, const Toolbar& tb, size_t index, RECT r, bool flat)
{
    const TBBUTTON& b = tb.buttons[index];
    bool down = b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED);
    if (down) {
        RECT face = r;
        InflateRect(&face, -2 * Border(), -2 * Border());
        if ((b.fsState & TBSTATE_CHECKED) && !(b.fsState & TBSTATE_PRESSED))
            CheckedFace(dc, face);
        DrawEdge(dc, &r, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
    } else if (!flat) {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    int shift = down ? 1 : 0;
    bool usable = (b.fsState & TBSTATE_ENABLED) && !(b.fsState & TBSTATE_INDETERMINATE);
    const std::u16string* text = TextOf(tb, index);
    bool list = text && tb.listStyle;
    // The image is centred, or leads the text: at the left beside it, at
    // the top above it.
    int x = list ? r.left + kPadX / 2 : r.left + (r.right - r.left - tb.bitmapCx) / 2;
    int y = text && !list ? r.top + kPadY / 2 : r.top + (r.bottom - r.top - tb.bitmapCy) / 2;
    bool hasImage = tb.images && b.iBitmap >= 0 && b.iBitmap < ImageList_GetImageCount(tb.images);
    if (hasImage && usable)
        ImageList_Draw(tb.images, b.iBitmap, dc, x + shift, y + shift, ILD_TRANSPARENT);
    else if (hasImage && tb.disabled && b.iBitmap < ImageList_GetImageCount(tb.disabled))
        ImageList_Draw(tb.disabled, b.iBitmap, dc, x + shift, y + shift, ILD_TRANSPARENT);
    else if (hasImage)
        GrayImage(dc, tb.images, b.iBitmap, x + shift, y + shift, tb.bitmapCx, tb.bitmapCy);
    if (!text)
        return;
    RECT area = list ? RECT{x + tb.bitmapCx + kTextGap, r.top, r.right - kPadX / 2, r.bottom}
                     : RECT{r.left, y + tb.bitmapCy + kTextGapBelow, r.right, r.bottom - kPadY / 2};
    OffsetRect(&area, shift, shift);
    SetTextColor(dc, GetSysColor(usable ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    UINT format = DT_SINGLELINE | DT_NOPREFIX | (list ? DT_LEFT | DT_VCENTER : DT_CENTER | DT_TOP);
    DrawTextW(dc, text->c_str(), int(text->size()), &area, format);
}

}  // namespace

const std::u16string* TextOf(const Toolbar& tb, size_t index)
{
    const TBBUTTON& b = tb.buttons[index];
    if (IsSeparator(b))
        return nullptr;
    if (!tb.texts[index].empty())
        return &tb.texts[index];
    if (b.iString >= 0 && size_t(b.iString) < tb.strings.size() && !tb.strings[size_t(b.iString)].empty())
        return &tb.strings[size_t(b.iString)];
    return nullptr;
}

SIZE ButtonSize(const Toolbar& tb)
{
    if (tb.buttonCx > 0 && tb.buttonCy > 0)
        return SIZE{tb.buttonCx, tb.buttonCy};
    // 24 by 22 for the default 16-pixel images without text.
    return SizeFor(tb, tb.text, tb.listStyle);
}

void Layout(HWND hwnd, Toolbar& tb)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    RECT client;
    GetClientRect(hwnd, &client);
    tb.listStyle = style & TBSTYLE_LIST;
    tb.text = MeasureTexts(hwnd, tb);
    SIZE size = ButtonSize(tb);
    int x = 0, y = DividerHeight(hwnd);
    tb.rects.assign(tb.buttons.size(), RECT{});
    tb.rows = 1;
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        const TBBUTTON& b = tb.buttons[i];
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        int width = ButtonWidth(hwnd, tb, i);
        if ((style & TBSTYLE_WRAPABLE) && x > 0 && x + width > client.right) {
            x = 0;
            y += size.cy;
            ++tb.rows;
        }
        tb.rects[i] = RECT{x, y, x + width, y + size.cy};
        x += width;
        if ((b.fsState & TBSTATE_WRAP) && i + 1 < tb.buttons.size()) {
            x = 0;
            y += size.cy;
            ++tb.rows;
        }
    }
    InvalidateRect(hwnd, nullptr, TRUE);
}

int ToolbarHeight(HWND hwnd, const Toolbar& tb)
{
    return DividerHeight(hwnd) + tb.rows * ButtonSize(tb).cy;
}

void PaintToolbar(HWND hwnd, const Toolbar& tb)
{
    PAINTSTRUCT ps;
    RECT client;
    HDC dc = BeginBarPaint(hwnd, &ps, &client, true);
    bool flat = GetWindowLongW(hwnd, GWL_STYLE) & TBSTYLE_FLAT;
    HGDIOBJ old = SelectObject(dc, FontOf(tb));
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        const RECT& r = tb.rects[i];
        if (IsRectEmpty(&r))
            continue;
        if (tb.buttons[i].fsStyle & TBSTYLE_SEP)
            PaintSeparator(dc, r, flat);
        else
            PaintButton(dc, tb, i, r, flat);
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

}  // namespace qev::controls
