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

constexpr int kGap = 6;

int Height(const RECT& r) { return r.bottom - r.top; }

void ExpectRect(const RECT& actual, int left, int top, int right, int bottom, const char* what)
{
    EXPECT_EQ(actual.left, left) << what;
    EXPECT_EQ(actual.top, top) << what;
    EXPECT_EQ(actual.right, right) << what;
    EXPECT_EQ(actual.bottom, bottom) << what;
}

void ExpectRect(const RECT& actual, const RECT& expected, const char* what)
{
    ExpectRect(actual, expected.left, expected.top, expected.right, expected.bottom, what);
}

// Takes screen coordinates. The top byte is masked off so that a colour and its inverse can be
// compared over the 24 colour bits alone.
std::uint32_t ScreenAt(int x, int y)
{
    return gdi::Screen().At(x, y) & 0xFFFFFF;
}

// Where the bars and panes of the main window sit, in its client area:
// literal rectangles for the documented screens.
struct Layout {
    RECT status;
    RECT rebar;  // the toolbar band, just above the room the menu bar takes
    RECT tree;
    RECT list;
    RECT menuBar;  // the shell's menu bar, on the screen
};

// The portrait screen: 240 x 320 at 96 dpi, the window below the 26-pixel
// navigation bar, a 224-pixel pane area shared 40 : 60 with a 6-pixel gap.
constexpr Layout kPortrait = {
    {0, 224, 240, 244}, {0, 244, 240, 268}, {0, 0, 240, 89}, {0, 95, 240, 224}, {0, 294, 240, 320},
};

class LayoutTest : public FrameTest {
protected:
    void ExpectLayout(const Layout& expected)
    {
        ExpectRect(PlaceInParent(Frame().StatusBar().Handle()), expected.status, "status bar");
        ExpectRect(PlaceInParent(Frame().Rebar().Handle()), expected.rebar, "band");
        ExpectRect(PlaceInParent(Tree()), expected.tree, "tree");
        ExpectRect(PlaceInParent(List()), expected.list, "list");
        RECT menuBar;
        GetWindowRect(SHFindMenuBar(Window()), &menuBar);
        ExpectRect(menuBar, expected.menuBar, "menu bar");
    }
};

TEST_F(LayoutTest, StackedPanesShareThePaneAreaByPos)
{
    ASSERT_TRUE(OpenFrame());
    ASSERT_EQ(ViewSettings.Vertical, 1u);
    ExpectLayout(kPortrait);
}

TEST_F(LayoutTest, SideBySidePanesOnALandscapeScreen)
{
    // 320 x 240: a 144-pixel pane area, the tree 40 % of its 320 pixels.
    RestartDevice("320x240");
    ASSERT_TRUE(OpenFrame());
    ASSERT_EQ(ViewSettings.Vertical, 0u);
    ExpectLayout({{0, 144, 320, 164}, {0, 164, 320, 188}, {0, 0, 128, 144}, {134, 0, 320, 144}, {0, 214, 320, 240}});
}

TEST_F(LayoutTest, AVgaDeviceKeepsTwiceTheRoomForTheMenuBarAndTheBand)
{
    // 480 x 640 at 192 dpi: a 52-pixel navigation bar and menu bar, a
    // 48-pixel band and the status bar of the larger font.
    setenv("QEV_DEVICE_DPI", "192", 1);
    RestartDevice("480x640");
    unsetenv("QEV_DEVICE_DPI");
    ASSERT_EQ(DpiY, 192);
    ASSERT_TRUE(OpenFrame());
    ExpectLayout({{0, 449, 480, 488}, {0, 488, 480, 536}, {0, 0, 480, 179}, {0, 185, 480, 449}, {0, 588, 480, 640}});
}

TEST_F(LayoutTest, PosIsKeptBetweenTheBarWidthAndTheExtentLessTheBar)
{
    const struct {
        DWORD pos;
        bool fromEnd;  // the tree's height counted from the area's end
        int tree;
    } cases[] = {{0, false, kGap}, {1, false, kGap}, {100, true, kGap}, {0xFFFFFFFF, false, kGap},
                 {0x7FFFFFFF, true, kGap}, {250, true, kGap}, {50, false, 112}};
    constexpr int kArea = 224;  // the portrait screen's pane area
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        StoreSetting(u"Pos", c.pos);
        ASSERT_TRUE(OpenFrame());
        ExpectRect(PaneArea(), 0, 0, 240, kArea, "pane area");
        int tree = c.fromEnd ? kArea - c.tree : c.tree;
        EXPECT_EQ(Height(PlaceInParent(Tree())), tree);
        EXPECT_EQ(Height(PlaceInParent(List())), kArea - tree - kGap);
        CloseFrame();
    }
}

TEST_F(LayoutTest, VerticalSwitchesTheOrientationAndBackWithTheSamePos)
{
    ASSERT_TRUE(OpenFrame());
    SendMessageW(Window(), WM_COMMAND, IDM_VIEW_VERTICAL, 0);
    EXPECT_EQ(ViewSettings.Vertical, 0u);
    EXPECT_EQ(ViewSettings.Pos, 40);
    EXPECT_FALSE(GetMenuState(Frame().Menu().Handle(), IDM_VIEW_VERTICAL, MF_BYCOMMAND) & MF_CHECKED);
    // Side by side on the portrait screen: the tree 40 % of 240 pixels.
    ExpectLayout({kPortrait.status, kPortrait.rebar, {0, 0, 96, 224}, {102, 0, 240, 224}, kPortrait.menuBar});

    SendMessageW(Window(), WM_COMMAND, IDM_VIEW_VERTICAL, 0);
    EXPECT_EQ(ViewSettings.Vertical, 1u);
    EXPECT_TRUE(GetMenuState(Frame().Menu().Handle(), IDM_VIEW_VERTICAL, MF_BYCOMMAND) & MF_CHECKED);
    ExpectLayout(kPortrait);
}

TEST_F(LayoutTest, TheInputPanelTakesItsRoomAtOnceAndGivesItBack)
{
    ASSERT_TRUE(OpenFrame());
    SipShowIM(SIPF_ON);
    device::PumpMessages();
    SIPINFO sip = {};
    sip.cbSize = sizeof sip;
    ASSERT_TRUE(SipGetInfo(&sip));
    ASSERT_TRUE(sip.fdwFlags & SIPF_ON);
    // The 80-pixel panel sits on the menu bar; everything above moves up by it.
    ExpectRect(sip.rcSipRect, 0, 214, 240, 294, "input panel");
    ExpectLayout({{0, 144, 240, 164}, {0, 164, 240, 188}, {0, 0, 240, 57}, {0, 63, 240, 144}, kPortrait.menuBar});

    SipShowIM(SIPF_OFF);
    device::PumpMessages();
    ExpectLayout(kPortrait);
}

// On the portrait screen the window's client area starts at screen y 26
// and the pane area is 224 pixels high; the gap below the tree is at 89..95.
TEST_F(LayoutTest, DraggingTheBarStopsAtTheMarginsAndStoresTheShare)
{
    ASSERT_TRUE(OpenFrame());
    // A press in the gap draws the bar inverted over the gap and the
    // parts of the panes it covers; a move up beyond the area stops it 20
    // pixels below the area's top (screen y 46).
    std::uint32_t under = ScreenAt(100, 48);
    Drive("down 100 118");
    ASSERT_TRUE(Frame().Splitter().Dragging());
    Drive("move 100 0");
    EXPECT_EQ(Frame().Splitter().Bar().top, 46);
    EXPECT_EQ(ScreenAt(100, 48), ~under & 0xFFFFFF) << "the bar over the tree";
    Drive("up 100 0");
    EXPECT_FALSE(Frame().Splitter().Dragging());
    EXPECT_EQ(ViewSettings.Pos, 8);  // 20 of 224 pixels, truncated
    ExpectRect(PlaceInParent(Tree()), 0, 0, 240, 17, "tree at 8 %");

    // Down beyond the bottom: the bar's top stays 26 pixels above the
    // area's end (client y 198, screen y 224).
    Drive("down 100 46");
    Drive("move 100 319");
    EXPECT_EQ(Frame().Splitter().Bar().top, 224);
    Drive("up 100 319");
    EXPECT_EQ(ViewSettings.Pos, 88);  // 198 of 224 pixels, truncated
    ExpectRect(PlaceInParent(Tree()), 0, 0, 240, 197, "tree at 88 %");
    ExpectRect(PlaceInParent(List()), 0, 203, 240, 224, "list below it");
}

TEST_F(LayoutTest, APressAndReleaseInPlaceGivesBackTheTreesTruncatedShare)
{
    ASSERT_TRUE(OpenFrame());
    std::uint32_t before = ScreenAt(50, 116);
    Drive("tap 50 116");  // client y 90, in the gap below the 89-pixel tree
    EXPECT_EQ(ViewSettings.Pos, 39);  // 89 of 224 pixels, truncated
    // The bar was erased again.
    device::PumpMessages();
    EXPECT_EQ(ScreenAt(50, 116), before);
}

TEST_F(LayoutTest, TheSideBySideBarMovesAlongX)
{
    // 320 x 240: the tree is 128 pixels wide, the gap at 128..134.
    RestartDevice("320x240");
    ASSERT_TRUE(OpenFrame());
    Drive("down 131 76");
    Drive("move 200 76");
    EXPECT_EQ(Frame().Splitter().Bar().left, 200);
    Drive("up 200 76");
    EXPECT_EQ(ViewSettings.Pos, 62);  // 200 of 320 pixels, truncated
    ExpectRect(PlaceInParent(Tree()), 0, 0, 198, 144, "tree at 62 %");
}

}  // namespace
}  // namespace qev::test
