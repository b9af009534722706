// The device screen: its framebuffer, resolution and the damage the display
// presents.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "crt/dpi.h"
#include "gdi/objects.h"

namespace qev::gdi {

namespace {

// Keeps the one framebuffer and its resolution in file-level state, created on the first call to
// Screen or ScreenDpi from environment variables unless InitScreen ran earlier. Drawing code
// reports changed areas through MarkScreenDamaged, which merges them into a single rectangle and
// raises a serial number. TakeScreenDamage hands that rectangle over and starts again from empty.
constexpr int kDefaultWidth = 240;
constexpr int kDefaultHeight = 320;
constexpr int kDefaultDpi = 96;
constexpr int kMinSide = 16;
constexpr int kMaxSide = 4096;
constexpr int kMinDpi = 48;
constexpr int kMaxDpi = 960;
constexpr std::uint32_t kWhite = 0x00FFFFFF;

Surface screen;
int screenDpi = kDefaultDpi;
bool initialised = false;
// Grows with each visible change and is not set back by Reset, so a value seen earlier does not
// come round again.
std::uint64_t serial = 0;
RECT damage{};

// "480x640" -> 480, 640; false for anything else.
bool ParseSize(const char* text, int* width, int* height)
{
    char* end = nullptr;
    long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X'))
        return false;
    const char* rest = end + 1;
    long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0')
        return false;
    // Also catches numbers too large for long, which strtol limits to the largest value. The
    // outputs are written only after this check, so a caller's defaults survive a failure.
    if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

bool ParseDpi(const char* text, int* dpi)
{
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < kMinDpi || value > kMaxDpi)
        return false;
    *dpi = static_cast<int>(value);
    return true;
}

}  // namespace

// Values out of range are clamped, not refused: a width of 8 becomes 16.
void InitScreen(int width, int height, int dpi)
{
    screen.width = std::clamp(width, kMinSide, kMaxSide);
    screen.height = std::clamp(height, kMinSide, kMaxSide);
    screen.pixels.assign(static_cast<std::size_t>(screen.width) * screen.height, kWhite);
    screenDpi = std::clamp(dpi, kMinDpi, kMaxDpi);
    initialised = true;
    // Comes after the size is set, because the damage is cut to the current screen; it makes the
    // whole white screen due for presenting.
    MarkScreenDamaged(RECT{0, 0, screen.width, screen.height});
}

void InitScreenFromEnvironment()
{
    int width = kDefaultWidth, height = kDefaultHeight, dpi = kDefaultDpi;
    // An unset or empty variable silently means the default. After a failed parse width and height
    // still hold the defaults, which the message prints.
    if (const char* size = std::getenv("QEV_DEVICE_SCREEN"); size && *size && !ParseSize(size, &width, &height))
        std::fprintf(stderr, "qev: QEV_DEVICE_SCREEN=%s is not WIDTHxHEIGHT; using %dx%d\n", size, width, height);
    if (const char* value = std::getenv("QEV_DEVICE_DPI"); value && *value && !ParseDpi(value, &dpi))
        std::fprintf(stderr, "qev: QEV_DEVICE_DPI=%s is not a resolution; using %d\n", value, dpi);
    InitScreen(width, height, dpi);
}

Surface& Screen()
{
    if (!initialised)
        InitScreenFromEnvironment();
    return screen;
}

int ScreenDpi()
{
    // Called for its side effect: without it the first caller would get 96 before the environment
    // had been read.
    Screen();
    return screenDpi;
}

int Scaled(int designPixels)
{
    return crt::ScaleForDpi(designPixels, ScreenDpi());
}

int NavBarHeight()
{
    constexpr int kNavBarDesignHeight = 26;
    return Scaled(kNavBarDesignHeight);
}

int MenuBarHeight()
{
    constexpr int kMenuBarDesignHeight = 26;
    return Scaled(kMenuBarDesignHeight);
}

std::uint64_t ScreenSerial()
{
    return serial;
}

RECT TakeScreenDamage()
{
    RECT taken = damage;
    damage = RECT{};
    return taken;
}

void MarkScreenDamaged(const RECT& rect)
{
    RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, screen.width),
           std::min<LONG>(rect.bottom, screen.height)};
    // Empty or wholly off-screen areas change neither the damage nor the serial.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    ++serial;
    // Empty damage is replaced, not merged, since its zero corner would stretch the result to the
    // top left of the screen.
    if (damage.right <= damage.left || damage.bottom <= damage.top) {
        damage = r;
        return;
    }
    // The union may cover untouched pixels: (0, 0, 10, 10) and (100, 100, 110, 110) give (0, 0,
    // 110, 110).
    damage.left = std::min(damage.left, r.left);
    damage.top = std::min(damage.top, r.top);
    damage.right = std::max(damage.right, r.right);
    damage.bottom = std::max(damage.bottom, r.bottom);
}

void Reset()
{
    // Stock objects keep their handles; Stock refreshes them if the next screen has another
    // resolution.
    RemoveAll(true);
    // The next call to Screen reads the environment again.
    initialised = false;
    screen = Surface{};
    damage = RECT{};
}

}  // namespace qev::gdi
