// Icons: the best image of a group at the requested size, drawing with
// alpha and masks, shared and owned icons, copies.
#include <gtest/gtest.h>

#include <qev/resources.h>

#include "Canvas.h"
#include "TestDevice.h"
#include "gdi/image.h"
#include "qev_gdi_fixtures.h"

namespace qev::test {
namespace {

constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr WORD kAppIcon = 100;

// icon16.png: red, icon32.png: blue; each an opaque square in a
// transparent border (2 and 4 pixels) with one half-transparent corner.
const QEV_ICON_GROUP<2> kGroup = {0, 1, 2, {{16, 16, 0, 0, 1, 32, 0, 1}, {32, 32, 0, 0, 1, 32, 0, 2}}};

class GdiIconTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The screen is set anew for each test, because icon sizes depend on its resolution and
        // one test below changes that to 192.
        gdi::InitScreen(240, 320, 96);
        // Clears what an earlier test registered, so that only the table below is searched.
        QevClearResources();
        // The group refers to its images by number: the last field of each entry in kGroup, 1 and
        // 2, must match the names of the RT_ICON rows.
        const QEV_RESOURCE table[] = {
            {RT_ICON, MAKEINTRESOURCEW(1), qev_gdi_fixtures_icon16_png, qev_gdi_fixtures_icon16_png_size},
            {RT_ICON, MAKEINTRESOURCEW(2), qev_gdi_fixtures_icon32_png, qev_gdi_fixtures_icon32_png_size},
            {RT_GROUP_ICON, MAKEINTRESOURCEW(kAppIcon), &kGroup, sizeof kGroup},
        };
        QevRegisterResources(kModule, table, ARRAYSIZE(table));
    }

    // Without LR_SHARED in flags each call makes an icon of its own, which the caller has to
    // destroy.
    HICON Load(int cx, int cy, UINT flags = 0)
    {
        return static_cast<HICON>(LoadImageW(kModule, MAKEINTRESOURCEW(kAppIcon), IMAGE_ICON, cx, cy, flags));
    }

    static SIZE SizeOf(HICON icon)
    {
        int w = 0, h = 0;
        gdi::IconSize(icon, &w, &h);
        return SIZE{w, h};
    }

    // The colour at the middle of the icon drawn on green.
    static COLORREF Middle(HICON icon)
    {
        // Green occurs in neither image, so a middle that was not painted cannot pass for red or
        // blue.
        Canvas canvas(80, 80, kGreen);
        // A width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size.
        DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        SIZE s = SizeOf(icon);
        return canvas.At(s.cx / 2, s.cy / 2);
    }

    // Resources are registered and loaded under this same handle value; if the two differed, Load
    // would find nothing.
    HINSTANCE const kModule = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
};

TEST_F(GdiIconTest, LoadImagePicksTheBestImageAndScalesItToTheRequestedSize)
{
    // Between two sizes the larger image is shrunk: 24 comes from the blue 32. Below both, 12
    // comes from the red 16, and 48 enlarges the 32. A size of 0 gives 32 with or without
    // LR_DEFAULTSIZE.
    struct {
        int cx, cy;
        UINT flags;
        int width;
        COLORREF colour;  // which image it was made from
    } const cases[] = {
        {16, 16, 0, 16, kRed}, {32, 32, 0, 32, kBlue}, {24, 24, 0, 24, kBlue},
        {12, 12, 0, 12, kRed}, {48, 48, 0, 48, kBlue}, {0, 0, LR_DEFAULTSIZE, 32, kBlue},
        {0, 0, 0, 32, kBlue},
    };
    for (const auto& c : cases) {
        HICON icon = Load(c.cx, c.cy, c.flags);
        ASSERT_NE(icon, nullptr) << c.cx;
        EXPECT_EQ(SizeOf(icon).cx, c.width) << c.cx;
        EXPECT_EQ(SizeOf(icon).cy, c.width) << c.cx;
        EXPECT_EQ(Middle(icon), c.colour) << c.cx;
        EXPECT_TRUE(DestroyIcon(icon));
    }
    EXPECT_EQ(SizeOf(LoadIconW(kModule, MAKEINTRESOURCEW(kAppIcon))).cx, 32);
    gdi::InitScreen(480, 640, 192);
    // The standard icon size doubles with the resolution, so the 32-pixel icon loaded under the
    // same name just before must not be handed out again.
    EXPECT_EQ(SizeOf(LoadIconW(kModule, MAKEINTRESOURCEW(kAppIcon))).cx, 64);
    EXPECT_EQ(LoadIconW(kModule, MAKEINTRESOURCEW(999)), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(GdiIconTest, DrawIconExBlendsByAlphaAndLeavesTheBorderAlone)
{
    HICON icon = Load(16, 16);
    Canvas canvas(40, 40, kGreen);
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 4, 4, icon, 0, 0, 0, nullptr, DI_NORMAL));
    // The 16-pixel icon is drawn at 4 and has a border of 2, so its ink runs from 4 + 2 = 6 to 4 +
    // 16 - 2 = 18.
    EXPECT_EQ(canvas.Ink(kGreen), (RECT{6, 6, 18, 18}));
    EXPECT_EQ(canvas.At(10, 10), kRed);
    COLORREF half = canvas.At(6, 6);  // the half-transparent corner
    // Half of red 255 over half of green 255 gives about 128 and 127; the margin of 2 allows for
    // rounding.
    EXPECT_NEAR(GetRValue(half), 128, 2);
    EXPECT_NEAR(GetGValue(half), 127, 2);
    // Drawn at twice its size.
    Canvas big(40, 40, kGreen);
    ASSERT_TRUE(DrawIconEx(big.Dc(), 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL));
    // At twice the size the border grows to 4, so the ink runs from 4 to 32 - 4 = 28.
    EXPECT_EQ(big.Ink(kGreen), (RECT{4, 4, 28, 28}));
    // With a background brush the whole square is painted first.
    Canvas flicker(40, 40, kGreen);
    DrawIconEx(flicker.Dc(), 0, 0, icon, 0, 0, 0, reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), DI_NORMAL);
    EXPECT_EQ(flicker.At(0, 0), RGB(255, 255, 255));
    // The brush covers only the icon's own 16 by 16 square, so the pixel just past it keeps the
    // canvas colour.
    EXPECT_EQ(flicker.At(16, 16), kGreen);
    DestroyIcon(icon);
}

TEST_F(GdiIconTest, MaskAndImagePartsDrawAlone)
{
    HICON icon = Load(16, 16);
    Canvas mask(20, 20, kGreen), image(20, 20, kGreen);
    DrawIconEx(mask.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_MASK);
    // The mask alone keeps the background where the icon is transparent and turns it black where
    // the icon is opaque.
    EXPECT_EQ(mask.At(0, 0), kGreen);
    EXPECT_EQ(mask.At(8, 8), RGB(0, 0, 0));
    DrawIconEx(image.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_IMAGE);
    EXPECT_EQ(image.At(8, 8), kRed);
    // The image alone takes no notice of transparency, so the border comes out black instead of
    // green.
    EXPECT_EQ(image.At(0, 0), RGB(0, 0, 0));
    DestroyIcon(icon);
}

TEST_F(GdiIconTest, IconsFromMaskAndColourBitmapsUseTheMask)
{
    const BYTE maskBits[] = {0xA0, 0x00};  // 1 0 1 0: set bits let the background show
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, maskBits);
    // The alpha bytes are all 0, so the mask has to decide what shows; blending by alpha would
    // leave every pixel green.
    const BYTE colourBits[] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0};  // B, G, R, A
    HBITMAP colour = CreateBitmap(4, 1, 1, 32, colourBits);
    ICONINFO info{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    Canvas canvas(10, 10, kGreen);
    ASSERT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(canvas.At(0, 0), kGreen);
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(canvas.At(2, 0), kGreen);
    EXPECT_EQ(canvas.At(3, 0), kBlue);
    ICONINFO back{};
    // GetIconInfo creates new bitmaps that belong to the caller, so they are deleted below along
    // with the two the icon was made from.
    ASSERT_TRUE(GetIconInfo(icon, &back));
    BITMAP bm;
    GetObjectW(back.hbmMask, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmWidth, 4);
    for (HBITMAP b : {mask, colour, back.hbmMask, back.hbmColor})
        EXPECT_TRUE(DeleteObject(b));
    // The icon is still valid after both source bitmaps are deleted, as it keeps copies of its
    // own.
    EXPECT_TRUE(DestroyIcon(icon));
}

TEST_F(GdiIconTest, OwnedIconsGoWithDestroyIconAndSharedOnesStay)
{
    HICON owned = Load(16, 16);
    ASSERT_TRUE(DestroyIcon(owned));
    Canvas canvas;
    SetLastError(0);
    EXPECT_FALSE(DrawIconEx(canvas.Dc(), 0, 0, owned, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(DestroyIcon(owned));
    HICON shared = LoadIconW(kModule, MAKEINTRESOURCEW(kAppIcon));
    // Loading the same shared icon twice gives the same handle, not a second icon.
    EXPECT_EQ(LoadIconW(kModule, MAKEINTRESOURCEW(kAppIcon)), shared);
    // For a shared icon DestroyIcon reports success but destroys nothing, so the drawing below
    // still works.
    EXPECT_TRUE(DestroyIcon(shared));
    EXPECT_TRUE(DrawIconEx(canvas.Dc(), 0, 0, shared, 0, 0, 0, nullptr, DI_NORMAL));
    EXPECT_FALSE(DeleteObject(shared));  // icons are not GDI objects
}

TEST_F(GdiIconTest, CopyImageResizesAndCanDeleteTheOriginal)
{
    HICON icon = Load(16, 16);
    HICON large = static_cast<HICON>(CopyImage(icon, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_COPYDELETEORG));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(SizeOf(large).cx, 32);
    // Red shows that the 16-pixel icon itself was scaled up; loading the resource again at 32
    // would have given blue.
    EXPECT_EQ(Middle(large), kRed);
    EXPECT_FALSE(DestroyIcon(icon));  // already deleted by the copy
    // With sizes of 0 nothing has to change, so the original handle comes back and a single
    // DestroyIcon is enough.
    EXPECT_EQ(CopyImage(large, IMAGE_ICON, 0, 0, LR_COPYRETURNORG), static_cast<HANDLE>(large));
    DestroyIcon(large);
}

TEST_F(GdiIconTest, TheDeviceHasItsOwnMessageIcons)
{
    for (LPCWSTR name : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        HICON icon = LoadIconW(nullptr, name);
        ASSERT_NE(icon, nullptr);
        // These icons are shared, which is why the loop destroys none of them.
        EXPECT_EQ(LoadIconW(nullptr, name), icon);
        EXPECT_EQ(SizeOf(icon).cx, GetSystemMetrics(SM_CXICON));
        Canvas canvas(40, 40);
        DrawIconEx(canvas.Dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
        // The ink has to reach past the middle of the 32-pixel icon; an icon that drew nothing
        // would give 0.
        EXPECT_GT(canvas.Ink().right, 16);
    }
    // Number 1 names an image registered for kModule, but a null module looks only among the
    // device's own icons.
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
}

}  // namespace
}  // namespace qev::test
