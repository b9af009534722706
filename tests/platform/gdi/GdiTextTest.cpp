// Text: glyphs from both font families, extents, metrics, DrawTextW layout
// and & prefixes.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Canvas.h"
#include "TestDevice.h"

namespace qev::test {
namespace {

// Draws text on small canvases and judges it by the bounds of its ink, by pixel counts and by
// whole-picture comparison, so no reference images are stored. Expected positions are mostly
// computed from what the measuring calls report, which ties GetTextExtentPoint32W,
// GetTextMetricsW, ExtTextOutW and DrawTextW to one another. A fresh canvas for a drawing keeps
// ink from earlier text out of its bounds. Several tests rely on a new device context starting in
// opaque background mode with a default font; others switch to transparent mode so that only
// strokes count.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class GdiTextTest : public DeviceTest {
protected:
    // The pixels of one text drawn alone, for comparing texts.
    static std::vector<std::uint32_t> Drawn(const std::u16string& text, UINT format = DT_NOPREFIX)
    {
        // Every call draws on a new canvas of the same size, so two results can be compared
        // element by element.
        Canvas canvas(120, 40);
        RECT r{0, 0, 120, 40};
        // The -1 lets DrawTextW find the terminating null. A caller's format replaces the default
        // entirely, so passing 0 turns & processing on.
        DrawTextW(canvas.Dc(), text.c_str(), -1, &r, format);
        return canvas.Surface().pixels;
    }
};

TEST_F(GdiTextTest, LatinKanjiAndHalfWidthKatakanaRenderInsideTheirExtent)
{
    const std::u16string texts[] = {u"Registry", u"空きﾃﾞｰﾀ記憶用ﾒﾓﾘ", u"ﾒｲﾝﾊﾞｯﾃﾘ", u"極少 充電中"};
    for (const std::u16string& text : texts) {
        Canvas canvas(200, 40);
        // In opaque mode the background would be filled across the whole text cell; transparent
        // mode leaves the strokes to define the drawing.
        SetBkMode(canvas.Dc(), TRANSPARENT);
        SIZE extent;
        // Asserted, not just expected, because extent is uninitialised and the bounds below would
        // be meaningless after a failure.
        ASSERT_TRUE(GetTextExtentPoint32W(canvas.Dc(), text.c_str(), int(text.size()), &extent));
        ASSERT_TRUE(ExtTextOutW(canvas.Dc(), 10, 5, 0, nullptr, text.c_str(), UINT(text.size()), nullptr));
        RECT ink = canvas.Ink();
        SCOPED_TRACE(U8(text) + "\n" + canvas.Picture());
        EXPECT_GT(extent.cx, 0);
        EXPECT_GT(ink.right, ink.left);
        EXPECT_GE(ink.left, 10 - 1);  // a glyph may overhang its pen position by a pixel
        EXPECT_LE(ink.right, 10 + extent.cx + 1);
        EXPECT_GE(ink.top, 5);
        EXPECT_LE(ink.bottom, 5 + extent.cy);
        // Strokes, not only faint antialiased edges.
        int dark = 0;
        // A pixel counts as dark when its red channel is below 96 of 255. The bar rises with the
        // text: "Registry" has 8 characters and needs more than 40 dark pixels.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 200; ++x)
                dark += GetRValue(canvas.At(x, y)) < 96;
        EXPECT_GT(dark, 5 * int(text.size()));
    }
}

TEST_F(GdiTextTest, EveryCharacterHasItsOwnGlyphNotAMissingBox)
{
    // A face without the character would show the same box for each one.
    const std::u16string characters[] = {u"空", u"記", u"ﾒ", u"ﾓ", u"ﾞ", u"あ", u"A", u"g"};
    // Each new picture is compared with all earlier ones, so two characters that fall back to the
    // same box fail without the test knowing what that box looks like.
    std::vector<std::vector<std::uint32_t>> seen;
    for (const std::u16string& c : characters) {
        std::vector<std::uint32_t> pixels = Drawn(c);
        for (const auto& other : seen)
            EXPECT_NE(pixels, other) << U8(c);
        seen.push_back(pixels);
    }
}

TEST_F(GdiTextTest, OpaqueModeFillsTheTextBoxWithTheBackgroundColour)
{
    Canvas canvas;
    // The background mode is left at its opaque default, so the red cell behind the text makes the
    // ink bounds equal the measured extent exactly.
    SetBkColor(canvas.Dc(), kRed);
    SIZE extent;
    GetTextExtentPoint32W(canvas.Dc(), u"Hi", 2, &extent);
    ExtTextOutW(canvas.Dc(), 3, 4, 0, nullptr, u"Hi", 2, nullptr);
    EXPECT_EQ(canvas.Ink(), (RECT{3, 4, 3 + extent.cx, 4 + extent.cy}));
    EXPECT_EQ(canvas.At(3, 4), kRed);
    // ETO_OPAQUE fills the given rectangle; ETO_CLIPPED keeps the text inside it.
    Canvas clipped;
    // The box starts above and left of the text origin (2, 2) and is only 8 pixels wide, too
    // narrow for four W's. An exact match therefore needs both the fill outside the text and the
    // clipping on the right.
    RECT box{0, 0, 8, 30};
    // Transparent mode stops the text from filling its own cell, so the red can come only from
    // ETO_OPAQUE.
    SetBkMode(clipped.Dc(), TRANSPARENT);
    SetBkColor(clipped.Dc(), kRed);
    ExtTextOutW(clipped.Dc(), 2, 2, ETO_OPAQUE | ETO_CLIPPED, &box, u"WWWW", 4, nullptr);
    EXPECT_EQ(clipped.Ink(), box);
}

TEST_F(GdiTextTest, TextAlignmentPlacesThePointOnTheText)
{
    TEXTMETRICW tm;
    SIZE extent;
    {
        Canvas probe;
        GetTextMetricsW(probe.Dc(), &tm);
        GetTextExtentPoint32W(probe.Dc(), u"Hello", 5, &extent);
    }
    // The centred case derives its right edge from its left one, so an odd width loses no pixel to
    // the division: an extent of 31 gives 50 - 15 = 35 to 35 + 31 = 66.
    struct {
        UINT align;
        RECT box;  // where the text's cell must lie, for the point (50, 30)
    } const cases[] = {
        {TA_LEFT | TA_TOP, {50, 30, 50 + extent.cx, 30 + tm.tmHeight}},
        {TA_RIGHT | TA_TOP, {50 - extent.cx, 30, 50, 30 + tm.tmHeight}},
        {TA_CENTER | TA_BOTTOM, {50 - extent.cx / 2, 30 - tm.tmHeight, 50 - extent.cx / 2 + extent.cx, 30}},
        {TA_LEFT | TA_BASELINE, {50, 30 - tm.tmAscent, 50 + extent.cx, 30 + tm.tmDescent}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        SetBkColor(canvas.Dc(), kRed);
        SetTextAlign(canvas.Dc(), c.align);
        EXPECT_EQ(GetTextAlign(canvas.Dc()), c.align);
        ExtTextOutW(canvas.Dc(), 50, 30, 0, nullptr, u"Hello", 5, nullptr);
        EXPECT_EQ(canvas.Ink(), c.box) << c.align;
    }
    // With TA_UPDATECP the text starts at the current position and moves it.
    Canvas canvas;
    SetTextAlign(canvas.Dc(), TA_UPDATECP);
    MoveToEx(canvas.Dc(), 5, 5, nullptr);
    // The point (0, 0) is ignored under TA_UPDATECP; the text starts at (5, 5), set by MoveToEx.
    ExtTextOutW(canvas.Dc(), 0, 0, 0, nullptr, u"Hello", 5, nullptr);
    POINT position;
    // MoveToEx reports the position it replaces, which is how the pen's end point is read back.
    MoveToEx(canvas.Dc(), 0, 0, &position);
    EXPECT_EQ(position.x, 5 + extent.cx);
    EXPECT_EQ(position.y, 5);
}

TEST_F(GdiTextTest, MetricsFollowTheRequestedHeightAndWeight)
{
    Canvas canvas;
    TEXTMETRICW normal, bold, cell;
    HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
    HFONT heavy = CreateFontW(-12, 0, 0, 0, FW_SEMIBOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    HFONT tall = CreateFontW(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"MS UI Gothic");
    SIZE normalSize, boldSize;
    // Only the first SelectObject result is kept: it is the context's original font, which must be
    // selected again before the three created ones are deleted.
    HGDIOBJ old = SelectObject(canvas.Dc(), font);
    GetTextMetricsW(canvas.Dc(), &normal);
    GetTextExtentPoint32W(canvas.Dc(), u"Memory", 6, &normalSize);
    SelectObject(canvas.Dc(), heavy);
    GetTextMetricsW(canvas.Dc(), &bold);
    GetTextExtentPoint32W(canvas.Dc(), u"Memory", 6, &boldSize);
    SelectObject(canvas.Dc(), tall);
    GetTextMetricsW(canvas.Dc(), &cell);
    SelectObject(canvas.Dc(), old);
    // A negative height is the character height: the cell adds internal leading.
    EXPECT_EQ(normal.tmHeight - normal.tmInternalLeading, 12);
    EXPECT_EQ(normal.tmAscent + normal.tmDescent, normal.tmHeight);
    EXPECT_EQ(normalSize.cy, normal.tmHeight);
    // The requested weight must come back as it was given, not rounded up to FW_BOLD.
    EXPECT_EQ(bold.tmWeight, FW_SEMIBOLD);
    EXPECT_GT(boldSize.cx, normalSize.cx);
    // A positive height is the cell height.
    EXPECT_NEAR(cell.tmHeight, 20, 1);
    for (HFONT f : {font, heavy, tall})
        EXPECT_TRUE(DeleteObject(f));
}

// Weights of 600 and more draw heavier strokes, whether the face has a
// bold file (Latin) or is emboldened (the Japanese face has none).
TEST_F(GdiTextTest, SemiboldAndHeavierDrawBoldInEveryScript)
{
    // The last case names a Latin face for katakana text, so the weight must also survive the
    // change to a face that has the glyphs.
    const struct {
        const WCHAR* text;
        const WCHAR* face;
    } cases[] = {{u"Memory", nullptr}, {u"空きﾒﾓﾘ", nullptr}, {u"ﾊﾞｯﾃﾘ", u"Tahoma"}};
    for (const auto& c : cases) {
        int ink[3] = {};
        const int weights[3] = {FW_NORMAL, FW_SEMIBOLD, FW_BOLD};
        for (int i = 0; i < 3; ++i) {
            Canvas canvas(120, 40);
            HFONT font = CreateFontW(-12, 0, 0, 0, weights[i], 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
            HGDIOBJ old = SelectObject(canvas.Dc(), font);
            SetTextColor(canvas.Dc(), RGB(0, 0, 0));
            SetBkMode(canvas.Dc(), TRANSPARENT);
            ExtTextOutW(canvas.Dc(), 4, 4, 0, nullptr, c.text, UINT(wcslen(c.text)), nullptr);
            SelectObject(canvas.Dc(), old);
            DeleteObject(font);
            // Everything that is not pure white counts as ink, including antialiased edges.
            ink[i] = 120 * 40 - canvas.CountOf(RGB(255, 255, 255));
        }
        // Integer arithmetic for "over 10 percent more": 200 normal pixels require more than 220.
        EXPECT_GT(ink[1], ink[0] * 11 / 10) << U8(c.text);
        EXPECT_GT(ink[2], ink[0] * 11 / 10) << U8(c.text);
    }
}

TEST_F(GdiTextTest, ExtentsAreSumsOfCharacterWidths)
{
    Canvas canvas;
    SIZE ab, a, b;
    GetTextExtentPoint32W(canvas.Dc(), u"AB", 2, &ab);
    GetTextExtentPoint32W(canvas.Dc(), u"A", 1, &a);
    GetTextExtentPoint32W(canvas.Dc(), u"B", 1, &b);
    EXPECT_EQ(ab.cx, a.cx + b.cx);
    int fit = 0, dx[3];
    SIZE size;
    // The limit is exactly the width of "AB", so two characters fit. The partial widths in dx are
    // cumulative and expected for all three characters, and size covers the whole string rather
    // than the part that fits.
    ASSERT_TRUE(GetTextExtentExPointW(canvas.Dc(), u"ABA", 3, a.cx + b.cx, &fit, dx, &size));
    EXPECT_EQ(fit, 2);
    EXPECT_EQ(dx[0], a.cx);
    EXPECT_EQ(dx[2], size.cx);
}

// Each alignment constrains a different edge of the ink, so a case carries its own check beside
// its format.
struct AlignCase {
    UINT format;
    std::function<void(const RECT& ink, const RECT& box)> check;
};

TEST_F(GdiTextTest, DrawTextAlignsWithinItsRectangle)
{
    const RECT box{10, 10, 110, 50};
    const AlignCase cases[] = {
        {DT_LEFT | DT_SINGLELINE | DT_VCENTER,
         [](const RECT& ink, const RECT& b) { EXPECT_LE(ink.left, b.left + 2); }},
        {DT_RIGHT | DT_SINGLELINE | DT_VCENTER,
         [](const RECT& ink, const RECT& b) { EXPECT_GE(ink.right, b.right - 2); }},
        {DT_CENTER | DT_SINGLELINE | DT_VCENTER,
         [](const RECT& ink, const RECT& b) {
             // The box's middle is (10 + 110) / 2 = 60, so the ink's middle may lie from 58 to 62.
             EXPECT_NEAR((ink.left + ink.right) / 2, (b.left + b.right) / 2, 2);
         }},
    };
    for (const AlignCase& c : cases) {
        Canvas canvas(120, 60);
        RECT r = box;
        int height = DrawTextW(canvas.Dc(), u"Value", -1, &r, c.format);
        RECT ink = canvas.Ink();
        SCOPED_TRACE(canvas.Picture());
        EXPECT_GT(height, 0);
        c.check(ink, box);
        EXPECT_NEAR((ink.top + ink.bottom) / 2, (box.top + box.bottom) / 2, 3);
        EXPECT_GE(ink.left, box.left);
        EXPECT_LE(ink.right, box.right);
    }
    // Bottom alignment puts the line on the rectangle's bottom edge.
    Canvas canvas(120, 60);
    RECT r = box;
    // "Value" has no descender, so its strokes end above the cell's bottom. The red background
    // makes the ink reach the edge being tested.
    SetBkColor(canvas.Dc(), kRed);
    DrawTextW(canvas.Dc(), u"Value", -1, &r, DT_SINGLELINE | DT_BOTTOM);
    EXPECT_EQ(canvas.Ink().bottom, box.bottom);
}

TEST_F(GdiTextTest, CalcRectMeasuresWithoutDrawing)
{
    Canvas canvas(200, 200);
    TEXTMETRICW tm;
    GetTextMetricsW(canvas.Dc(), &tm);
    SIZE extent;
    GetTextExtentPoint32W(canvas.Dc(), u"One line", 8, &extent);
    // The rectangle starts 1 by 1 to show that DT_CALCRECT moves the right and bottom edges out to
    // the text while left and top stay at 5.
    RECT single{5, 5, 6, 6};
    EXPECT_EQ(DrawTextW(canvas.Dc(), u"One line", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    EXPECT_EQ(single, (RECT{5, 5, 5 + extent.cx, 5 + tm.tmHeight}));
    // Line breaks and word wrapping add lines; the width never exceeds the box.
    RECT lines{0, 0, 200, 0};
    // "\r\n" must count as one break, like the lone "\n", or the total would be four lines.
    EXPECT_EQ(DrawTextW(canvas.Dc(), u"first\r\nsecond\nthird", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    RECT wrapped{0, 0, 60, 0};
    int height = DrawTextW(canvas.Dc(), u"Can't set registry value here", -1, &wrapped, DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GE(height, 3 * tm.tmHeight);
    EXPECT_EQ(height % tm.tmHeight, 0);
    EXPECT_LE(wrapped.right, 60);
    // Japanese text wraps between its characters.
    RECT japanese{0, 0, 40, 0};
    EXPECT_GE(DrawTextW(canvas.Dc(), u"空きﾌﾟﾛｸﾞﾗﾑ実行用ﾒﾓﾘ", -1, &japanese, DT_CALCRECT | DT_WORDBREAK),
              2 * tm.tmHeight);
    EXPECT_LE(japanese.right, 40);
    // Checked last so that it covers all the measuring calls above: an untouched canvas has an
    // empty ink rectangle.
    EXPECT_EQ(canvas.Ink(), (RECT{}));
}

TEST_F(GdiTextTest, WrappedTextIsDrawnOnSuccessiveLines)
{
    Canvas canvas(80, 100);
    TEXTMETRICW tm;
    GetTextMetricsW(canvas.Dc(), &tm);
    RECT r{0, 0, 80, 100};
    int height = DrawTextW(canvas.Dc(), u"alpha beta gamma delta", -1, &r, DT_WORDBREAK);
    RECT ink = canvas.Ink();
    EXPECT_GT(height, tm.tmHeight);
    EXPECT_GT(ink.bottom, tm.tmHeight);
    // The rectangle starts at y = 0, so the returned height is also the bottom coordinate of the
    // last line.
    EXPECT_LE(ink.bottom, height);
    EXPECT_LE(ink.right, 80);
}

TEST_F(GdiTextTest, AmpersandPrefixesUnderlineAndDoubleAmpersandShowsOne)
{
    // Format 0 leaves prefix processing on, so "&&" collapses to one ampersand; DT_NOPREFIX takes
    // the single one literally.
    EXPECT_EQ(Drawn(u"A&&B", 0), Drawn(u"A&B", DT_NOPREFIX));
    EXPECT_NE(Drawn(u"&Edit", 0), Drawn(u"Edit", DT_NOPREFIX));
    EXPECT_EQ(Drawn(u"&Edit", DT_HIDEPREFIX), Drawn(u"Edit", DT_NOPREFIX));
    // The underline is a row below the baseline under the first letter only.
    Canvas plain(120, 40), prefixed(120, 40);
    RECT r{0, 0, 120, 40};
    DrawTextW(plain.Dc(), u"Edit", -1, &r, DT_NOPREFIX);
    DrawTextW(prefixed.Dc(), u"&Edit", -1, &r, 0);
    RECT a = plain.Ink(), b = prefixed.Ink();
    EXPECT_GT(b.bottom, a.bottom - 1);
    SIZE e;
    GetTextExtentPoint32W(plain.Dc(), u"E", 1, &e);
    int underlineRow = -1;
    // Column 1 lies under the "E" and column e.cx + 2 under the letters after it. The row sought
    // is blank in the plain drawing, inked under the "E" in the prefixed one and still white
    // further right. The result stays -1 if no row qualifies.
    for (int y = 0; y < 40 && underlineRow < 0; ++y)
        if (plain.At(1, y) == kWhite && prefixed.At(1, y) != kWhite && prefixed.At(e.cx + 2, y) == kWhite)
            underlineRow = y;
    EXPECT_GE(underlineRow, 0) << prefixed.Picture();
}

TEST_F(GdiTextTest, EndEllipsisKeepsALongLineInsideItsRectangle)
{
    Canvas canvas(200, 30);
    RECT r{0, 0, 60, 30};
    // DT_NOCLIP matters here: with clipping off, only shortening the text can keep it within 60
    // pixels.
    DrawTextW(canvas.Dc(), u"HKEY_LOCAL_MACHINE\\Software", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    EXPECT_LE(canvas.Ink().right, 60);
    Canvas unclipped(200, 30);
    // The control for the other two drawings: without ellipsis or clipping the same text does run
    // past 60.
    DrawTextW(unclipped.Dc(), u"HKEY_LOCAL_MACHINE\\Software", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(unclipped.Ink().right, 60);
    Canvas clipped(200, 30);
    DrawTextW(clipped.Dc(), u"HKEY_LOCAL_MACHINE\\Software", -1, &r, DT_SINGLELINE);
    EXPECT_LE(clipped.Ink().right, 60);
}

TEST_F(GdiTextTest, DefaultFontScalesWithTheScreenResolution)
{
    TEXTMETRICW at96, at192;
    gdi::InitScreen(240, 320, 96);
    ASSERT_TRUE(gdi::FontMetrics(gdi::DefaultGuiFont(), &at96));
    // The first metrics are already copied into at96, and the default font is asked for again
    // after the screen changes. Doubling 96 to 192 should double the height, give or take a pixel
    // of rounding: 13 would allow 25 to 27.
    gdi::InitScreen(480, 640, 192);
    ASSERT_TRUE(gdi::FontMetrics(gdi::DefaultGuiFont(), &at192));
    EXPECT_NEAR(at192.tmHeight, 2 * at96.tmHeight, 1);
    // Both widths are measured on the 192 dpi screen set up last, so they differ by weight and not
    // by resolution.
    EXPECT_GT(gdi::MeasureText(gdi::BoldGuiFont(), u"Title").cx, gdi::MeasureText(gdi::DefaultGuiFont(), u"Title").cx);
}

}  // namespace
}  // namespace qev::test
