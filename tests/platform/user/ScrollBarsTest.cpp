// The scroll bars of any window with WS_VSCROLL / WS_HSCROLL, kept by the
// default window procedure: their room and drawing in the non-client area,
// their hit codes, and the stylus on the arrows, the track and the thumb,
// which scroll the window by WM_VSCROLL / WM_HSCROLL sent to itself.
#include "UserTest.h"

#include <qev/script.h>

namespace qev::test {
namespace {

// A plain 120 x 120 window at (0, 30) whose bars are 13 pixels thick: the
// vertical bar is x 107-119, its arrows y 30-42 and 137-149 of the screen.
class ScrollBarsTest : public UserTest {
protected:
    HWND MakeScrolled(DWORD bars)
    {
        HWND hwnd = MakeWindow(u"W", WS_VISIBLE | bars, 0, 30, 120, 120);
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        if (bars & WS_VSCROLL)
            SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
        if (bars & WS_HSCROLL)
            SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
        device::PumpMessages();
        Log().Ignore(WM_NCHITTEST);
        Log().Ignore(WM_PAINT);
        Log().Ignore(WM_NCPAINT);
        Log().Ignore(WM_ERASEBKGND);
        Log().Clear();
        return hwnd;
    }
};

constexpr unsigned V = Sent | WParam;

TEST_F(ScrollBarsTest, APlainWindowGetsItsBarsInTheNonClientArea)
{
    HWND hwnd = MakeScrolled(WS_VSCROLL | WS_HSCROLL);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 107);
    EXPECT_EQ(client.bottom, 107);
    const struct {
        int x, y;
        LRESULT hit;
        unsigned pixel;
    } points[] = {
        {50, 80, HTCLIENT, 0xFFFFFF},
        {113, 100, HTVSCROLL, 0xE0E0E0},  // the track
        {113, 47, HTVSCROLL, 0xD4D0C8},   // the thumb at the top
        {107, 36, HTVSCROLL, 0x808080},   // the up arrow's frame
        {80, 143, HTHSCROLL, 0xE0E0E0},
        {113, 143, HTSIZE, 0xD4D0C8},     // the box between them
    };
    for (const auto& p : points) {
        EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), p.hit) << p.x << "," << p.y;
        EXPECT_EQ(Pixel(p.x, p.y), p.pixel) << p.x << "," << p.y;
    }
    // Hiding a bar gives its room back to the client.
    EXPECT_TRUE(ShowScrollBar(hwnd, SB_HORZ, FALSE));
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.bottom, 120);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_HSCROLL);
}

TEST_F(ScrollBarsTest, TheStylusOnAPartSendsItsCodeAndEndScroll)
{
    const struct {
        DWORD bars;
        const char* script;
        int pos;  // where the bar is first
        std::vector<Msg> expected;
    } cases[] = {
        {WS_VSCROLL, "tap 113 143", 0, {{WM_VSCROLL, V, SB_LINEDOWN}, {WM_VSCROLL, V, SB_ENDSCROLL}}},
        {WS_VSCROLL, "tap 113 36", 50, {{WM_VSCROLL, V, SB_LINEUP}, {WM_VSCROLL, V, SB_ENDSCROLL}}},
        {WS_VSCROLL, "tap 113 120", 0, {{WM_VSCROLL, V, SB_PAGEDOWN}, {WM_VSCROLL, V, SB_ENDSCROLL}}},
        {WS_VSCROLL, "tap 113 60", 50, {{WM_VSCROLL, V, SB_PAGEUP}, {WM_VSCROLL, V, SB_ENDSCROLL}}},
        {WS_HSCROLL, "tap 113 143", 0, {{WM_HSCROLL, V, SB_LINERIGHT}, {WM_HSCROLL, V, SB_ENDSCROLL}}},
        {WS_HSCROLL, "tap 80 143", 0, {{WM_HSCROLL, V, SB_PAGERIGHT}, {WM_HSCROLL, V, SB_ENDSCROLL}}},
        {WS_VSCROLL | WS_HSCROLL, "tap 113 143", 0, {}},  // the box between the bars is no tap on the client
        // The thumb grabbed 4 pixels into it and let go 43 pixels down the
        // 85 it can travel: position 45 of 0-90.
        {WS_VSCROLL, "down 113 47\nmove 113 90\nup 113 90", 0,
         {{WM_VSCROLL, V, MAKEWPARAM(SB_THUMBTRACK, 45)},
          {WM_VSCROLL, V, MAKEWPARAM(SB_THUMBPOSITION, 45)},
          {WM_VSCROLL, V, SB_ENDSCROLL}}},
    };
    for (const auto& c : cases) {
        HWND hwnd = MakeScrolled(c.bars);
        SetScrollPos(hwnd, (c.bars & WS_VSCROLL) ? SB_VERT : SB_HORZ, c.pos, TRUE);
        device::PumpMessages();
        Log().Ignore(WM_CAPTURECHANGED);
        Log().Clear();
        RunScript(c.script);
        std::vector<Msg> expected = {{WM_NCLBUTTONDOWN, Posted}};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        ExpectSequence(Log(), expected, c.script);
        DestroyWindow(hwnd);
    }
}

// Held on an arrow, the bar repeats its line after 300 ms and then every
// 100 ms on the device clock; the window's own procedure never sees the
// stylus or the bar's timer.
TEST_F(ScrollBarsTest, AHeldArrowRepeatsUntilTheStylusLifts)
{
    HWND hwnd = MakeScrolled(WS_VSCROLL);
    RunScript("down 113 143\nwait 550\nup 113 143");
    const Msg line{WM_VSCROLL, V, SB_LINEDOWN};
    ExpectSequence(Log(),
                   {{WM_NCLBUTTONDOWN, Posted}, line, line, line, line, {WM_CAPTURECHANGED, Sent},
                    {WM_VSCROLL, V, SB_ENDSCROLL}},
                   "held 550 ms");
    // Slid off the arrow, the stylus stops the repeat.
    Log().Clear();
    RunScript("down 113 143\nmove 50 80\nwait 550\nup 50 80");
    ExpectSequence(Log(),
                   {{WM_NCLBUTTONDOWN, Posted}, line, {WM_CAPTURECHANGED, Sent}, {WM_VSCROLL, V, SB_ENDSCROLL}},
                   "slid off");
    (void)hwnd;
}

// The arrow under the stylus shows pressed, and comes up with the stylus.
TEST_F(ScrollBarsTest, AHeldArrowShowsPressed)
{
    MakeScrolled(WS_VSCROLL);
    const unsigned face = 0xD4D0C8, pressed = 0x808080;
    EXPECT_EQ(Pixel(109, 139), face);
    std::vector<unsigned> seen;
    auto look = [&] { seen.push_back(Pixel(109, 139)); };
    RunScript("down 113 143\nwait 50", {look, Do("move 50 80"), look, Do("move 113 143"), look, Do("up 113 143"), look});
    EXPECT_EQ(seen, (std::vector<unsigned>{pressed, face, pressed, face}));
}

}  // namespace
}  // namespace qev::test
