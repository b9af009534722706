// A private surface with a DC on it, for drawing tests that read pixels
// back without the window manager's screen in the way.
#pragma once

#include <ostream>
#include <string>

#include "gdi/gdi.h"

namespace qev::test {

class Canvas {
public:
    explicit Canvas(int width = 100, int height = 80, COLORREF fill = RGB(255, 255, 255));
    // A DC clipped to `visible` (surface coordinates) with its origin at `origin`.
    Canvas(int width, int height, POINT origin, const gdi::Region& visible);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const;
    void Fill(COLORREF color);
    // The smallest rectangle holding every pixel unlike `background`;
    // empty when there is none.
    RECT Ink(COLORREF background = RGB(255, 255, 255)) const;
    int CountOf(COLORREF color) const;
    // Rows of the surface as text, one character per pixel ('#' not the
    // background, '.' the background), for failure messages.
    std::string Picture(COLORREF background = RGB(255, 255, 255)) const;
    const gdi::Surface& Surface() const { return surface_; }

private:
    gdi::Surface surface_;
    HDC dc_ = nullptr;
};

}  // namespace qev::test

// RECT comparison and printing for assertions.
inline bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& out, const RECT& r);
