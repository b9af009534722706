// The device's own icons, drawn from shapes and a glyph rather than shipped
// as images: a circle or triangle, antialiased, with a mark on it.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "gdi/font.h"
#include "gdi/image.h"
#include "resource/sysicons.h"

namespace qev::resource {

namespace {

// Four steps per axis give 16 sample points a pixel, so edge coverage has 16 levels above zero.
constexpr int kSamples = 4;  // per axis, for the shapes' antialiased edges
constexpr std::uint32_t kRed = 0xD42020, kBlue = 0x2060C8, kYellow = 0xF0C020, kWhite = 0xFFFFFF, kBlack = 0x000000;

using Shape = std::function<bool(double x, double y)>;  // coordinates in 0..1

// Paints the shape in the colour over the surface with coverage as alpha.
void Fill(gdi::Surface& s, const Shape& inside, std::uint32_t color)
{
    // Shapes are tested in 0..1 coordinates, so the same shape works at any icon size.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            int hits = 0;
            for (int v = 0; v < kSamples; ++v)
                for (int u = 0; u < kSamples; ++u)
                    hits += inside((x + (u + 0.5) / kSamples) / s.width, (y + (v + 0.5) / kSamples) / s.height);
            // A pixel the shape misses keeps its value, so the area around the icon stays
            // transparent.
            if (!hits)
                continue;
            // For example 8 hits of 16 give 8 * 255 / 16 = 127, and all 16 give 255.
            unsigned coverage = hits * 255 / (kSamples * kSamples);
            std::uint32_t& p = s.Row(y)[x];
            // Taking the larger alpha keeps a later shape's soft edge from thinning an opaque
            // pixel beneath it.
            unsigned alpha = std::max<unsigned>(p >> 24, coverage);
            // On an untouched pixel the colour is stored whole and only the alpha carries the
            // coverage; nothing is premultiplied.
            std::uint32_t rgb = (p >> 24) ? 0 : color;
            if (p >> 24) {
                // Over an earlier shape: blend the colours by coverage.
                auto mix = [&](int shift) {
                    unsigned a = (p >> shift) & 0xFF, b = (color >> shift) & 0xFF;
                    // White at coverage 127 over a channel of 32 gives (32 * 128 + 255 * 127) /
                    // 255 = 143.
                    return ((a * (255 - coverage) + b * coverage) / 255) << shift;
                };
                rgb = mix(16) | mix(8) | mix(0);
            }
            p = (alpha << 24) | rgb;
        }
}

// Draws one character, centred, over what Fill has painted. Alpha is left as it is, so any part of
// the glyph outside the shape stays invisible; the shape must therefore be filled first.
void Mark(gdi::Surface& s, char32_t c, std::uint32_t color)
{
    gdi::FontFace face(s.height * 3 / 4, FW_BOLD, false, false);
    const gdi::Glyph& g = face.GlyphOf(c);
    // The glyph's own box is centred, then moved down by 1/32 of the height: one pixel at 32.
    int left = (s.width - g.width) / 2, top = (s.height - g.height) / 2 + s.height / 32;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            int px = left + x, py = top + y;
            unsigned a = g.coverage[std::size_t(y) * g.width + x];
            if (a == 0 || px < 0 || py < 0 || px >= s.width || py >= s.height)
                continue;
            std::uint32_t& p = s.Row(py)[px];
            auto mix = [&](int shift) {
                unsigned d = (p >> shift) & 0xFF, k = (color >> shift) & 0xFF;
                return ((d * (255 - a) + k * a) / 255) << shift;
            };
            p = (p & 0xFF000000) | mix(16) | mix(8) | mix(0);
        }
}

bool InCircle(double x, double y)
{
    double dx = x - 0.5, dy = y - 0.5;
    return dx * dx + dy * dy <= 0.47 * 0.47;
}

// The apex is at (0.5, 0.06). At x = 0 or 1 the slanted edges reach 0.06 + 1.76 * 0.5 = 0.94,
// which is the base line.
bool InTriangle(double x, double y)
{
    return y <= 0.94 && y >= 0.06 + 1.76 * std::abs(x - 0.5);
}

bool NearSegment(double x, double y, double ax, double ay, double bx, double by, double halfWidth)
{
    double vx = bx - ax, vy = by - ay;
    // t is the nearest point's place along the segment; the clamp keeps it between the ends and so
    // rounds them off. The two ends must differ, or this divides by zero.
    double t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
    double dx = x - (ax + t * vx), dy = y - (ay + t * vy);
    return dx * dx + dy * dy <= halfWidth * halfWidth;
}

gdi::Surface Draw(int id, int side)
{
    gdi::Surface s;
    s.width = s.height = side;
    // Alpha 0 everywhere is what tells Fill that no earlier shape covers a pixel.
    s.pixels.assign(std::size_t(side) * side, 0);
    switch (id) {
    case 32513:  // IDI_HAND
        Fill(s, InCircle, kRed);
        Fill(s, [](double x, double y) {
            return NearSegment(x, y, 0.3, 0.3, 0.7, 0.7, 0.07) || NearSegment(x, y, 0.7, 0.3, 0.3, 0.7, 0.07);
        }, kWhite);
        break;
    case 32514:  // IDI_QUESTION
        Fill(s, InCircle, kBlue);
        Mark(s, U'?', kWhite);
        break;
    case 32515:  // IDI_EXCLAMATION
        Fill(s, InTriangle, kYellow);
        Mark(s, U'!', kBlack);
        break;
    case 32516:  // IDI_ASTERISK
        Fill(s, InCircle, kBlue);
        Mark(s, U'i', kWhite);
        break;
    default:  // IDI_APPLICATION: a window with a title bar
        // Order matters here: the black box goes first, and the white and blue areas leave its
        // border and a black line between y 0.3 and 0.32 showing.
        Fill(s, [](double x, double y) { return x > 0.1 && x < 0.9 && y > 0.15 && y < 0.85; }, kBlack);
        Fill(s, [](double x, double y) { return x > 0.14 && x < 0.86 && y > 0.32 && y < 0.81; }, kWhite);
        Fill(s, [](double x, double y) { return x > 0.14 && x < 0.86 && y > 0.19 && y < 0.3; }, kBlue);
        break;
    }
    return s;
}

}  // namespace

HICON SystemIcon(LPCWSTR name)
{
    static std::map<std::pair<int, int>, HICON>& made = *new std::map<std::pair<int, int>, HICON>;
    std::uintptr_t id = reinterpret_cast<std::uintptr_t>(name);
    if (!IS_INTRESOURCE(name) || id < 32512 || id > 32516) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    int side = GetSystemMetrics(SM_CXICON);
    // A new key inserts a null handle, and the reference lets the assignment below fill the cache
    // entry. The side is part of the key, so a changed icon size gets its own icon.
    HICON& icon = made[{int(id), side}];
    int w = 0, h = 0;
    // A cached handle that IconSize no longer accepts is drawn again; the size itself is not used.
    if (!icon || !gdi::IconSize(icon, &w, &h)) {
        gdi::DecodedImage image;
        image.pixels = Draw(int(id), side);
        image.hasAlpha = true;
        icon = gdi::CreateIconFromImage(image, side, side, true);
    }
    return icon;
}

}  // namespace qev::resource
