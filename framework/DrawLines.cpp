/*
 * Draws a polyline with a stock pen, either whole or, when a shift flag is set, segment by segment
 * with each one moved off its line. Shift works out the offset and Draw applies it.
 */
#include "framework/DrawLines.h"

#include <cstdlib>

namespace {

constexpr int kBorderPen = 32;  // the platform's stock pen of separator lines
constexpr UINT kSegmentFlags = 0xF0;
constexpr UINT kHorizontalDown = 0x40;
constexpr UINT kHorizontalUp = 0x80;
constexpr UINT kVerticalRight = 0x10;
constexpr UINT kVerticalLeft = 0x20;

// How far a segment moves off its line for the flags.
POINT Shift(const POINT& from, const POINT& to, UINT flags, int border)
{
    // A segment with equal width and height counts as vertical, so only the right and left flags
    // move it.
    bool horizontal = std::abs(to.x - from.x) > std::abs(to.y - from.y);
    // Integer halves: a border of 3 gives 1 and -1, a border of 2 gives 1 and 0, and a border of 1
    // moves nothing.
    int forward = border / 2, backward = -((border - 1) / 2);
    if (horizontal)
        return POINT{0, (flags & kHorizontalDown) ? forward : (flags & kHorizontalUp) ? backward : 0};
    return POINT{(flags & kVerticalRight) ? forward : (flags & kVerticalLeft) ? backward : 0, 0};
}

BOOL Draw(HDC dc, const POINT* points, int count, UINT flags)
{
    if (!(flags & kSegmentFlags))
        return Polyline(dc, points, count);
    int border = GetSystemMetrics(SM_CXBORDER);
    for (int i = 0; i + 1 < count; ++i) {
        POINT shift = Shift(points[i], points[i + 1], flags, border);
        POINT segment[2] = {{points[i].x + shift.x, points[i].y + shift.y},
                            {points[i + 1].x + shift.x, points[i + 1].y + shift.y}};
        if (!Polyline(dc, segment, 2))
            return FALSE;
    }
    return TRUE;
}

}  // namespace

BOOL DrawLines(HDC dc, const POINT* points, int count, UINT flags)
{
    HGDIOBJ old = SelectObject(dc, GetStockObject(kBorderPen));
    BOOL result = Draw(dc, points, count, flags);
    SelectObject(dc, old);
    return result;
}
