// Lines, rectangles, pattern blits, clipping and saved DC states, checked
// pixel by pixel.
#include <gtest/gtest.h>

#include "Canvas.h"
#include "TestDevice.h"

namespace qev::test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);

class GdiDrawTest : public DeviceTest {};

// The points are samples chosen around the ends and sides of a line, not a full list of its
// pixels.
struct LineCase {
    const char* name;
    POINT from, to;
    int width;
    std::vector<POINT> drawn;     // must be black
    std::vector<POINT> notDrawn;  // must stay white
};

TEST_F(GdiDrawTest, LinesLandOnTheirCoordinatesAndStopBeforeTheEnd)
{
    // A wide pen spreads around the line. Two wide at y = 40 covers rows 39 and 40; three wide at
    // y = 50 covers rows 49 to 51 and also reaches one pixel past the first and last points, so x
    // runs from 9 to 20. The steep line steps along y: at y = 19 its x is 20 + 2 * 9 / 10 = 21.8,
    // drawn at 22.
    const LineCase cases[] = {
        {"horizontal", {10, 23}, {50, 23}, 1, {{10, 23}, {49, 23}}, {{9, 23}, {50, 23}, {30, 22}, {30, 24}}},
        {"leftwards", {50, 23}, {10, 23}, 1, {{50, 23}, {11, 23}}, {{10, 23}, {51, 23}}},
        {"vertical", {5, 0}, {5, 30}, 1, {{5, 0}, {5, 29}}, {{5, 30}, {4, 10}, {6, 10}}},
        {"diagonal", {0, 0}, {5, 5}, 1, {{0, 0}, {2, 2}, {4, 4}}, {{5, 5}, {1, 0}, {0, 1}}},
        {"steep", {20, 10}, {22, 20}, 1, {{20, 10}, {21, 15}, {22, 19}}, {{22, 20}}},
        {"two wide", {10, 40}, {20, 40}, 2, {{10, 39}, {10, 40}, {19, 40}}, {{10, 41}, {10, 38}, {20, 40}}},
        {"three wide", {10, 50}, {20, 50}, 3, {{9, 49}, {9, 51}, {20, 50}}, {{10, 52}, {10, 48}, {21, 50}}},
    };
    for (const LineCase& c : cases) {
        // A fresh canvas for each case keeps one line's pixels out of the next case's white
        // checks.
        Canvas canvas;
        HPEN pen = CreatePen(PS_SOLID, c.width, kBlack);
        HGDIOBJ old = SelectObject(canvas.Dc(), pen);
        MoveToEx(canvas.Dc(), c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(canvas.Dc(), c.to.x, c.to.y));
        for (POINT p : c.drawn)
            EXPECT_EQ(canvas.At(p.x, p.y), kBlack) << c.name << " at " << p.x << "," << p.y;
        for (POINT p : c.notDrawn)
            EXPECT_EQ(canvas.At(p.x, p.y), kWhite) << c.name << " at " << p.x << "," << p.y;
        // The pen is selected out before it is deleted, since a DC must not be left holding a
        // deleted object.
        SelectObject(canvas.Dc(), old);
        DeleteObject(pen);
    }
}

TEST_F(GdiDrawTest, LinesToFarCoordinatesDrawTheirVisiblePart)
{
    Canvas canvas;
    MoveToEx(canvas.Dc(), 0, 0, nullptr);
    // The slope is one half, so x = 40 gives y = 20 and x = 98 gives y = 49. With ends this far
    // away, products of the coordinates do not fit in 32 bits.
    ASSERT_TRUE(LineTo(canvas.Dc(), 2000000000, 1000000000));
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    EXPECT_EQ(canvas.At(40, 20), kBlack);
    EXPECT_EQ(canvas.At(98, 49), kBlack);
    EXPECT_EQ(canvas.At(40, 21), kWhite);
    // This line is 4000000000 long, more than a signed 32-bit difference can hold.
    MoveToEx(canvas.Dc(), -2000000000, 70, nullptr);
    ASSERT_TRUE(LineTo(canvas.Dc(), 2000000000, 70));
    // Each line covers one pixel in each of the 100 columns. The first stays at or above row 50,
    // so it shares no pixel with row 70 and the counts add up.
    EXPECT_EQ(canvas.CountOf(kBlack), 100 + 100);
}

TEST_F(GdiDrawTest, LineToMovesTheCurrentPositionAndPolylineDoesNot)
{
    Canvas canvas;
    MoveToEx(canvas.Dc(), 1, 1, nullptr);
    LineTo(canvas.Dc(), 10, 1);
    LineTo(canvas.Dc(), 10, 10);
    EXPECT_EQ(canvas.At(10, 1), kBlack);  // the corner comes from the second line
    EXPECT_EQ(canvas.At(10, 10), kWhite);
    POINT points[] = {{30, 30}, {40, 30}, {40, 40}};
    // Polyline starts at its own first point, and its last point stays unpainted just as with
    // LineTo.
    ASSERT_TRUE(Polyline(canvas.Dc(), points, 3));
    EXPECT_EQ(canvas.At(30, 30), kBlack);
    EXPECT_EQ(canvas.At(40, 39), kBlack);
    EXPECT_EQ(canvas.At(40, 40), kWhite);
    POINT position;
    // MoveToEx hands back the position it replaces: (10, 10) from the last LineTo, not (40, 40)
    // from the polyline.
    MoveToEx(canvas.Dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 10);
    EXPECT_EQ(position.y, 10);
}

TEST_F(GdiDrawTest, FillRectAndFrameRectStopBeforeRightAndBottom)
{
    Canvas canvas;
    RECT r{10, 10, 20, 15};
    HBRUSH red = CreateSolidBrush(kRed);
    ASSERT_TRUE(FillRect(canvas.Dc(), &r, red));
    EXPECT_EQ(canvas.Ink(), r);
    // 10 columns by 5 rows.
    EXPECT_EQ(canvas.CountOf(kRed), 50);
    // A system colour index + 1 stands for its brush.
    RECT frame{30, 30, 40, 36};
    ASSERT_TRUE(FrameRect(canvas.Dc(), &frame, reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1)));
    EXPECT_EQ(canvas.At(30, 30), kBlack);
    EXPECT_EQ(canvas.At(39, 35), kBlack);
    EXPECT_EQ(canvas.At(35, 33), kWhite);
    EXPECT_EQ(canvas.At(40, 30), kWhite);
    // The frame is 10 by 6 and one pixel thick: two full rows of 10, then two side pixels in each
    // of the 4 rows between.
    EXPECT_EQ(canvas.CountOf(kBlack), 2 * 10 + 2 * 4);
    // The null brush paints nothing and is no error; a deleted brush is.
    EXPECT_TRUE(FillRect(canvas.Dc(), &frame, reinterpret_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    DeleteObject(red);
    EXPECT_FALSE(FillRect(canvas.Dc(), &frame, red));
    EXPECT_EQ(canvas.CountOf(kBlack), 2 * 10 + 2 * 4);
}

TEST_F(GdiDrawTest, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    Canvas canvas;
    HBRUSH red = CreateSolidBrush(kRed);
    // The old brush is kept so that red can be selected out again before it is deleted.
    HGDIOBJ oldBrush = SelectObject(canvas.Dc(), red);
    ASSERT_TRUE(Rectangle(canvas.Dc(), 10, 10, 20, 20));
    EXPECT_EQ(canvas.Ink(), (RECT{10, 10, 20, 20}));
    EXPECT_EQ(canvas.At(10, 10), kBlack);
    EXPECT_EQ(canvas.At(19, 19), kBlack);
    // The one-pixel outline takes a ring off the 10 by 10 square, leaving 8 by 8 for the brush.
    EXPECT_EQ(canvas.CountOf(kRed), 8 * 8);
    // Without a pen the filled area is one pixel smaller on the right and bottom.
    SelectObject(canvas.Dc(), GetStockObject(NULL_PEN));
    ASSERT_TRUE(Rectangle(canvas.Dc(), 40, 40, 50, 50));
    EXPECT_EQ(canvas.At(40, 40), kRed);
    // With NULL_PEN the fill covers 40 to 48 in both directions.
    EXPECT_EQ(canvas.At(48, 48), kRed);
    EXPECT_EQ(canvas.At(49, 49), kWhite);
    SelectObject(canvas.Dc(), oldBrush);
    DeleteObject(red);
}

TEST_F(GdiDrawTest, PatBltOperations)
{
    Canvas canvas;
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(canvas.Dc(), red);
    ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 10, 10, PATCOPY));
    EXPECT_EQ(canvas.CountOf(kRed), 100);
    ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 5, 10, BLACKNESS));
    EXPECT_EQ(canvas.CountOf(kBlack), 50);
    ASSERT_TRUE(PatBlt(canvas.Dc(), 0, 0, 2, 10, WHITENESS));
    // The blits overlap: black covers columns 0 to 4, then white takes columns 0 and 1, leaving 3
    // columns of 10 rows.
    EXPECT_EQ(canvas.CountOf(kBlack), 30);
    // A negative extent reaches left of the point.
    ASSERT_TRUE(PatBlt(canvas.Dc(), 20, 0, -5, 1, BLACKNESS));
    // From x = 20 an extent of -5 covers columns 15 to 19; the starting point itself is not
    // painted.
    EXPECT_EQ(canvas.At(15, 0), kBlack);
    EXPECT_EQ(canvas.At(20, 0), kWhite);
    // SRCCOPY needs a source, and PatBlt has none to read.
    EXPECT_FALSE(PatBlt(canvas.Dc(), 0, 0, 1, 1, SRCCOPY));
    SelectObject(canvas.Dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(GdiDrawTest, DstInvertTwiceRestoresThePixels)
{
    Canvas canvas;
    MoveToEx(canvas.Dc(), 0, 5, nullptr);
    LineTo(canvas.Dc(), 60, 40);
    RECT r{20, 20, 30, 30};
    FillRect(canvas.Dc(), &r, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    // This is a copy of the pixels, so it keeps the state before the inversions.
    std::vector<std::uint32_t> before = canvas.Surface().pixels;
    ASSERT_TRUE(PatBlt(canvas.Dc(), 5, 5, 50, 50, DSTINVERT));
    // (6, 6) was white, as the line passes below it there, so inverting makes it black.
    EXPECT_EQ(canvas.At(6, 6), kBlack);
    EXPECT_NE(canvas.Surface().pixels, before);
    ASSERT_TRUE(PatBlt(canvas.Dc(), 5, 5, 50, 50, DSTINVERT));
    // Inverting flips every bit, so a second pass over the same area gives back the old values,
    // whatever colours lay there.
    EXPECT_EQ(canvas.Surface().pixels, before);
}

TEST_F(GdiDrawTest, DrawingStaysInsideTheVisibleRegion)
{
    gdi::Region visible(RECT{0, 0, 50, 50});
    visible.Subtract(RECT{10, 10, 20, 20});  // a window on top
    // The region is in surface coordinates and does not move with the origin, while drawing
    // coordinates are shifted by (5, 5).
    Canvas canvas(60, 60, POINT{5, 5}, visible);
    // Shifted by the origin this runs from -95 to 105, more than the whole surface, so only the
    // region limits the fill.
    RECT all{-100, -100, 100, 100};
    FillRect(canvas.Dc(), &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    EXPECT_EQ(canvas.At(49, 49), kBlack);
    EXPECT_EQ(canvas.At(50, 50), kWhite);
    EXPECT_EQ(canvas.At(15, 15), kWhite);
    // The 50 by 50 area less the 10 by 10 hole.
    EXPECT_EQ(canvas.CountOf(kBlack), 50 * 50 - 100);
    // Logical (0, 0) is the DC's origin on the surface.
    SetPixel(canvas.Dc(), 0, 0, kRed);
    EXPECT_EQ(canvas.At(5, 5), kRed);
    EXPECT_EQ(GetPixel(canvas.Dc(), 0, 0), kRed);
    EXPECT_EQ(GetPixel(canvas.Dc(), 10, 10), CLR_INVALID);  // (15, 15) is covered
}

TEST_F(GdiDrawTest, SaveDcAndRestoreDcBringBackClipColoursAndObjects)
{
    Canvas canvas;
    HDC dc = canvas.Dc();
    HBRUSH red = CreateSolidBrush(kRed);
    // Set before the first save, so green is what level 1 must bring back.
    SetTextColor(dc, kGreen);
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    IntersectClipRect(dc, 0, 0, 10, 10);
    SelectObject(dc, red);
    SetTextColor(dc, kRed);
    SetBkMode(dc, TRANSPARENT);
    EXPECT_EQ(SaveDC(dc), 2);
    ExcludeClipRect(dc, 0, 0, 5, 10);
    PatBlt(dc, 0, 0, 100, 100, PATCOPY);
    // Taking columns 0 to 4 out of the 10 by 10 clip leaves x from 5 to 10, although the blit asks
    // for 100 by 100.
    EXPECT_EQ(canvas.Ink(), (RECT{5, 0, 10, 10}));
    // A negative number counts back from the newest save, so -1 undoes level 2 only; the clip,
    // brush and colours set before it stay.
    ASSERT_TRUE(RestoreDC(dc, -1));  // back to the 10 × 10 clip
    PatBlt(dc, 0, 0, 100, 100, PATCOPY);
    EXPECT_EQ(canvas.Ink(), (RECT{0, 0, 10, 10}));
    ASSERT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), kGreen);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    // A new DC holds the stock white brush, and level 1 was saved before red was selected.
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // Both clip changes are gone, and the box is the whole default canvas again.
    EXPECT_EQ(box, (RECT{0, 0, 100, 80}));
    EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // Restoring level 1 has already taken red out of the DC, so it can be deleted.
    DeleteObject(red);
}

TEST_F(GdiDrawTest, ViewportOriginMovesDrawingAndClipFollowsDeviceCoordinates)
{
    Canvas canvas;
    HDC dc = canvas.Dc();
    SetViewportOrgEx(dc, 20, 10, nullptr);
    RECT r{0, 0, 2, 2};
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Ink(), (RECT{20, 10, 22, 12}));
    IntersectClipRect(dc, 0, 0, 5, 5);  // logical: device (20, 10)-(25, 15)
    RECT box;
    GetClipBox(dc, &box);
    // The clip box comes back in logical coordinates: device (20, 10)-(25, 15) less the viewport
    // origin (20, 10).
    EXPECT_EQ(box, (RECT{0, 0, 5, 5}));
    EXPECT_TRUE(PtVisible(dc, 4, 4));
    // The right edge is exclusive, so x = 5 is already outside.
    EXPECT_FALSE(PtVisible(dc, 5, 4));
}

TEST_F(GdiDrawTest, ScreenDrawingMovesTheSerialAndReportsDamage)
{
    gdi::InitScreen(240, 320, 96);
    HDC dc = gdi::CreateDeviceContext(&gdi::Screen(), POINT{0, 0}, gdi::Region(RECT{0, 0, 240, 320}));
    // Takes away damage left from before, so that the next report holds the fill below and nothing
    // else.
    gdi::TakeScreenDamage();
    std::uint64_t serial = gdi::ScreenSerial();
    RECT r{10, 20, 30, 40};
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_GT(gdi::ScreenSerial(), serial);
    EXPECT_EQ(gdi::TakeScreenDamage(), r);
    // Taking the damage also clears it, so a second call returns an empty rectangle.
    EXPECT_EQ(gdi::TakeScreenDamage(), (RECT{}));
    // Nothing visible drawn: no damage.
    serial = gdi::ScreenSerial();
    // The screen is 240 wide, so a rectangle starting at x = 300 lies wholly outside it.
    RECT outside{300, 300, 400, 400};
    FillRect(dc, &outside, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(gdi::ScreenSerial(), serial);
    // The top byte of a pixel is masked off, as only the colour matters here.
    EXPECT_EQ(gdi::Screen().At(10, 20) & 0xFFFFFF, 0u);
    EXPECT_TRUE(gdi::ReleaseDeviceContext(dc));
}

TEST_F(GdiDrawTest, DashedPensLeaveGapsAndWidePensDoNot)
{
    Canvas canvas;
    HPEN dashed = CreatePen(PS_DASH, 1, kBlack);
    HGDIOBJ old = SelectObject(canvas.Dc(), dashed);
    MoveToEx(canvas.Dc(), 0, 10, nullptr);
    LineTo(canvas.Dc(), 40, 10);
    int drawn = canvas.CountOf(kBlack);
    // The exact dash pattern is left open: more than half of the 40 pixels are drawn, but not all
    // of them.
    EXPECT_GT(drawn, 20);
    EXPECT_LT(drawn, 40);
    EXPECT_EQ(canvas.At(0, 10), kBlack);
    // Styles belong to one-pixel pens; a wide dashed pen draws solid.
    HPEN wide = CreatePen(PS_DASH, 2, kBlack);
    SelectObject(canvas.Dc(), wide);
    MoveToEx(canvas.Dc(), 0, 30, nullptr);
    LineTo(canvas.Dc(), 40, 30);
    // Two rows of 40 pixels without a gap, on top of the dashed line's count.
    EXPECT_EQ(canvas.CountOf(kBlack), drawn + 80);
    SelectObject(canvas.Dc(), old);
    DeleteObject(dashed);
    DeleteObject(wide);
}

TEST_F(GdiDrawTest, SunkenEdgesUseTheThreeDColoursAndAdjustTheRectangle)
{
    Canvas canvas;
    RECT r{10, 10, 30, 30};
    ASSERT_TRUE(DrawEdge(canvas.Dc(), &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
    // The edge is two pixels thick, an outer and an inner ring, and BF_ADJUST moves each side in
    // by 2 to leave the space within.
    EXPECT_EQ(r, (RECT{12, 12, 28, 28}));
    // Sunken means dark at the top left and light at the bottom right. The outer ring lies at 10
    // and 29, the inner one at 11 and 28.
    EXPECT_EQ(canvas.At(10, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(canvas.At(29, 29), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(canvas.At(11, 11), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(canvas.At(28, 28), GetSysColor(COLOR_3DLIGHT));
    // Without BF_MIDDLE the inside is not painted.
    EXPECT_EQ(canvas.At(12, 12), kWhite);
}

TEST_F(GdiDrawTest, DrawFocusRectTwiceLeavesNoTrace)
{
    Canvas canvas;
    RECT r{10, 10, 30, 20};
    std::vector<std::uint32_t> before = canvas.Surface().pixels;
    DrawFocusRect(canvas.Dc(), &r);
    EXPECT_EQ(canvas.At(10, 10), kBlack);
    // The outline is dotted: inverted pixels alternate with untouched ones.
    EXPECT_EQ(canvas.At(11, 10), kWhite);
    // Despite the gaps each side has at least one inverted pixel, so the ink still spans the full
    // rectangle.
    EXPECT_EQ(canvas.Ink(), r);
    DrawFocusRect(canvas.Dc(), &r);
    // The outline is drawn by inverting, so drawing it again at the same place removes it.
    EXPECT_EQ(canvas.Surface().pixels, before);
}

}  // namespace
}  // namespace qev::test

