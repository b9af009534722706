// The tab control: its items and selection, the notifications of taps and
// keys (TCN_SELCHANGING may refuse), its geometry and its pixels with the
// tabs at the bottom, and Japanese labels.
#include <cstdlib>
#include <string>
#include <vector>

#include <qev/script.h>

#include "SheetSupport.h"

namespace qev::test {
namespace {

// Given to the control as its child window id, and expected back in the idFrom of each
// notification.
constexpr int kTabId = 7;

// What the tab control's parent was told, and whether it refuses changes.
struct ParentLog {
    // The two lists run in step: entry i of selectionSeen was read while the notification in
    // codes[i] was being handled.
    std::vector<UINT> codes;
    std::vector<int> selectionSeen;  // TCM_GETCURSEL during each notification
    // Applies to TCN_SELCHANGING only; the other notifications are answered with 0 whatever it
    // says.
    bool refuse = false;
    WORD lastKey = 0;
};
// The window procedure has no access to the fixture, so the log is reached through this pointer.
// It is null before Open and after TearDown, and then notifications go to DefWindowProcW.
ParentLog* parentLog = nullptr;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && parentLog) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Changes of focus are left out, so that the expected lists need not tell whether a tap or
        // key also moved the focus.
        if (hdr->code == NM_SETFOCUS || hdr->code == NM_KILLFOCUS)
            return 0;
        parentLog->codes.push_back(hdr->code);
        // The control is asked from within its own notification: at TCN_SELCHANGING it still
        // reports the old tab, at TCN_SELCHANGE the new one.
        parentLog->selectionSeen.push_back(int(SendMessageW(hdr->hwndFrom, TCM_GETCURSEL, 0, 0)));
        EXPECT_EQ(hdr->idFrom, UINT_PTR(kTabId));
        if (hdr->code == TCN_KEYDOWN)
            parentLog->lastKey = reinterpret_cast<NMTCKEYDOWN*>(lParam)->wVKey;
        // A nonzero answer to TCN_SELCHANGING keeps the selection where it is.
        return hdr->code == TCN_SELCHANGING && parentLog->refuse;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class TabControlTest : public SheetTest {
protected:
    void SetUp() override
    {
        SheetTest::SetUp();
        Open();
    }
    void TearDown() override
    {
        // The device is taken down after this, and notifications that arrive during it must not
        // reach the log of a finished test.
        parentLog = nullptr;
        SheetTest::TearDown();
    }

    // Also called again by tests that start another device; the handles in parent_ and tab_ are
    // then replaced by those of the new windows.
    void Open()
    {
        parentLog = &log_;
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = u"TabParent";
        RegisterClassW(&wc);
        parent_ = CreateWindowExW(0, u"TabParent", u"Tabs", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        RECT client;
        GetClientRect(parent_, &client);
        // The control fills the parent's client area, so its bottom row of tabs lies on the
        // parent's bottom edge.
        tab_ = CreateWindowExW(0, WC_TABCONTROLW, u"", WS_CHILD | WS_VISIBLE | TCS_BOTTOM, 0, 0, client.right,
                               client.bottom, parent_, reinterpret_cast<HMENU>(kTabId), nullptr, nullptr);
        ASSERT_TRUE(tab_);
    }

    // Returns the index the tab really got, which is lower than the one asked for when that lies
    // past the end.
    LRESULT Insert(int index, const WCHAR* text, LPARAM param = 0)
    {
        TCITEMW item{};
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<WCHAR*>(text);
        item.lParam = param;
        return SendMessageW(tab_, TCM_INSERTITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageW(tab_, message, wParam, lParam); }
    int Selected() { return int(Send(TCM_GETCURSEL)); }
    // The rectangle is in the control's client coordinates and takes scrolling into account, so
    // left can be negative.
    RECT ItemRect(int index)
    {
        RECT r{};
        EXPECT_TRUE(Send(TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    std::u16string Text(int index)
    {
        WCHAR text[64] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        item.cchTextMax = 64;
        Send(TCM_GETITEMW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // Taps the centre of a tab on the screen.
    void TapTab(int index)
    {
        RECT r = ItemRect(index);
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The tap command takes screen coordinates. A tab at 0 to 40 by 220 to 240 has its centre
        // at (20, 230) in the control, to which the control's position on the screen is added.
        ClientToScreen(tab_, &centre);
        ASSERT_TRUE(device::RunCommand("tap " + std::to_string(centre.x) + " " + std::to_string(centre.y)));
        // The input is dispatched before returning, so the caller can check the log and the
        // selection at once.
        device::PumpMessages();
    }
    void Key(const std::string& key)
    {
        ASSERT_TRUE(device::RunCommand("key " + key));
        device::PumpMessages();
    }

    // Tests assign a new value to it rather than replace it, so the pointer in parentLog stays
    // good.
    ParentLog log_;
    HWND parent_ = nullptr;
    HWND tab_ = nullptr;
};

TEST_F(TabControlTest, ItemsAndTheSelectionFollowInsertionAndDeletion)
{
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(Insert(0, u"One", 11), 0);
    EXPECT_EQ(Selected(), 0);  // the first tab is selected at once
    EXPECT_EQ(Insert(99, u"Three", 33), 1);  // past the end: appended
    EXPECT_EQ(Insert(1, u"Two", 22), 1);
    EXPECT_EQ(Send(TCM_GETITEMCOUNT), 3);
    EXPECT_EQ(Text(0), u"One");
    EXPECT_EQ(Text(1), u"Two");
    EXPECT_EQ(Text(2), u"Three");

    EXPECT_EQ(Send(TCM_SETCURSEL, 2), 0);  // the previous selection
    EXPECT_EQ(Send(TCM_GETCURFOCUS), 2);
    // An index out of range changes nothing: tab 2 is still selected, as the step to 3 after the
    // next insertion shows.
    EXPECT_EQ(Send(TCM_SETCURSEL, 5), -1);
    EXPECT_EQ(Insert(0, u"Zero"), 0);  // in front of the selected tab: it moves along
    EXPECT_EQ(Selected(), 3);
    EXPECT_TRUE(Send(TCM_DELETEITEM, 0));
    EXPECT_EQ(Selected(), 2);
    // After the first tab is deleted, Three stands at index 2 and is selected. Deleting it leaves
    // no selection, as no neighbour takes its place.
    EXPECT_TRUE(Send(TCM_DELETEITEM, 2));  // the selected tab itself
    EXPECT_EQ(Selected(), -1);
    // Only One and Two are left, at 0 and 1, so index 2 no longer exists.
    EXPECT_FALSE(Send(TCM_DELETEITEM, 2));

    // Text that does not fit the caller's buffer is cut, and terminated.
    WCHAR small[3] = {u'x', u'x', u'x'};
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = small;
    // The size counts the terminator: of "Two" a buffer of three holds "Tw" and the null.
    item.cchTextMax = 3;
    EXPECT_TRUE(Send(TCM_GETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(small), u"Tw");
    EXPECT_EQ(item.lParam, 22);
    // With TCIF_TEXT alone the call sets only the label and not the tab's lParam.
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<WCHAR*>(u"Deux");
    EXPECT_TRUE(Send(TCM_SETITEMW, 1, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(Text(1), u"Deux");
    EXPECT_FALSE(Send(TCM_GETITEMW, 9, reinterpret_cast<LPARAM>(&item)));
    EXPECT_TRUE(Send(TCM_DELETEALLITEMS));
    EXPECT_EQ(Send(TCM_GETITEMCOUNT), 0);
    EXPECT_EQ(Selected(), -1);
    // Selecting by message tells the parent nothing.
    EXPECT_TRUE(log_.codes.empty());
}

TEST_F(TabControlTest, TapsAndKeysAskTheParentAndMayBeRefused)
{
    Insert(0, u"One");
    Insert(1, u"Two");
    Insert(2, u"Three");
    // What creating and filling the control left in the queue is dispatched before the first case
    // looks at the log.
    device::PumpMessages();
    // The cases build on one another, each starting from the tab the one before left selected:
    // from 0 the selection goes to 1, 1, 1, 2, 2, 2 and 0. Their order cannot be changed without
    // changing the expected lists.
    struct Case {
        const char* what;
        bool refuse;
        std::function<void()> act;
        std::vector<UINT> codes;
        std::vector<int> selectionSeen;
        int selected;
    } cases[] = {
        {"tap on the second tab", false, [&] { TapTab(1); }, {TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}, {0, 1, 1}, 1},
        {"tap on the selected tab", false, [&] { TapTab(1); }, {NM_CLICK}, {1}, 1},
        {"refused tap", true, [&] { TapTab(2); }, {TCN_SELCHANGING, NM_CLICK}, {1, 1}, 1},
        {"Right key", false, [&] { Key("Right"); }, {TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE}, {1, 1, 2}, 2},
        {"Right key at the end", false, [&] { Key("Right"); }, {TCN_KEYDOWN}, {2}, 2},
        {"refused Left key", true, [&] { Key("Left"); }, {TCN_KEYDOWN, TCN_SELCHANGING}, {2, 2}, 2},
        {"focus by message", false, [&] { Send(TCM_SETCURFOCUS, 0); }, {TCN_SELCHANGING, TCN_SELCHANGE}, {2, 0}, 0},
    };
    for (const Case& c : cases) {
        // The reset drops what the last case logged and its refusal; the new refusal has to be set
        // before the action.
        log_ = ParentLog{};
        log_.refuse = c.refuse;
        c.act();
        // A refused change still has its TCN_SELCHANGING, and a refused tap its NM_CLICK too, but
        // no TCN_SELCHANGE. A Right key on the last tab gets no further than TCN_KEYDOWN.
        EXPECT_EQ(log_.codes, c.codes) << c.what;
        EXPECT_EQ(log_.selectionSeen, c.selectionSeen) << c.what;
        EXPECT_EQ(Selected(), c.selected) << c.what;
    }
    EXPECT_EQ(GetFocus(), tab_);  // a tap gives the control the focus
}

TEST_F(TabControlTest, GeometryOfTabsAtTheBottom)
{
    Insert(0, u"One");
    Insert(1, u"Second");
    RECT client;
    GetClientRect(tab_, &client);
    RECT one = ItemRect(0), two = ItemRect(1);
    int row = one.bottom - one.top;
    EXPECT_GE(row, 20);
    EXPECT_EQ(one.bottom, client.bottom);  // the row of tabs lies along the bottom edge
    EXPECT_EQ(one.left, 0);
    EXPECT_EQ(two.left, one.right);
    EXPECT_GT(two.right - two.left, one.right - one.left);  // as wide as their labels

    RECT display = client;
    // With FALSE the control's rectangle is cut down to the area for the page, which ends where
    // the tabs begin; TRUE reverses it, so the same rectangle comes back to the full height.
    Send(TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.top, 0);
    EXPECT_EQ(display.bottom, one.top);
    Send(TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&display));
    EXPECT_EQ(display.bottom, client.bottom);

    // The points lie just inside or outside the tabs. Right and bottom of a rectangle are
    // exclusive, so right - 1 and bottom - 1 name the last pixel that still belongs to the tab.
    struct Case {
        POINT pt;
        LRESULT index;
        UINT flags;
    } cases[] = {
        {{one.left + 1, one.top + 1}, 0, TCHT_ONITEM},
        {{two.right - 1, two.bottom - 1}, 1, TCHT_ONITEM},
        {{two.right + 1, two.top + 2}, -1, TCHT_NOWHERE},
        {{one.left + 1, one.top - 1}, -1, TCHT_NOWHERE},
    };
    for (const Case& c : cases) {
        TCHITTESTINFO info{c.pt, 0};
        EXPECT_EQ(Send(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.index) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(info.flags, c.flags);
    }
}

// The row's pixels: the black edge between the display area and the
// tabs, open under the selected tab, which is white like the page; the
// other tabs grey with grey edges.
void ExpectTabPixels(HWND tab, const RECT& selected, const RECT& other)
{
    // This context starts at the control's client corner, so the item rectangles can be used
    // without conversion.
    HDC dc = GetDC(tab);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), face = GetSysColor(COLOR_BTNFACE),
                   shadow = GetSysColor(COLOR_BTNSHADOW);
    // The middles are taken from each tab's own width, so the checks hold whichever of the two
    // stands first.
    int midSel = (selected.left + selected.right) / 2, midOther = (other.left + other.right) / 2;
    EXPECT_EQ(GetPixel(dc, midSel, selected.top - 1), white);           // the display area
    EXPECT_EQ(GetPixel(dc, midOther, other.top), black);                // the edge above an unselected tab
    EXPECT_EQ(GetPixel(dc, selected.left + 3, selected.top), white);    // open above the selected tab
    EXPECT_EQ(GetPixel(dc, selected.left, selected.top + 3), black);    // its sides
    EXPECT_EQ(GetPixel(dc, selected.left + 3, selected.bottom - 1), black);
    EXPECT_EQ(GetPixel(dc, other.left + 2, other.top + 3), face);
    EXPECT_EQ(GetPixel(dc, other.right - 1, other.top + 3), shadow);
    // An unselected tab ends a little above the row's bottom: in a row of 20 its lower edge shows
    // at pixel 17, and pixel 19 is bare button face.
    EXPECT_EQ(GetPixel(dc, other.left + 3, other.bottom - 3), shadow);  // standing off the bottom edge
    EXPECT_EQ(GetPixel(dc, other.left + 3, other.bottom - 1), face);
    ReleaseDC(tab, dc);
}

TEST_F(TabControlTest, PixelsOfTheRowAt96Dpi)
{
    Insert(0, u"One");
    Insert(1, u"Two");
    // Here the selected tab stands to the right of the other one; the test at 192 dpi keeps the
    // first tab selected and so covers the opposite order.
    Send(TCM_SETCURSEL, 1);
    device::PumpMessages();
    ExpectTabPixels(tab_, ItemRect(1), ItemRect(0));
    EXPECT_EQ(ItemRect(0).bottom - ItemRect(0).top, 20);
}

TEST_F(TabControlTest, PixelsOfTheRowAt192Dpi)
{
    // The windows belong to the device that is about to stop, so they are destroyed first. The
    // variables must be set before the new device starts, and Open needs that device.
    DestroyWindow(parent_);
    device::Stop();
    VgaScreen vga;
    StartDevice("C");
    Open();
    Insert(0, u"One");
    Insert(1, u"Two");
    device::PumpMessages();
    RECT one = ItemRect(0);
    EXPECT_EQ(one.bottom - one.top, 40);
    ExpectTabPixels(tab_, one, ItemRect(1));
}

TEST_F(TabControlTest, TabsWiderThanTheControlScrollByItsArrows)
{
    const WCHAR* labels[] = {u"Version", u"Memory", u"Battery", u"Options", u"Display", u"Network"};
    for (int i = 0; i < 6; ++i)
        Insert(i, labels[i]);
    device::PumpMessages();
    RECT client;
    GetClientRect(tab_, &client);
    const LONG tabsRight = client.right - 32;  // two arrows of 16 pixels at the row's right end
    // The labels have to overflow the control, or there would be no arrows and the rest would test
    // nothing.
    ASSERT_GT(ItemRect(5).right, client.right);
    std::string error;
    EXPECT_FALSE(device::RunCommand("tap-text \"Network\"", &error));  // scrolled out of view
    // A tap on an arrow scrolls by a tab and selects nothing.
    auto tapArrow = [&](bool right) {
        // The centres of the two arrows, 8 and 24 pixels in from the right. With a client width of
        // 240 these are x = 232 and x = 216, and the tabs end at 208.
        POINT pt{right ? client.right - 8 : client.right - 24, ItemRect(0).top + 5};
        ClientToScreen(tab_, &pt);
        ASSERT_TRUE(device::RunCommand("tap " + std::to_string(pt.x) + " " + std::to_string(pt.y)));
        device::PumpMessages();
    };
    LONG width0 = ItemRect(0).right - ItemRect(0).left;
    tapArrow(true);
    EXPECT_EQ(ItemRect(1).left, 0);
    // The row moves by whole tabs: the first has gone left by just its own width, and the second
    // starts at 0.
    EXPECT_EQ(ItemRect(0).left, -width0);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(log_.codes, (std::vector<UINT>{}));
    // Nine taps are more than six tabs can need, so the surplus ones show that the scrolling
    // stops.
    for (int i = 0; i < 9; ++i)
        tapArrow(true);  // as far as the last tab shows whole, no further
    EXPECT_LE(ItemRect(5).right, tabsRight);
    // Moving the row back by the width of the second tab would push the last one under the arrows
    // again, so it has not been scrolled further than needed.
    EXPECT_GT(ItemRect(5).right + (ItemRect(1).right - ItemRect(1).left), tabsRight);
    EXPECT_TRUE(device::RunCommand("tap-text \"Network\"", &error)) << error;
    device::PumpMessages();
    EXPECT_EQ(Selected(), 5);
    // Selecting a tab out of view brings it into view.
    Send(TCM_SETCURSEL, 0);
    EXPECT_EQ(ItemRect(0).left, 0);
    // The first tab is selected and the row is at its start, so neither the key nor the left arrow
    // has anywhere to go.
    Key("Left");
    tapArrow(false);
    EXPECT_EQ(ItemRect(0).left, 0);
    TCHITTESTINFO onArrow{{client.right - 8, ItemRect(0).top + 5}, 0};
    // The arrows lie over the row, and a point on them counts as no tab even where one runs on
    // underneath.
    EXPECT_EQ(Send(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&onArrow)), -1);
    // Room for every tab again: the row stops scrolling.
    MoveWindow(tab_, 0, 0, 1000, client.bottom, TRUE);
    EXPECT_EQ(ItemRect(0).left, 0);
    // At a width of 1000 the tabs fit and the arrows are gone, so a point near the right end of
    // the last tab hits it.
    TCHITTESTINFO last{{ItemRect(5).right - 2, ItemRect(5).top + 5}, 0};
    EXPECT_EQ(Send(TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&last)), 5);
}

TEST_F(TabControlTest, JapaneseLabelsAreDrawnAndTappedByTheirText)
{
    // The locale belongs to the device, so another one is started and the control is opened anew
    // on it.
    StartDevice("ja_JP.UTF-8");
    RegisterPageTemplates();
    Open();
    const WCHAR* labels[] = {u"ﾊﾞｰｼﾞｮﾝ", u"ﾒﾓﾘ", u"ﾊﾞｯﾃﾘ", u"関連付け"};
    for (int i = 0; i < 4; ++i)
        Insert(i, labels[i]);
    device::PumpMessages();
    for (int i = 0; i < 4; ++i) {
        RECT r = ItemRect(i);
        EXPECT_GT(r.right - r.left, 12) << i;
        // Some ink of the label inside the tab.
        HDC dc = GetDC(tab_);
        int ink = 0;
        // The inset keeps the tab's own edges out of the count, since black ones would pass for
        // ink.
        for (int x = r.left + 2; x < r.right - 2; ++x) {
            for (int y = r.top + 3; y < r.bottom - 3; ++y) {
                COLORREF c = GetPixel(dc, x, y);
                ink += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
            }
        }
        ReleaseDC(tab_, dc);
        EXPECT_GT(ink, 10) << i;
    }
    ASSERT_TRUE(device::RunCommand("tap-text \"ﾊﾞｯﾃﾘ\""));
    device::PumpMessages();
    EXPECT_EQ(Selected(), 2);
    std::string tree = device::WindowTreeJson();
    // The tree lists the tabs in order, so this finds the first one, which the tap has left
    // unselected.
    EXPECT_NE(tree.find("\"tabs\": [{\"text\": \"ﾊﾞｰｼﾞｮﾝ\", \"selected\": false}"), std::string::npos) << tree;
    EXPECT_NE(tree.find("{\"text\": \"ﾊﾞｯﾃﾘ\", \"selected\": true}"), std::string::npos) << tree;
}

}  // namespace
}  // namespace qev::test
