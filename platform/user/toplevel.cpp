// The program's top-level windows as the display sees them; what the
// screen shows above the windows (the wait cursor).
#include <cmath>

#include "gdi/gdi.h"
#include "user/classes.h"
#include "user/cursor.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr int kCursorDesignRadius = 14;  // the wait cursor's size at 96 dpi

}  // namespace

std::vector<HWND> ProgramWindows()
{
    std::vector<HWND> windows;
    for (Window* top : Desktop().children) {
        if (!top->shell && top->life == Life::Alive)
            windows.push_back(top->hwnd);
    }
    return windows;
}

void CloseProgramWindows()
{
    for (HWND hwnd : ProgramWindows()) {
        Window* window = Peek(hwnd);
        if (window && (window->style & WS_VISIBLE))
            PostMessageW(hwnd, WM_CLOSE, 0, 0);
    }
}

// The Pocket PC wait cursor: a ring of coloured dots at the screen's centre.
void ComposeOverlay(std::vector<std::uint32_t>& pixels, int width, int height)
{
    if (!CursorVisible() || SystemCursorId(CurrentCursor()) != WORD(reinterpret_cast<ULONG_PTR>(IDC_WAIT)))
        return;
    int radius = ScaledToScreen(kCursorDesignRadius);
    int dot = std::max(2, radius / 4);
    int cx = width / 2, cy = height / 2;
    const std::uint32_t colours[] = {0xFFE03020, 0xFF40B030, 0xFF3070E0, 0xFFF0C020};
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        double angle = 2 * M_PI * i / kDots;
        int x0 = cx + int(std::lround(std::cos(angle) * (radius - dot)));
        int y0 = cy + int(std::lround(std::sin(angle) * (radius - dot)));
        for (int y = y0 - dot; y <= y0 + dot; ++y) {
            for (int x = x0 - dot; x <= x0 + dot; ++x) {
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                if ((x - x0) * (x - x0) + (y - y0) * (y - y0) <= dot * dot)
                    pixels[size_t(y) * size_t(width) + size_t(x)] = colours[i % 4];
            }
        }
    }
}

}  // namespace qev::user
