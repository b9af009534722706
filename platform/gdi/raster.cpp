// Pixel operations behind every drawing call.
#include <algorithm>
#include <cstdint>

#include "gdi/raster.h"

namespace qev::gdi {

// Writes pixels into a surface through a clip region. TargetOf pairs a DC's surface with its
// effective clip; FillSpan and BlendCoverage let ForEachClipped cut their area to both and loop
// over the rows of each piece, while SetOnePixel tests its single point itself. All three finish
// with Touched, which reports damage only for the screen. A Target holds bare pointers, so it must
// not outlive the surface and clip it was made from.
Target TargetOf(Dc& dc)
{
    return Target{dc.surface, &dc.Clip()};
}

void Touched(Target target, const RECT& bounds)
{
    // An operation that was clipped away entirely passes an all-zero rectangle, which the width
    // test drops.
    if (target.surface == &Screen() && bounds.right > bounds.left)
        MarkScreenDamaged(bounds);
}

std::uint32_t Combine(std::uint32_t dst, std::uint32_t src, PixelOp op)
{
    // Every mode but Copy keeps the top byte of dst: And forces that byte of src to ones, the
    // others clear it.
    switch (op) {
    case PixelOp::Copy: return src;
    case PixelOp::Invert: return dst ^ 0x00FFFFFF;
    case PixelOp::Xor: return dst ^ (src & 0x00FFFFFF);
    case PixelOp::And: return dst & (src | 0xFF000000);
    case PixelOp::Or: return dst | (src & 0x00FFFFFF);
    }
    return src;
}

void FillSpan(Target target, const RECT& rect, std::uint32_t pixel, PixelOp op)
{
    RECT touched = ForEachClipped(target, rect, [&](const RECT& r) {
        for (LONG y = r.top; y < r.bottom; ++y) {
            std::uint32_t* row = target.surface->Row(y);
            if (op == PixelOp::Copy) {
                std::fill(row + r.left, row + r.right, pixel);
                continue;
            }
            for (LONG x = r.left; x < r.right; ++x)
                row[x] = Combine(row[x], pixel, op);
        }
    });
    Touched(target, touched);
}

void SetOnePixel(Target target, int x, int y, std::uint32_t pixel, PixelOp op)
{
    // The clip may reach beyond the surface, so the bounds are tested separately before Row is
    // indexed.
    if (x < 0 || y < 0 || x >= target.surface->width || y >= target.surface->height)
        return;
    if (!target.clip->Contains(POINT{x, y}))
        return;
    std::uint32_t& p = target.surface->Row(y)[x];
    p = Combine(p, pixel, op);
    Touched(target, RECT{x, y, x + 1, y + 1});
}

void BlendCoverage(Target target, int x, int y, const std::uint8_t* coverage, int width, int height, int pitch,
                   std::uint32_t pixel, const RECT& limit)
{
    RECT area{x, y, x + width, y + height};
    if (area.left < limit.left)
        area.left = limit.left;
    if (area.top < limit.top)
        area.top = limit.top;
    if (area.right > limit.right)
        area.right = limit.right;
    if (area.bottom > limit.bottom)
        area.bottom = limit.bottom;
    RECT touched = ForEachClipped(target, area, [&](const RECT& r) {
        for (LONG py = r.top; py < r.bottom; ++py) {
            std::uint32_t* row = target.surface->Row(py);
            // Shifted back by x so the surface column indexes it directly: with x = 10, cov[10] is
            // the first coverage byte of the row. The area only ever shrinks from the map's own
            // size, so the index stays inside the map.
            const std::uint8_t* cov = coverage + static_cast<std::ptrdiff_t>(py - y) * pitch - x;
            for (LONG px = r.left; px < r.right; ++px) {
                unsigned a = cov[px];
                if (a == 0)
                    continue;
                // Like Blend, the full-coverage path keeps the top byte of the destination. It ORs
                // pixel in whole, so pixel's top byte should be zero, as PixelOf leaves it.
                row[px] = a == 255 ? (row[px] & 0xFF000000) | pixel : Blend(row[px], pixel, a);
            }
        }
    });
    Touched(target, touched);
}

}  // namespace qev::gdi
