// Image lists: a row of equally sized images, each an icon of the list's
// size (colour with its mask or alpha), drawn by index. A list is a client
// of GDI's public API: its images are drawn exactly as DrawIconEx draws
// their icons.
#include "controls/imagelist.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "crt/handletable.h"

namespace qev::controls {

namespace {

// The pixels of a bitmap strip, one memory DC per bitmap while in use.
class MemoryDc {
public:
    explicit MemoryDc(HBITMAP bitmap) : dc_(CreateCompatibleDC(nullptr))
    {
        old_ = dc_ && bitmap ? SelectObject(dc_, bitmap) : nullptr;
    }
    ~MemoryDc()
    {
        Release();
        if (dc_)
            DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    bool Ok() const { return dc_ && old_; }
    // Gives the bitmap back before the end of the scope.
    void Release()
    {
        if (old_)
            SelectObject(dc_, old_);
        old_ = nullptr;
    }
    HDC Get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

struct Image {
    HICON icon = nullptr;        // the list's own icon at the list's size
    std::vector<bool> covered;   // where the mask shows the image, row by row
};

struct ImageList {
    int cx = 0, cy = 0;        // size of every image
    UINT flags = 0;            // ILC_ flags it was made with
    int grow = 4;              // images the storage grows by
    COLORREF bk = CLR_NONE;    // background of ILD_NORMAL drawing
    std::vector<Image> images;

    bool Masked() const { return (flags & ILC_MASK) != 0; }
};

// The table behind HIMAGELIST: a slot index in the low 16 bits, its
// generation above, and a tag in the top nibble that no GDI handle carries.
constexpr std::uintptr_t kTag = std::uintptr_t(0xB) << 28;
constexpr std::uintptr_t kIndexMask = 0xFFFF;
constexpr std::uintptr_t kGenerationMask = 0xFFF;

struct ImageListEncoding {
    using Handle = HIMAGELIST;
    static constexpr std::size_t kFirstSlot = 0;  // the tag keeps every handle from being 0
    static constexpr std::size_t kMaxSlots = kIndexMask + 1;
    static constexpr std::uint32_t kMaxGeneration = kGenerationMask;
    static constexpr std::size_t kSlotsBeforeReuse = 0;
    static constexpr bool kReuseOldestFirst = false;
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned)
    {
        return kTag | (std::uintptr_t(generation) << 16) | slot;
    }
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
    {
        if ((value & ~std::uintptr_t(0x0FFFFFFF)) != kTag)
            return false;
        slot = value & kIndexMask;
        generation = std::uint32_t(value >> 16) & kGenerationMask;
        kind = 0;
        return true;
    }
    static void Refuse() { SetLastError(ERROR_INVALID_HANDLE); }
};

using ImageListTable = qev::crt::HandleTable<std::unique_ptr<ImageList>, ImageListEncoding>;

ImageListTable& Lists()
{
    static ImageListTable& lists = *new ImageListTable;
    return lists;
}

ImageList* Find(HIMAGELIST himl)
{
    std::unique_ptr<ImageList>* list = Lists().Find(himl);
    return list ? list->get() : nullptr;
}

// The list when it holds image i; else nullptr with the error set.
ImageList* FindImage(HIMAGELIST himl, int i)
{
    ImageList* list = Find(himl);
    if (list && (i < 0 || i >= int(list->images.size()))) {
        SetLastError(ERROR_INVALID_INDEX);
        return nullptr;
    }
    return list;
}

void FreeImages(std::vector<Image>& images)
{
    for (Image& image : images)
        DestroyIcon(image.icon);
    images.clear();
}

// Frees a list and its images; the next generation makes its handle stale.
void FreeList(HIMAGELIST himl)
{
    std::unique_ptr<ImageList> list = Lists().Remove(himl);
    if (list)
        FreeImages(list->images);
}

// Where the icon covers the background: its mask drawn onto white.
std::vector<bool> Coverage(HICON icon, int cx, int cy)
{
    std::vector<bool> covered(std::size_t(cx) * cy, false);
    HBITMAP canvas = CreateBitmap(cx, cy, 1, 32, nullptr);
    {
        MemoryDc dc(canvas);
        if (dc.Ok()) {
            PatBlt(dc.Get(), 0, 0, cx, cy, WHITENESS);
            DrawIconEx(dc.Get(), 0, 0, icon, cx, cy, 0, nullptr, DI_MASK);
            for (int y = 0; y < cy; ++y)
                for (int x = 0; x < cx; ++x)
                    covered[std::size_t(y) * cx + x] = (GetPixel(dc.Get(), x, y) & 0xFFFFFF) == 0;
        }
    }
    DeleteObject(canvas);
    return covered;
}

Image MakeImage(const ImageList& list, HICON icon)
{
    return Image{icon, Coverage(icon, list.cx, list.cy)};
}

// The new bitmaps of an icon of the list's size: a one-bit mask and a
// 32-bit colour.
ICONINFO BlankIcon(const ImageList& list)
{
    return ICONINFO{TRUE, 0, 0, CreateBitmap(list.cx, list.cy, 1, 1, nullptr),
                    CreateBitmap(list.cx, list.cy, 1, 32, nullptr)};
}

// The icon of the bitmaps, which it copies; the bitmaps are deleted.
HICON MakeIcon(ICONINFO& info)
{
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return icon;
}

// An icon of the list's size from piece `index` of a strip; without a
// mask the image covers every pixel.
HICON IconFromStrip(const ImageList& list, HDC image, HDC mask, int index)
{
    ICONINFO info = BlankIcon(list);
    MemoryDc color(info.hbmColor);
    if (color.Ok())
        BitBlt(color.Get(), 0, 0, list.cx, list.cy, image, index * list.cx, 0, SRCCOPY);
    if (mask) {
        MemoryDc bits(info.hbmMask);
        if (bits.Ok())
            BitBlt(bits.Get(), 0, 0, list.cx, list.cy, mask, index * list.cx, 0, SRCCOPY);
        // Under the mask the image turns black, so that it leaves the
        // background as it is instead of mixing into it.
        for (int y = 0; bits.Ok() && color.Ok() && y < list.cy; ++y)
            for (int x = 0; x < list.cx; ++x)
                if ((GetPixel(bits.Get(), x, y) & 0xFFFFFF) != 0)
                    SetPixel(color.Get(), x, y, RGB(0, 0, 0));
    }
    color.Release();
    return MakeIcon(info);
}

// The icon drawn onto the list's background, covering every pixel: how an
// icon enters a list that keeps no masks.
HICON OpaqueIcon(const ImageList& list, HICON icon)
{
    ICONINFO info = BlankIcon(list);
    {
        MemoryDc color(info.hbmColor);
        if (color.Ok()) {
            HBRUSH background = CreateSolidBrush(list.bk == CLR_NONE ? RGB(0, 0, 0) : list.bk);
            DrawIconEx(color.Get(), 0, 0, icon, list.cx, list.cy, 0, background, DI_NORMAL);
            DeleteObject(background);
        }
    }
    return MakeIcon(info);
}

int BitmapWidth(HBITMAP bitmap)
{
    BITMAP info{};
    return GetObjectW(bitmap, sizeof info, &info) ? int(info.bmWidth) : -1;
}

// Appends the images of a strip; the index of the first, or -1.
int AddStrip(ImageList& list, HBITMAP hbmImage, HDC mask)
{
    int width = BitmapWidth(hbmImage);
    if (width < 0)
        return -1;
    MemoryDc image(hbmImage);
    if (!image.Ok())
        return -1;
    int count = width / list.cx;
    int first = int(list.images.size());
    if (list.images.capacity() < list.images.size() + count)
        list.images.reserve(list.images.size() + std::max(count, list.grow));
    for (int i = 0; i < count; ++i) {
        HICON icon = IconFromStrip(list, image.Get(), mask, i);
        if (!icon)
            return -1;
        list.images.push_back(MakeImage(list, icon));
    }
    return first;
}

// Appends the images of a strip with its mask bitmap, if the list keeps
// masks and there is one.
int AddBitmaps(ImageList& list, HBITMAP hbmImage, HBITMAP hbmMask)
{
    if (!list.Masked() || !hbmMask)
        return AddStrip(list, hbmImage, nullptr);
    MemoryDc mask(hbmMask);
    return mask.Ok() ? AddStrip(list, hbmImage, mask.Get()) : -1;
}

// Mixes the colour into the image's own pixels: ILD_BLEND50 half and half,
// ILD_BLEND25 a quarter of the colour.
void BlendImage(const Image& image, const ImageList& list, HDC hdc, int x, int y, int dx, int dy, COLORREF color,
                bool half)
{
    unsigned share = half ? 2 : 1;  // quarters of the colour
    for (int py = 0; py < dy; ++py) {
        for (int px = 0; px < dx; ++px) {
            if (!image.covered[std::size_t(py) * list.cx + px])
                continue;
            COLORREF under = GetPixel(hdc, x + px, y + py);
            if (under == CLR_INVALID)
                continue;
            auto mix = [&](unsigned shift) {
                unsigned a = (under >> shift) & 0xFF, b = (color >> shift) & 0xFF;
                return ((a * (4 - share) + b * share + 2) / 4) << shift;
            };
            SetPixel(hdc, x + px, y + py, mix(0) | mix(8) | mix(16));
        }
    }
}

}  // namespace

void ResetImageLists()
{
    std::vector<HIMAGELIST> lists;
    Lists().ForEach([&](HIMAGELIST himl, std::unique_ptr<ImageList>&) { lists.push_back(himl); });
    for (HIMAGELIST himl : lists)
        FreeList(himl);
}

}  // namespace qev::controls

using namespace qev::controls;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow)
{
    if (cx <= 0 || cy <= 0 || cInitial < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto list = std::make_unique<ImageList>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    list->grow = std::max(cGrow, 1);
    list->images.reserve(std::size_t(cInitial));
    HIMAGELIST himl = Lists().Insert(std::move(list));
    if (!himl)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return himl;
}

BOOL ImageList_Destroy(HIMAGELIST himl)
{
    if (!Find(himl))
        return FALSE;
    FreeList(himl);
    return TRUE;
}

int ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageList* list = Find(himl);
    if (!list)
        return -1;
    return AddBitmaps(*list, hbmImage, hbmMask);
}

int ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask)
{
    ImageList* list = Find(himl);
    if (!list)
        return -1;
    if (!list->Masked())
        return AddStrip(*list, hbmImage, nullptr);
    BITMAP info{};
    if (!GetObjectW(hbmImage, sizeof info, &info))
        return -1;
    int width = int(info.bmWidth), height = std::min<int>(info.bmHeight, list->cy);
    // The mask is white where the pixels have the mask colour.
    HBITMAP maskBits = CreateBitmap(width, list->cy, 1, 1, nullptr);
    MemoryDc mask(maskBits);
    {
        MemoryDc source(hbmImage);
        if (!source.Ok() || !mask.Ok()) {
            mask.Release();
            DeleteObject(maskBits);
            return -1;
        }
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((GetPixel(source.Get(), x, y) & 0xFFFFFF) == (crMask & 0xFFFFFF))
                    SetPixel(mask.Get(), x, y, RGB(255, 255, 255));
    }
    int first = AddStrip(*list, hbmImage, mask.Get());
    mask.Release();
    DeleteObject(maskBits);
    return first;
}

int ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon)
{
    ImageList* list = Find(himl);
    if (!list)
        return -1;
    if (i < -1 || i >= int(list->images.size())) {
        SetLastError(ERROR_INVALID_INDEX);
        return -1;
    }
    HICON icon = list->Masked() ? static_cast<HICON>(CopyImage(hicon, IMAGE_ICON, list->cx, list->cy, 0))
                                : OpaqueIcon(*list, hicon);
    if (!icon)
        return -1;
    if (i == -1) {
        if (list->images.size() == list->images.capacity())
            list->images.reserve(list->images.size() + list->grow);
        list->images.push_back(MakeImage(*list, icon));
        return int(list->images.size()) - 1;
    }
    DestroyIcon(list->images[i].icon);
    list->images[i] = MakeImage(*list, icon);
    return i;
}

BOOL ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask)
{
    ImageList* list = FindImage(himl, i);
    if (!list)
        return FALSE;
    // Built as a one-image list of the same kind, then moved in.
    ImageList single{list->cx, list->cy, list->flags, list->grow, list->bk, {}};
    if (AddBitmaps(single, hbmImage, hbmMask) < 0 || single.images.empty()) {
        FreeImages(single.images);
        return FALSE;
    }
    DestroyIcon(list->images[i].icon);
    list->images[i] = std::move(single.images.front());
    single.images.erase(single.images.begin());
    FreeImages(single.images);
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST himl, int i)
{
    ImageList* list = i == -1 ? Find(himl) : FindImage(himl, i);
    if (!list)
        return FALSE;
    if (i == -1) {
        FreeImages(list->images);
        return TRUE;
    }
    DestroyIcon(list->images[i].icon);
    list->images.erase(list->images.begin() + i);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl)
{
    ImageList* list = Find(himl);
    return list ? int(list->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy)
{
    ImageList* list = Find(himl);
    if (!list)
        return FALSE;
    if (!cx || !cy) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *cx = list->cx;
    *cy = list->cy;
    return TRUE;
}

BOOL ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy)
{
    ImageList* list = Find(himl);
    if (!list)
        return FALSE;
    if (cx <= 0 || cy <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A new size empties the list, as the images no longer fit.
    FreeImages(list->images);
    list->cx = cx;
    list->cy = cy;
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk)
{
    ImageList* list = Find(himl);
    if (!list)
        return CLR_NONE;
    COLORREF previous = list->bk;
    list->bk = clrBk == CLR_NONE ? CLR_NONE : (clrBk & 0xFFFFFF);
    return previous;
}

COLORREF ImageList_GetBkColor(HIMAGELIST himl)
{
    ImageList* list = Find(himl);
    return list ? list->bk : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle)
{
    return ImageList_DrawEx(himl, i, hdcDst, x, y, 0, 0, CLR_DEFAULT, CLR_DEFAULT, fStyle);
}

BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                      COLORREF rgbFg, UINT fStyle)
{
    ImageList* list = FindImage(himl, i);
    if (!list)
        return FALSE;
    const Image& image = list->images[i];
    dx = dx > 0 ? std::min(dx, list->cx) : list->cx;
    dy = dy > 0 ? std::min(dy, list->cy) : list->cy;
    int saved = SaveDC(hdcDst);
    if (!saved)
        return FALSE;
    IntersectClipRect(hdcDst, x, y, x + dx, y + dy);
    BOOL drawn;
    if (fStyle & ILD_MASK) {
        // The mask itself: white background, black image.
        PatBlt(hdcDst, x, y, dx, dy, WHITENESS);
        drawn = DrawIconEx(hdcDst, x, y, image.icon, list->cx, list->cy, 0, nullptr, DI_MASK);
    } else if ((fStyle & ILD_IMAGE) || !list->Masked()) {
        drawn = DrawIconEx(hdcDst, x, y, image.icon, list->cx, list->cy, 0, nullptr, DI_IMAGE);
    } else {
        COLORREF bk = rgbBk == CLR_DEFAULT ? list->bk : rgbBk;
        HBRUSH background = nullptr;
        if (!(fStyle & ILD_TRANSPARENT) && bk != CLR_NONE)
            background = CreateSolidBrush(bk & 0xFFFFFF);
        drawn = DrawIconEx(hdcDst, x, y, image.icon, list->cx, list->cy, 0, background, DI_NORMAL);
        if (background)
            DeleteObject(background);
    }
    if (drawn && !(fStyle & ILD_MASK) && (fStyle & (ILD_BLEND50 | ILD_BLEND25)) && rgbFg != CLR_NONE) {
        COLORREF color = rgbFg == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : rgbFg;
        BlendImage(image, *list, hdcDst, x, y, dx, dy, color & 0xFFFFFF, (fStyle & ILD_BLEND50) != 0);
    }
    RestoreDC(hdcDst, saved);
    return drawn;
}

HICON ImageList_GetIcon(HIMAGELIST himl, int i, UINT flags)
{
    (void)flags;  // the icon carries the image and its mask whatever the style
    ImageList* list = FindImage(himl, i);
    if (!list)
        return nullptr;
    return CopyIcon(list->images[i].icon);
}
