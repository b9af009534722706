// Pixel operations on a surface through a clip region, in surface
// coordinates. Every drawing call ends here; the screen's damage is marked
// here too. Internal to platform/gdi.
#pragma once

#include <cstdint>

#include "gdi/objects.h"

namespace qev::gdi {

struct Target {
    Surface* surface;
    const Region* clip;
};

Target TargetOf(Dc& dc);

// How a pixel combines with what is there (the ROP2 codes and the
// pattern raster operations reduce to these).
enum class PixelOp { Copy, Invert, Xor, And, Or };

void FillSpan(Target target, const RECT& rect, std::uint32_t pixel, PixelOp op = PixelOp::Copy);
void SetOnePixel(Target target, int x, int y, std::uint32_t pixel, PixelOp op = PixelOp::Copy);

// Blends an 8-bit coverage map (a glyph) in `pixel`'s colour at (x, y),
// additionally clipped to `limit`.
void BlendCoverage(Target target, int x, int y, const std::uint8_t* coverage, int width, int height, int pitch,
                   std::uint32_t pixel, const RECT& limit);

// Calls visit(r) for every rectangle of the clip that meets `rect`, cut to
// it and to the surface; returns the union of what it visited.
template <class Visit>
RECT ForEachClipped(Target target, const RECT& rect, Visit visit);

// The damage bookkeeping for a finished operation on `target`.
void Touched(Target target, const RECT& bounds);

std::uint32_t Combine(std::uint32_t dst, std::uint32_t src, PixelOp op);

// dst + (src - dst) * alpha / 255 per colour channel.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, unsigned alpha)
{
    unsigned inv = 255 - alpha;
    std::uint32_t rb = ((src & 0xFF00FF) * alpha + (dst & 0xFF00FF) * inv + 0x800080) ;
    std::uint32_t g = ((src & 0x00FF00) * alpha + (dst & 0x00FF00) * inv + 0x008000);
    // Divide each channel by 255 as (x + (x >> 8)) >> 8.
    rb = ((rb + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    g = ((g + ((g >> 8) & 0x00FF00)) >> 8) & 0x00FF00;
    return (dst & 0xFF000000) | rb | g;
}

template <class Visit>
RECT ForEachClipped(Target target, const RECT& rect, Visit visit)
{
    RECT bounds{rect.left, rect.top, rect.right, rect.bottom};
    if (bounds.left < 0)
        bounds.left = 0;
    if (bounds.top < 0)
        bounds.top = 0;
    if (bounds.right > target.surface->width)
        bounds.right = target.surface->width;
    if (bounds.bottom > target.surface->height)
        bounds.bottom = target.surface->height;
    RECT touched{};
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return touched;
    bool any = false;
    for (const RECT& c : target.clip->Rects()) {
        RECT r{c.left > bounds.left ? c.left : bounds.left, c.top > bounds.top ? c.top : bounds.top,
               c.right < bounds.right ? c.right : bounds.right, c.bottom < bounds.bottom ? c.bottom : bounds.bottom};
        if (r.right <= r.left || r.bottom <= r.top)
            continue;
        visit(r);
        if (!any) {
            touched = r;
            any = true;
        } else {
            touched.left = touched.left < r.left ? touched.left : r.left;
            touched.top = touched.top < r.top ? touched.top : r.top;
            touched.right = touched.right > r.right ? touched.right : r.right;
            touched.bottom = touched.bottom > r.bottom ? touched.bottom : r.bottom;
        }
    }
    return touched;
}

}  // namespace qev::gdi
