// Pens, brushes, fonts, bitmaps and regions: creating, selecting, asking
// about and deleting them; the stock objects.
#include <algorithm>
#include <cstring>
#include <map>

#include "gdi/font.h"
#include "gdi/objects.h"

namespace qev::gdi {

namespace {

// Builds GDI objects as shared pointers, puts them into the handle table and gives programs only
// the handle. The exported calls turn a handle back into its object through that table and fail
// when it is stale or of the wrong kind. Selecting stores both handle and shared pointer in the
// DC, so a pen, brush or font removed from the table lives on until another replaces it. Bitmaps
// are stricter: each records the memory DC holding it and stays in the table meanwhile. Stock
// objects are made on first request and keep their handle when the screen's resolution changes.
constexpr int kBorderPen = 32;       // the stock pen of the shell's separator lines
constexpr int kBoldGuiFont = 1000;   // internal: not reachable through GetStockObject
constexpr int kDefaultBitmap = 1001;  // internal: the 1 × 1 bitmap of a fresh memory DC
constexpr int kMaxBitmapSide = 8192;

// A negative width becomes 0, and the colour's top byte is dropped: 0x020000FF is stored as
// 0x000000FF.
std::shared_ptr<Pen> NewPen(UINT style, int width, COLORREF color)
{
    auto pen = std::make_shared<Pen>();
    pen->log.lopnStyle = style;
    pen->log.lopnWidth = POINT{std::max(width, 0), 0};
    pen->log.lopnColor = color & 0xFFFFFF;
    return pen;
}

std::shared_ptr<Brush> NewBrush(UINT style, COLORREF color)
{
    auto brush = std::make_shared<Brush>();
    brush->log.lbStyle = style;
    brush->log.lbColor = color & 0xFFFFFF;
    return brush;
}

LOGFONTW GuiFontLog(bool bold)
{
    LOGFONTW log{};
    log.lfHeight = DefaultFontHeight();
    log.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    log.lfCharSet = DEFAULT_CHARSET;
    const char16_t face[] = u"Tahoma";
    // The size includes the terminator: seven 16-bit units, 14 bytes. The rest of the name is
    // already zero.
    std::memcpy(log.lfFaceName, face, sizeof face);
    return log;
}

std::shared_ptr<Font> NewFont(const LOGFONTW& log)
{
    auto font = std::make_shared<Font>();
    font->log = log;
    // A caller's name may fill all the units without a terminator, so the last one is forced to
    // zero before the face is looked up.
    font->log.lfFaceName[LF_FACESIZE - 1] = 0;
    font->face = RealiseFont(font->log);
    return font;
}

// Makes a fresh object without a handle; Stock marks and inserts it. An index with no case gives
// nullptr, which Stock passes on.
std::shared_ptr<Object> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH: return NewBrush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return NewBrush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return NewBrush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return NewBrush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return NewBrush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return NewBrush(BS_NULL, 0);
    case WHITE_PEN: return NewPen(PS_SOLID, 1, RGB(255, 255, 255));
    case BLACK_PEN: return NewPen(PS_SOLID, 1, RGB(0, 0, 0));
    case NULL_PEN: return NewPen(PS_NULL, 1, 0);
    // The shell draws its separator lines in the navigation bar's blue.
    case kBorderPen: return NewPen(PS_SOLID, Scaled(1), GetSysColor(COLOR_ACTIVECAPTION));
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
        LOGFONTW log = GuiFontLog(false);
        log.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        const char16_t face[] = u"Courier New";
        std::memcpy(log.lfFaceName, face, sizeof face);
        return NewFont(log);
    }
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT: return NewFont(GuiFontLog(false));
    case kBoldGuiFont: return NewFont(GuiFontLog(true));
    case kDefaultBitmap: return MakeBitmap(1, 1, 1);
    default: return nullptr;
    }
}

struct StockEntry {
    HGDIOBJ handle = nullptr;
    int dpi = 0;  // sizes of stock pens and fonts follow the screen's resolution
};

}  // namespace

HGDIOBJ Stock(int index)
{
    // Allocated once and never freed, so the cache stays usable while other statics are destroyed
    // at exit.
    static std::map<int, StockEntry>& stock = *new std::map<int, StockEntry>;
    StockEntry& entry = stock[index];
    int dpi = ScreenDpi();
    // The cached handle serves only while the table still knows it and the resolution is the one
    // it was made for.
    if (entry.handle && Lookup(entry.handle) && entry.dpi == dpi)
        return entry.handle;
    std::shared_ptr<Object> object = MakeStock(index);
    if (!object)
        return nullptr;
    // Set before the copy below, because assigning the whole object copies this flag too; a stock
    // font would otherwise become deletable after a resolution change.
    object->stock = true;
    // Copying into the existing object also updates DCs that have it selected, since they share
    // it. Brushes and bitmaps do not depend on the resolution, so their old object simply stays.
    if (auto old = Lookup(entry.handle); old && old->kind == object->kind) {
        // The resolution changed: the same handle now holds the new size.
        if (old->kind == Kind::Font)
            static_cast<Font&>(*old) = static_cast<Font&>(*object);
        else if (old->kind == Kind::Pen)
            static_cast<Pen&>(*old) = static_cast<Pen&>(*object);
    } else {
        entry.handle = Insert(std::move(object));
    }
    entry.dpi = dpi;
    return entry.handle;
}

HBITMAP DefaultBitmap()
{
    return AsHandle<HBITMAP>(Stock(kDefaultBitmap));
}

// Every depth is stored as one 32-bit pixel per element; bitsPixel only records what the program
// asked for. Sizes are not checked here, so callers must pass bounded, non-negative ones.
std::shared_ptr<Bitmap> MakeBitmap(int width, int height, int bitsPixel)
{
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->surface = std::make_shared<Surface>();
    bitmap->surface->width = width;
    bitmap->surface->height = height;
    bitmap->surface->pixels.assign(static_cast<std::size_t>(width) * height, 0);
    bitmap->bitsPixel = bitsPixel;
    return bitmap;
}

HFONT DefaultGuiFont()
{
    return AsHandle<HFONT>(Stock(DEFAULT_GUI_FONT));
}

HFONT BoldGuiFont()
{
    return AsHandle<HFONT>(Stock(kBoldGuiFont));
}

// On failure *region keeps its old value and the last error is set by Get.
bool GetRegion(HRGN handle, Region* region)
{
    auto* object = Get<RegionObject>(AsObject(handle), Kind::Region);
    if (!object)
        return false;
    *region = object->region;
    return true;
}

HRGN CreateRegionHandle(const Region& region)
{
    auto object = std::make_shared<RegionObject>();
    object->region = region;
    return AsHandle<HRGN>(Insert(std::move(object)));
}

}  // namespace qev::gdi

using namespace qev::gdi;

HGDIOBJ GetStockObject(int i)
{
    // Keeps the internal indices 1000 and 1001 out of programs' reach while letting 32 through.
    // Index 9 and the palette have no object in MakeStock, and rejecting them here also sets the
    // last error, which Stock does not.
    if (i < WHITE_BRUSH || (i > DEFAULT_GUI_FONT && i != 32) || i == 9 || i == DEFAULT_PALETTE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Stock(i);
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color)
{
    if (iStyle != PS_SOLID && iStyle != PS_DASH && iStyle != PS_DOT && iStyle != PS_NULL) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AsHandle<HPEN>(Insert(NewPen(UINT(iStyle), cWidth, color)));
}

HPEN CreatePenIndirect(const LOGPEN* plpen)
{
    if (!plpen) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Only the x part of the width counts; y is ignored.
    return CreatePen(int(plpen->lopnStyle), plpen->lopnWidth.x, plpen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    return AsHandle<HBRUSH>(Insert(NewBrush(BS_SOLID, color)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush)
{
    // Hatched and patterned brushes are refused. A null brush is accepted and keeps its colour,
    // but BrushPixel tests the style first and never paints with it.
    if (!plbrush || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AsHandle<HBRUSH>(Insert(NewBrush(plbrush->lbStyle, plbrush->lbColor)));
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf)
{
    if (!lplf) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return AsHandle<HFONT>(Insert(NewFont(*lplf)));
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName)
{
    LOGFONTW log{};
    log.lfHeight = cHeight;
    log.lfWidth = cWidth;
    log.lfEscapement = cEscapement;
    log.lfOrientation = cOrientation;
    log.lfWeight = cWeight;
    // Compared with zero before narrowing: a flag of 0x100 cast straight to BYTE would turn into
    // 0.
    log.lfItalic = BYTE(bItalic != 0);
    log.lfUnderline = BYTE(bUnderline != 0);
    log.lfStrikeOut = BYTE(bStrikeOut != 0);
    log.lfCharSet = BYTE(iCharSet);
    log.lfOutPrecision = BYTE(iOutPrecision);
    log.lfClipPrecision = BYTE(iClipPrecision);
    log.lfQuality = BYTE(iQuality);
    log.lfPitchAndFamily = BYTE(iPitchAndFamily);
    // Copies at most LF_FACESIZE - 1 units, so the zeroed last one remains as terminator. A null
    // name leaves the face name empty.
    for (int i = 0; pszFaceName && i < LF_FACESIZE - 1 && pszFaceName[i]; ++i)
        log.lfFaceName[i] = pszFaceName[i];
    return CreateFontIndirectW(&log);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    // The side limit also bounds memory: 8192 × 8192 pixels of 4 bytes are 256 MiB.
    if (nWidth < 0 || nHeight < 0 || nWidth > kMaxBitmapSide || nHeight > kMaxBitmapSide || nPlanes != 1 ||
        (nBitCount != 1 && nBitCount != 24 && nBitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A zero side gives a 1 × 1 monochrome bitmap whatever depth was asked for, and the initial
    // bits are not read.
    if (nWidth == 0 || nHeight == 0)
        return AsHandle<HBITMAP>(Insert(MakeBitmap(1, 1, 1)));
    auto bitmap = MakeBitmap(nWidth, nHeight, int(nBitCount));
    const BYTE* bytes = static_cast<const BYTE*>(lpBits);
    // Rows of the initial bits are padded to a multiple of 16 bits.
    std::size_t stride = ((std::size_t(nWidth) * nBitCount + 15) / 16) * 2;
    // Without initial bits the loop never starts and the pixels stay zero.
    for (int y = 0; bytes && y < nHeight; ++y) {
        // Three 24-bit pixels take 72 bits, so the stride is (72 + 15) / 16 * 2 = 10 bytes: nine
        // of pixels and one of padding.
        const BYTE* row = bytes + stride * y;
        std::uint32_t* out = bitmap->surface->Row(y);
        for (int x = 0; x < nWidth; ++x) {
            // In monochrome rows the leftmost pixel is the highest bit: x = 9 tests 0x40 in byte
            // 1, and a set bit becomes white. Colour rows hold blue, green, red; at 32 bits the
            // fourth byte is kept as alpha, widened to unsigned first because shifting 0x80 or
            // more by 24 does not fit an int.
            if (nBitCount == 1)
                out[x] = (row[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
            else if (nBitCount == 24)
                out[x] = row[x * 3] | (row[x * 3 + 1] << 8) | (row[x * 3 + 2] << 16);
            else
                out[x] = row[x * 4] | (row[x * 4 + 1] << 8) | (row[x * 4 + 2] << 16) | (std::uint32_t(row[x * 4 + 3]) << 24);
        }
    }
    return AsHandle<HBITMAP>(Insert(std::move(bitmap)));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return nullptr;
    if (cx < 0 || cy < 0 || cx > kMaxBitmapSide || cy > kMaxBitmapSide) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // As documented, a memory DC still holding its default bitmap is
    // monochrome, and so are the bitmaps made compatible with it.
    bool mono = dc->memory && dc->state.bitmap.object->bitsPixel == 1;
    if (cx == 0 || cy == 0)
        return AsHandle<HBITMAP>(Insert(MakeBitmap(1, 1, 1)));
    // A DC on the screen gives 32 bits, and so does a memory DC whose selected bitmap has 24.
    return AsHandle<HBITMAP>(Insert(MakeBitmap(cx, cy, mono ? 1 : 32)));
}

namespace {

// Replaces the slot and returns the handle it held, even if the program has deleted that handle
// since. The old object is freed here if the slot was its last owner. On failure the slot is
// unchanged and Share has set the last error.
template <class T>
HGDIOBJ Swap(Selected<T>& slot, HGDIOBJ handle, Kind kind)
{
    std::shared_ptr<T> object = Share<T>(handle, kind);
    if (!object)
        return nullptr;
    HGDIOBJ previous = slot.handle;
    slot = Selected<T>{handle, std::move(object)};
    return previous;
}

HGDIOBJ SelectBitmap(Dc& dc, HGDIOBJ handle)
{
    std::shared_ptr<Bitmap> bitmap = Share<Bitmap>(handle, Kind::Bitmap);
    // A bitmap belongs to one memory DC at a time; selecting it again into the same DC is allowed.
    if (!bitmap || !dc.memory || (bitmap->selectedIn && bitmap->selectedIn != &dc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HGDIOBJ previous = dc.state.bitmap.handle;
    // Cleared before the new owner is set. When the same bitmap is selected again, the reverse
    // order would leave it marked as free while still in use. This relies on a memory DC always
    // holding some bitmap.
    dc.state.bitmap.object->selectedIn = nullptr;
    dc.state.bitmap = Selected<Bitmap>{handle, bitmap};
    bitmap->selectedIn = &dc;
    // A plain pointer, kept valid by the shared pointer just stored in the state.
    dc.surface = bitmap->surface.get();
    // The drawable area is now the whole new bitmap, so the cached clip computed from the old one
    // must be discarded.
    dc.visible = Region(RECT{0, 0, dc.surface->width, dc.surface->height});
    dc.ClipChanged();
    return previous;
}

}  // namespace

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return nullptr;
    // The kind is read from the handle value alone; a stale handle gets past this switch and is
    // caught by the lookup in the chosen branch.
    switch (KindOfHandle(h)) {
    case Kind::Pen: return Swap(dc->state.pen, h, Kind::Pen);
    case Kind::Brush: return Swap(dc->state.brush, h, Kind::Brush);
    case Kind::Font: return Swap(dc->state.font, h, Kind::Font);
    case Kind::Bitmap: return SelectBitmap(*dc, h);
    // A region becomes the DC's clip, and the result is SelectClipRgn's code cast to a handle, not
    // a previous object to restore later.
    case Kind::Region: {
        int result = SelectClipRgn(hdc, AsHandle<HRGN>(h));
        return result == ERROR ? nullptr : reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(result));
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ ho)
{
    std::shared_ptr<Object> object = Lookup(ho);
    if (!object || object->kind == Kind::Dc || object->kind == Kind::Icon) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Succeeds without removing anything. Tested before the selection check, so deleting the
    // default bitmap while it is selected reports success, not ERROR_BUSY.
    if (object->stock)
        return TRUE;
    if (object->kind == Kind::Bitmap && static_cast<Bitmap&>(*object).selectedIn) {
        // A bitmap still selected into a DC cannot go.
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    // Only the table's reference goes; a DC that has the object selected can still draw with it.
    Remove(ho);
    return TRUE;
}

namespace {

// A null buffer asks for the size needed. A short buffer gets the leading bytes: with c = 4 a pen
// yields just its style, and 4 is returned.
template <class T>
int CopyOut(const T& record, int c, LPVOID pv)
{
    if (!pv)
        return sizeof(T);
    // Compared as int so that a negative count stays negative; as an unsigned size it would pass
    // for a huge buffer.
    int n = std::min<int>(c, sizeof(T));
    if (n <= 0)
        return 0;
    std::memcpy(pv, &record, n);
    return n;
}

}  // namespace

int GetObjectW(HGDIOBJ h, int c, LPVOID pv)
{
    std::shared_ptr<Object> object = Lookup(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case Kind::Pen: return CopyOut(static_cast<Pen&>(*object).log, c, pv);
    case Kind::Brush: return CopyOut(static_cast<Brush&>(*object).log, c, pv);
    case Kind::Font: return CopyOut(static_cast<Font&>(*object).log, c, pv);
    case Kind::Bitmap: {
        auto& bitmap = static_cast<Bitmap&>(*object);
        BITMAP info{};
        info.bmWidth = bitmap.surface->width;
        info.bmHeight = bitmap.surface->height;
        // Describes a packed row as CreateBitmap reads it, not the stored one: ten monochrome
        // pixels report 2 bytes, though the surface uses 40. bmBits stays null.
        info.bmWidthBytes = ((info.bmWidth * bitmap.bitsPixel + 15) / 16) * 2;
        info.bmPlanes = 1;
        info.bmBitsPixel = WORD(bitmap.bitsPixel);
        return CopyOut(info, c, pv);
    }
    default: SetLastError(ERROR_INVALID_HANDLE); return 0;
    }
}

DWORD GetObjectType(HGDIOBJ h)
{
    std::shared_ptr<Object> object = Lookup(h);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    switch (object->kind) {
    case Kind::Pen: return OBJ_PEN;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Font: return OBJ_FONT;
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Region: return OBJ_REGION;
    case Kind::Dc: return static_cast<Dc&>(*object).memory ? OBJ_MEMDC : OBJ_DC;
    // An icon is a valid handle without a type code here, so it gives 0 with the last error
    // untouched.
    default: return 0;
    }
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN: return dc->state.pen.handle;
    case OBJ_BRUSH: return dc->state.brush.handle;
    case OBJ_FONT: return dc->state.font.handle;
    // A DC that is not a memory DC has no bitmap to report and gives nullptr without setting an
    // error.
    case OBJ_BITMAP: return dc->memory ? dc->state.bitmap.handle : nullptr;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
