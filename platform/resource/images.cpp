// Bitmaps and icons from the registered PNG resources: LoadBitmapW,
// LoadIconW and LoadImageW.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <tuple>

#include "gdi/image.h"
#include "resource/resource.h"
#include "resource/sysicons.h"
#include "system/system.h"

namespace qev::resource {

namespace {

// A group resource is a 6-byte header, with its type at offset 2 and its entry count at offset 4,
// followed by 14-byte entries. The last two bytes of an entry are the id of the image resource.
constexpr std::size_t kGroupHeader = 6;
constexpr std::size_t kGroupEntry = 14;
constexpr WORD kIconGroupType = 1;
constexpr WORD kCursorGroupType = 2;

// Reads a little-endian word byte by byte, so p need not be aligned: the bytes 34 12 give 0x1234.
WORD ReadWord(const BYTE* p)
{
    return WORD(p[0] | (p[1] << 8));
}

// One usable image of a group. The data points into the registered resource and is not owned;
// width and height come from the PNG itself, not from the group entry.
struct Candidate {
    const BYTE* data = nullptr;
    DWORD size = 0;
    int width = 0;
    int height = 0;
};

// The images an icon group names, with their real sizes.
std::vector<Candidate> GroupImages(HINSTANCE module, LPCWSTR name, bool cursor)
{
    std::vector<Candidate> images;
    const BYTE* group = nullptr;
    DWORD size = 0;
    if (!Find(module, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name, &group, &size))
        return images;
    // A group too short for its header gets type 0, which matches neither kind. That also keeps
    // the subtraction below from wrapping around.
    WORD type = size >= kGroupHeader ? ReadWord(group + 2) : 0;
    if (type != (cursor ? kCursorGroupType : kIconGroupType)) {
        SetLastError(ERROR_INVALID_DATA);
        return images;
    }
    // The stated count is capped by the entries that fit. A group of 48 bytes that claims 5
    // entries yields (48 - 6) / 14 = 3.
    std::size_t count = std::min<std::size_t>(ReadWord(group + 4), (size - kGroupHeader) / kGroupEntry);
    for (std::size_t i = 0; i < count; ++i) {
        WORD id = ReadWord(group + kGroupHeader + i * kGroupEntry + kGroupEntry - 2);
        Candidate c;
        // An entry whose image is missing or is not a readable PNG is skipped, so one bad entry
        // does not spoil the group. It is an error only when none is left.
        if (Find(module, cursor ? RT_CURSOR : RT_ICON, MAKEINTRESOURCEW(id), &c.data, &c.size) &&
            gdi::PngSize(c.data, c.size, &c.width, &c.height))
            images.push_back(c);
    }
    if (images.empty())
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return images;
}

// The image to scale from: the smallest at least as large as asked, else
// the largest there is.
const Candidate* Best(const std::vector<Candidate>& images, int cx, int cy)
{
    // Asked for 32x32 among 16, 48 and 64, 16 is taken first, 48 replaces it because it fits, and
    // 64 loses for its larger area. Asked for 128, none fits and 64 wins. Equal areas keep the
    // earlier image. The result points into images and is null when that is empty.
    const Candidate* best = nullptr;
    auto fits = [cx, cy](const Candidate& c) { return c.width >= cx && c.height >= cy; };
    for (const Candidate& c : images) {
        if (!best) {
            best = &c;
        } else if (fits(c) != fits(*best)) {
            best = fits(c) ? &c : best;
        } else if (fits(c)) {
            best = c.width * c.height < best->width * best->height ? &c : best;
        } else {
            best = c.width * c.height > best->width * best->height ? &c : best;
        }
    }
    return best;
}

HICON LoadIconImage(HINSTANCE module, LPCWSTR name, int cx, int cy, UINT flags, bool cursor)
{
    std::vector<Candidate> images = GroupImages(module, name, cursor);
    int defaultSide = GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
    // These sizes only choose the source image. The size of the icon made from it is worked out
    // separately below.
    int wantX = cx ? cx : defaultSide, wantY = cy ? cy : defaultSide;
    const Candidate* best = Best(images, wantX, wantY);
    // GroupImages has already set the last error when there is nothing to choose from.
    if (!best)
        return nullptr;
    gdi::DecodedImage image;
    if (!gdi::DecodePng(best->data, best->size, &image)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    // Without a size or LR_DEFAULTSIZE the chosen image keeps its own size.
    bool ownSize = !(flags & LR_DEFAULTSIZE);
    // Each side is settled on its own: a given size wins, then the image's own size, then the
    // system default. With a 48-pixel image and a default of 32, cx = 0 gives 48, or 32 under
    // LR_DEFAULTSIZE, and cx = 24 gives 24 either way.
    int width = cx ? cx : ownSize ? best->width : defaultSide;
    int height = cy ? cy : ownSize ? best->height : defaultSide;
    return gdi::CreateIconFromImage(image, width, height, (flags & LR_SHARED) != 0);
}

HBITMAP LoadBitmapImage(HINSTANCE module, LPCWSTR name, int cx, int cy)
{
    const BYTE* data = nullptr;
    DWORD size = 0;
    if (!Find(module, RT_BITMAP, name, &data, &size))
        return nullptr;
    gdi::DecodedImage image;
    if (!gdi::DecodePng(data, size, &image)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return gdi::CreateBitmapFromImage(image, cx, cy);
}

HANDLE LoadFromFile(LPCWSTR path, UINT type, int cx, int cy, UINT flags)
{
    gdi::DecodedImage image;
    // A number in place of a path is not a pointer to text, so it is ruled out before HostPath
    // gets it. A file that cannot be decoded reports the same error as a missing one.
    if (!path || IS_INTRESOURCE(path) || !gdi::DecodePngFile(system::HostPath(path), &image)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (type == IMAGE_BITMAP)
        return gdi::CreateBitmapFromImage(image, cx, cy);
    int side = GetSystemMetrics(type == IMAGE_CURSOR ? SM_CXCURSOR : SM_CXICON);
    bool ownSize = !(flags & LR_DEFAULTSIZE);
    return gdi::CreateIconFromImage(image, cx ? cx : ownSize ? 0 : side, cy ? cy : ownSize ? 0 : side, false);
}

// Shared images: one handle per module, name, kind and size, as LR_SHARED
// and LoadIconW promise.
HANDLE Shared(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    static std::map<std::tuple<HINSTANCE, std::u16string, UINT, int, int, UINT>, HANDLE> cache;
    // A default size follows the screen's resolution, so it is part of the key.
    int side = GetSystemMetrics(type == IMAGE_CURSOR ? SM_CXCURSOR : SM_CXICON);
    // Default sizes are stored negative, so a default of 32 (-32) stays apart from an explicit 32.
    // A null module is replaced by the program's own, so both ways of naming it find the same
    // handle.
    auto key = std::make_tuple(module ? module : MainModule(), Key(name), type, cx ? cx : -side, cy ? cy : -side,
                               flags & LR_DEFAULTSIZE);
    auto found = cache.find(key);
    int w = 0, h = 0;
    // The program may have destroyed a handle it was given, so a cached one is returned only if it
    // is still a live object of the right kind. Otherwise the image is loaded again and its entry
    // overwritten.
    if (found != cache.end() &&
        (type == IMAGE_BITMAP ? GetObjectType(found->second) == OBJ_BITMAP
                              : gdi::IconSize(static_cast<HICON>(found->second), &w, &h)))
        return found->second;
    HANDLE made = type == IMAGE_BITMAP ? HANDLE(LoadBitmapImage(module, name, cx, cy))
                                       : HANDLE(LoadIconImage(module, name, cx, cy, flags, type == IMAGE_CURSOR));
    // Failures are not remembered, so a later call tries again.
    if (made)
        cache[key] = made;
    return made;
}

}  // namespace

}  // namespace qev::resource

using namespace qev::resource;

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName)
{
    if (!hInstance) {
        // The predefined bitmaps of the display driver: the device has none.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return LoadBitmapImage(hInstance, lpBitmapName, 0, 0);
}

HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName)
{
    if (!hInstance)
        return SystemIcon(lpIconName);
    // These arguments give the same cache key as LoadImageW with zero sizes and both flags, so the
    // two calls share one handle.
    return static_cast<HICON>(Shared(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad)
{
    // Refusing negative sizes also keeps them from matching the negative default sizes in the
    // cache of Shared.
    if ((type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Tested before the null module, since a file is loaded without needing one.
    if (fuLoad & LR_LOADFROMFILE)
        return LoadFromFile(name, type, cx, cy, fuLoad);
    // Only icons go to the system set here. A bitmap or cursor with a null module is looked up in
    // the program's own resources.
    if (!hInst && type == IMAGE_ICON)
        return SystemIcon(name);
    if (fuLoad & LR_SHARED)
        return Shared(hInst, name, type, cx, cy, fuLoad);
    if (type == IMAGE_BITMAP)
        return LoadBitmapImage(hInst, name, cx, cy);
    return LoadIconImage(hInst, name, cx, cy, fuLoad, type == IMAGE_CURSOR);
}
