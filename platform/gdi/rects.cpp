// Rectangles: fills, frames, inversions, focus rectangles, 3-D edges and
// pattern blits. Right and bottom edges are exclusive.
#include <algorithm>

#include "gdi/paint.h"
#include "gdi/raster.h"

using namespace qev::gdi;

namespace {

// Draws rectangles on a DC. Each entry point resolves the handle with GetDc, moves the rectangle
// to surface coordinates with ToSurface, and hands strips to FillSpan or dots to SetOnePixel,
// which do the clipping. FillRect and FrameRect take their colour from a brush handle, PatBlt from
// the brush selected in the DC, and DrawEdge from system colours. Inverting calls pass pixel 0
// because that operation ignores it.
RECT Normalised(int x, int y, int w, int h)
{
    // A negative size extends left or up from the point: x = 10 with w = -4 gives left 6 and right
    // 10.
    return RECT{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
}

bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// The four one-pixel sides of a rectangle (top, bottom, left, right).
void ForEachSide(const RECT& r, int thickness, void (*draw)(Target, const RECT&, std::uint32_t), Target t,
                 std::uint32_t pixel)
{
    // The horizontal strips take the full width and the vertical ones only the rows between, so
    // corners are not painted twice. In a rectangle one row high the vertical strips get a
    // negative height, which FillSpan skips.
    draw(t, RECT{r.left, r.top, r.right, r.top + thickness}, pixel);
    draw(t, RECT{r.left, r.bottom - thickness, r.right, r.bottom}, pixel);
    draw(t, RECT{r.left, r.top + thickness, r.left + thickness, r.bottom - thickness}, pixel);
    draw(t, RECT{r.right - thickness, r.top + thickness, r.right, r.bottom - thickness}, pixel);
}

void Fill(Target t, const RECT& r, std::uint32_t pixel)
{
    FillSpan(t, r, pixel);
}

}  // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    Dc* dc = GetDc(hDC);
    std::uint32_t pixel;
    bool valid = false;
    // Evaluated left to right, so valid is still false, and the result 0, when the DC or the
    // rectangle is missing.
    if (!dc || !lprc || !BrushHandlePixel(hbr, &pixel, &valid))
        return valid ? 1 : 0;  // a null brush paints nothing and succeeds
    FillSpan(TargetOf(*dc), dc->ToSurface(*lprc), pixel);
    return 1;
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    Dc* dc = GetDc(hDC);
    std::uint32_t pixel;
    bool valid = false;
    if (!dc || !lprc || !BrushHandlePixel(hbr, &pixel, &valid))
        return valid ? 1 : 0;
    RECT r = dc->ToSurface(*lprc);
    // ForEachSide would still paint for a rectangle of zero height, because its top strip is one
    // row high regardless.
    if (!IsEmpty(r))
        ForEachSide(r, 1, Fill, TargetOf(*dc), pixel);
    return 1;
}

BOOL InvertRect(HDC hDC, const RECT* lprc)
{
    Dc* dc = GetDc(hDC);
    if (!dc || !lprc)
        return FALSE;
    FillSpan(TargetOf(*dc), dc->ToSurface(*lprc), 0, PixelOp::Invert);
    return TRUE;
}

BOOL DrawFocusRect(HDC hDC, const RECT* lprc)
{
    Dc* dc = GetDc(hDC);
    if (!dc || !lprc)
        return FALSE;
    RECT r = dc->ToSurface(*lprc);
    if (IsEmpty(r))
        return TRUE;
    // Every other pixel of the frame, inverted, so drawing twice removes it.
    Target t = TargetOf(*dc);
    auto dot = [&](LONG x, LONG y) {
        // Parity counts from the rectangle's own corner, so the pattern moves with it: offsets (0,
        // 0), (2, 0) and (1, 1) are inverted, (1, 0) is not.
        if (((x - r.left) + (y - r.top)) % 2 == 0)
            SetOnePixel(t, x, y, 0, PixelOp::Invert);
    };
    for (LONG x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        // In a rectangle one row high the bottom row is the top row, and inverting it again would
        // erase the dots just drawn. The column test below does the same for a width of one.
        if (r.bottom - 1 > r.top)
            dot(x, r.bottom - 1);
    }
    // Skips the first and last rows, whose corners the loop above has already inverted.
    for (LONG y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left)
            dot(r.right - 1, y);
    }
    return TRUE;
}

namespace {

// One ring of an edge: light on the top and left, dark on the bottom and right.
void DrawRing(Target t, RECT& r, UINT flags, int light, int dark)
{
    std::uint32_t lightPixel = SysPixel(light), darkPixel = SysPixel(dark);
    if (flags & BF_TOP)
        FillSpan(t, RECT{r.left, r.top, r.right, r.top + 1}, lightPixel);
    if (flags & BF_LEFT)
        FillSpan(t, RECT{r.left, r.top, r.left + 1, r.bottom}, lightPixel);
    // The dark strips come after the light ones, so with all sides drawn they own the top-right
    // and bottom-left corners.
    if (flags & BF_BOTTOM)
        FillSpan(t, RECT{r.left, r.bottom - 1, r.right, r.bottom}, darkPixel);
    if (flags & BF_RIGHT)
        FillSpan(t, RECT{r.right - 1, r.top, r.right, r.bottom}, darkPixel);
    // Shrinks the caller's rectangle on the drawn sides only, so the next ring lies just inside
    // this one.
    r.left += (flags & BF_LEFT) ? 1 : 0;
    r.top += (flags & BF_TOP) ? 1 : 0;
    r.right -= (flags & BF_RIGHT) ? 1 : 0;
    r.bottom -= (flags & BF_BOTTOM) ? 1 : 0;
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    Dc* dc = GetDc(hdc);
    if (!dc || !qrc)
        return FALSE;
    Target t = TargetOf(*dc);
    RECT r = dc->ToSurface(*qrc);
    // The outer ring goes first because the inner one is drawn in the rectangle it leaves. With
    // all four sides and both rings, 0..20 becomes 2..18. If raised and sunken bits are both set,
    // raised wins.
    if (edge & BDR_RAISEDOUTER)
        DrawRing(t, r, grfFlags, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    else if (edge & BDR_SUNKENOUTER)
        DrawRing(t, r, grfFlags, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    if (edge & BDR_RAISEDINNER)
        DrawRing(t, r, grfFlags, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    else if (edge & BDR_SUNKENINNER)
        DrawRing(t, r, grfFlags, COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    if (grfFlags & BF_MIDDLE)
        FillSpan(t, r, SysPixel(COLOR_BTNFACE));
    if (grfFlags & BF_ADJUST) {
        // Logical (0, 0) maps to the total offset, so subtracting it turns the remaining interior
        // back into logical coordinates: with an offset of 100, surface left 102 becomes 2.
        POINT shift = dc->ToSurface(0, 0);
        *qrc = RECT{r.left - shift.x, r.top - shift.y, r.right - shift.x, r.bottom - shift.y};
    }
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    RECT r = dc->ToSurface(Normalised(x, y, w, h));
    Target t = TargetOf(*dc);
    std::uint32_t brush = 0;
    // When the brush has no colour, the two pattern codes draw nothing and still succeed; the
    // other codes do not use it.
    bool hasBrush = BrushPixel(dc->state.brush.object.get(), &brush);
    switch (rop) {
    case PATCOPY:
        if (hasBrush)
            FillSpan(t, r, brush);
        return TRUE;
    case PATINVERT:
        if (hasBrush)
            FillSpan(t, r, brush, PixelOp::Xor);
        return TRUE;
    case DSTINVERT: FillSpan(t, r, 0, PixelOp::Invert); return TRUE;
    case BLACKNESS: FillSpan(t, r, 0); return TRUE;
    case WHITENESS: FillSpan(t, r, 0xFFFFFF); return TRUE;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}
