// The "ScrollBar" control: its whole client area is one bar, kept by
// SBM_* messages or SB_CTL on its handle; the stylus on it tells its
// parent by WM_VSCROLL / WM_HSCROLL with the bar's own handle in lParam,
// and the bar stays where it is until the parent moves it.
#include "UserTest.h"

#include <string>

#include <qev/script.h>

namespace qev::test {
namespace {

// A plain 200 x 150 parent at (0, 30) with a vertical bar at x 20-32, y
// 40-139 of the screen (arrows y 40-52 and 127-139) and a horizontal one at
// x 20-119, y 150-162. Both run 0-99 with a page of 10: the thumb is 8
// pixels long and travels 66 of them.
class ScrollBarControlTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        parent_ = MakeWindow(u"P", WS_VISIBLE, 0, 30, 200, 150);
        vert_ = MakeBar(SBS_VERT, 20, 10, 13, 100);
        horz_ = MakeBar(SBS_HORZ, 20, 120, 100, 13);
        device::PumpMessages();
        Log().Ignore(WM_NCHITTEST);
        Log().Ignore(WM_CTLCOLORSCROLLBAR);
        Log().Ignore(WM_PAINT);
        Log().Ignore(WM_NCPAINT);
        Log().Ignore(WM_ERASEBKGND);
        Log().Ignore(WM_PARENTNOTIFY);
        Log().Ignore(WM_MOUSEACTIVATE);
        Log().Ignore(WM_SETCURSOR);
        Log().Clear();
    }

    HWND MakeBar(DWORD style, int x, int y, int w, int h)
    {
        HWND bar = CreateWindowExW(0, WC_SCROLLBAR, nullptr, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                                   nullptr, nullptr, nullptr);
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(bar, SB_CTL, &si, TRUE);
        return bar;
    }

    // The scroll messages the parent got, each with the handle that sent it.
    std::vector<std::pair<Msg, HWND>> ScrollsToParent()
    {
        std::vector<std::pair<Msg, HWND>> scrolls;
        for (const LoggedMsg& m : Log().Entries())
            if (m.hwnd == parent_ && (m.message == WM_VSCROLL || m.message == WM_HSCROLL))
                scrolls.push_back({Msg{m.message, Sent | WParam, m.wParam}, reinterpret_cast<HWND>(m.lParam)});
        return scrolls;
    }

    HWND parent_ = nullptr;
    HWND vert_ = nullptr;
    HWND horz_ = nullptr;
};

TEST_F(ScrollBarControlTest, MessagesAndScrollCtlKeepOneBar)
{
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        int pos;  // SBM_GETPOS afterwards
    } steps[] = {
        {SBM_SETPOS, 30, TRUE, 0, 30},          // the previous position
        {SBM_GETPOS, 0, 0, 30, 30},
        {SBM_SETRANGE, 0, 20, 30, 20},          // the position moved into the range: the one before
        {SBM_SETRANGE, 0, 50, 0, 20},           // it did not move: 0
        {SBM_SETPOS, 99, FALSE, 20, 50},        // clamped to the range
        {SBM_SETRANGEREDRAW, 60, 80, 50, 60},
        {SBM_SETPOS, 70, TRUE, 60, 70},
    };
    HWND bar = CreateWindowExW(0, WC_SCROLLBAR, nullptr, WS_CHILD | SBS_HORZ, 0, 0, 100, 13, parent_, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(bar);
    int min = -1, max = -1;
    SendMessageW(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 100);  // a new bar's range
    for (const auto& s : steps) {
        EXPECT_EQ(SendMessageW(bar, s.message, s.wParam, s.lParam), s.result) << std::hex << s.message;
        EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), s.pos) << std::hex << s.message;
    }
    SendMessageW(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&min), reinterpret_cast<LPARAM>(&max));
    EXPECT_EQ(min, 60);
    EXPECT_EQ(max, 80);

    // SB_CTL on the bar's handle is the same bar, as the messages see it.
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 95, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 90);
    EXPECT_EQ(SendMessageW(bar, SBM_GETPOS, 0, 0), 90);
    SCROLLINFO got{sizeof got, SIF_ALL, -1, -1, 0, -1, -1};
    SendMessageW(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(got.nMin, 0);
    EXPECT_EQ(got.nMax, 99);
    EXPECT_EQ(got.nPage, 10u);
    EXPECT_EQ(got.nPos, 90);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 5, TRUE), 90);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 10, 40, TRUE));
    EXPECT_TRUE(GetScrollRange(bar, SB_CTL, &min, &max));
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 40);
    EXPECT_TRUE(GetScrollInfo(bar, SB_CTL, &got));
    EXPECT_EQ(got.nPos, 10);
    // A window's own bars are another thing than SB_CTL.
    EXPECT_EQ(GetScrollPos(bar, SB_VERT), 0);
    EXPECT_EQ(GetScrollPos(parent_, SB_CTL), 0);
}

TEST_F(ScrollBarControlTest, TheThumbIsDrawnWhereThePositionIs)
{
    const unsigned track = 0xE0E0E0, thumb = 0xD4D0C8;
    const struct {
        bool vertical;
        int pos;
        int x, y;  // a point of the thumb; the other points are the track's
        int ox, oy;
    } cases[] = {
        {true, 0, 26, 56, 26, 100},
        {true, 45, 26, 89, 26, 56},
        {true, 90, 26, 122, 26, 89},
        {false, 0, 36, 156, 80, 156},
        {false, 90, 102, 156, 36, 156},
    };
    for (const auto& c : cases) {
        SetScrollPos(c.vertical ? vert_ : horz_, SB_CTL, c.pos, TRUE);
        device::PumpMessages();
        EXPECT_EQ(Pixel(c.x, c.y), thumb) << c.pos << " at " << c.x << "," << c.y;
        EXPECT_EQ(Pixel(c.ox, c.oy), track) << c.pos << " at " << c.ox << "," << c.oy;
    }
    EXPECT_EQ(Pixel(22, 42), 0xD4D0C8u);   // the up arrow's face
    EXPECT_EQ(Pixel(20, 46), 0x808080u);   // and its frame
    // Made 60 pixels long, the bar is drawn again over its new length: the
    // thumb at 90 lies at y 79-86.
    SetScrollPos(vert_, SB_CTL, 90, TRUE);
    device::PumpMessages();
    SetWindowPos(vert_, nullptr, 0, 0, 13, 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    device::PumpMessages();
    EXPECT_EQ(Pixel(26, 82), thumb);
    EXPECT_EQ(Pixel(26, 75), track);
}

// With the focus, the keys scroll as the stylus does: the code on the key's
// press, SB_ENDSCROLL when it comes up.
TEST_F(ScrollBarControlTest, KeysOnAFocusedBarTellTheParent)
{
    EXPECT_EQ(SendMessageW(vert_, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
    const struct {
        WPARAM key;
        int code;  // -1 for none
    } keys[] = {
        {VK_UP, SB_LINEUP},     {VK_LEFT, SB_LINEUP},    {VK_DOWN, SB_LINEDOWN}, {VK_RIGHT, SB_LINEDOWN},
        {VK_PRIOR, SB_PAGEUP},  {VK_NEXT, SB_PAGEDOWN},  {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
        {VK_RETURN, -1},
    };
    SetFocus(vert_);
    for (const auto& k : keys) {
        Log().Clear();
        SendMessageW(vert_, WM_KEYDOWN, k.key, 0);
        SendMessageW(vert_, WM_KEYUP, k.key, 0);
        std::vector<std::pair<Msg, HWND>> expected;
        if (k.code >= 0)
            expected = {{Msg{WM_VSCROLL, Sent | WParam, WPARAM(k.code)}, vert_},
                        {Msg{WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}, vert_}};
        auto scrolls = ScrollsToParent();
        ASSERT_EQ(scrolls.size(), expected.size()) << k.key;
        for (size_t i = 0; i < scrolls.size(); ++i) {
            EXPECT_EQ(scrolls[i].first.wParam, expected[i].first.wParam) << k.key;
            EXPECT_EQ(scrolls[i].second, vert_) << k.key;
        }
    }
    EXPECT_EQ(GetScrollPos(vert_, SB_CTL), 0);
}

TEST_F(ScrollBarControlTest, TheStylusTellsTheParentAndLeavesThePositionToIt)
{
    const struct {
        bool vertical;
        const char* script;
        int pos;          // where the bar is first, and stays
        UINT disabled;    // SBM_ENABLE_ARROWS
        std::vector<Msg> expected;
    } cases[] = {
        {true, "tap 26 135", 0, ESB_ENABLE_BOTH,
         {{WM_VSCROLL, Sent | WParam, SB_LINEDOWN}, {WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        {true, "tap 26 45", 50, ESB_ENABLE_BOTH,
         {{WM_VSCROLL, Sent | WParam, SB_LINEUP}, {WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        {true, "tap 26 110", 0, ESB_ENABLE_BOTH,
         {{WM_VSCROLL, Sent | WParam, SB_PAGEDOWN}, {WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        {true, "tap 26 60", 50, ESB_ENABLE_BOTH,
         {{WM_VSCROLL, Sent | WParam, SB_PAGEUP}, {WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        {false, "tap 115 156", 0, ESB_ENABLE_BOTH,
         {{WM_HSCROLL, Sent | WParam, SB_LINERIGHT}, {WM_HSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        {false, "tap 80 156", 0, ESB_ENABLE_BOTH,
         {{WM_HSCROLL, Sent | WParam, SB_PAGERIGHT}, {WM_HSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        // A disabled arrow does nothing; the other still steps.
        {true, "tap 26 135", 0, ESB_DISABLE_DOWN, {}},
        {true, "tap 26 45", 50, ESB_DISABLE_DOWN,
         {{WM_VSCROLL, Sent | WParam, SB_LINEUP}, {WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        // The thumb grabbed 2 pixels into it and let go 33 pixels down the
        // 66 it can travel: position 45 of 0-90.
        {true, "down 26 55\nmove 26 88\nup 26 88", 0, ESB_ENABLE_BOTH,
         {{WM_VSCROLL, Sent | WParam, MAKEWPARAM(SB_THUMBTRACK, 45)},
          {WM_VSCROLL, Sent | WParam, MAKEWPARAM(SB_THUMBPOSITION, 45)},
          {WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}}},
        // Held on an arrow, the line repeats after 300 ms, then every 100 ms.
        {true, "down 26 135\nwait 550\nup 26 135", 0, ESB_ENABLE_BOTH,
         {{WM_VSCROLL, Sent | WParam, SB_LINEDOWN}, {WM_VSCROLL, Sent | WParam, SB_LINEDOWN},
          {WM_VSCROLL, Sent | WParam, SB_LINEDOWN}, {WM_VSCROLL, Sent | WParam, SB_LINEDOWN},
          {WM_VSCROLL, Sent | WParam, SB_ENDSCROLL}}},
    };
    for (const auto& c : cases) {
        HWND bar = c.vertical ? vert_ : horz_;
        SendMessageW(bar, SBM_ENABLE_ARROWS, c.disabled, 0);
        SetScrollPos(bar, SB_CTL, c.pos, TRUE);
        device::PumpMessages();
        Log().Clear();
        RunScript(c.script);
        auto scrolls = ScrollsToParent();
        MessageLog seen;
        for (const auto& [msg, from] : scrolls) {
            seen.Add(LoggedMsg{parent_, msg.message, msg.wParam, LPARAM(from), false});
            EXPECT_EQ(from, bar) << c.script;
        }
        ExpectSequence(seen, c.expected, c.script);
        EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.pos) << c.script;
    }
}

TEST_F(ScrollBarControlTest, AlignStylesGiveTheBarItsSystemThickness)
{
    const struct {
        DWORD style;
        RECT expected;  // in the parent's client area, from 10,10 100 x 50
    } cases[] = {
        {SBS_HORZ, {10, 10, 110, 60}},
        {SBS_HORZ | SBS_TOPALIGN, {10, 10, 110, 23}},
        {SBS_HORZ | SBS_BOTTOMALIGN, {10, 47, 110, 60}},
        {SBS_VERT | SBS_LEFTALIGN, {10, 10, 23, 60}},
        {SBS_VERT | SBS_RIGHTALIGN, {97, 10, 110, 60}},
    };
    for (const auto& c : cases) {
        HWND bar = CreateWindowExW(0, WC_SCROLLBAR, nullptr, WS_CHILD | c.style, 10, 10, 100, 50, parent_, nullptr,
                                   nullptr, nullptr);
        RECT r;
        GetWindowRect(bar, &r);
        MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << std::hex << c.style << std::dec << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        DestroyWindow(bar);
    }
}

// The window tree shows where each bar is, for the device script.
TEST_F(ScrollBarControlTest, TheWindowTreeShowsTheBar)
{
    SetScrollPos(vert_, SB_CTL, 45, TRUE);
    std::string json = device::WindowTreeJson();
    EXPECT_NE(json.find(R"("scroll": {"vertical": true, "min": 0, "max": 99, "page": 10, "pos": 45})"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find(R"("scroll": {"vertical": false, "min": 0, "max": 99, "page": 10, "pos": 0})"),
              std::string::npos)
        << json;
}

// A dialog template's ScrollBar item (by atom) is the control, and its
// scrolls reach the dialog's procedure.
std::vector<std::pair<WPARAM, LPARAM>> g_dialogScrolls;

INT_PTR CALLBACK ScrollDialogProc(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL)
        g_dialogScrolls.push_back({wParam, lParam});
    return message == WM_INITDIALOG;
}

TEST_F(ScrollBarControlTest, ADialogTemplateCreatesTheControl)
{
    const DLGITEMTEMPLATEW items[] = {
        {WS_CHILD | WS_VISIBLE | SBS_VERT, 0, 4, 4, 10, 60, 201, QEV_DLGCLASS_SCROLLBAR, nullptr},
    };
    const DLGTEMPLATEW tmpl = {WS_POPUP | WS_VISIBLE, 0, 1, 0, 0, 100, 80, u"Bar", 0, nullptr, items};
    g_dialogScrolls.clear();
    HWND dialog = CreateDialogIndirectParamW(nullptr, &tmpl, nullptr, ScrollDialogProc, 0);
    ASSERT_TRUE(dialog);
    HWND bar = GetDlgItem(dialog, 201);
    ASSERT_TRUE(bar);
    WCHAR name[32] = {};
    GetClassNameW(bar, name, 32);
    EXPECT_EQ(std::u16string(name), u"ScrollBar");
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS, 0, 9, 0, 4, 0};
    EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 4);
    device::PumpMessages();
    RECT r;
    GetWindowRect(bar, &r);
    RunScript("tap " + std::to_string((r.left + r.right) / 2) + " " + std::to_string(r.bottom - 3));
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {
        {SB_LINEDOWN, reinterpret_cast<LPARAM>(bar)},
        {SB_ENDSCROLL, reinterpret_cast<LPARAM>(bar)},
    };
    EXPECT_EQ(g_dialogScrolls, expected);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
    DestroyWindow(dialog);
}

}  // namespace
}  // namespace qev::test
