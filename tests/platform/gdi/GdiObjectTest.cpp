// GDI objects and handles: stale and wrong-kind handles fail cleanly, stock
// objects, object records, regions, device capabilities and metrics.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "Canvas.h"
#include "TestDevice.h"

namespace qev::test {
namespace {

// Checks GDI calls by their return values, by GetLastError and by the pixels they leave on a
// private Canvas surface. The canvas supplies the target DC, memory DCs made from it hold the
// source bitmaps, and At, Ink and CountOf read the result back. Lifetimes matter throughout: a
// bitmap has to leave its DC, or the DC has to go, before the bitmap can be deleted. The last
// three tests change the screen's size and resolution, which belong to the whole process and not
// to one canvas.
class GdiObjectTest : public DeviceTest {};

// The calls are std::function objects because each lambda captures the local handles it tries out.
struct BadHandleCase {
    const char* name;
    std::function<bool()> call;  // true when the call failed as it should
};

TEST_F(GdiObjectTest, StaleForeignAndWrongKindHandlesFailWithInvalidHandle)
{
    Canvas canvas;
    HDC dc = canvas.Dc();
    // The variables keep their values after deletion; those stale values are what the cases below
    // pass in.
    HBRUSH deletedBrush = CreateSolidBrush(RGB(1, 2, 3));
    DeleteObject(deletedBrush);
    HPEN deletedPen = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(deletedPen);
    HDC deletedDc = CreateCompatibleDC(dc);
    DeleteDC(deletedDc);
    HBRUSH reused = CreateSolidBrush(RGB(9, 9, 9));  // may take the freed slot, never the old handle
    HGDIOBJ madeUp = reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x12345678));
    RECT r{0, 0, 10, 10};
    // The calls do not share one failure value, so each case compares with its own: null, zero,
    // FALSE or CLR_INVALID.
    const BadHandleCase cases[] = {
        {"select deleted brush", [&] { return SelectObject(dc, deletedBrush) == nullptr; }},
        {"select deleted pen", [&] { return SelectObject(dc, deletedPen) == nullptr; }},
        {"delete twice", [&] { return !DeleteObject(deletedBrush); }},
        {"fill with deleted brush", [&] { return !FillRect(dc, &r, deletedBrush); }},
        {"object of deleted pen", [&] { LOGPEN p; return GetObjectW(deletedPen, sizeof p, &p) == 0; }},
        {"draw on deleted DC", [&] { return !LineTo(deletedDc, 5, 5); }},
        {"delete DC twice", [&] { return !DeleteDC(deletedDc); }},
        {"select a DC into a DC", [&] { return SelectObject(dc, reinterpret_cast<HGDIOBJ>(dc)) == nullptr; }},
        {"delete a DC as an object", [&] { return !DeleteObject(reinterpret_cast<HGDIOBJ>(dc)); }},
        {"brush used as a DC", [&] { return SetTextColor(reinterpret_cast<HDC>(reused), 0) == CLR_INVALID; }},
        {"made-up value", [&] { return !DeleteObject(madeUp) && SelectObject(dc, madeUp) == nullptr; }},
        {"null DC", [&] { return !Rectangle(nullptr, 0, 0, 5, 5); }},
        {"icon of a brush", [&] { return !DrawIconEx(dc, 0, 0, reinterpret_cast<HICON>(reused), 0, 0, 0, nullptr, DI_NORMAL); }},
    };
    for (const BadHandleCase& c : cases) {
        // Cleared for each case, or the ERROR_INVALID_HANDLE left by the case before would satisfy
        // the check.
        SetLastError(0);
        EXPECT_TRUE(c.call()) << c.name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.name;
    }
    // Even if the new brush sits in the freed slot, its handle must differ. Otherwise the stale
    // handle would quietly refer to the new brush.
    EXPECT_NE(reinterpret_cast<HGDIOBJ>(reused), reinterpret_cast<HGDIOBJ>(deletedBrush));
    // No failed call may have drawn: an untouched canvas has an empty ink rectangle.
    EXPECT_EQ(canvas.Ink(), (RECT{}));
    DeleteObject(reused);
}

TEST_F(GdiObjectTest, StockObjectsDescribeThemselvesAndSurviveDeleteObject)
{
    LOGBRUSH brush;
    // On success GetObjectW returns the number of bytes it wrote, hence the comparison with the
    // record's size.
    ASSERT_EQ(GetObjectW(GetStockObject(LTGRAY_BRUSH), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbColor, RGB(192, 192, 192));
    EXPECT_EQ(GetObjectW(GetStockObject(NULL_BRUSH), sizeof brush, &brush), int(sizeof brush));
    EXPECT_EQ(brush.lbStyle, UINT(BS_NULL));
    LOGPEN pen;
    ASSERT_EQ(GetObjectW(GetStockObject(WHITE_PEN), sizeof pen, &pen), int(sizeof pen));
    EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));
    LOGFONTW font;
    ASSERT_EQ(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font), int(sizeof font));
    // A negative height asks for a character height, a positive one for the height of the whole
    // cell.
    EXPECT_LT(font.lfHeight, 0);
    EXPECT_EQ(GetObjectType(GetStockObject(SYSTEM_FONT)), DWORD(OBJ_FONT));
    // With a null buffer the call only tells how large the record is.
    EXPECT_EQ(GetObjectW(GetStockObject(BLACK_PEN), 0, nullptr), int(sizeof(LOGPEN)));
    // The shell's separator pen (stock object 32) is as wide as a border.
    ASSERT_EQ(GetObjectW(GetStockObject(32), sizeof pen, &pen), int(sizeof pen));
    EXPECT_EQ(pen.lopnWidth.x, GetSystemMetrics(SM_CXBORDER));
    // The numbering of stock objects has a gap at 9, between NULL_PEN and OEM_FIXED_FONT.
    EXPECT_EQ(GetStockObject(9), nullptr);
    // Deleting a stock object reports success but leaves it in place; the fill below shows that
    // the brush still paints black.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    Canvas canvas;
    RECT r{0, 0, 2, 2};
    EXPECT_TRUE(FillRect(canvas.Dc(), &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(canvas.At(1, 1), RGB(0, 0, 0));
    // The same holds for the brushes of system colours: the handle asked for afterwards is still a
    // brush.
    EXPECT_TRUE(DeleteObject(GetSysColorBrush(COLOR_WINDOW)));
    EXPECT_EQ(GetObjectType(GetSysColorBrush(COLOR_WINDOW)), DWORD(OBJ_BRUSH));
}

TEST_F(GdiObjectTest, ABitmapBelongsToOneMemoryDcAtATime)
{
    Canvas canvas;
    HDC first = CreateCompatibleDC(canvas.Dc());
    HDC second = CreateCompatibleDC(canvas.Dc());
    HBITMAP bitmap = CreateCompatibleBitmap(canvas.Dc(), 8, 4);
    BITMAP info;
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmHeight, 4);
    EXPECT_EQ(info.bmBitsPixel, 32);
    // Selecting returns the DC's default bitmap, which is kept so that it can be put back to
    // release this one.
    HGDIOBJ original = SelectObject(first, bitmap);
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(bitmap));  // still selected
    // Putting the default back frees the bitmap, so the second DC, refused above, can take it on
    // the next line.
    EXPECT_EQ(SelectObject(first, original), reinterpret_cast<HGDIOBJ>(bitmap));
    EXPECT_NE(SelectObject(second, bitmap), nullptr);
    // A memory DC still holding its default bitmap makes monochrome bitmaps.
    HBITMAP mono = CreateCompatibleBitmap(first, 4, 4);
    GetObjectW(mono, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // This DC still holds the bitmap. Deleting the DC releases it, and only then can the
    // DeleteObject below succeed.
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_TRUE(DeleteDC(first));
    // A window's DC is not the program's to delete.
    EXPECT_FALSE(DeleteDC(canvas.Dc()));
}

TEST_F(GdiObjectTest, BitBltCopiesAndStretchBltScalesBetweenDcs)
{
    Canvas screen(60, 40);
    HDC memory = CreateCompatibleDC(screen.Dc());
    HBITMAP bitmap = CreateCompatibleBitmap(screen.Dc(), 4, 2);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Four different colours, so that a shifted or mirrored column shows up in the checks.
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(10, 20, 30)};
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            SetPixel(memory, x, y, colours[x]);
    ASSERT_TRUE(BitBlt(screen.Dc(), 10, 10, 4, 2, memory, 0, 0, SRCCOPY));
    // Right and bottom lie one past the last pixel: 4 by 2 pixels at 10, 10 end at 14 and 12.
    EXPECT_EQ(screen.Ink(), (RECT{10, 10, 14, 12}));
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(screen.At(10 + x, 11), colours[x]);
    // One column onto a wide rectangle, as a gauge draws its strip.
    ASSERT_TRUE(StretchBlt(screen.Dc(), 0, 20, 50, 6, memory, 1, 0, 1, 2, SRCCOPY));
    // Source column 1 fills target columns 0 to 49, so both ends have its colour and column 50
    // stays white.
    EXPECT_EQ(screen.At(0, 20), colours[1]);
    EXPECT_EQ(screen.At(49, 25), colours[1]);
    EXPECT_EQ(screen.At(50, 20), RGB(255, 255, 255));
    // Doubling: each source pixel becomes two.
    ASSERT_TRUE(StretchBlt(screen.Dc(), 0, 30, 8, 2, memory, 0, 0, 4, 1, SRCCOPY));
    // Source pixel x covers targets 2x and 2x + 1: targets 2 and 3 come from pixel 1, and target 4
    // from pixel 2.
    EXPECT_EQ(screen.At(2, 31), colours[1]);
    EXPECT_EQ(screen.At(3, 30), colours[1]);
    EXPECT_EQ(screen.At(4, 30), colours[2]);
    // A negative source width mirrors: the source runs from x - 4 up to x.
    ASSERT_TRUE(StretchBlt(screen.Dc(), 20, 0, 4, 1, memory, 4, 0, -4, 1, SRCCOPY));
    // The source covers columns 3 down to 0, so target 20 gets column 3 and target 23 gets column
    // 0.
    EXPECT_EQ(screen.At(20, 0), colours[3]);
    EXPECT_EQ(screen.At(23, 0), colours[0]);
    // The old bitmap goes back first, because a bitmap that is still selected cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(GdiObjectTest, OverlappingBitBltOnOneSurfaceScrolls)
{
    Canvas canvas(20, 20);
    // Each row gets its own shade of blue, 0 to 180 in steps of 20, so a row copied from the wrong
    // place is noticed.
    for (int y = 0; y < 10; ++y)
        SetPixel(canvas.Dc(), 0, y, RGB(0, 0, y * 20));
    // Rows 0 to 9 move down by one within the same surface. A plain copy from the top would read
    // rows it had just overwritten and spread row 0 over them all; instead row 5, for example,
    // must end with row 4's value, 80.
    ASSERT_TRUE(BitBlt(canvas.Dc(), 0, 1, 1, 10, canvas.Dc(), 0, 0, SRCCOPY));
    for (int y = 1; y <= 10; ++y)
        EXPECT_EQ(canvas.At(0, y), RGB(0, 0, (y - 1) * 20)) << y;
}

TEST_F(GdiObjectTest, MonochromeBitmapsTakeTheTextAndBackgroundColours)
{
    Canvas canvas(10, 10);
    // The highest bit is the leftmost pixel. The second byte is padding, as CreateBitmap takes
    // rows in whole 16-bit words.
    const BYTE bits[] = {0xA0, 0x00};  // 1 0 1 0: set bits are white (the background)
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HDC memory = CreateCompatibleDC(canvas.Dc());
    HGDIOBJ old = SelectObject(memory, mono);
    // The colours are set on the target DC, not on the memory DC: clear bits take its text colour,
    // here red, and set bits its background colour, here blue.
    SetTextColor(canvas.Dc(), RGB(255, 0, 0));
    SetBkColor(canvas.Dc(), RGB(0, 0, 255));
    BitBlt(canvas.Dc(), 0, 0, 4, 1, memory, 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(1, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(mono);
}

TEST_F(GdiObjectTest, RegionsCombineAndClip)
{
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    HRGN b = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn writes into a region that must already exist, so an empty one is made and then
    // overwritten by each mode.
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    // The points tell shapes apart that share a bounding box. For RGN_OR, 12, 2 lies inside the
    // box but in neither square; for RGN_XOR, 7, 7 lies in the overlap that is cut out.
    struct {
        int mode, kind;
        RECT box;
        POINT in, outside;
    } const cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, {7, 7}, {2, 2}},
        {RGN_OR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {12, 2}},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, {2, 2}, {7, 7}},
        {RGN_XOR, COMPLEXREGION, {0, 0, 15, 15}, {12, 12}, {7, 7}},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {7, 7}, {12, 12}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.mode;
        RECT box;
        GetRgnBox(out, &box);
        EXPECT_EQ(box, c.box) << c.mode;
        EXPECT_TRUE(PtInRegion(out, c.in.x, c.in.y)) << c.mode;
        EXPECT_FALSE(PtInRegion(out, c.outside.x, c.outside.y)) << c.mode;
    }
    Canvas canvas(20, 20);
    CombineRgn(out, a, b, RGN_XOR);
    SelectClipRgn(canvas.Dc(), out);
    PatBlt(canvas.Dc(), 0, 0, 20, 20, BLACKNESS);
    // Each square has 100 pixels and the 5 by 5 overlap is removed from both, which leaves 150.
    EXPECT_EQ(canvas.CountOf(RGB(0, 0, 0)), 100 + 100 - 2 * 25);
    // The clip region is the DC's own copy, so `out` can be deleted while the canvas still exists.
    for (HRGN r : {a, b, out})
        EXPECT_TRUE(DeleteObject(r));
}

TEST_F(GdiObjectTest, CapabilitiesAndMetricsFollowTheScreen)
{
    // Design lengths scale as (n * dpi + 48) / 96: at 130 dpi an icon's 32
    // pixels become 43, the bars' 26 become 35 and the scroll bar's 13 are 18.
    struct {
        int width, height, dpi;
        int icon, smallIcon, border, bar, scrollBar;
    } const screens[] = {{240, 320, 96, 32, 16, 1, 26, 13},
                         {480, 640, 192, 64, 32, 2, 52, 26},
                         {240, 320, 130, 43, 22, 1, 35, 18}};
    // The same rounding gives the columns not worked out above: at 130 dpi the small icon's 16
    // becomes 2128 / 96 = 22 and the border stays 178 / 96 = 1, while at 192 dpi the border is 240
    // / 96 = 2.
    for (const auto& s : screens) {
        // Called before the canvas is made, so that its DC is created for the screen being
        // checked.
        gdi::InitScreen(s.width, s.height, s.dpi);
        Canvas canvas;
        EXPECT_EQ(GetDeviceCaps(canvas.Dc(), LOGPIXELSX), s.dpi);
        EXPECT_EQ(GetDeviceCaps(canvas.Dc(), LOGPIXELSY), s.dpi);
        EXPECT_EQ(GetDeviceCaps(canvas.Dc(), HORZRES), s.width);
        EXPECT_EQ(GetDeviceCaps(canvas.Dc(), VERTRES), s.height);
        EXPECT_EQ(GetDeviceCaps(canvas.Dc(), BITSPIXEL), 32);
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), s.width);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), s.height);
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), s.icon);
        EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), s.smallIcon);
        EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), s.border);
        EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), s.scrollBar) << s.dpi;
        EXPECT_EQ(GetSystemMetrics(SM_CYMENU), s.bar) << s.dpi;
        EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), s.bar) << s.dpi;
        // The full-screen height leaves out the caption bar: 320 - 35 = 285 in the 130 dpi case.
        EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), s.height - s.bar) << s.dpi;
    }
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    // An index beyond the system colours has no brush.
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
}

TEST_F(GdiObjectTest, ScreenSizeAndResolutionComeFromTheEnvironment)
{
    setenv("QEV_DEVICE_SCREEN", "480x640", 1);
    setenv("QEV_DEVICE_DPI", "192", 1);
    // Setting the variables has no effect on its own; the screen changes when this call reads
    // them.
    gdi::InitScreenFromEnvironment();
    EXPECT_EQ(gdi::Screen().width, 480);
    EXPECT_EQ(gdi::Screen().height, 640);
    EXPECT_EQ(gdi::ScreenDpi(), 192);
    // A size that cannot be read and a missing resolution both fall back to the defaults, 240
    // pixels wide at 96 dpi.
    setenv("QEV_DEVICE_SCREEN", "big", 1);
    unsetenv("QEV_DEVICE_DPI");
    gdi::InitScreenFromEnvironment();
    EXPECT_EQ(gdi::Screen().width, 240);
    EXPECT_EQ(gdi::ScreenDpi(), 96);
    unsetenv("QEV_DEVICE_SCREEN");
}

// A restart in the same process, as a test that changes the device's
// screen makes: the new size and resolution are read, objects held from
// before are stale, stock objects follow the new resolution.
TEST_F(GdiObjectTest, RestartingTheDeviceReadsTheScreenAgain)
{
    // The comparison at the end needs a start at the default screen, so the test stops here if it
    // has another one.
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 240);
    HPEN held = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    ASSERT_NE(held, nullptr);
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTW before{};
    ASSERT_NE(GetObjectW(font, sizeof before, &before), 0);
    device::Stop();
    // Clears the variables on every way out, including the early return of a failed ASSERT, so
    // that later tests do not start with this screen.
    struct VgaEnvironment {
        VgaEnvironment()
        {
            setenv("QEV_DEVICE_SCREEN", "480x640", 1);
            setenv("QEV_DEVICE_DPI", "192", 1);
        }
        ~VgaEnvironment()
        {
            unsetenv("QEV_DEVICE_SCREEN");
            unsetenv("QEV_DEVICE_DPI");
        }
    } vga;
    StartDevice("C");

    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 480);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 640);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 192);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 192);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 480);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 64);
    LOGPEN pen{};
    // The pen's handle was valid until the device stopped; after the restart it can be neither
    // read nor deleted.
    EXPECT_EQ(GetObjectW(held, sizeof pen, &pen), 0);
    EXPECT_FALSE(DeleteObject(held));
    LOGFONTW after{};
    ASSERT_NE(GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof after, &after), 0);
    // The resolution went from 96 to 192 dpi, so the same stock font is asked for at twice the
    // height.
    EXPECT_EQ(after.lfHeight, before.lfHeight * 2);
}

}  // namespace
}  // namespace qev::test
