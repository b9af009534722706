// Icons: made from images or bitmaps, drawn with their masks or alpha,
// copied, resized and destroyed.
#include <algorithm>
#include <cmath>

#include "gdi/image.h"
#include "gdi/paint.h"
#include "gdi/raster.h"

namespace qev::gdi {

namespace {

// Builds icons as a colour surface plus a mask of the same size, and draws, scales, copies and
// destroys them. Creation from a decoded image or from a pair of bitmaps ends in the handle table;
// drawing looks the icon up, makes a temporary copy if another size is wanted, and composes it
// onto the target through the clip. Transparency comes either from the colour's alpha channel or,
// without one, from the mask by AND and XOR. The area-averaging scaler here also serves bitmaps.
constexpr unsigned kOpaqueAlpha = 128;  // at or above this an alpha pixel covers in the mask
constexpr std::uint32_t kMaskTransparent = 0xFFFFFF;

Icon* GetIcon(HICON handle)
{
    return Get<Icon>(AsObject(handle), Kind::Icon);
}

HICON NewIcon(std::shared_ptr<Icon> icon)
{
    return AsHandle<HICON>(Insert(std::move(icon)));
}

// The mask from the alpha channel: background where the image is mostly clear.
Surface MaskFromAlpha(const Surface& color)
{
    Surface mask = color;
    // Alpha 128 becomes 0, where the icon covers; alpha 127 becomes white, where the background
    // stays.
    for (std::uint32_t& p : mask.pixels)
        p = (p >> 24) >= kOpaqueAlpha ? 0 : kMaskTransparent;
    return mask;
}

// Returns an independent copy at the given size. The stock and shared flags are cleared so that
// the copy can be destroyed even when its source can't; a caller wanting a shared icon sets the
// flag afterwards.
std::shared_ptr<Icon> IconAtSize(const Icon& from, int width, int height)
{
    auto icon = std::make_shared<Icon>(from);
    icon->stock = false;
    icon->shared = false;
    if (width != from.color.width || height != from.color.height) {
        // With alpha, the mask is rebuilt from the scaled colour so the two agree. Without it, the
        // colour and mask are scaled separately, as their top bytes say nothing about
        // transparency.
        icon->color = from.hasAlpha ? Scaled(from.color, width, height) : ScaledOpaque(from.color, width, height);
        icon->mask = from.hasAlpha ? MaskFromAlpha(icon->color) : ScaledOpaque(from.mask, width, height);
        // Scaling leaves greys in the mask, but AND drawing needs pure black or white. Two white
        // pixels out of four average to 128 and become transparent; one out of four gives 64 and
        // becomes 0.
        for (std::uint32_t& p : icon->mask.pixels)
            p = (p & 0xFF) >= 128 ? kMaskTransparent : 0;
    }
    return icon;
}

enum class IconPart { Mask, Image, Normal };

// Draws at the icon's own size with its top left at surface position (x, y). Clipping uses the
// colour's size alone, so the mask must be just as large.
void Compose(Target target, int x, int y, const Icon& icon, IconPart part)
{
    RECT area{x, y, x + icon.color.width, y + icon.color.height};
    RECT touched = ForEachClipped(target, area, [&](const RECT& r) {
        for (LONG py = r.top; py < r.bottom; ++py) {
            // Shifted back by x so that both rows can be indexed by surface column: with x = 10,
            // px = 12 reads icon column 2.
            const std::uint32_t* color = icon.color.Row(py - y) - x;
            const std::uint32_t* mask = icon.mask.Row(py - y) - x;
            std::uint32_t* out = target.surface->Row(py);
            for (LONG px = r.left; px < r.right; ++px) {
                std::uint32_t c = color[px];
                if (part == IconPart::Mask) {
                    // The OR keeps the target's top byte out of the AND; black mask pixels clear
                    // the colour to black, white ones leave it.
                    out[px] &= mask[px] | 0xFF000000;
                } else if (part == IconPart::Image) {
                    out[px] = c & 0x00FFFFFF;
                } else if (icon.hasAlpha) {
                    unsigned a = c >> 24;
                    // Alpha 0 leaves the target alone and 255 replaces it outright; only values
                    // between need blending.
                    if (a)
                        out[px] = a == 255 ? (c & 0x00FFFFFF) : Blend(out[px], c & 0x00FFFFFF, a);
                } else {
                    // Mask 0 shows the icon's colour, and a white mask with colour 0 keeps the
                    // target. A white mask with a white colour inverts: 0x123456 becomes 0xEDCBA9.
                    out[px] = ((out[px] & (mask[px] | 0xFF000000)) ^ (c & 0x00FFFFFF));
                }
            }
        }
    });
    Touched(target, touched);
}

}  // namespace

// Averages, for each output pixel, the source area it covers, weighting pixels by overlap and
// alpha. Sizes below 1 are raised to 1, and an empty source gives a fully transparent result.
Surface Scaled(const Surface& source, int width, int height)
{
    Surface out;
    out.width = std::max(width, 1);
    out.height = std::max(height, 1);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    if (source.width <= 0 || source.height <= 0)
        return out;
    // Source pixels per output pixel. Going from 4 to 3 columns, sx is 1.333 and output column 1
    // covers 1.333 to 2.667: two thirds each of source columns 1 and 2.
    double sx = double(source.width) / out.width, sy = double(source.height) / out.height;
    for (int y = 0; y < out.height; ++y) {
        double y0 = y * sy, y1 = y0 + sy;
        for (int x = 0; x < out.width; ++x) {
            double x0 = x * sx, x1 = x0 + sx;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            // The upper bound is capped at the source height because rounding can push y1 slightly
            // past the last row.
            for (int v = int(y0); v < std::min<int>(int(std::ceil(y1)), source.height); ++v) {
                double wy = std::min(y1, v + 1.0) - std::max(y0, double(v));
                for (int u = int(x0); u < std::min<int>(int(std::ceil(x1)), source.width); ++u) {
                    double w = wy * (std::min(x1, u + 1.0) - std::max(x0, double(u)));
                    std::uint32_t p = source.At(u, v);
                    // Colours are weighted by alpha so that clear pixels don't tint the edges.
                    // Half opaque red and half clear white gives 0x80FF0000: still pure red, at
                    // half alpha.
                    double alpha = (p >> 24) * w;
                    a += alpha;
                    r += ((p >> 16) & 0xFF) * alpha;
                    g += ((p >> 8) & 0xFF) * alpha;
                    b += (p & 0xFF) * alpha;
                    area += w;
                }
            }
            std::uint32_t pixel = 0;
            // A fully clear area stays 0, which also avoids dividing by zero.
            if (a > 0) {
                auto channel = [a](double v) { return std::uint32_t(std::clamp(std::lround(v / a), 0L, 255L)); };
                std::uint32_t alpha = std::uint32_t(std::clamp(std::lround(a / area), 0L, 255L));
                pixel = (alpha << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
            }
            out.Row(y)[x] = pixel;
        }
    }
    return out;
}

// Scales by colour alone and returns pixels with a zero top byte. Passed straight to Scaled,
// pixels whose top byte is 0 would count as clear and come out black.
Surface ScaledOpaque(const Surface& source, int width, int height)
{
    Surface opaque = source;
    for (std::uint32_t& p : opaque.pixels)
        p |= 0xFF000000;  // so the scaler weighs every pixel alike
    Surface out = Scaled(opaque, width, height);
    for (std::uint32_t& p : out.pixels)
        p &= 0x00FFFFFF;
    return out;
}

HBITMAP CreateBitmapFromImage(const DecodedImage& image, int cx, int cy)
{
    // Each axis falls back to the image's own size separately, so giving only cx stretches the
    // width and keeps the height.
    int width = cx > 0 ? cx : image.pixels.width, height = cy > 0 ? cy : image.pixels.height;
    auto bitmap = MakeBitmap(width, height, image.hasAlpha ? 32 : 24);
    if (width == image.pixels.width && height == image.pixels.height)
        *bitmap->surface = image.pixels;
    else
        *bitmap->surface = image.hasAlpha ? Scaled(image.pixels, width, height)
                                          : ScaledOpaque(image.pixels, width, height);
    // Needed for the unscaled copy, which still has the image's top bytes; ScaledOpaque has
    // already cleared them.
    if (!image.hasAlpha)
        for (std::uint32_t& p : bitmap->surface->pixels)
            p &= 0x00FFFFFF;
    return AsHandle<HBITMAP>(Insert(std::move(bitmap)));
}

HICON CreateIconFromImage(const DecodedImage& image, int cx, int cy, bool shared)
{
    auto icon = std::make_shared<Icon>();
    icon->color = image.pixels;
    if (!image.hasAlpha)
        for (std::uint32_t& p : icon->color.pixels)
            p |= 0xFF000000;
    icon->hasAlpha = true;  // an opaque image is a fully opaque alpha image
    icon->mask = MaskFromAlpha(icon->color);
    int width = cx > 0 ? cx : image.pixels.width, height = cy > 0 ? cy : image.pixels.height;
    auto sized = IconAtSize(*icon, width, height);
    // Set only now, because IconAtSize clears the flag on its copy.
    sized->shared = shared;
    return NewIcon(std::move(sized));
}

bool IconSize(HICON handle, int* width, int* height)
{
    Icon* icon = GetIcon(handle);
    if (!icon)
        return false;
    *width = icon->color.width;
    *height = icon->color.height;
    return true;
}

bool IconImage(HICON handle, Surface* image)
{
    const Icon* icon = GetIcon(handle);
    if (!icon || icon->color.pixels.empty())
        return false;
    *image = icon->color;
    if (icon->hasAlpha)
        return true;
    // Without an alpha channel the mask says what shows.
    for (size_t i = 0; i < image->pixels.size() && i < icon->mask.pixels.size(); ++i) {
        // Any colour in the mask makes the pixel clear, so pixels that would invert the screen
        // when drawn are clear here too.
        bool background = (icon->mask.pixels[i] & 0xFFFFFF) != 0;
        image->pixels[i] = (image->pixels[i] & 0xFFFFFF) | (background ? 0 : 0xFF000000u);
    }
    return true;
}

}  // namespace qev::gdi

using namespace qev::gdi;

BOOL DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT istepIfAniCur,
                HBRUSH hbrFlickerFreeDraw, UINT diFlags)
{
    (void)istepIfAniCur;  // no animated cursors on the device
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    Icon* icon = GetIcon(hIcon);
    if (!icon)
        return FALSE;
    // An explicit size wins, then the system icon size if DI_DEFAULTSIZE is set, then the icon's
    // own. Negative sizes reach the check below and fail.
    int width = cxWidth ? cxWidth : (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->color.width;
    int height = cyWidth ? cyWidth : (diFlags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->color.height;
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Owns the scaled copy until drawing is done, since drawn only points at it.
    std::shared_ptr<Icon> sized;
    const Icon* drawn = icon;
    if (width != icon->color.width || height != icon->color.height) {
        sized = IconAtSize(*icon, width, height);
        drawn = sized.get();
    }
    POINT at = dc->ToSurface(xLeft, yTop);
    Target target = TargetOf(*dc);
    std::uint32_t background;
    // The brush fills the whole icon rectangle first, so transparent parts show its colour rather
    // than what was on the surface.
    if (hbrFlickerFreeDraw && BrushHandlePixel(hbrFlickerFreeDraw, &background))
        FillSpan(target, RECT{at.x, at.y, at.x + width, at.y + height}, background);
    // DI_NORMAL is DI_MASK and DI_IMAGE together; flags with neither bit also draw normally.
    UINT part = diFlags & DI_NORMAL;
    if (part == DI_NORMAL || part == 0)
        Compose(target, at.x, at.y, *drawn, IconPart::Normal);
    else if (part == DI_MASK)
        Compose(target, at.x, at.y, *drawn, IconPart::Mask);
    else
        Compose(target, at.x, at.y, *drawn, IconPart::Image);
    return TRUE;
}

BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    return DrawIconEx(hDC, X, Y, hIcon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

// Succeeds for a shared icon too, but leaves it in the table and its handle valid.
BOOL DestroyIcon(HICON hIcon)
{
    Icon* icon = GetIcon(hIcon);
    if (!icon)
        return FALSE;
    // Shared icons belong to the loader, which hands the same one out again.
    if (!icon->shared)
        Remove(AsObject(hIcon));
    return TRUE;
}

// Copies the pixels out of the given bitmaps, which stay with the caller. The mask bitmap is
// required; the colour bitmap may be null, but a handle that is given must be a bitmap.
HICON CreateIconIndirect(PICONINFO piconinfo)
{
    if (!piconinfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Bitmap* maskBitmap = Get<Bitmap>(AsObject(piconinfo->hbmMask), Kind::Bitmap);
    if (!maskBitmap)
        return nullptr;
    Bitmap* colorBitmap = nullptr;
    if (piconinfo->hbmColor && !(colorBitmap = Get<Bitmap>(AsObject(piconinfo->hbmColor), Kind::Bitmap)))
        return nullptr;
    auto icon = std::make_shared<Icon>();
    icon->isIcon = piconinfo->fIcon != 0;
    icon->hotspot = POINT{LONG(piconinfo->xHotspot), LONG(piconinfo->yHotspot)};
    const Surface& maskPixels = *maskBitmap->surface;
    if (colorBitmap) {
        icon->color = *colorBitmap->surface;
        // Brings the mask to the colour's size, because drawing reads both at the same
        // coordinates.
        icon->mask = ScaledOpaque(maskPixels, icon->color.width, icon->color.height);
        // A 32-bit colour bitmap with any alpha carries its own transparency.
        icon->hasAlpha = colorBitmap->bitsPixel == 32 &&
                         std::any_of(icon->color.pixels.begin(), icon->color.pixels.end(),
                                     [](std::uint32_t p) { return (p >> 24) != 0; });
    } else {
        // A monochrome icon: AND mask on top, XOR image below, in one bitmap.
        int half = maskPixels.height / 2;
        // A 32 × 64 bitmap gives a 32 × 32 icon, with rows 0 to 31 as the mask and 32 to 63 as the
        // image. A bitmap one row high uses that row for both.
        icon->mask.width = icon->color.width = maskPixels.width;
        icon->mask.height = icon->color.height = std::max(half, 1);
        icon->mask.pixels.assign(maskPixels.pixels.begin(), maskPixels.pixels.begin() + std::size_t(maskPixels.width) * icon->mask.height);
        // Counted back from the end, so an odd height skips the middle row: of 5 rows, 0 and 1 are
        // mask, 3 and 4 image.
        icon->color.pixels.assign(maskPixels.pixels.end() - std::size_t(maskPixels.width) * icon->color.height, maskPixels.pixels.end());
    }
    // The OR merges the channels, so one channel at 128 or more is enough: 0x800000 turns
    // transparent, 0x7F7F7F turns 0.
    for (std::uint32_t& p : icon->mask.pixels)
        p = ((p | (p >> 8) | (p >> 16)) & 0xFF) >= 128 ? kMaskTransparent : 0;
    if (!icon->hasAlpha)
        for (std::uint32_t& p : icon->color.pixels)
            p &= 0x00FFFFFF;
    return NewIcon(std::move(icon));
}

BOOL GetIconInfo(HICON hIcon, PICONINFO piconinfo)
{
    Icon* icon = GetIcon(hIcon);
    if (!icon)
        return FALSE;
    if (!piconinfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Both bitmaps are new on each call and belong to the caller, who must delete them. A
    // monochrome icon comes back as separate colour and mask bitmaps too, not as the stacked one
    // it was made from.
    auto color = MakeBitmap(icon->color.width, icon->color.height, 32);
    *color->surface = icon->color;
    auto mask = MakeBitmap(icon->mask.width, icon->mask.height, 1);
    *mask->surface = icon->mask;
    piconinfo->fIcon = icon->isIcon;
    piconinfo->xHotspot = DWORD(icon->hotspot.x);
    piconinfo->yHotspot = DWORD(icon->hotspot.y);
    piconinfo->hbmColor = AsHandle<HBITMAP>(Insert(std::move(color)));
    piconinfo->hbmMask = AsHandle<HBITMAP>(Insert(std::move(mask)));
    return TRUE;
}

// Gives a copy that DestroyIcon really frees, even when the original is shared.
HICON CopyIcon(HICON hIcon)
{
    Icon* icon = GetIcon(hIcon);
    if (!icon)
        return nullptr;
    return NewIcon(IconAtSize(*icon, icon->color.width, icon->color.height));
}

HANDLE CopyImage(HANDLE h, UINT type, int cx, int cy, UINT flags)
{
    HGDIOBJ object = static_cast<HGDIOBJ>(h);
    if (type == IMAGE_ICON || type == IMAGE_CURSOR) {
        Icon* icon = GetIcon(AsHandle<HICON>(object));
        if (!icon)
            return nullptr;
        int width = cx ? cx : (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : icon->color.width;
        int height = cy ? cy : (flags & LR_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : icon->color.height;
        // Returning the original comes before any deletion, so LR_COPYDELETEORG has no effect when
        // the size already matches.
        if ((flags & LR_COPYRETURNORG) && width == icon->color.width && height == icon->color.height)
            return h;
        // The copy must be made before the original is destroyed, as icon points into it. A shared
        // original survives the DestroyIcon call.
        HICON copy = NewIcon(IconAtSize(*icon, width, height));
        if (flags & LR_COPYDELETEORG)
            DestroyIcon(AsHandle<HICON>(object));
        return copy;
    }
    if (type == IMAGE_BITMAP) {
        Bitmap* bitmap = Get<Bitmap>(object, Kind::Bitmap);
        if (!bitmap)
            return nullptr;
        int width = cx ? cx : bitmap->surface->width, height = cy ? cy : bitmap->surface->height;
        if ((flags & LR_COPYRETURNORG) && width == bitmap->surface->width && height == bitmap->surface->height)
            return h;
        DecodedImage image;
        image.pixels = *bitmap->surface;
        // A 32-bit bitmap whose alpha bytes are all 0 is treated as opaque; scaled by alpha, it
        // would come out entirely black.
        image.hasAlpha = bitmap->bitsPixel == 32 && std::any_of(image.pixels.pixels.begin(), image.pixels.pixels.end(),
                                                               [](std::uint32_t p) { return (p >> 24) != 0; });
        HBITMAP copy = CreateBitmapFromImage(image, width, height);
        // CreateBitmapFromImage only makes 24-bit or 32-bit bitmaps, so the source's depth is put
        // back: a 1-bit original gives a copy that also reports 1 bit.
        if (Bitmap* made = Get<Bitmap>(AsObject(copy), Kind::Bitmap))
            made->bitsPixel = bitmap->bitsPixel;
        if (flags & LR_COPYDELETEORG)
            DeleteObject(object);
        return copy;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}
