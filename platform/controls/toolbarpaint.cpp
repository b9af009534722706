// Drawing the toolbar: flat buttons show an edge only while pressed or
// checked, others are raised; disabled and indeterminate buttons show
// their image embossed in gray; flat separators are etched lines.
#include <algorithm>

#include "controls/bars.h"
#include "controls/toolbar.h"

namespace qev::controls {

namespace {

int Border() { return GetSystemMetrics(SM_CXBORDER); }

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

void PaintButton(HDC dc, const Toolbar& tb, const TBBUTTON& b, RECT r, bool flat)
{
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
    if (!tb.images || b.iBitmap < 0 || b.iBitmap >= ImageList_GetImageCount(tb.images))
        return;
    int x = r.left + (r.right - r.left - tb.bitmapCx) / 2 + (down ? 1 : 0);
    int y = r.top + (r.bottom - r.top - tb.bitmapCy) / 2 + (down ? 1 : 0);
    bool usable = (b.fsState & TBSTATE_ENABLED) && !(b.fsState & TBSTATE_INDETERMINATE);
    if (usable)
        ImageList_Draw(tb.images, b.iBitmap, dc, x, y, ILD_TRANSPARENT);
    else if (tb.disabled && b.iBitmap < ImageList_GetImageCount(tb.disabled))
        ImageList_Draw(tb.disabled, b.iBitmap, dc, x, y, ILD_TRANSPARENT);
    else
        GrayImage(dc, tb.images, b.iBitmap, x, y, tb.bitmapCx, tb.bitmapCy);
}

}  // namespace

SIZE ButtonSize(const Toolbar& tb)
{
    if (tb.buttonCx > 0 && tb.buttonCy > 0)
        return SIZE{tb.buttonCx, tb.buttonCy};
    // 24 by 22 for the default 16-pixel images.
    return SIZE{tb.bitmapCx + 8, tb.bitmapCy + 6};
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
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        const RECT& r = tb.rects[i];
        if (IsRectEmpty(&r))
            continue;
        if (tb.buttons[i].fsStyle & TBSTYLE_SEP)
            PaintSeparator(dc, r, flat);
        else
            PaintButton(dc, tb, tb.buttons[i], r, flat);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace qev::controls
