// The status bar: parts and their texts, types and rectangles, the simple
// mode, the window text as part 0's text, owner-drawn parts, its height
// from its font, its borders and texts on the screen (cut to their
// parts), and its placement by the CCS_ styles at 96 and 192 dpi.
#include <string>
#include <vector>

#include <qev/script.h>

#include "BarsTest.h"

namespace qev::test {
namespace {

class StatusBarTest : public BarsTest {
protected:
    // Measures the font on the current screen, so the result must be fetched again after StartVga
    // changes the dpi. The old font is selected back before the context is released.
    static int FontHeight()
    {
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        TEXTMETRICW tm{};
        GetTextMetricsW(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return tm.tmHeight;
    }
    // The low byte of part is the index; an SBT_ type may be combined with it in the bits above.
    static LRESULT Set(HWND bar, WPARAM part, const WCHAR* text)
    {
        return SendMessageW(bar, SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text));
    }
    // Returns the part's text and, if asked, the raw result: the length in the low word and the
    // type in the high word. The text must fit 128 characters with its terminator. The buffer
    // starts out zeroed, so a part that doesn't exist reads as empty.
    static std::u16string Get(HWND bar, WPARAM part, LRESULT* info = nullptr)
    {
        WCHAR buffer[128] = {};
        LRESULT result = SendMessageW(bar, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(buffer));
        if (info)
            *info = result;
        return buffer;
    }
    // No size is given, since the bar works out its own height and place. The id comes back as
    // wParam of WM_DRAWITEM.
    HWND MakeBar(DWORD style = 0) { return MakeChild(STATUSCLASSNAMEW, style, 12600, 0, 0, 0, 0); }
};

TEST_F(StatusBarTest, PartsKeepTheirTextsTypesAndRectangles)
{
    HWND bar = MakeBar();
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 1);
    // These are right edges, not widths; -1 runs the last part to the end of the bar.
    const int rights[] = {60, 120, -1};
    EXPECT_TRUE(SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights)));
    // A count of 0 or above 256 is refused, and the three parts set before must survive, as the
    // next query shows.
    EXPECT_FALSE(SendMessageW(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(rights)));
    EXPECT_FALSE(SendMessageW(bar, SB_SETPARTS, 257, reinterpret_cast<LPARAM>(rights)));
    int got[4] = {};
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(got)), 3);
    // The answer is the full count of 3, but only the two requested edges are written, so the
    // third entry keeps its 0.
    EXPECT_EQ(std::vector<int>(got, got + 3), (std::vector<int>{60, 120, 0}));

    // The cases run in order on one bar and build on each other. Part 1 is first "two" without
    // borders and then empty with type 0, so setting a text replaces the type as well. Index 3 is
    // one past the last part.
    struct Case {
        const char* what;
        WPARAM part;
        const WCHAR* text;
        LRESULT set;
        LRESULT info;
        std::u16string read;
    } cases[] = {
        {"plain", 0, u"HKEY_LOCAL_MACHINE", TRUE, MAKELONG(18, 0), u"HKEY_LOCAL_MACHINE"},
        {"no borders", 1 | SBT_NOBORDERS, u"two", TRUE, MAKELONG(3, SBT_NOBORDERS), u"two"},
        {"popout", 2 | SBT_POPOUT, u"three", TRUE, MAKELONG(5, SBT_POPOUT), u"three"},
        {"empty", 1, u"", TRUE, MAKELONG(0, 0), u""},
        {"no such part", 3, u"four", FALSE, 0, u""},
    };
    for (const Case& c : cases) {
        // The part goes in with its type bits, while the reads below use only the index: 1 |
        // SBT_NOBORDERS is masked back to 1.
        EXPECT_EQ(Set(bar, c.part, c.text), c.set) << c.what;
        LRESULT info = 0;
        EXPECT_EQ(Get(bar, c.part & 0xFF, &info), c.read) << c.what;
        EXPECT_EQ(info, c.info) << c.what;
        EXPECT_EQ(SendMessageW(bar, SB_GETTEXTLENGTHW, c.part & 0xFF, 0), c.info) << c.what;
    }
    // Part 0's text is the window's text, both ways.
    WCHAR text[64];
    GetWindowTextW(bar, text, 64);
    EXPECT_EQ(std::u16string(text), u"HKEY_LOCAL_MACHINE");
    SetWindowTextW(bar, u"HKEY_CURRENT_USER\\Software");
    EXPECT_EQ(Get(bar, 0), u"HKEY_CURRENT_USER\\Software");

    RECT client, r;
    GetClientRect(bar, &client);
    // Two pixels stay free above and below, and two between parts: the second starts at 60 + 2 =
    // 62, the third at 120 + 2 = 122.
    const std::vector<LONG> expected[] = {{0, 2, 60, client.bottom - 2},
                                          {62, 2, 120, client.bottom - 2},
                                          {122, 2, client.right, client.bottom - 2}};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, i, reinterpret_cast<LPARAM>(&r))) << i;
        EXPECT_EQ(Corners(r), expected[i]) << "part " << i;
    }
    EXPECT_FALSE(SendMessageW(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&r)));
    int borders[3] = {};
    EXPECT_TRUE(SendMessageW(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    // The same numbers as in the rectangles: nothing at the sides, 2 above and below, 2 between
    // parts.
    EXPECT_EQ(std::vector<int>(borders, borders + 3), (std::vector<int>{0, 2, 2}));

    // The simple mode shows its own text across the bar; the parts keep theirs.
    EXPECT_FALSE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
    SendMessageW(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessageW(bar, SB_ISSIMPLE, 0, 0));
    // SB_SIMPLEID addresses the simple text instead of a part, so the texts of the parts must read
    // back unchanged once the mode ends.
    EXPECT_TRUE(Set(bar, SB_SIMPLEID, u"simple"));
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(Corners(r), (std::vector<LONG>{0, 2, client.right, client.bottom - 2}));
    SendMessageW(bar, SB_SIMPLE, FALSE, 0);
    EXPECT_EQ(Get(bar, 1), u"");
    EXPECT_EQ(Get(bar, 2), u"three");
}

// With SBT_OWNERDRAW the last argument is a plain value that the bar keeps and hands to the
// parent, not a pointer to text. Reading the part returns that value as the result, so no buffer
// is passed.
TEST_F(StatusBarTest, OwnerDrawnPartsAreDrawnByTheParent)
{
    HWND bar = MakeBar();
    const int rights[] = {100, -1};
    SendMessageW(bar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights));
    Take();
    EXPECT_TRUE(SendMessageW(bar, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0x1234));
    EXPECT_EQ(SendMessageW(bar, SB_GETTEXTW, 1, 0), 0x1234);
    // The request comes with the painting, so the messages must be pumped before the list is
    // taken.
    device::PumpMessages();
    std::vector<Heard> heard = Take();
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].message, UINT(WM_DRAWITEM));
    EXPECT_EQ(heard[0].wParam, 12600U);
    EXPECT_EQ(heard[0].from, bar);
    EXPECT_EQ(heard[0].code, 1U);
    EXPECT_EQ(heard[0].data, 0x1234U);
    RECT client;
    GetClientRect(bar, &client);
    // The rectangle lies inside the part's one-pixel edge: the part starts at 100 + 2 = 102, so
    // drawing starts at 103, and the 2 pixels of border above become 3.
    EXPECT_EQ(Corners(heard[0].rect), (std::vector<LONG>{103, 3, client.right - 1, client.bottom - 3}));
}

// The bar's height is its font's line, one pixel of edge above and below
// and the two-pixel border; SB_SETMINHEIGHT counts from the next WM_SIZE.
TEST_F(StatusBarTest, HeightFollowsTheFontAndTheLeastHeight)
{
    HWND bar = MakeBar();
    RECT r = WindowRectIn(bar);
    EXPECT_EQ(r.bottom - r.top, FontHeight() + 2 + 4);
    SendMessageW(bar, SB_SETMINHEIGHT, 40, 0);
    EXPECT_EQ(WindowRectIn(bar).bottom - WindowRectIn(bar).top, FontHeight() + 2 + 4);
    SendMessageW(bar, WM_SIZE, 0, 0);
    // The least height doesn't include the border: 40 + 2 + 2 = 44.
    EXPECT_EQ(WindowRectIn(bar).bottom - WindowRectIn(bar).top, 44);
}

TEST_F(StatusBarTest, BordersAndTextsAreDrawnAndCutToTheirParts)
{
    HWND bar = MakeBar();
    const int rights[] = {60, 120, -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(rights));
    // Wider than the 60 pixels of its part, while the neighbour is empty and borderless, so any
    // other colour there would be spilled text.
    Set(bar, 0, u"MMMMMMMMMMMMMMMMMMMM");
    Set(bar, 1 | SBT_NOBORDERS, u"");
    Set(bar, 2 | SBT_POPOUT, u"");
    RECT client;
    GetClientRect(bar, &client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE), shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), ink = GetSysColor(COLOR_BTNTEXT);
    int bottom = client.bottom - 2;
    // Sunken: shadow at the top left, highlight at the bottom right.
    EXPECT_EQ(PixelAt(bar, 0, 2), shadow);
    // Right and bottom edges are exclusive: the last column of a part ending at 60 is 59, and its
    // last row is bottom - 1.
    EXPECT_EQ(PixelAt(bar, 59, bottom - 1), light);
    EXPECT_EQ(PixelAt(bar, 0, 1), face);  // the border above the parts
    // No border; raised.
    EXPECT_EQ(PixelAt(bar, 62, 2), face);
    // A raised part uses a different pair of colours from the sunken one, not the same pair
    // swapped.
    EXPECT_EQ(PixelAt(bar, 122, 2), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(PixelAt(bar, client.right - 1, bottom - 1), GetSysColor(COLOR_3DDKSHADOW));
    // The long text has ink inside its part and none beyond its edge.
    bool inked = false, spilled = false;
    // The ranges leave out the edge lines, so a border can't pass for ink. The second range starts
    // at 60 to take in the gap between the parts as well. Once a flag is set, the || skips further
    // reads, each of which pumps messages.
    for (int y = 3; y < bottom - 1; ++y) {
        for (int x = 3; x < 59; ++x)
            inked = inked || PixelAt(bar, x, y) == ink;
        for (int x = 60; x < 120; ++x)
            spilled = spilled || PixelAt(bar, x, y) != face;
    }
    EXPECT_TRUE(inked);
    EXPECT_FALSE(spilled);
}

// keepsPlace is looked at before atTop, so the CCS_NOPARENTALIGN case leaves atTop false although
// its style includes CCS_TOP.
struct Placement {
    const char* what;
    DWORD style;
    bool keepsPlace;
    bool atTop;
};

// The main window's bar: created at 0 size (so at the bottom), then given
// CCS_TOP | CCS_NOPARENTALIGN and moved where the panes end; a WM_SIZE
// then keeps its place and width.
TEST_F(StatusBarTest, CcsStylesPlaceTheBarAt96And192Dpi)
{
    for (int scale : {1, 2}) {
        if (scale == 2)
            StartVga();
        RECT client;
        GetClientRect(parent_, &client);
        // The border and edges grow with the dpi, 6 pixels and then 12; the font's line is
        // measured anew on the current device.
        int height = FontHeight() + 6 * scale;
        const Placement cases[] = {
            {"bottom by default", 0, false, false},
            {"CCS_BOTTOM", CCS_BOTTOM, false, false},
            {"CCS_TOP", CCS_TOP, false, true},
            {"CCS_NOPARENTALIGN", CCS_TOP | CCS_NOPARENTALIGN, true, false},
        };
        for (const Placement& c : cases) {
            // The height of 7 is ignored in all cases. The position and width count only where the
            // place is kept: at scale 2 that is {10, 100, 210, 100 + height}.
            HWND bar = MakeChild(STATUSCLASSNAMEW, c.style, 12600, 5 * scale, 50 * scale, 100 * scale, 7);
            std::vector<LONG> expected = c.keepsPlace ? std::vector<LONG>{5 * scale, 50 * scale, 105 * scale, 50 * scale + height}
                                         : c.atTop    ? std::vector<LONG>{0, 0, client.right, height}
                                                      : std::vector<LONG>{0, client.bottom - height, client.right, client.bottom};
            EXPECT_EQ(Corners(WindowRectIn(bar)), expected) << c.what << " at scale " << scale;
            DestroyWindow(bar);
        }
        HWND bar = MakeChild(STATUSCLASSNAMEW, 0, 12600, 0, 0, 0, 0);
        // Setting the style bits alone must not move the bar, which is still at the bottom in the
        // next check.
        SetWindowLongW(bar, GWL_STYLE, GetWindowLongW(bar, GWL_STYLE) | CCS_TOP | CCS_NOPARENTALIGN);
        EXPECT_EQ(Corners(WindowRectIn(bar)), (std::vector<LONG>{0, client.bottom - height, client.right, client.bottom}));
        MoveWindow(bar, 0, 100 * scale, client.right, height, TRUE);
        // Without CCS_NOPARENTALIGN this message would send the bar back to an edge of the parent.
        SendMessageW(bar, WM_SIZE, 0, 0);
        EXPECT_EQ(Corners(WindowRectIn(bar)), (std::vector<LONG>{0, 100 * scale, client.right, 100 * scale + height}));
        // The screen shows the text at its new place.
        SendMessageW(bar, SB_SETTEXTW, SBT_NOBORDERS, reinterpret_cast<LPARAM>(u"HKEY_CLASSES_ROOT"));
        std::string json = device::WindowTreeJson();
        // Searches for one unbroken piece of text, so it depends on the order and spacing of these
        // three keys. The text of part 0 appears here because it is also the window's text.
        EXPECT_NE(json.find(R"("class": "msctls_statusbar32", "id": 12600, "text": "HKEY_CLASSES_ROOT")"), std::string::npos)
            << json;
        DestroyWindow(bar);
    }
}

}  // namespace
}  // namespace qev::test
