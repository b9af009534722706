/*
 * Gives drawing tests an in-memory surface with a DC over it, so that what is drawn through the DC
 * can be read back as pixels. Construction sizes the pixels before the DC is made on the surface's
 * address, and destruction releases the DC while the surface still exists. Reads convert stored
 * pixels back to COLORREF, and the scans for ink, counts and text all go through that conversion.
 */
#include "Canvas.h"

#include <algorithm>

namespace qev::test {

namespace {

// COLORREF keeps red in its lowest byte, the surface keeps blue there: RGB(255, 0, 0) is 0x0000FF
// and becomes 0xFF0000. At() undoes the swap.
std::uint32_t PixelOf(COLORREF c)
{
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace

Canvas::Canvas(int width, int height, COLORREF fill)
    : Canvas(width, height, POINT{0, 0}, gdi::Region(RECT{0, 0, width, height}))
{
    Fill(fill);
}

Canvas::Canvas(int width, int height, POINT origin, const gdi::Region& visible)
{
    surface_.width = width;
    surface_.height = height;
    surface_.pixels.assign(static_cast<std::size_t>(width) * height, 0x00FFFFFF);
    dc_ = gdi::CreateDeviceContext(&surface_, origin, visible);
}

Canvas::~Canvas()
{
    gdi::ReleaseDeviceContext(dc_);
}

COLORREF Canvas::At(int x, int y) const
{
    std::uint32_t p = surface_.At(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Canvas::Fill(COLORREF color)
{
    std::fill(surface_.pixels.begin(), surface_.pixels.end(), PixelOf(color));
}

RECT Canvas::Ink(COLORREF background) const
{
    // Starts inside out, so the first differing pixel sets all four sides. A single one at (3, 4)
    // gives {3, 4, 4, 5}, as right and bottom are exclusive; with none, right stays 0 and the
    // result is empty.
    RECT ink{surface_.width, surface_.height, 0, 0};
    for (int y = 0; y < surface_.height; ++y)
        for (int x = 0; x < surface_.width; ++x)
            if (At(x, y) != background) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    return ink.right > ink.left ? ink : RECT{};
}

int Canvas::CountOf(COLORREF color) const
{
    int count = 0;
    for (int y = 0; y < surface_.height; ++y)
        for (int x = 0; x < surface_.width; ++x)
            count += At(x, y) == color;
    return count;
}

std::string Canvas::Picture(COLORREF background) const
{
    std::string picture;
    for (int y = 0; y < surface_.height; ++y) {
        for (int x = 0; x < surface_.width; ++x)
            picture += At(x, y) == background ? '.' : '#';
        picture += '\n';
    }
    return picture;
}

}  // namespace qev::test

std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
