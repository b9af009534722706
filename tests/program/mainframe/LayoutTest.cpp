// Where the main window puts its bars and panes, in both orientations, and
// the splitter drag between the panes.
#include <cstdint>
#include <vector>

#include <qev/script.h>
#include <aygshell.h>
#include <sipapi.h>

#include "FrameHost.h"
#include "app/AppValues.h"
#include "gdi/gdi.h"
#include "mainframe/ViewSettings.h"
#include "resources/Commands.h"

namespace qev::test {
namespace {

// Checks the frame's layout by reading real window positions back and comparing them with the same
// integer arithmetic done here. Each test opens the frame on a chosen screen, takes the pane area
// as the reference and derives both panes from it: the tree gets Pos percent, the gap follows, the
// list takes the rest. Settings that must hold at the start are stored before OpenFrame, while
// toggles, the input panel and drags act on the open frame. Positions are in client coordinates,
// but stylus points, pixels and the drag bar are in screen coordinates, so the drag tests convert
// between them.
constexpr int kMenuBar = 26;
constexpr int kGap = 6;

int Height(const RECT& r) { return r.bottom - r.top; }
int Width(const RECT& r) { return r.right - r.left; }

void ExpectRect(const RECT& actual, int left, int top, int right, int bottom, const char* what)
{
    EXPECT_EQ(actual.left, left) << what;
    EXPECT_EQ(actual.top, top) << what;
    EXPECT_EQ(actual.right, right) << what;
    EXPECT_EQ(actual.bottom, bottom) << what;
}

// Takes screen coordinates. The top byte is masked off so that a colour and its inverse can be
// compared over the 24 colour bits alone.
std::uint32_t ScreenAt(int x, int y)
{
    return gdi::Screen().At(x, y) & 0xFFFFFF;
}

class LayoutTest : public FrameTest {
protected:
    // The bars stacked from the bottom of the client area up: the menu
    // bar's room, the toolbar band, the status bar; the panes above.
    void ExpectBarsAndArea()
    {
        // Each bar is measured against its neighbour, so one wrong height shows up where it
        // begins. The toolbar band has only a lower bound, while its bottom edge must match
        // exactly.
        RECT client;
        GetClientRect(Window(), &client);
        RECT rebar = PlaceInParent(Frame().Rebar().Handle());
        RECT status = PlaceInParent(Frame().StatusBar().Handle());
        EXPECT_EQ(rebar.bottom, client.bottom - ScaleY(kMenuBar));
        EXPECT_EQ(rebar.left, 0);
        EXPECT_GE(Height(rebar), ScaleY(24));
        EXPECT_EQ(status.bottom, rebar.top);
        EXPECT_GT(Height(status), 0);
        ExpectRect(PaneArea(), 0, 0, client.right, status.top, "pane area");
        // The room kept is the shell's menu bar's.
        RECT menuBar, band;
        // Both rectangles are in screen coordinates and come from the windows themselves, so this
        // check does not rest on kMenuBar. It catches a reserved room that differs from the menu
        // bar's real place.
        GetWindowRect(SHFindMenuBar(Window()), &menuBar);
        GetWindowRect(Frame().Rebar().Handle(), &band);
        EXPECT_EQ(band.bottom, menuBar.top);
    }
};

TEST_F(LayoutTest, StackedPanesShareThePaneAreaByPos)
{
    ASSERT_TRUE(OpenFrame());
    ASSERT_EQ(ViewSettings.Vertical, 1u);
    ExpectBarsAndArea();
    RECT area = PaneArea();
    // The share is truncated to whole pixels: an area 231 high gives 9240 / 100 = 92 for the tree,
    // and the list then runs from 98 to 231. The list is not computed from its own 60 percent, so
    // no pixel is lost to rounding.
    int tree = 40 * Height(area) / 100;
    ExpectRect(PlaceInParent(Tree()), 0, 0, Width(area), tree, "tree");
    ExpectRect(PlaceInParent(List()), 0, tree + kGap, Width(area), area.bottom, "list");
}

TEST_F(LayoutTest, SideBySidePanesOnALandscapeScreen)
{
    RestartDevice("320x240");
    ASSERT_TRUE(OpenFrame());
    ASSERT_EQ(ViewSettings.Vertical, 0u);
    ExpectBarsAndArea();
    RECT area = PaneArea();
    int tree = 40 * Width(area) / 100;
    ExpectRect(PlaceInParent(Tree()), 0, 0, tree, area.bottom, "tree");
    ExpectRect(PlaceInParent(List()), tree + kGap, 0, Width(area), area.bottom, "list");
}

TEST_F(LayoutTest, AVgaDeviceKeepsTwiceTheRoomForTheMenuBarAndTheBand)
{
    // The variable has to be set before the restart, which brings up the device with it, and is
    // cleared straight after so that later devices in this process start without it. At 192 dpi
    // the 26 pixels for the menu bar become 52.
    setenv("QEV_DEVICE_DPI", "192", 1);
    RestartDevice("480x640");
    unsetenv("QEV_DEVICE_DPI");
    ASSERT_EQ(DpiY, 192);
    ASSERT_TRUE(OpenFrame());
    ExpectBarsAndArea();
    RECT area = PaneArea();
    EXPECT_EQ(Height(PlaceInParent(Tree())), 40 * Height(area) / 100);
}

TEST_F(LayoutTest, PosIsKeptBetweenTheBarWidthAndTheExtentLessTheBar)
{
    // The limits apply to the tree's extent in pixels. Pos 0 and 1 both give less than the gap's 6
    // pixels on this screen, so the tree gets 6. Pos 100 leaves room for the gap alone, so the
    // list's height is 0. 0xFFFFFFFF counts as -1 and lands on the lower limit; 0x7FFFFFFF must
    // reach the upper one although its product with the height does not fit 32 bits.
    const struct {
        DWORD pos;
        bool fromEnd;  // the tree's height counted from the area's end
        int tree;
    } cases[] = {{0, false, kGap}, {1, false, kGap}, {100, true, kGap}, {0xFFFFFFFF, false, kGap},
                 {0x7FFFFFFF, true, kGap}, {250, true, kGap}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        StoreSetting(u"Pos", c.pos);
        ASSERT_TRUE(OpenFrame());
        RECT area = PaneArea();
        int tree = c.fromEnd ? Height(area) - c.tree : c.tree;
        EXPECT_EQ(Height(PlaceInParent(Tree())), tree);
        EXPECT_EQ(Height(PlaceInParent(List())), Height(area) - tree - kGap);
        // Closing writes the settings back, so it has to come before the next case stores its own
        // Pos.
        CloseFrame();
    }
}

TEST_F(LayoutTest, VerticalSwitchesTheOrientationAndBackWithTheSamePos)
{
    ASSERT_TRUE(OpenFrame());
    RECT stackedTree = PlaceInParent(Tree());
    RECT stackedList = PlaceInParent(List());
    // The command is sent, not posted, so the new layout is in place when the call returns and no
    // messages need pumping. Pos stays 40 but is now a share of the width.
    SendMessageW(Window(), WM_COMMAND, IDM_VIEW_VERTICAL, 0);
    EXPECT_EQ(ViewSettings.Vertical, 0u);
    EXPECT_EQ(ViewSettings.Pos, 40);
    EXPECT_FALSE(GetMenuState(Frame().Menu().Handle(), IDM_VIEW_VERTICAL, MF_BYCOMMAND) & MF_CHECKED);
    RECT area = PaneArea();
    int tree = 40 * Width(area) / 100;
    ExpectRect(PlaceInParent(Tree()), 0, 0, tree, area.bottom, "tree");
    ExpectRect(PlaceInParent(List()), tree + kGap, 0, Width(area), area.bottom, "list");

    SendMessageW(Window(), WM_COMMAND, IDM_VIEW_VERTICAL, 0);
    EXPECT_EQ(ViewSettings.Vertical, 1u);
    EXPECT_TRUE(GetMenuState(Frame().Menu().Handle(), IDM_VIEW_VERTICAL, MF_BYCOMMAND) & MF_CHECKED);
    // The rectangles must match to the pixel: the round trip may not pick up rounding from the
    // sizes the panes had side by side.
    ExpectRect(PlaceInParent(Tree()), stackedTree.left, stackedTree.top, stackedTree.right, stackedTree.bottom, "tree");
    ExpectRect(PlaceInParent(List()), stackedList.left, stackedList.top, stackedList.right, stackedList.bottom, "list");
}

TEST_F(LayoutTest, TheInputPanelTakesItsRoomAtOnceAndGivesItBack)
{
    ASSERT_TRUE(OpenFrame());
    RECT before = PaneArea();
    RECT statusBefore = PlaceInParent(Frame().StatusBar().Handle());
    SipShowIM(SIPF_ON);
    // The layout is read only after the messages caused by the panel have been dispatched.
    device::PumpMessages();
    SIPINFO sip = {};
    sip.cbSize = sizeof sip;
    ASSERT_TRUE(SipGetInfo(&sip));
    ASSERT_TRUE(sip.fdwFlags & SIPF_ON);
    int panel = Height(sip.rcSipRect);
    ASSERT_GT(panel, 0);
    RECT up = PaneArea();
    EXPECT_EQ(up.bottom, before.bottom - panel);
    EXPECT_EQ(PlaceInParent(Frame().StatusBar().Handle()).top, statusBefore.top - panel);
    EXPECT_EQ(PlaceInParent(List()).bottom, up.bottom);
    // The tree shrinks too: its 40 percent is taken again from the smaller area, instead of the
    // list alone giving up the room.
    EXPECT_EQ(Height(PlaceInParent(Tree())), 40 * Height(up) / 100);

    SipShowIM(SIPF_OFF);
    device::PumpMessages();
    EXPECT_EQ(PaneArea().bottom, before.bottom);
    EXPECT_EQ(PlaceInParent(List()).bottom, before.bottom);
}

TEST_F(LayoutTest, DraggingTheBarStopsAtTheMarginsAndStoresTheShare)
{
    ASSERT_TRUE(OpenFrame());
    RECT area = PaneArea();
    RECT tree = PlaceInParent(Tree());
    // Half the gap is 3 pixels, so the press lands in the middle of the bar and not on a pane.
    POINT gap = {100, tree.bottom + kGap / 2};
    ClientToScreen(Window(), &gap);

    // A press in the gap draws the bar inverted over the gap and the
    // parts of the panes it covers; a move up beyond the area stops it 20
    // pixels below the area's top.
    POINT top = {0, area.top + 20};
    ClientToScreen(Window(), &top);
    // Sampled before the press, while the tree is still drawn plainly. Two pixels below the
    // expected top lies inside the 6-pixel bar.
    std::uint32_t under = ScreenAt(100, top.y + 2);
    Drive("down " + std::to_string(gap.x) + " " + std::to_string(gap.y));
    ASSERT_TRUE(Frame().Splitter().Dragging());
    Drive("move " + std::to_string(gap.x) + " 0");
    EXPECT_EQ(Frame().Splitter().Bar().top, top.y);
    EXPECT_EQ(ScreenAt(100, top.y + 2), ~under & 0xFFFFFF) << "the bar over the tree";
    Drive("up " + std::to_string(gap.x) + " 0");
    EXPECT_FALSE(Frame().Splitter().Dragging());
    // The division truncates twice. With an area 230 high, 2000 / 230 stores 8, and 8 * 230 / 100
    // then makes the tree 18 pixels high, not the 20 where the bar stopped. The tree is therefore
    // compared with the stored share and not with the bar.
    EXPECT_EQ(ViewSettings.Pos, 20 * 100 / Height(area));
    EXPECT_EQ(Height(PlaceInParent(Tree())), ViewSettings.Pos * Height(area) / 100);

    // Down beyond the bottom: the bar's top stays 26 pixels above it.
    tree = PlaceInParent(Tree());
    // The first drag moved the gap, so the press point is worked out again from the tree's new
    // bottom.
    gap = {100, tree.bottom + kGap / 2};
    ClientToScreen(Window(), &gap);
    Drive("down " + std::to_string(gap.x) + " " + std::to_string(gap.y));
    Drive("move " + std::to_string(gap.x) + " 319");
    // The 26 is the 20-pixel margin plus the bar's own 6, since Bar().top is the upper edge. It
    // has nothing to do with kMenuBar.
    POINT bottom = {0, area.bottom - 26};
    ClientToScreen(Window(), &bottom);
    EXPECT_EQ(Frame().Splitter().Bar().top, bottom.y);
    Drive("up " + std::to_string(gap.x) + " 319");
    EXPECT_EQ(ViewSettings.Pos, (Height(area) - 26) * 100 / Height(area));
    EXPECT_GT(Height(PlaceInParent(List())), 0);
}

TEST_F(LayoutTest, APressAndReleaseInPlaceGivesBackTheTreesTruncatedShare)
{
    ASSERT_TRUE(OpenFrame());
    RECT area = PaneArea();
    RECT tree = PlaceInParent(Tree());
    POINT gap = {50, tree.bottom + 1};
    ClientToScreen(Window(), &gap);
    std::uint32_t before = ScreenAt(gap.x, gap.y);
    Drive("tap " + std::to_string(gap.x) + " " + std::to_string(gap.y));
    // Even without movement the share is computed anew from the tree's height. With an area 231
    // high the tree has 92 pixels, and 9200 / 231 gives 39, so a mere tap can lower Pos from 40 by
    // one.
    EXPECT_EQ(ViewSettings.Pos, Height(tree) * 100 / Height(area));
    EXPECT_LE(ViewSettings.Pos, 40);
    // The bar was erased again.
    device::PumpMessages();
    EXPECT_EQ(ScreenAt(gap.x, gap.y), before);
}

TEST_F(LayoutTest, TheSideBySideBarMovesAlongX)
{
    RestartDevice("320x240");
    ASSERT_TRUE(OpenFrame());
    RECT area = PaneArea();
    RECT tree = PlaceInParent(Tree());
    POINT gap = {tree.right + kGap / 2, 50};
    ClientToScreen(Window(), &gap);
    Drive("down " + std::to_string(gap.x) + " " + std::to_string(gap.y));
    Drive("move 200 " + std::to_string(gap.y));
    EXPECT_EQ(Frame().Splitter().Bar().left, 200);
    Drive("up 200 " + std::to_string(gap.y));
    // The bar's place is a screen position while the share is counted within the client area,
    // hence the conversion. If both start at 0 and the area is 320 wide, 20000 / 320 stores 62 and
    // the tree ends at 198.
    POINT client = {200, 0};
    ScreenToClient(Window(), &client);
    EXPECT_EQ(ViewSettings.Pos, (client.x - area.left) * 100 / Width(area));
    EXPECT_EQ(PlaceInParent(Tree()).right, ViewSettings.Pos * Width(area) / 100);
}

}  // namespace
}  // namespace qev::test
