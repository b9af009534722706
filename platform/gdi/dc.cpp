// Device contexts: onto the screen for the window manager, onto bitmaps for
// the program (memory DCs), with their state, saved states and clipping.
#include <algorithm>
#include <utility>

#include "gdi/objects.h"
#include "gdi/raster.h"

namespace qev::gdi {

namespace {

// Clip operations without a clip region start from everything.
constexpr LONG kFar = 1 << 24;
// Wide enough to stand for everything, yet far below the limit of LONG, which leaves room for
// Clip() to add the DC's origin.
const RECT kEverything{-kFar, -kFar, kFar, kFar};

// Selects the stock pen, brush and font, each as a handle paired with a share of the object. No
// bitmap is selected; CreateCompatibleDC adds one for memory DCs.
void InitState(DcState& state)
{
    state = DcState{};
    state.pen = Selected<Pen>{Stock(BLACK_PEN), Share<Pen>(Stock(BLACK_PEN), Kind::Pen)};
    state.brush = Selected<Brush>{Stock(WHITE_BRUSH), Share<Brush>(Stock(WHITE_BRUSH), Kind::Brush)};
    state.font = Selected<Font>{Stock(SYSTEM_FONT), Share<Font>(Stock(SYSTEM_FONT), Kind::Font)};
}

HDC NewDc(std::shared_ptr<Dc> dc)
{
    return AsHandle<HDC>(Insert(std::move(dc)));
}

// Classifies a region for the clip functions' return values: no rectangles, exactly one, or
// several.
int RegionKind(const Region& region)
{
    if (region.Empty())
        return NULLREGION;
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Points the DC at its bitmap's pixels.
void UseBitmap(Dc& dc)
{
    // The DC must already have a bitmap selected. dc.surface is a plain pointer into it, so it
    // stays valid only while state.bitmap holds the object.
    Bitmap* bitmap = dc.state.bitmap.object.get();
    // This back pointer records which DC holds the bitmap; RestoreDC reads it to refuse a bitmap
    // that is selected elsewhere.
    bitmap->selectedIn = &dc;
    dc.surface = bitmap->surface.get();
    dc.origin = POINT{};
    dc.visible = Region(RECT{0, 0, dc.surface->width, dc.surface->height});
    dc.ClipChanged();
}

}  // namespace

// The bitmap can outlive the DC, so its back pointer must not be left dangling. It is cleared only
// if it still names this DC, since another may have taken it over.
Dc::~Dc()
{
    if (state.bitmap.object && state.bitmap.object->selectedIn == this)
        state.bitmap.object->selectedIn = nullptr;
}

// The drawable area in surface coordinates: the visible region cut by the program's clip, if it
// has one. That clip is kept relative to the origin, so with origin (10, 20) a clip starting at
// (0, 0) starts at (10, 20) here. The result is cached, so code that changes visible, origin or
// state.clip must call ClipChanged.
const Region& Dc::Clip()
{
    if (!clipValid_) {
        clip_ = visible;
        if (state.hasClip) {
            Region program = state.clip;
            program.Offset(origin.x, origin.y);
            clip_.Intersect(program);
        }
        clipValid_ = true;
    }
    return clip_;
}

RECT Dc::ToSurface(const RECT& r) const
{
    POINT a = ToSurface(r.left, r.top);
    POINT b = ToSurface(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

bool Dc::OnScreen() const
{
    return surface == &Screen();
}

// Makes a non-memory DC that draws straight onto `surface`. The DC stores only the pointer, so the
// surface has to outlive it.
HDC CreateDeviceContext(Surface* surface, POINT origin, const Region& clip)
{
    if (!surface)
        return nullptr;
    auto dc = std::make_shared<Dc>();
    InitState(dc->state);
    dc->surface = surface;
    dc->origin = origin;
    dc->visible = clip;
    return NewDc(std::move(dc));
}

// Moves an existing DC without touching its selected objects, colours or saved states. The
// program's clip moves along, because Clip() adds the new origin to it. Memory DCs are refused, as
// their area comes from their bitmap.
bool SetDeviceContextArea(HDC handle, POINT origin, const Region& clip)
{
    Dc* dc = GetDc(handle);
    if (!dc || dc->memory)
        return false;
    dc->origin = origin;
    dc->visible = clip;
    dc->ClipChanged();
    return true;
}

// The counterpart of DeleteDC: this accepts only DCs that are not memory DCs, DeleteDC only those
// that are.
bool ReleaseDeviceContext(HDC handle)
{
    Dc* dc = GetDc(handle);
    if (!dc || dc->memory)
        return false;
    Remove(AsObject(handle));
    return true;
}

}  // namespace qev::gdi

using namespace qev::gdi;

// A null hdc is accepted, but a handle that is given must be valid. The default bitmap is selected
// at once so that the new DC has a surface before the program selects its own bitmap.
HDC CreateCompatibleDC(HDC hdc)
{
    if (hdc && !GetDc(hdc))
        return nullptr;
    auto dc = std::make_shared<Dc>();
    InitState(dc->state);
    dc->memory = true;
    HGDIOBJ bitmap = AsObject(DefaultBitmap());
    dc->state.bitmap = Selected<Bitmap>{bitmap, Share<Bitmap>(bitmap, Kind::Bitmap)};
    UseBitmap(*dc);
    return NewDc(std::move(dc));
}

BOOL DeleteDC(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->memory) {
        // A window's DC goes back with ReleaseDC or EndPaint.
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Remove(AsObject(hdc));
    return TRUE;
}

// Returns the 1-based level that RestoreDC takes, so the first save gives 1 and 0 can mean
// failure. The saved copy shares ownership of the selected objects.
int SaveDC(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->state);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int nSavedDC)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // Negative values count back from the latest save: at depth 3, -1 means level 3 and -3 means
    // level 1. Both 0 and -4 miss the range and are rejected.
    int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Copied out first, because the resize below discards this level along with those saved after
    // it.
    DcState restored = dc->saved[level - 1];
    dc->saved.resize(level - 1);
    if (dc->memory && restored.bitmap.object != dc->state.bitmap.object) {
        Bitmap* wanted = restored.bitmap.object.get();
        // A bitmap may be selected into one DC at a time, so the restore fails if another DC has
        // taken the saved bitmap since.
        if (wanted->selectedIn && wanted->selectedIn != dc) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // The outgoing bitmap must be released while state still refers to it; otherwise it would
        // go on counting as selected here.
        dc->state.bitmap.object->selectedIn = nullptr;
    }
    dc->state = std::move(restored);
    // Surface and visible area are not part of the saved state, so they are derived again from the
    // restored bitmap.
    if (dc->memory)
        UseBitmap(*dc);
    dc->ClipChanged();
    return TRUE;
}

// The handle is only checked for validity; the answers describe the screen whichever DC is asked.
int GetDeviceCaps(HDC hdc, int nIndex)
{
    if (!GetDc(hdc))
        return 0;
    switch (nIndex) {
    case HORZRES: return Screen().width;
    case VERTRES: return Screen().height;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return ScreenDpi();
    default: return 0;
    }
}

// Stored colours have a zero top byte, so a previous colour can't be mistaken for CLR_INVALID.
// BitBlt and StretchBlt also use the text colour, for the black pixels of a monochrome source.
COLORREF SetTextColor(HDC hdc, COLORREF color)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->state.textColor, color & 0xFFFFFF);
}

COLORREF GetTextColor(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    return dc ? dc->state.textColor : CLR_INVALID;
}

// Beyond text, this colour matters to blits: it replaces white when a monochrome source is drawn
// in colour, and on a colour source it marks what becomes white in monochrome.
COLORREF SetBkColor(HDC hdc, COLORREF color)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return CLR_INVALID;
    return std::exchange(dc->state.bkColor, color & 0xFFFFFF);
}

COLORREF GetBkColor(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return 0;
    // Neither valid mode is 0, which leaves 0 free as the failure result.
    if (mode != TRANSPARENT && mode != OPAQUE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(dc->state.bkMode, mode);
}

int GetBkMode(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    return dc ? dc->state.bkMode : 0;
}

int SetROP2(HDC hdc, int rop2)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return 0;
    // The R2 codes are consecutive, so a range check covers them all.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return std::exchange(dc->state.rop2, rop2);
}

int GetROP2(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    return dc ? dc->state.rop2 : 0;
}

// The old origin goes to lppt, if given, before the new one is stored. The clip needs no refresh,
// because it is held in device coordinates, which the viewport does not affect.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    if (lppt)
        *lppt = dc->state.viewport;
    dc->state.viewport = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT lppt)
{
    Dc* dc = GetDc(hdc);
    if (!dc || !lppt)
        return FALSE;
    *lppt = dc->state.viewport;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    return SetViewportOrgEx(hdc, dc->state.viewport.x + x, dc->state.viewport.y + y, lppt);
}

namespace {

// The logical rectangle in the DC's device coordinates.
RECT ToDevice(const Dc& dc, int left, int top, int right, int bottom)
{
    // Applies the viewport but not the DC's origin, which Clip() adds later. A clip set this way
    // therefore stays put when the viewport moves afterwards.
    return RECT{left + dc.state.viewport.x, top + dc.state.viewport.y, right + dc.state.viewport.x,
                bottom + dc.state.viewport.y};
}

// Follows each edit of state.clip: it drops the cached clip and classifies the new one. The result
// includes the visible region, so a simple program clip can still yield COMPLEXREGION.
int ChangedClip(Dc& dc)
{
    dc.ClipChanged();
    return RegionKind(dc.Clip());
}

}  // namespace

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return ERROR;
    RECT rect = ToDevice(*dc, left, top, right, bottom);
    // Without a program clip the rectangle becomes the clip; after that, calls can only shrink it.
    // Columns 0 to 100 followed by 50 to 150 leave 50 to 100.
    if (!dc->state.hasClip) {
        dc->state.clip = Region(rect);
        dc->state.hasClip = true;
    } else {
        dc->state.clip.Intersect(rect);
    }
    return ChangedClip(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return ERROR;
    // Subtraction needs something to subtract from, so a missing clip is first replaced by the
    // all-covering rectangle.
    if (!dc->state.hasClip) {
        dc->state.clip = Region(kEverything);
        dc->state.hasClip = true;
    }
    dc->state.clip.Subtract(ToDevice(*dc, left, top, right, bottom));
    return ChangedClip(*dc);
}

int SelectClipRgn(HDC hdc, HRGN hrgn)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return ERROR;
    // A null region removes the program's clip, and drawing is then limited by the visible region
    // alone.
    if (!hrgn) {
        dc->state.hasClip = false;
        dc->state.clip.Clear();
        return ChangedClip(*dc);
    }
    auto* region = Get<RegionObject>(AsObject(hrgn), Kind::Region);
    if (!region)
        return ERROR;
    // The region is copied, so later changes to the region object do not reach the DC. Its
    // coordinates are taken as device coordinates, without the viewport.
    dc->state.clip = region->region;
    dc->state.hasClip = true;
    return ChangedClip(*dc);
}

int GetClipBox(HDC hdc, LPRECT lprect)
{
    Dc* dc = GetDc(hdc);
    if (!dc || !lprect)
        return ERROR;
    const Region& clip = dc->Clip();
    RECT box = clip.Bounds();
    // The clip is in surface coordinates while the caller expects logical ones, so the surface
    // position of logical (0, 0) is subtracted: with a shift of 10, a left edge at 30 is reported
    // as 20. An empty clip's box is passed on unshifted.
    POINT shift = dc->ToSurface(0, 0);
    if (!clip.Empty()) {
        box.left -= shift.x;
        box.right -= shift.x;
        box.top -= shift.y;
        box.bottom -= shift.y;
    }
    *lprect = box;
    return RegionKind(clip);
}

BOOL PtVisible(HDC hdc, int x, int y)
{
    Dc* dc = GetDc(hdc);
    return dc && dc->Clip().Contains(dc->ToSurface(x, y));
}

// True if any part of the logical rectangle meets the clip; a null rectangle or an invalid DC
// gives FALSE.
BOOL RectVisible(HDC hdc, const RECT* lprect)
{
    Dc* dc = GetDc(hdc);
    return dc && lprect && dc->Clip().Intersects(dc->ToSurface(*lprect));
}
