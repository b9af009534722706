// Image lists: indices as images are added, replaced and removed; strips
// with masks or a mask colour; drawing styles pixel by pixel in a memory
// bitmap; stale handles.
#include <cstdint>
#include <string>
#include <vector>

#include <commctrl.h>

#include <TestDevice.h>

namespace qev::test {
namespace {

// Builds small icons and bitmaps in memory, puts them into image lists and checks the indices and
// the pixels they draw. The local Canvas is a memory DC with a filled bitmap, so a pixel that was
// not drawn keeps a known colour. Most source images have alpha 0 and get their shape from a
// monochrome mask; one test uses real alpha and compares with DrawIconEx. The fixture holds one
// list in list_ and destroys it before the device stops, so a test that destroys the list itself
// must replace or clear that handle.
constexpr int kSize = 4;  // images of the tests are 4 × 4
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kHighlight = RGB(0, 0, 128);

// 32-bit pixels, 0xAARRGGBB, as CreateBitmap takes them (BGRA bytes).
HBITMAP ColourBitmap(int width, int height, const std::vector<std::uint32_t>& pixels)
{
    // CreateBitmap gets only a pointer, so the vector must hold width x height values. 32-bit rows
    // need no padding.
    return CreateBitmap(width, height, 1, 32, pixels.data());
}

// A monochrome bitmap: '#' black (the image covers), '.' white.
HBITMAP MaskBitmap(const std::vector<std::string>& rows)
{
    // The width comes from the first row, so there must be at least one row and the others must be
    // as long.
    int width = int(rows[0].size()), height = int(rows.size());
    // Rows are padded to 16 bits: a width of 4 gives 2 bytes, 12 also gives 2, and 17 would give
    // 4.
    int stride = ((width + 15) / 16) * 2;
    // Starting from zero makes each pixel black, so only '.' needs a bit set. The leftmost pixel
    // is the highest bit: x = 10 sets 0x20 in the row's second byte.
    std::vector<BYTE> bits(std::size_t(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (rows[y][x] == '.')
                bits[std::size_t(y) * stride + x / 8] |= BYTE(0x80 >> (x % 8));
    return CreateBitmap(width, height, 1, 1, bits.data());
}

// Swaps red and blue, because a COLORREF keeps red in its lowest byte: RGB(255, 0, 0) is 0x0000FF
// and becomes 0xFF0000. The top byte stays 0, so these pixels carry no alpha.
std::uint32_t Pixel(COLORREF c)
{
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// An icon of one colour covering the left half; the right half shows the
// background.
HICON HalfIcon(COLORREF colour)
{
    std::vector<std::uint32_t> pixels(kSize * kSize, Pixel(colour));
    // Where the mask is white the colour must be 0, because the colour is combined with the
    // background there and any other value would alter it.
    for (int y = 0; y < kSize; ++y)
        for (int x = kSize / 2; x < kSize; ++x)
            pixels[std::size_t(y) * kSize + x] = 0;
    // TRUE makes it an icon and not a cursor, so the two hotspot zeros have no effect.
    ICONINFO info{TRUE, 0, 0, MaskBitmap({"##..", "##..", "##..", "##.."}), ColourBitmap(kSize, kSize, pixels)};
    HICON icon = CreateIconIndirect(&info);
    // CreateIconIndirect copies both bitmaps, so they are still the caller's to delete. The icon
    // returned belongs to whoever called this function.
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    return icon;
}

// A memory bitmap to draw in, filled with one colour.
class Canvas {
public:
    // The DC is created before the bitmap because members are initialised in the order they are
    // declared. The bitmap starts without defined pixels, hence the fill below.
    explicit Canvas(COLORREF fill, int width = 8, int height = 8)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr))
    {
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(fill);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas()
    {
        // The order matters: the bitmap has to leave the DC before it can be deleted, and the old
        // one can only be put back while the DC exists.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // One row of pixels from x = 0, as COLORREFs.
    std::vector<COLORREF> Row(int y, int count = kSize) const
    {
        // The result is a plain vector, so a test can compare a whole row at once and a failure
        // prints all of its pixels.
        std::vector<COLORREF> row;
        for (int x = 0; x < count; ++x)
            row.push_back(At(x, y));
        return row;
    }

private:
    HDC dc_;
    HBITMAP bitmap_;
    // The bitmap the new DC came with, kept so that it can be put back before the DC is deleted.
    HGDIOBJ old_;
};

// Owns at most one list at a time. TearDown destroys it while the device is still running, which
// is why the base class is called last.
class ImageListTest : public DeviceTest {
protected:
    void TearDown() override
    {
        if (list_)
            ImageList_Destroy(list_);
        DeviceTest::TearDown();
    }
    HIMAGELIST Make(UINT flags = ILC_MASK | ILC_COLOR32)
    {
        // Overwrites the handle without destroying the list it named, so a test that calls this
        // twice destroys the first list itself. There is room for four images, growing by four.
        list_ = ImageList_Create(kSize, kSize, flags, 4, 4);
        return list_;
    }
    // Takes over the icon and destroys it after adding, so a test can pass a new icon directly.
    // The list keeps its own copy of the pixels. A failed add comes back as -1.
    int AddIcon(HICON icon)
    {
        int index = ImageList_AddIcon(list_, icon);
        DestroyIcon(icon);
        return index;
    }

    // Null means there is nothing to destroy; tests set it back to null after destroying the list
    // themselves.
    HIMAGELIST list_ = nullptr;
};

TEST_F(ImageListTest, CreateChecksItsSizes)
{
    // An initial count of 0 is valid, as it only reserves room. A zero or negative size and a
    // negative count are refused.
    struct Case { int cx, cy, initial; bool ok; } cases[] = {
        {16, 16, 4, true}, {1, 1, 0, true}, {0, 16, 4, false}, {16, -1, 4, false}, {16, 16, -1, false},
    };
    for (const Case& c : cases) {
        HIMAGELIST list = ImageList_Create(c.cx, c.cy, ILC_MASK, c.initial, 4);
        EXPECT_EQ(list != nullptr, c.ok) << c.cx << "x" << c.cy << " initial " << c.initial;
        if (!list)
            continue;
        int cx = 0, cy = 0;
        EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
        EXPECT_EQ(ImageList_GetImageCount(list), 0);
        // A new list has no background colour, so a normal draw lets the target show through where
        // the mask is white.
        EXPECT_EQ(ImageList_GetBkColor(list), CLR_NONE);
        EXPECT_TRUE(ImageList_Destroy(list));
    }
}

TEST_F(ImageListTest, IndicesFollowAddReplaceAndRemove)
{
    Make();
    EXPECT_EQ(AddIcon(HalfIcon(kRed)), 0);
    EXPECT_EQ(AddIcon(HalfIcon(kBlue)), 1);
    EXPECT_EQ(AddIcon(HalfIcon(kRed)), 2);
    EXPECT_EQ(ImageList_GetImageCount(list_), 3);

    HICON grey = HalfIcon(kGrey);
    EXPECT_EQ(ImageList_ReplaceIcon(list_, 1, grey), 1);
    // With three images, index 3 is one past the end. Replacing there must fail and not append.
    EXPECT_EQ(ImageList_ReplaceIcon(list_, 3, grey), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
    // -1 is the value that appends, so -2 is the first negative index that has to be rejected.
    EXPECT_EQ(ImageList_ReplaceIcon(list_, -2, grey), -1);
    // The icon is gone before the list draws it further down, which shows that the list copied it.
    DestroyIcon(grey);
    EXPECT_EQ(ImageList_GetImageCount(list_), 3);

    // Removing the first moves the others down: the grey image is now 0.
    EXPECT_TRUE(ImageList_Remove(list_, 0));
    // Two images are left, at 0 and 1, so an index that was valid before the removal is now out of
    // range.
    EXPECT_FALSE(ImageList_Remove(list_, 2));
    Canvas canvas(RGB(255, 255, 255));
    EXPECT_TRUE(ImageList_Draw(list_, 0, canvas.Dc(), 0, 0, ILD_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), kGrey);
    EXPECT_FALSE(ImageList_Draw(list_, 2, canvas.Dc(), 0, 0, ILD_NORMAL));

    EXPECT_TRUE(ImageList_RemoveAll(list_));
    EXPECT_EQ(ImageList_GetImageCount(list_), 0);
    // The list grows past its initial size.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(AddIcon(HalfIcon(kRed)), i);
}

TEST_F(ImageListTest, DrawStylesChooseTheBackgroundTheMaskAndTheHighlightBlend)
{
    const COLORREF W = RGB(255, 255, 255), R = kRed, G = kGrey;
    // Half of 255 is 127.5, rounded up to 128, and half of the highlight's blue 128 is 64. A
    // quarter keeps 255 * 3 / 4 = 191 of the red and takes 128 / 4 = 32 of the blue.
    const COLORREF half = RGB(128, 0, 64), quarter = RGB(191, 0, 32);  // red with the highlight colour
    // The icon covers columns 0 and 1, so columns 2 and 3 tell the styles apart: white where the
    // target shows through, grey for the list's background, black for the image's own pixels drawn
    // without the mask.
    struct Case {
        const char* name;
        COLORREF bk;  // the list's background colour
        UINT style;
        std::vector<COLORREF> row;  // the first row drawn onto white
    } cases[] = {
        {"normal, no background", CLR_NONE, ILD_NORMAL, {R, R, W, W}},
        {"normal, grey background", kGrey, ILD_NORMAL, {R, R, G, G}},
        {"transparent over the background", kGrey, ILD_TRANSPARENT, {R, R, W, W}},
        {"mask", kGrey, ILD_MASK, {0, 0, W, W}},
        {"image without its mask", CLR_NONE, ILD_IMAGE, {R, R, 0, 0}},
        {"selected blends half the highlight", CLR_NONE, ILD_SELECTED, {half, half, W, W}},
        {"focus blends a quarter", CLR_NONE, ILD_FOCUS, {quarter, quarter, W, W}},
    };
    // Each case gets a new list, so a background colour set for one cannot carry over into the
    // next.
    for (const Case& c : cases) {
        Make();
        ASSERT_EQ(AddIcon(HalfIcon(kRed)), 0);
        ImageList_SetBkColor(list_, c.bk);
        Canvas canvas(W);
        EXPECT_TRUE(ImageList_Draw(list_, 0, canvas.Dc(), 0, 0, c.style)) << c.name;
        EXPECT_EQ(canvas.Row(0), c.row) << c.name;
        // Column 4 is the first one past the image. A background fill that is too wide would show
        // here.
        EXPECT_EQ(canvas.At(kSize, 0), W) << c.name << ": nothing drawn beside the image";
        ImageList_Destroy(list_);
        // Cleared so that TearDown does not destroy the last list a second time.
        list_ = nullptr;
    }
}

TEST_F(ImageListTest, DrawExTakesItsColoursAndDrawsOnlyThePartAsked)
{
    Make();
    ASSERT_EQ(AddIcon(HalfIcon(kRed)), 0);
    const COLORREF W = RGB(255, 255, 255), R = kRed, B = kBlue;
    // A dx and dy of 0 ask for the full image. The background and blend colours are passed with
    // the call and do not change the list, so one list serves all the cases.
    struct Case {
        const char* name;
        int dx, dy;
        COLORREF bk, fg;
        UINT style;
        std::vector<COLORREF> row0, row3;
    } cases[] = {
        {"background given", 0, 0, kBlue, CLR_DEFAULT, ILD_NORMAL, {R, R, B, B}, {R, R, B, B}},
        {"blend colour given", 0, 0, CLR_NONE, kBlue, ILD_SELECTED, {RGB(128, 0, 128), RGB(128, 0, 128), W, W},
         {RGB(128, 0, 128), RGB(128, 0, 128), W, W}},
        {"no blend colour", 0, 0, CLR_NONE, CLR_NONE, ILD_SELECTED, {R, R, W, W}, {R, R, W, W}},
        {"top left 3 x 2 only", 3, 2, kBlue, CLR_DEFAULT, ILD_NORMAL, {R, R, B, W}, {W, W, W, W}},
    };
    // Row 3 is checked as well as row 0 because a height of 2 must leave it white. A width of 3
    // gives red, red, blue and leaves the fourth column untouched.
    for (const Case& c : cases) {
        Canvas canvas(W);
        EXPECT_TRUE(ImageList_DrawEx(list_, 0, canvas.Dc(), 0, 0, c.dx, c.dy, c.bk, c.fg, c.style)) << c.name;
        EXPECT_EQ(canvas.Row(0), c.row0) << c.name;
        EXPECT_EQ(canvas.Row(3), c.row3) << c.name;
    }
}

TEST_F(ImageListTest, StripsWithMaskOrMaskColour)
{
    // Three images side by side: red, blue, grey; the mask covers a
    // different column in each.
    std::vector<std::uint32_t> pixels;
    // The strip is filled row by row across all three images, as a bitmap 12 pixels wide needs.
    // The last column of each image is green, to serve as the mask colour later.
    for (int y = 0; y < kSize; ++y)
        for (COLORREF c : {kRed, kBlue, kGrey})
            for (int x = 0; x < kSize; ++x)
                pixels.push_back(Pixel(x == 3 ? RGB(0, 255, 0) : c));
    HBITMAP strip = ColourBitmap(3 * kSize, kSize, pixels);
    // The '#' marks stand at columns 0, 5 and 10 of the strip, which are column 0 of the first
    // image, 1 of the second and 2 of the third.
    HBITMAP mask = MaskBitmap(std::vector<std::string>(kSize, "#....#....#."));

    Make();
    // The number of images comes from the strip's width, 12 / 4 = 3. The return value is the index
    // of the first one, so the second add gives 3.
    EXPECT_EQ(ImageList_Add(list_, strip, mask), 0);
    EXPECT_EQ(ImageList_Add(list_, strip, mask), 3);
    EXPECT_EQ(ImageList_GetImageCount(list_), 6);
    const COLORREF W = RGB(255, 255, 255);
    // One visible pixel per image at a different column shows that colour and mask are cut at the
    // same offset.
    std::vector<std::vector<COLORREF>> masked = {{kRed, W, W, W}, {W, kBlue, W, W}, {W, W, kGrey, W}};
    for (int i = 0; i < 3; ++i) {
        Canvas canvas(W);
        ImageList_Draw(list_, i, canvas.Dc(), 0, 0, ILD_TRANSPARENT);
        EXPECT_EQ(canvas.Row(1), masked[i]) << "image " << i;
    }
    // Replacing takes the strip's first image.
    EXPECT_TRUE(ImageList_Replace(list_, 5, strip, mask));
    // The list has six images, so index 6 is out of range and the count must stay the same.
    EXPECT_FALSE(ImageList_Replace(list_, 6, strip, mask));
    EXPECT_EQ(ImageList_GetImageCount(list_), 6);
    Canvas replaced(W);
    ImageList_Draw(list_, 5, replaced.Dc(), 0, 0, ILD_TRANSPARENT);
    // Index 5 held the grey image until now, so the red pixel in column 0 proves the change.
    EXPECT_EQ(replaced.Row(1), masked[0]);

    // The mask colour (green) shows the background.
    ImageList_Destroy(list_);
    Make();
    // No mask is passed: pixels of exactly this green become the transparent part of each image.
    EXPECT_EQ(ImageList_AddMasked(list_, strip, RGB(0, 255, 0)), 0);
    EXPECT_EQ(ImageList_GetImageCount(list_), 3);
    Canvas canvas(W);
    ImageList_Draw(list_, 1, canvas.Dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.Row(2), (std::vector<COLORREF>{kBlue, kBlue, kBlue, W}));
    // Drawn at y = 4, below the first drawing on the same canvas. The mask is black where the
    // image covers and white in the green column.
    ImageList_Draw(list_, 1, canvas.Dc(), 0, 4, ILD_MASK);
    EXPECT_EQ(canvas.Row(4), (std::vector<COLORREF>{0, 0, 0, W}));
    // The caller's bitmap is left as it was.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    // Column 3 must still be green. Adding with a mask colour may not blacken those pixels in the
    // bitmap that was passed in.
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 255, 0));
    // The strip has to leave this DC first, as it is added to another list and deleted later on.
    SelectObject(dc, old);
    DeleteDC(dc);

    // A list without masks draws every pixel of the image.
    ImageList_Destroy(list_);
    // Made without ILC_MASK, so the mask passed to the add below has no effect, and even a
    // transparent draw paints the green column.
    Make(ILC_COLOR24);
    EXPECT_EQ(ImageList_Add(list_, strip, mask), 0);
    Canvas opaque(W);
    ImageList_Draw(list_, 0, opaque.Dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(opaque.Row(0), (std::vector<COLORREF>{kRed, kRed, kRed, RGB(0, 255, 0)}));
    DeleteObject(strip);
    DeleteObject(mask);
}

TEST_F(ImageListTest, AlphaIconsDrawAsDrawIconExDrawsThem)
{
    // A 4 × 4 icon with alpha: opaque red, half blue, a faint grey, clear.
    std::vector<std::uint32_t> pixels;
    // The column picks the alpha and the row picks the colour, so each of the four colours appears
    // with each alpha. For i = 6 that is row 1, column 2: blue at 0x20, or 0x200000FF.
    for (int i = 0; i < kSize * kSize; ++i) {
        std::uint32_t alphas[] = {0xFF, 0x80, 0x20, 0x00};
        std::uint32_t colours[] = {0xFF0000, 0x0000FF, 0x808080, 0x00FF00};
        pixels.push_back((alphas[i % 4] << 24) | colours[(i / 4) % 4]);
    }
    // The mask is white throughout and covers nothing, so anything visible has to come from the
    // alpha values.
    ICONINFO info{TRUE, 0, 0, MaskBitmap(std::vector<std::string>(kSize, "....")), ColourBitmap(kSize, kSize, pixels)};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);

    Make();
    ASSERT_EQ(ImageList_AddIcon(list_, icon), 0);
    // A blended pixel depends on what lies beneath it, so a second background catches a blend that
    // only happens to be right on white.
    for (COLORREF background : {RGB(255, 255, 255), RGB(10, 200, 30)}) {
        Canvas expected(background), drawn(background);
        DrawIconEx(expected.Dc(), 1, 1, icon, 0, 0, 0, nullptr, DI_NORMAL);
        ImageList_Draw(list_, 0, drawn.Dc(), 1, 1, ILD_TRANSPARENT);
        // The image lies at (1, 1), so rows and columns 0 to 5 include a border of one pixel
        // around it that both ways of drawing must leave alone.
        for (int y = 0; y < 6; ++y)
            EXPECT_EQ(drawn.Row(y, 6), expected.Row(y, 6)) << "row " << y;
    }
    // The icon handed back draws the same pixels.
    HICON back = ImageList_GetIcon(list_, 0, ILD_NORMAL);
    ASSERT_TRUE(back);
    Canvas expected(RGB(255, 255, 255)), drawn(RGB(255, 255, 255));
    DrawIconEx(expected.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    DrawIconEx(drawn.Dc(), 0, 0, back, 0, 0, 0, nullptr, DI_NORMAL);
    for (int y = 0; y < kSize; ++y)
        EXPECT_EQ(drawn.Row(y), expected.Row(y)) << "row " << y;
    // ImageList_GetIcon makes a new icon that the caller owns, so it is destroyed separately from
    // the one that was added.
    DestroyIcon(back);
    DestroyIcon(icon);
}

TEST_F(ImageListTest, IconsAreScaledToTheListsSize)
{
    // Stored in list_ so that TearDown destroys it. Make is not used because it fixes the size at
    // 4 x 4.
    list_ = ImageList_Create(8, 8, ILC_MASK, 1, 1);
    EXPECT_EQ(AddIcon(HalfIcon(kRed)), 0);
    Canvas canvas(RGB(255, 255, 255));
    ImageList_Draw(list_, 0, canvas.Dc(), 0, 0, ILD_NORMAL);
    // Doubling the icon turns its two covered columns into four. The bottom row is read to show
    // that the height was scaled as well.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(canvas.At(x, 7), x < 4 ? kRed : RGB(255, 255, 255)) << x;
}

TEST_F(ImageListTest, StaleAndForeignHandlesFail)
{
    Make();
    HIMAGELIST stale = list_;
    EXPECT_EQ(AddIcon(HalfIcon(kRed)), 0);
    EXPECT_TRUE(ImageList_Destroy(stale));
    list_ = nullptr;
    HIMAGELIST next = Make();  // may reuse the slot, never the handle
    EXPECT_NE(next, stale);

    // A live handle of another kind for the loop below. It must survive being passed as an image
    // list, because it is added to a real list afterwards.
    HICON icon = HalfIcon(kRed);
    Canvas canvas(RGB(255, 255, 255));
    int cx = 0, cy = 0;
    for (HIMAGELIST bad : {stale, static_cast<HIMAGELIST>(nullptr), reinterpret_cast<HIMAGELIST>(icon)}) {
        // Reset on each pass, so the error code has to come from the destroy call that follows and
        // not from the handle tried before.
        SetLastError(0);
        EXPECT_FALSE(ImageList_Destroy(bad));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
        EXPECT_EQ(ImageList_AddIcon(bad, icon), -1);
        EXPECT_EQ(ImageList_GetImageCount(bad), 0);
        EXPECT_FALSE(ImageList_GetIconSize(bad, &cx, &cy));
        EXPECT_FALSE(ImageList_Draw(bad, 0, canvas.Dc(), 0, 0, ILD_NORMAL));
        // -1 asks to remove all images, which has no index to reject, so the failure can come only
        // from the handle.
        EXPECT_FALSE(ImageList_Remove(bad, -1));
        EXPECT_EQ(ImageList_GetIcon(bad, 0, 0), nullptr);
        // The function returns the previous colour, and CLR_NONE is what it gives when there is no
        // list to ask.
        EXPECT_EQ(ImageList_SetBkColor(bad, kRed), CLR_NONE);
    }
    // A destroyed icon or a bad DC fails the call, not the list.
    EXPECT_EQ(ImageList_AddIcon(next, icon), 0);
    DestroyIcon(icon);
    EXPECT_EQ(ImageList_AddIcon(next, icon), -1);
    EXPECT_FALSE(ImageList_Draw(next, 0, nullptr, 0, 0, ILD_NORMAL));
    // Only the first add counted: the destroyed icon and the null DC must leave the single image
    // in place.
    EXPECT_EQ(ImageList_GetImageCount(next), 1);
}

TEST_F(ImageListTest, ListsDoNotOutliveTheDevice)
{
    Make();
    EXPECT_EQ(AddIcon(HalfIcon(kRed)), 0);
    // The window system starts with the first window.
    HWND window = CreateWindowExW(0, u"Static", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    // Stopping the device takes the window and the list with it. The start that follows gives the
    // old handle a fresh device to be looked up in.
    device::Stop();
    device::Start();
    EXPECT_EQ(ImageList_GetImageCount(list_), 0);
    EXPECT_FALSE(ImageList_Destroy(list_));
    // The handle is already dead, so TearDown must not try to destroy it.
    list_ = nullptr;
}

}  // namespace
}  // namespace qev::test
