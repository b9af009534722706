// Lines, rectangles and single pixels drawn with the DC's pen and brush.
// A line covers its start point and stops before its end point.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gdi/paint.h"
#include "gdi/raster.h"

using namespace qev::gdi;

namespace {

// Turns line and rectangle calls into fills and single pixels on the DC's surface. Pen and raster
// operation are read into a Stroke, points are converted from the DC's coordinates, and
// StrokeSegment cuts far-off ends before it draws a straight solid line as one rectangle or walks
// other lines pixel by pixel. The current position is stored in the DC's own coordinates and moved
// by MoveToEx and LineTo.
constexpr int kDashOn = 6;
constexpr int kDashOff = 2;

struct Stroke {
    Target target;
    std::uint32_t pixel;
    PixelOp op;
    int width;
    UINT style;
};

Stroke StrokeOf(Dc& dc)
{
    const LOGPEN& pen = dc.state.pen.object->log;
    Stroke stroke{TargetOf(dc), PixelOf(pen.lopnColor), PixelOp::Copy, std::max<int>(pen.lopnWidth.x, 1),
                  pen.lopnStyle};
    // Black and white replace the pen's colour and still copy; modes not listed here draw as a
    // plain copy.
    switch (dc.state.rop2) {
    case R2_NOT: stroke.op = PixelOp::Invert; break;
    case R2_XORPEN: stroke.op = PixelOp::Xor; break;
    case R2_BLACK: stroke.pixel = 0; break;
    case R2_WHITE: stroke.pixel = 0xFFFFFF; break;
    default: break;
    }
    if (stroke.width > 1)
        stroke.style = PS_SOLID;  // styled pens are cosmetic: one pixel wide
    return stroke;
}

// The pen's square at a point: a wide pen is centred on the line.
RECT Nib(const Stroke& s, int x, int y)
{
    // Width 3 at x = 10 covers 9 to 11. An even width has its extra pixel on the left and top, so
    // width 2 covers 9 and 10.
    int left = x - s.width / 2, top = y - s.width / 2;
    return RECT{left, top, left + s.width, top + s.width};
}

// Steps count from the segment's start: a dash shows steps 0 to 5 and hides 6 and 7, and the
// pattern begins anew at each corner of a polyline.
bool DashShows(const Stroke& s, int step)
{
    switch (s.style) {
    case PS_DASH: return step % (kDashOn + kDashOff) < kDashOn;
    case PS_DOT: return step % 2 == 0;
    default: return true;
    }
}

// Far beyond the surface a line is cut to a margin around it, so that a
// line to a huge coordinate costs what its visible part costs.
constexpr double kMargin = 1024;

// Treats the line as a + t * (b - a) and narrows t from 0..1 at each of the four edges. On a
// surface 100 wide, a line from (0, 0) to (10000, 0) gets hi = 0.1124 and ends at x = 1124. False
// means no part lies within the margin, and the points are unchanged.
bool CutToMargin(const Surface& surface, POINT& a, POINT& b)
{
    double x0 = a.x, y0 = a.y, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    double lo = 0, hi = 1;
    auto cut = [&](double p, double q) {  // Liang-Barsky: keep where p * t <= q
        if (p == 0)
            return q >= 0;
        double t = q / p;
        if (p < 0)
            lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
        return lo <= hi;
    };
    if (!cut(-dx, x0 + kMargin) || !cut(dx, surface.width + kMargin - x0) || !cut(-dy, y0 + kMargin) ||
        !cut(dy, surface.height + kMargin - y0))
        return false;
    POINT from{LONG(std::lround(x0 + lo * dx)), LONG(std::lround(y0 + lo * dy))};
    POINT to{LONG(std::lround(x0 + hi * dx)), LONG(std::lround(y0 + hi * dy))};
    a = from;
    b = to;
    return true;
}

bool Outside(const Surface& surface, POINT p)
{
    return p.x < -kMargin || p.y < -kMargin || p.x > surface.width + kMargin || p.y > surface.height + kMargin;
}

// Surface coordinates, start included, end excluded.
void StrokeSegment(const Stroke& s, POINT a, POINT b)
{
    if (s.style == PS_NULL || (a.x == b.x && a.y == b.y))
        return;
    // Lines with both ends inside the margin skip the cut and keep their exact endpoints, free of
    // its rounding.
    if ((Outside(*s.target.surface, a) || Outside(*s.target.surface, b)) && !CutToMargin(*s.target.surface, a, b))
        return;
    if (s.style == PS_SOLID && (a.y == b.y || a.x == b.x)) {
        // Straight lines are one rectangle: the nibs from start to the last point.
        POINT last = a.y == b.y ? POINT{b.x + (b.x > a.x ? -1 : 1), b.y} : POINT{b.x, b.y + (b.y > a.y ? -1 : 1)};
        // From x = 2 to 7 the last point is 6, from 7 to 2 it is 3; the union of both nibs covers
        // the run in either direction.
        RECT first = Nib(s, a.x, a.y), end = Nib(s, last.x, last.y);
        FillSpan(s.target,
                 RECT{std::min(first.left, end.left), std::min(first.top, end.top), std::max(first.right, end.right),
                      std::max(first.bottom, end.bottom)},
                 s.pixel, s.op);
        return;
    }
    // Bresenham's algorithm for all directions, with dy held negative. From (0, 0) to (4, 2) it
    // draws (0, 0), (1, 1), (2, 1) and (3, 2), then stops. Both tests below need twice as it was
    // before error changes.
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    int x = a.x, y = a.y;
    for (int step = 0; x != b.x || y != b.y; ++step) {
        if (DashShows(s, step)) {
            if (s.width == 1)
                SetOnePixel(s.target, x, y, s.pixel, s.op);
            else
                FillSpan(s.target, Nib(s, x, y), s.pixel, s.op);
        }
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    // The end pixel is left to the next line, which starts at the position stored below.
    StrokeSegment(StrokeOf(*dc), dc->ToSurface(dc->state.position.x, dc->state.position.y), dc->ToSurface(x, y));
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    if (!apt || cpt < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The current position is neither used nor moved. An inner point is drawn by the segment that
    // starts there.
    Stroke stroke = StrokeOf(*dc);
    for (int i = 0; i + 1 < cpt; ++i)
        StrokeSegment(stroke, dc->ToSurface(apt[i].x, apt[i].y), dc->ToSurface(apt[i + 1].x, apt[i + 1].y));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    RECT r = dc->ToSurface(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                                std::max(top, bottom)});
    if (r.right - r.left < 2 || r.bottom - r.top < 2)
        return TRUE;
    Stroke stroke = StrokeOf(*dc);
    bool outlined = stroke.style != PS_NULL;
    // Without a pen the filled area is one pixel smaller, as documented.
    RECT inside = outlined ? RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}
                           : RECT{r.left, r.top, r.right - 1, r.bottom - 1};
    std::uint32_t fill;
    // Filled before the outline, so that a wide pen, centred on the edge, lies over the fill.
    if (BrushPixel(dc->state.brush.object.get(), &fill))
        FillSpan(TargetOf(*dc), inside, fill);
    if (!outlined)
        return TRUE;
    // Right and bottom lie outside the rectangle, hence the - 1. Each side omits its end, so a
    // one-pixel outline draws each corner once.
    POINT corners[5] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                        {r.left, r.top}};
    for (int i = 0; i < 4; ++i)
        StrokeSegment(stroke, corners[i], corners[i + 1]);
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = dc->ToSurface(x, y);
    if (p.x < 0 || p.y < 0 || p.x >= dc->surface->width || p.y >= dc->surface->height || !dc->Clip().Contains(p))
        return CLR_INVALID;
    return ColorOf(dc->surface->At(p.x, p.y));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = dc->ToSurface(x, y);
    if (!dc->Clip().Contains(p))
        return CLR_INVALID;
    SetOnePixel(TargetOf(*dc), p.x, p.y, PixelOf(color));
    return color & 0xFFFFFF;
}
