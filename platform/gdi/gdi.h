// The pixel floor as the window manager and the display see it: surfaces
// (the screen and memory bitmaps), clip regions, device contexts onto a
// surface, and the system font. Internal to the platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

namespace qev::gdi {

// A 32-bit framebuffer: one 0xAARRGGBB word per pixel, rows top to bottom,
// no padding. The screen ignores the alpha byte (XRGB); memory bitmaps made
// from PNG images keep it so icons can blend.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * width; }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }
};

// A set of pixels as non-overlapping rectangles (right/bottom exclusive).
class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    bool Empty() const { return rects_.empty(); }
    const std::vector<RECT>& Rects() const { return rects_; }
    RECT Bounds() const;  // empty RECT when the region is empty
    bool Contains(POINT point) const;
    bool Intersects(const RECT& rect) const;

    void Clear() { rects_.clear(); }
    void Union(const RECT& rect);
    void Union(const Region& other);
    void Intersect(const RECT& rect);
    void Intersect(const Region& other);
    void Subtract(const RECT& rect);
    void Subtract(const Region& other);
    void Offset(int dx, int dy);

private:
    std::vector<RECT> rects_;
};

// The device screen. InitScreen (re)creates it white; Screen() creates it
// from QEV_DEVICE_SCREEN ("480x640", default 240x320) and QEV_DEVICE_DPI
// (default 96) when nobody has called InitScreen yet.
void InitScreen(int width, int height, int dpi);
void InitScreenFromEnvironment();
Surface& Screen();
int ScreenDpi();
// A length designed for a 96-dpi screen in pixels of this screen, rounded.
int Scaled(int designPixels);
// The shell's two bars, 26 pixels each at 96 dpi: the navigation bar at the
// top of the screen (SM_CYCAPTION) and the menu bar at the bottom
// (SM_CYMENU). Every layer asks these, none keeps its own number.
int NavBarHeight();
int MenuBarHeight();

// Every drawing call that changes the screen bumps the serial and adds the
// changed rectangle to the damage; the display presents when the serial
// moves and takes (and clears) the damage when it does.
std::uint64_t ScreenSerial();
RECT TakeScreenDamage();
// For pixels written straight into Screen() (scrolling, the cursor).
void MarkScreenDamaged(const RECT& rect);

// A DC drawing onto a surface: logical (0, 0) lands on `origin` of the
// surface, and nothing outside `clip` (surface coordinates) is touched.
// The window manager passes the visible region of the window or client area.
HDC CreateDeviceContext(Surface* surface, POINT origin, const Region& clip);
// Moves an existing DC (a window that moved or was uncovered); false for a
// handle that is not a DC made by CreateDeviceContext.
bool SetDeviceContextArea(HDC dc, POINT origin, const Region& clip);
// Frees a DC made by CreateDeviceContext; false for any other handle.
bool ReleaseDeviceContext(HDC dc);

// The pixels of an HRGN (false for a handle that is not one), and a new
// HRGN holding a region, for the window manager's region arguments.
bool GetRegion(HRGN handle, Region* region);
HRGN CreateRegionHandle(const Region& region);

// The font of the device's own text (DEFAULT_GUI_FONT), and a bold form of
// it for titles; both are stock objects that DeleteObject ignores.
HFONT DefaultGuiFont();
HFONT BoldGuiFont();
// Text measurement without a DC, for controls laying themselves out.
bool FontMetrics(HFONT font, TEXTMETRICW* metrics);
SIZE MeasureText(HFONT font, std::u16string_view text);
// The text as DrawTextW shows it: each "&" prefix dropped ("&&" shows one
// "&"), *underline set to the index of the first marked character (the
// mnemonic), or -1 when none is marked.
std::u16string StripPrefixes(std::u16string_view text, int* underline = nullptr);

// The pixels of an icon with their alpha (from its mask when it has no
// alpha channel), for a host window's icon; false for a handle that is no icon.
bool IconImage(HICON icon, Surface* image);

// Writes a surface as an RGB PNG file (host path, UTF-8); false on failure.
bool SavePng(const Surface& surface, const std::string& hostPath);

// Frees every GDI object and resets the screen when the device stops.
void Reset();

}  // namespace qev::gdi
