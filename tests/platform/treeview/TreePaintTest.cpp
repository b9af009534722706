// What the tree view draws, pixel by pixel at 96 and 192 dpi: the
// selection in the highlight colour, grey when the tree has no focus,
// +/- buttons and dotted lines; its scroll bars; and how the device script
// finds and describes its items.
#include <cstdint>
#include <cstdlib>

#include <qev/script.h>

#include "TreeFixture.h"
#include "gdi/gdi.h"

namespace qev::test {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class TreePaintTest : public TreeTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        int dpi = GetParam();
        setenv("QEV_DEVICE_DPI", std::to_string(dpi).c_str(), 1);
        setenv("QEV_DEVICE_SCREEN", dpi == 192 ? "480x640" : "240x320", 1);
        TreeTest::SetUp();
        Make(WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS, Px(200), Px(160));
        device_ = Add(TVI_ROOT, u"My Device");
        classes_ = Add(device_, u"HKEY_CLASSES_ROOT");
        Add(classes_, u"");
        user_ = Add(device_, u"HKEY_CURRENT_USER");
        TreeView_Expand(tree_, device_, TVE_EXPAND);
        TreeView_SelectItem(tree_, device_);
        SetFocus(tree_);
        device::PumpMessages();
    }
    void TearDown() override
    {
        TreeTest::TearDown();
        unsetenv("QEV_DEVICE_DPI");
        unsetenv("QEV_DEVICE_SCREEN");
    }
    int Px(int at96) const { return at96 * GetParam() / 96; }
    COLORREF At(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(tree_, &p);
        std::uint32_t pixel = gdi::Screen().At(p.x, p.y);
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    int Indent() { return int(SendMessageW(tree_, TVM_GETINDENT, 0, 0)); }
    int Height() { return int(SendMessageW(tree_, TVM_GETITEMHEIGHT, 0, 0)); }
    // Pixels of the colour inside the rectangle.
    int Count(const RECT& r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == colour;
        return n;
    }

    HTREEITEM device_ = nullptr, classes_ = nullptr, user_ = nullptr;
};

TEST_P(TreePaintTest, TheSelectionIsHighlightedWhileFocusedAndButtonFaceWithout)
{
    RECT label = Label(device_);
    int area = (label.right - label.left) * (label.bottom - label.top);
    COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    COLORREF focusDot = highlight ^ 0xFFFFFF;  // the focus rectangle inverts every other pixel of its frame
    EXPECT_EQ(At(label.left, label.top), focusDot);
    EXPECT_EQ(At(label.left + 1, label.top), highlight);
    EXPECT_EQ(At(label.left + 2, label.top), focusDot);
    EXPECT_EQ(At(label.left + 1, label.top + 1), highlight);
    EXPECT_EQ(At(label.right, label.top), kWhite);
    int text = Count(label, kWhite);
    EXPECT_GT(text, 0);  // the label in the highlight's text colour
    EXPECT_GT(Count(label, highlight), area / 2);

    // Without the focus the selection stays, in the button face colour.
    SetFocus(parent_);
    device::PumpMessages();
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    EXPECT_EQ(At(label.left, label.top), face);
    EXPECT_EQ(At(label.left + 1, label.top), face);
    EXPECT_EQ(Count(label, highlight), 0);
    EXPECT_GT(Count(label, kBlack), 0);

    // Other labels are plain black on white.
    RECT other = Label(user_);
    EXPECT_EQ(At(other.left, other.top), kWhite);
    EXPECT_GT(Count(other, kBlack), 0);
}

TEST_P(TreePaintTest, ButtonsShowPlusOrMinusAndDottedLinesJoinTheChildren)
{
    RECT label = Label(classes_);
    int indent = Indent(), height = Height();
    int cx = indent / 2;  // level 1 without TVS_LINESATROOT: the first column
    int cy = label.top + height / 2;
    int side = ((9 * GetParam() + 48) / 96) | 1;
    RECT box{cx - side / 2, cy - side / 2, cx - side / 2 + side, cy - side / 2 + side};
    EXPECT_EQ(At(box.left, box.top), kGrey);
    EXPECT_EQ(At(box.right - 1, box.bottom - 1), kGrey);
    EXPECT_EQ(At(box.left + 1, box.top + 1), kWhite);
    EXPECT_EQ(At(cx - side / 2 + Px(3), cy), kBlack);  // the minus stroke
    EXPECT_EQ(At(cx, box.top + Px(3)), kBlack);         // the plus stroke: collapsed
    EXPECT_EQ(At(box.left - 1, cy), kWhite);

    TreeView_Expand(tree_, classes_, TVE_EXPAND);
    device::PumpMessages();
    EXPECT_EQ(At(cx, box.top + Px(3)), kWhite);  // a minus now
    EXPECT_EQ(At(cx - side / 2 + Px(3), cy), kBlack);

    // A dotted line runs down the column from the top item to the last child
    // and right to each child's label; nothing below the last one.
    RECT last = Label(user_);
    int lastMiddle = last.top + height / 2;
    int dots = 0, gaps = 0;
    for (int y = last.top; y < lastMiddle; ++y)
        (At(cx, y) == kGrey ? dots : gaps) += 1;
    EXPECT_GT(dots, 0);
    EXPECT_LE(std::abs(dots - gaps), 1);  // every other pixel
    EXPECT_EQ(At(cx, lastMiddle + 2), kWhite);
    EXPECT_EQ(At(cx, lastMiddle + 3), kWhite);
    int across = 0;
    for (int x = cx + 1; x < indent; ++x)
        across += At(x, lastMiddle) == kGrey;
    EXPECT_GE(across, (indent - indent / 2 - 1) / 2);
    // The top item has no column: nothing left of its label.
    RECT top = Label(device_);
    EXPECT_EQ(top.left, 0);
}

TEST_P(TreePaintTest, RedrawOffHoldsThePaintAndFontsSizeTheRows)
{
    SendMessageW(tree_, WM_SETREDRAW, FALSE, 0);
    HTREEITEM late = Add(TVI_ROOT, u"Late");
    device::PumpMessages();
    RECT r = Label(late);
    EXPECT_EQ(Count(r, kBlack), 0);
    SendMessageW(tree_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree_, nullptr, TRUE);
    device::PumpMessages();
    EXPECT_GT(Count(r, kBlack), 0);

    int height = Height();
    HFONT big = CreateFontW(-Px(24), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    SendMessageW(tree_, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(tree_, WM_GETFONT, 0, 0)), big);
    EXPECT_GT(Height(), height);
    EXPECT_EQ(Label(user_).top, 2 * Height());
    EXPECT_EQ(Height() % 2, 0);  // rows keep an even height
    SendMessageW(tree_, WM_SETFONT, 0, TRUE);
    DeleteObject(big);
    EXPECT_EQ(Height(), height);
}

TEST_P(TreePaintTest, LinesAtRootGiveTopItemsAColumn)
{
    Make(TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT, Px(200), Px(160));
    HTREEITEM first = Add(TVI_ROOT, u"First");
    Add(first, u"child");
    HTREEITEM second = Add(TVI_ROOT, u"Second");
    device::PumpMessages();
    int indent = Indent(), height = Height();
    EXPECT_EQ(Label(first).left, indent);
    TVHITTESTINFO hit{{indent / 2, height / 2}, 0, nullptr};
    EXPECT_EQ(TreeView_HitTest(tree_, &hit), first);
    EXPECT_EQ(hit.flags, UINT(TVHT_ONITEMBUTTON));
    // The top items' line joins them: below the first one's button to the second.
    int dots = 0;
    for (int y = height / 2 + Px(6); y < height + height / 2; ++y)
        dots += At(indent / 2, y) == kGrey;
    EXPECT_GT(dots, Px(3));
    (void)second;
}

TEST_P(TreePaintTest, ScrollBarsComeWithTheRows)
{
    EXPECT_FALSE(GetWindowLongW(tree_, GWL_STYLE) & WS_VSCROLL);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(Add(user_, u"Value"));
    TreeView_Expand(tree_, user_, TVE_EXPAND);
    device::PumpMessages();
    EXPECT_TRUE(GetWindowLongW(tree_, GWL_STYLE) & WS_VSCROLL);
    RECT client;
    GetClientRect(tree_, &client);
    EXPECT_EQ(client.right, Px(200) - GetSystemMetrics(SM_CXVSCROLL));
    int visible = int(TreeView_GetVisibleCount(tree_));
    EXPECT_EQ(visible, client.bottom / Height());

    TreeView_EnsureVisible(tree_, items.back());
    device::PumpMessages();
    HTREEITEM first = Next(nullptr, TVGN_FIRSTVISIBLE);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(tree_, SB_VERT, &si);
    EXPECT_EQ(si.nMax, 2 + 40);
    EXPECT_EQ(si.nPos, 43 - visible);
    EXPECT_EQ(UINT(si.nPage), UINT(visible));
    EXPECT_EQ(first, items[std::size_t(43 - visible - 3)]);
    SendMessageW(tree_, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), device_);
    SendMessageW(tree_, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), classes_);
    RECT r = Label(classes_);
    EXPECT_EQ(r.top, 0);

    // A label wider than the tree brings the horizontal bar.
    Add(TVI_ROOT, u"A very long label that does not fit into the tree at all");
    device::PumpMessages();
    EXPECT_TRUE(GetWindowLongW(tree_, GWL_STYLE) & WS_HSCROLL);
    // Collapsing brings everything back into view.
    TreeView_DeleteAllItems(tree_);
    device::PumpMessages();
    EXPECT_FALSE(GetWindowLongW(tree_, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
}

TEST_P(TreePaintTest, TheDeviceScriptFindsAndDescribesItems)
{
    Take();
    Run("tap-text \"HKEY_CURRENT_USER\"");
    EXPECT_EQ(Caret(), user_);
    std::vector<Note> notes = Take();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back().action, UINT(TVC_BYMOUSE));
    std::string error;
    TreeView_Expand(tree_, device_, TVE_COLLAPSE);
    device::PumpMessages();
    EXPECT_FALSE(device::RunCommand("tap-text \"HKEY_CURRENT_USER\"", &error));  // collapsed away

    std::string json = device::WindowTreeJson();
    RECT r = Label(device_);
    POINT p{r.left, r.top};
    ClientToScreen(tree_, &p);
    std::string top = "{\"text\": \"My Device\", \"level\": 0, \"selected\": true, \"expanded\": false, \"rect\": [" +
                      std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(r.right - r.left) +
                      ", " + std::to_string(r.bottom - r.top) + "], \"items\": [";
    EXPECT_NE(json.find(top), std::string::npos) << json;
    EXPECT_NE(json.find("{\"text\": \"HKEY_CURRENT_USER\", \"level\": 1, \"selected\": false, \"expanded\": false}"),
              std::string::npos)
        << json;
}

INSTANTIATE_TEST_SUITE_P(Dpi, TreePaintTest, ::testing::Values(96, 192));

}  // namespace
}  // namespace qev::test
