// Bit-block transfers between DCs: BitBlt and StretchBlt, with the
// documented colour conversion between monochrome and colour bitmaps.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gdi/raster.h"

using namespace qev::gdi;

namespace {

// A source raster code split into a pixel operation and an optional inversion of the source, so
// NOTSRCCOPY needs no operation of its own: it is Copy with an inverted source.
struct SourceOp {
    PixelOp op;
    bool invertSource;
};

// Accepts five source codes. Any other returns false and leaves *out alone, and Transfer reports
// it as an invalid parameter.
bool SourceRop(DWORD rop, SourceOp* out)
{
    switch (rop) {
    case SRCCOPY: *out = {PixelOp::Copy, false}; return true;
    case SRCPAINT: *out = {PixelOp::Or, false}; return true;
    case SRCAND: *out = {PixelOp::And, false}; return true;
    case SRCINVERT: *out = {PixelOp::Xor, false}; return true;
    case NOTSRCCOPY: *out = {PixelOp::Copy, true}; return true;
    default: return false;
    }
}

// These codes use only the brush, the destination or a constant. The callers test for them before
// looking up the source DC, so the source handle may be null.
bool NeedsNoSource(DWORD rop)
{
    return rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS;
}

// The memory test must come first: a DC made by CreateDeviceContext has no bitmap object to look
// into.
bool IsMono(const Dc& dc)
{
    return dc.memory && dc.state.bitmap.object->bitsPixel == 1;
}

bool IsWhite(std::uint32_t p)
{
    // Monochrome pixels are black or white; anything else rounds by luminance.
    unsigned r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // The weights add up to 1000, so the threshold is a luminance of 128. Grey 0x80 counts as
    // white and 0x7F as black; pure green (149685) is white, pure red (76245) black.
    return (r * 299 + g * 587 + b * 114) >= 128 * 1000;
}

// How a source pixel turns into a destination pixel before the raster op.
struct Converter {
    enum { Raw, MonoToColour, ColourToMono } mode = Raw;
    std::uint32_t zero = 0, one = 0xFFFFFF;  // mono -> colour: text and background colours
    std::uint32_t srcBk = 0xFFFFFF;          // colour -> mono: the source's background becomes white

    std::uint32_t operator()(std::uint32_t p) const
    {
        switch (mode) {
        case MonoToColour: return IsWhite(p) ? one : zero;
        // Only an exact match with the source's background colour turns white; a nearly equal
        // colour turns black. The mask ignores the top byte.
        case ColourToMono: return (p & 0xFFFFFF) == srcBk ? 0xFFFFFF : 0;
        default: return p;
        }
    }
};

// Going to colour, the destination's text and background colours apply; going to monochrome, the
// source's background does. Two DCs of the same sort keep Raw, and pixels pass unchanged.
Converter ConverterFor(const Dc& dst, const Dc& src)
{
    Converter c;
    if (IsMono(src) && !IsMono(dst)) {
        c.mode = Converter::MonoToColour;
        c.zero = PixelOf(dst.state.textColor);
        c.one = PixelOf(dst.state.bkColor);
    } else if (!IsMono(src) && IsMono(dst)) {
        c.mode = Converter::ColourToMono;
        c.srcBk = PixelOf(src.state.bkColor);
    }
    return c;
}

// Source index for each destination index along one axis; -1 where the
// source lies outside its surface. Negative extents mirror.
std::vector<int> AxisMap(int dstExtent, int srcStart, int srcExtent, int srcLimit)
{
    int n = std::abs(dstExtent), m = std::abs(srcExtent);
    // Mirroring needs exactly one negative extent; two negative ones cancel out.
    bool mirrored = (dstExtent < 0) != (srcExtent < 0);
    // A negative extent reaches back from the start: start 10 with extent -4 covers source pixels
    // 6 to 9, so the base is 6.
    int base = std::min(srcStart, srcStart + srcExtent);
    std::vector<int> map(n);
    // Stretching two source pixels over four gives k = 0, 0, 1, 1; shrinking four to two picks 1
    // and 3.
    for (int i = 0; i < n; ++i) {
        // Sample at the centre of each destination pixel.
        int k = static_cast<int>((static_cast<long long>(2 * i + 1) * m) / (2LL * n));
        if (mirrored)
            k = m - 1 - k;
        int s = base + k;
        map[i] = (s >= 0 && s < srcLimit) ? s : -1;
    }
    return map;
}

BOOL Transfer(Dc& dst, int x, int y, int w, int h, Dc& src, int xs, int ys, int ws, int hs, DWORD rop)
{
    SourceOp sop;
    if (!SourceRop(rop, &sop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (w == 0 || h == 0 || ws == 0 || hs == 0)
        return TRUE;
    // The destination corner is normalised here, so x 50 with width -10 starts at 40. The source
    // start stays as given, because AxisMap does the same for the source and needs the signs to
    // detect mirroring.
    POINT d = dst.ToSurface(std::min(x, x + w), std::min(y, y + h));
    POINT s = src.ToSurface(xs, ys);
    std::vector<int> columns = AxisMap(w, s.x, ws, src.surface->width);
    std::vector<int> rows = AxisMap(h, s.y, hs, src.surface->height);
    Converter convert = ConverterFor(dst, src);
    // Copy the source first when it shares pixels with the destination.
    Surface copy;
    const Surface* from = src.surface;
    // Without the copy an overlapping move would read pixels it had already written: scrolling
    // down by one row would repeat the first row all the way.
    if (src.surface == dst.surface) {
        copy = *src.surface;
        from = &copy;
    }
    Target target = TargetOf(dst);
    RECT area{d.x, d.y, d.x + std::abs(w), d.y + std::abs(h)};
    RECT touched = ForEachClipped(target, area, [&](const RECT& r) {
        for (LONG py = r.top; py < r.bottom; ++py) {
            // The maps are indexed from the area's corner, so the clipped rectangles must stay
            // inside `area`. An entry of -1 leaves the destination pixel as it was.
            int sy = rows[py - d.y];
            if (sy < 0)
                continue;
            const std::uint32_t* in = from->Row(sy);
            std::uint32_t* out = target.surface->Row(py);
            for (LONG px = r.left; px < r.right; ++px) {
                int sx = columns[px - d.x];
                if (sx < 0)
                    continue;
                std::uint32_t p = convert(in[sx]);
                // Inversion follows the colour conversion and flips the 24 colour bits only,
                // leaving the top byte alone.
                if (sop.invertSource)
                    p ^= 0x00FFFFFF;
                out[px] = Combine(out[px], p, sop.op);
            }
        }
    });
    Touched(target, touched);
    return TRUE;
}

}  // namespace

// With equal extents on both sides AxisMap yields k = i, so this is an unscaled copy through the
// same path as StretchBlt.
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    Dc* dst = GetDc(hdc);
    if (!dst)
        return FALSE;
    if (NeedsNoSource(rop))
        return PatBlt(hdc, x, y, cx, cy, rop);
    Dc* src = GetDc(hdcSrc);
    if (!src)
        return FALSE;
    return Transfer(*dst, x, y, cx, cy, *src, x1, y1, cx, cy, rop);
}

// Source and destination extents may differ in size and sign; a difference in sign mirrors that
// axis.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop)
{
    Dc* dst = GetDc(hdcDest);
    if (!dst)
        return FALSE;
    if (NeedsNoSource(rop))
        return PatBlt(hdcDest, xDest, yDest, wDest, hDest, rop);
    Dc* src = GetDc(hdcSrc);
    if (!src)
        return FALSE;
    return Transfer(*dst, xDest, yDest, wDest, hDest, *src, xSrc, ySrc, wSrc, hSrc, rop);
}
