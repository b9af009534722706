// GDI objects behind their handles, and the one handle table that maps
// handle values to them. Internal to platform/gdi.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <windows.h>

#include "gdi/gdi.h"

namespace qev::gdi {

class FontFace;

enum class Kind : std::uint8_t { Pen = 1, Brush, Font, Bitmap, Region, Dc, Icon };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;  // stock and system-colour objects survive DeleteObject
};

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    LOGPEN log{};
};

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    LOGBRUSH log{};
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTW log{};
    std::shared_ptr<FontFace> face;  // the realised glyphs for this height and weight
};

struct Dc;

struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    std::shared_ptr<Surface> surface;
    int bitsPixel = 32;      // 1 for monochrome bitmaps, 24 or 32 for colour
    Dc* selectedIn = nullptr;  // the memory DC it is selected into, if any
};

struct RegionObject : Object {
    RegionObject() : Object(Kind::Region) {}
    Region region;
};

struct Icon : Object {
    Icon() : Object(Kind::Icon) {}
    Surface color;      // 0xAARRGGBB; alpha meaningful only when hasAlpha
    Surface mask;       // AND mask: 0xFFFFFF where the background shows, 0 where the icon covers
    bool hasAlpha = false;
    bool isIcon = true;  // false for cursors
    POINT hotspot{};
    bool shared = false;  // loaded with LR_SHARED or LoadIconW: DestroyIcon leaves it alive
};

// A selected object: its handle as the program knows it, and the object
// kept alive while selected even if the program deletes the handle.
template <class T>
struct Selected {
    HGDIOBJ handle = nullptr;
    std::shared_ptr<T> object;
};

struct DcState {
    Selected<Pen> pen;
    Selected<Brush> brush;
    Selected<Font> font;
    Selected<Bitmap> bitmap;  // memory DCs only
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;  // where ExtTextOutW's point lies on the text
    POINT position{};  // current position of MoveToEx/LineTo, logical
    POINT viewport{};  // viewport origin: logical (0, 0) in device coordinates
    bool hasClip = false;
    Region clip;  // the program's clip region, device coordinates of the DC
};

struct Dc : Object {
    Dc() : Object(Kind::Dc) {}
    ~Dc() override;
    bool memory = false;        // made by CreateCompatibleDC (DeleteDC frees it)
    Surface* surface = nullptr;  // the screen, or the selected bitmap's pixels
    POINT origin{};             // device (0, 0) on the surface
    Region visible;             // surface coordinates the DC may touch
    DcState state;
    std::vector<DcState> saved;  // SaveDC stack, oldest first

    // visible ∩ the program's clip, surface coordinates; cached.
    const Region& Clip();
    void ClipChanged() { clipValid_ = false; }
    // Logical point to surface point.
    POINT ToSurface(int x, int y) const
    {
        return POINT{x + state.viewport.x + origin.x, y + state.viewport.y + origin.y};
    }
    RECT ToSurface(const RECT& r) const;
    bool OnScreen() const;

private:
    Region clip_;
    bool clipValid_ = false;
};

// The handle table: index, generation and kind packed in 32 bits, so a
// stale handle, a handle of another kind or a made-up value fails cleanly.
HGDIOBJ Insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> Lookup(HGDIOBJ handle);
// The object behind the handle if it has the kind; otherwise nullptr and
// last error ERROR_INVALID_HANDLE.
template <class T>
T* Get(HGDIOBJ handle, Kind kind)
{
    std::shared_ptr<Object> object = Lookup(handle);
    if (!object || object->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return static_cast<T*>(object.get());
}
template <class T>
std::shared_ptr<T> Share(HGDIOBJ handle, Kind kind)
{
    std::shared_ptr<Object> object = Lookup(handle);
    if (!object || object->kind != kind) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return std::static_pointer_cast<T>(object);
}
Kind KindOfHandle(HGDIOBJ handle);  // from the value alone, for a quick check
void Remove(HGDIOBJ handle);
void RemoveAll(bool keepStock);

inline Dc* GetDc(HDC dc) { return Get<Dc>(reinterpret_cast<HGDIOBJ>(dc), Kind::Dc); }
template <class H>
HGDIOBJ AsObject(H handle)
{
    return reinterpret_cast<HGDIOBJ>(handle);
}
template <class H>
H AsHandle(HGDIOBJ object)
{
    return reinterpret_cast<H>(object);
}

// Stock objects (GetStockObject indices) and the default bitmap of a fresh
// memory DC.
HGDIOBJ Stock(int index);
HBITMAP DefaultBitmap();

// COLORREF (0x00BBGGRR) and surface pixels (0xAARRGGBB).
inline std::uint32_t PixelOf(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorOf(std::uint32_t p)
{
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// A new bitmap object of the given size, its pixels zero.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bitsPixel);

}  // namespace qev::gdi
