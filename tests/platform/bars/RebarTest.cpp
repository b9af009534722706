// The rebar: bands inserted, changed and deleted, the rows and heights
// they give, RBN_HEIGHTCHANGE whenever the bar's height changes (and only
// then, with the new height already in place), the child's place in its
// band, its placement by the CCS_ styles, and its children's commands
// passed on to its parent.
#include <vector>

#include <qev/script.h>

#include "BarsTest.h"

namespace qev::test {
namespace {

// CCS_NOPARENTALIGN keeps the position and width given at creation, and CCS_NODIVIDER saves the
// two pixels at the top. RBS_BANDBORDERS adds space between bands only, so a single band of 24
// still makes a bar of 24.
constexpr DWORD kProgramRebarStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_BANDBORDERS | CCS_NODIVIDER |
                                     CCS_NOPARENTALIGN | CCS_TOP;

class RebarTest : public BarsTest {
protected:
    // Adds a band whose child has no least width and must be at least cyMin high. The default
    // index of -1 appends it; another value puts it at that index. Returns whether the rebar
    // accepted it.
    static bool InsertBand(HWND rebar, HWND child, UINT cyMin, UINT id, UINT style = 0, WPARAM at = WPARAM(-1))
    {
        REBARBANDINFOW band{};
        band.cbSize = sizeof band;
        band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_SIZE;
        band.fStyle = style;
        band.hwndChild = child;
        band.cxMinChild = 0;
        band.cyMinChild = cyMin;
        band.wID = id;
        band.cx = 0;
        return SendMessageW(rebar, RB_INSERTBANDW, at, reinterpret_cast<LPARAM>(&band)) != 0;
    }

    // Gives one entry for each RBN_HEIGHTCHANGE since the last Take, holding the height the bar's
    // window had on arrival. The length thus checks how often the bar told its parent, and the
    // values check that it resized first. Other recorded messages are dropped along the way.
    std::vector<UINT> HeightChanges()
    {
        std::vector<UINT> codes;
        for (const Heard& h : Take())
            if (h.message == WM_NOTIFY && h.code == RBN_HEIGHTCHANGE)
                codes.push_back(UINT(h.fromHeight));
        return codes;
    }
};

// The main window's sequence: a rebar as large as the screen, a toolbar
// inside it in one band of the least height 24.
TEST_F(RebarTest, TheProgramsBandGivesAToolbarRowAndTellsTheParent)
{
    HWND rebar = MakeChild(REBARCLASSNAMEW, kProgramRebarStyle, 13200, 0, 0, 240, 320);
    EXPECT_EQ(Corners(WindowRectIn(rebar)), (std::vector<LONG>{0, 0, 240, 0}));  // no band, no height
    // Shrinking from the requested 320 to 0 during creation is not reported.
    EXPECT_EQ(HeightChanges(), std::vector<UINT>{});
    // Created with no size at all: the band has to give it its 240 x 24.
    HWND toolbar = MakeProgramToolbar(rebar, 0, 0, 0, 0);
    // Drops whatever making the toolbar sent, so that the count below belongs to the band alone.
    Take();
    ASSERT_TRUE(InsertBand(rebar, toolbar, 24, 13301));
    device::PumpMessages();
    // The notification comes once the bar already has its new height.
    std::vector<Heard> heard = Take();
    // Must be an assertion that stops the test, since the next lines index into the list.
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].message, UINT(WM_NOTIFY));
    EXPECT_EQ(heard[0].code, RBN_HEIGHTCHANGE);
    EXPECT_EQ(heard[0].wParam, 13200U);
    EXPECT_EQ(heard[0].from, rebar);
    EXPECT_EQ(heard[0].fromHeight, 24);
    EXPECT_EQ(Corners(WindowRectIn(rebar)), (std::vector<LONG>{0, 0, 240, 24}));
    EXPECT_EQ(Corners(WindowRectIn(toolbar)), (std::vector<LONG>{0, 0, 240, 24}));
    EXPECT_EQ(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0), 24);
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(rebar, RB_IDTOINDEX, 13301, 0), 0);
    // An id that no band has gives -1, which can't be mistaken for the first band's index 0.
    EXPECT_EQ(SendMessageW(rebar, RB_IDTOINDEX, 5, 0), -1);
    RECT r{};
    ASSERT_TRUE(SendMessageW(rebar, RB_GETRECT, 0, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(Corners(r), (std::vector<LONG>{0, 0, 240, 24}));
    EXPECT_FALSE(SendMessageW(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&r)));

    REBARBANDINFOW info{};
    info.cbSize = sizeof info;
    // Only the fields named in the mask are filled in.
    info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_STYLE;
    ASSERT_TRUE(SendMessageW(rebar, RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(info.hwndChild, toolbar);
    EXPECT_EQ(info.cyMinChild, 24U);
    EXPECT_EQ(info.wID, 13301U);
    EXPECT_EQ(info.fStyle, 0U);
    // The rebar has to refuse such a record both for reading and for inserting. The one band stays
    // as it was, and the tap below relies on it.
    info.cbSize = 8;  // too small a record
    EXPECT_FALSE(SendMessageW(rebar, RB_GETBANDINFOW, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_FALSE(SendMessageW(rebar, RB_INSERTBANDW, WPARAM(-1), reinterpret_cast<LPARAM>(&info)));

    // A tap on a toolbar button reaches the rebar's parent with the
    // toolbar as the sender.
    Take();
    // The point lies in the first button, command 40204. The parent hears three messages: the
    // start of the drag first and the command last, with the middle one only counted. The high
    // word of the command's wParam is 0, the code of a plain click.
    TapAt(toolbar, 12, 10);
    heard = Take();
    ASSERT_EQ(heard.size(), 3U);
    EXPECT_EQ(heard[0].code, TBN_BEGINDRAG);
    EXPECT_EQ(heard[0].from, toolbar);
    EXPECT_EQ(heard[2].message, UINT(WM_COMMAND));
    EXPECT_EQ(heard[2].wParam, MAKEWPARAM(40204, 0));
    EXPECT_EQ(heard[2].from, toolbar);
}

// What a second band does to a bar that already holds one band 24 high and 120 wide. The rows and
// height are those after the insertion; a hidden band has an empty rectangle.
struct BandCase {
    const char* what;
    DWORD rebarStyle;
    UINT secondStyle;
    UINT secondHeight;
    LRESULT rows;
    LRESULT height;
    RECT second;  // the second band's rectangle
};

// The heights add up as follows. Without RBS_VARHEIGHT both rows take the tallest height, 30 + 30
// = 60; with it each keeps its own, 24 + 30 = 54. Band borders put 2 pixels between the rows,
// making 56 with the second row from 26. A divider puts its 2 pixels at the top, which gives the
// same numbers. A child edge adds 4 to its own band, 24 + 34 = 58. In a single row the borders
// move the second band from 120 to 122.
TEST_F(RebarTest, RowsAndHeightsFollowTheBandsAndStyles)
{
    const BandCase cases[] = {
        {"one row, gripper", CCS_NODIVIDER, 0, 30, 1, 30, {120, 0, 240, 30}},
        {"one row, borders", CCS_NODIVIDER | RBS_BANDBORDERS, 0, 30, 1, 30, {122, 0, 240, 30}},
        {"break, same height", CCS_NODIVIDER, RBBS_BREAK, 30, 2, 60, {0, 30, 240, 60}},
        {"break, variable", CCS_NODIVIDER | RBS_VARHEIGHT, RBBS_BREAK, 30, 2, 54, {0, 24, 240, 54}},
        {"break, borders", CCS_NODIVIDER | RBS_BANDBORDERS | RBS_VARHEIGHT, RBBS_BREAK, 30, 2, 56, {0, 26, 240, 56}},
        {"divider", RBS_VARHEIGHT, RBBS_BREAK, 30, 2, 56, {0, 26, 240, 56}},
        {"child edge", CCS_NODIVIDER | RBS_VARHEIGHT, RBBS_BREAK | RBBS_CHILDEDGE, 30, 2, 58, {0, 24, 240, 58}},
        {"hidden", CCS_NODIVIDER, RBBS_HIDDEN, 30, 1, 24, {0, 0, 0, 0}},
    };
    for (const BandCase& c : cases) {
        HWND rebar = MakeChild(REBARCLASSNAMEW, c.rebarStyle | CCS_NOPARENTALIGN | CCS_TOP, 1, 0, 0, 240, 10);
        HWND first = MakeChild(u"Static", 0, 2, 0, 0, 10, 10, rebar);
        HWND second = MakeChild(u"Static", 0, 3, 0, 0, 10, 10, rebar);
        ASSERT_TRUE(InsertBand(rebar, first, 24, 10)) << c.what;
        REBARBANDINFOW size{};
        size.cbSize = sizeof size;
        // Changes the width alone and leaves the band's child, id and style as inserted. It has to
        // come before the second band, whose left edge in the one-row cases follows from these 120
        // pixels.
        size.fMask = RBBIM_SIZE;
        size.cx = 120;
        SendMessageW(rebar, RB_SETBANDINFOW, 0, reinterpret_cast<LPARAM>(&size));
        // The first band has changed the height too; that notification must not be counted with
        // the second band's.
        Take();
        ASSERT_TRUE(InsertBand(rebar, second, c.secondHeight, 11, c.secondStyle)) << c.what;
        EXPECT_EQ(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0), c.rows) << c.what;
        EXPECT_EQ(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0), c.height) << c.what;
        EXPECT_EQ(WindowRectIn(rebar).bottom, c.height) << c.what;
        RECT r{};
        ASSERT_TRUE(SendMessageW(rebar, RB_GETRECT, 1, reinterpret_cast<LPARAM>(&r))) << c.what;
        EXPECT_EQ(Corners(r), Corners(c.second)) << c.what;
        std::vector<UINT> changes = HeightChanges();
        // Only the hidden band leaves the bar at 24, so there the parent must hear nothing. In the
        // other cases it hears exactly once, with the final height and no steps in between.
        if (c.height == 24)
            EXPECT_EQ(changes, std::vector<UINT>{}) << c.what;
        else
            EXPECT_EQ(changes, std::vector<UINT>{UINT(c.height)}) << c.what;
        // Deleting the band gives the first band's height back, and
        // hides the deleted band's child.
        EXPECT_TRUE(SendMessageW(rebar, RB_DELETEBAND, 1, 0)) << c.what;
        // Only band 0 is left, so the same index is now refused.
        EXPECT_FALSE(SendMessageW(rebar, RB_DELETEBAND, 1, 0)) << c.what;
        // The divider stays with the bar, so that case returns to 26. The band borders go with the
        // second band, so those cases return to 24.
        EXPECT_EQ(SendMessageW(rebar, RB_GETBARHEIGHT, 0, 0), 24 + ((c.rebarStyle & CCS_NODIVIDER) ? 0 : 2)) << c.what;
        EXPECT_FALSE(IsWindowVisible(second)) << c.what;
        // Going back is one change of height, or none where the hidden band had not altered it.
        EXPECT_EQ(HeightChanges().size(), c.height == 24 ? 0U : 1U) << c.what;
        // The bar's children go with it, and the next case starts with a parent free of bars.
        DestroyWindow(rebar);
    }
}

TEST_F(RebarTest, TheChildSitsAfterTheHeaderAndChangesOfOtherFieldsKeepTheHeight)
{
    // Without CCS_NOPARENTALIGN the bar spans the parent, although it was created with no width.
    HWND rebar = MakeChild(REBARCLASSNAMEW, CCS_NODIVIDER, 1, 0, 0, 0, 0);
    HWND first = MakeChild(u"Static", 0, 2, 0, 0, 10, 10, rebar);
    HWND second = MakeChild(u"Static", 0, 3, 0, 0, 10, 10, rebar);
    // The row takes its height from the taller second band, 24. The first child keeps its 20,
    // which leaves (24 - 20) / 2 = 2 pixels above it: top 2, bottom 22.
    ASSERT_TRUE(InsertBand(rebar, first, 20, 10));
    ASSERT_TRUE(InsertBand(rebar, second, 24, 11, RBBS_NOGRIPPER));
    // Two bands: the first shows a gripper (6 pixels); a child shorter than
    // its row is centred in it.
    RECT client;
    GetClientRect(parent_, &client);
    EXPECT_EQ(Corners(WindowRectIn(rebar)), (std::vector<LONG>{0, 0, client.right, 24}));
    RECT r = WindowRectIn(first);
    // The right edge is left out here, and the left edge for the second child, so the test doesn't
    // fix how the two bands share the row.
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.bottom}), (std::vector<LONG>{6, 2, 22}));
    r = WindowRectIn(second);
    EXPECT_EQ(std::vector<LONG>({r.top, r.right, r.bottom}), (std::vector<LONG>{0, client.right, 24}));
    Take();
    REBARBANDINFOW id{};
    id.cbSize = sizeof id;
    // With only the id in the mask, the zero sizes in the rest of the record must not reach the
    // band; otherwise the height would change and be reported.
    id.fMask = RBBIM_ID;
    id.wID = 99;
    EXPECT_TRUE(SendMessageW(rebar, RB_SETBANDINFOW, 1, reinterpret_cast<LPARAM>(&id)));
    EXPECT_EQ(SendMessageW(rebar, RB_IDTOINDEX, 99, 0), 1);
    EXPECT_EQ(HeightChanges(), std::vector<UINT>{});
    EXPECT_FALSE(SendMessageW(rebar, RB_SETBANDINFOW, 5, reinterpret_cast<LPARAM>(&id)));
    // Inserting at an index puts the band there.
    HWND third = MakeChild(u"Static", 0, 4, 0, 0, 10, 10, rebar);
    ASSERT_TRUE(InsertBand(rebar, third, 24, 12, 0, 0));
    EXPECT_EQ(SendMessageW(rebar, RB_IDTOINDEX, 12, 0), 0);
}

// atBottom counts only when parentWidth is true, because the test looks at parentWidth first.
struct Placement {
    const char* what;
    DWORD style;
    bool atBottom;
    bool parentWidth;
};

// Where a rebar with one 24-pixel band goes in its parent, at 96 and 192
// dpi (the band's height scaled as the program scales it).
TEST_F(RebarTest, CcsStylesPlaceTheBarAt96And192Dpi)
{
    // 96 dpi has to come first: it uses the device that SetUp started, and StartVga replaces that
    // device for the rest of the test.
    for (int scale : {1, 2}) {
        if (scale == 2)
            StartVga();
        RECT client;
        // Read after StartVga, which creates a new parent with another client size.
        GetClientRect(parent_, &client);
        const Placement cases[] = {
            {"top by default", CCS_NODIVIDER, false, true},
            {"CCS_TOP", CCS_NODIVIDER | CCS_TOP, false, true},
            {"CCS_BOTTOM", CCS_NODIVIDER | CCS_BOTTOM, true, true},
            {"CCS_NOPARENTALIGN", CCS_NODIVIDER | CCS_TOP | CCS_NOPARENTALIGN, false, false},
        };
        for (const Placement& c : cases) {
            // Only CCS_NOPARENTALIGN honours this position and width; the height of 200 is
            // replaced in all four cases. At scale 2 that case expects {20, 60, 220, 108}: 60 + 24
            // * 2 = 108.
            HWND rebar = MakeChild(REBARCLASSNAMEW, c.style, 1, 10 * scale, 30 * scale, 100 * scale, 200 * scale);
            HWND child = MakeChild(u"Static", 0, 2, 0, 0, 10, 10, rebar);
            ASSERT_TRUE(InsertBand(rebar, child, UINT(24 * scale), 10));
            RECT r = WindowRectIn(rebar);
            int height = 24 * scale;
            std::vector<LONG> expected;
            if (!c.parentWidth)
                expected = {10 * scale, 30 * scale, 110 * scale, 30 * scale + height};
            else if (c.atBottom)
                expected = {0, client.bottom - height, client.right, client.bottom};
            else
                expected = {0, 0, client.right, height};
            EXPECT_EQ(Corners(r), expected) << c.what << " at scale " << scale;
            // The parent's size reaches the bar as WM_SIZE.
            SendMessageW(rebar, WM_SIZE, 0, 0);
            EXPECT_EQ(Corners(WindowRectIn(rebar)), expected) << c.what << " after WM_SIZE, scale " << scale;
            DestroyWindow(rebar);
        }
        // A toolbar placed by TB_AUTOSIZE: its buttons' height below the
        // divider, across the top of the parent.
        HWND toolbar = MakeChild(TOOLBARCLASSNAMEW, TBSTYLE_FLAT, 5, 10, 30, 100, 200);
        SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
        // The toolbar has no buttons, so the 22 is the default button height, which doesn't grow
        // with the dpi; the divider does. That makes 24 at 96 dpi and 26 at 192.
        EXPECT_EQ(Corners(WindowRectIn(toolbar)), (std::vector<LONG>{0, 0, client.right, 2 * scale + 22}));
        DestroyWindow(toolbar);
        // CCS_NORESIZE leaves the window alone but still reports the height.
        HWND fixed = MakeChild(REBARCLASSNAMEW, CCS_NODIVIDER | CCS_NORESIZE, 1, 10, 30, 100, 200);
        HWND child = MakeChild(u"Static", 0, 2, 0, 0, 10, 10, fixed);
        // Clears the list so that only the band's own notification is left for the check below.
        Take();
        ASSERT_TRUE(InsertBand(fixed, child, UINT(24 * scale), 10));
        EXPECT_EQ(Corners(WindowRectIn(fixed)), (std::vector<LONG>{10, 30, 110, 230}));
        EXPECT_EQ(SendMessageW(fixed, RB_GETBARHEIGHT, 0, 0), 24 * scale);
        // The recorded value is the window's height, which CCS_NORESIZE holds at 200; the height
        // the bands need comes from RB_GETBARHEIGHT.
        EXPECT_EQ(HeightChanges(), std::vector<UINT>{200});
        DestroyWindow(fixed);
    }
}

// Two bands with a least width of 100 fit side by side in 240 pixels but not in 150, so the narrow
// rectangle pushes the second into a new row: 2 * 24 = 48. The rectangle's own height of 100 is
// not used.
TEST_F(RebarTest, SizeToRectLaysTheBandsOutForTheRectangle)
{
    HWND rebar = MakeChild(REBARCLASSNAMEW, CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_NORESIZE, 1, 0, 0, 240, 24);
    for (UINT id = 10; id < 12; ++id) {
        HWND child = MakeChild(u"Static", 0, int(id), 0, 0, 10, 10, rebar);
        REBARBANDINFOW band{};
        band.cbSize = sizeof band;
        // Filled in by hand because InsertBand sets the least width to 0, and then the bands would
        // have no reason to wrap.
        band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID;
        band.hwndChild = child;
        band.cxMinChild = 100;
        band.cyMinChild = 24;
        band.wID = id;
        ASSERT_TRUE(SendMessageW(rebar, RB_INSERTBANDW, WPARAM(-1), reinterpret_cast<LPARAM>(&band)));
    }
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0), 1);
    RECT narrow{0, 0, 150, 100};
    EXPECT_TRUE(SendMessageW(rebar, RB_SIZETORECT, 0, reinterpret_cast<LPARAM>(&narrow)));
    EXPECT_EQ(SendMessageW(rebar, RB_GETROWCOUNT, 0, 0), 2);
    // RB_SIZETORECT resizes the window even though CCS_NORESIZE is set.
    EXPECT_EQ(Corners(WindowRectIn(rebar)), (std::vector<LONG>{0, 0, 150, 48}));
    // The same rectangle again changes nothing, and the result says so.
    EXPECT_FALSE(SendMessageW(rebar, RB_SIZETORECT, 0, reinterpret_cast<LPARAM>(&narrow)));
}

}  // namespace
}  // namespace qev::test
