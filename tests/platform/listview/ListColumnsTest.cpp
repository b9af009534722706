// The list view's columns and header (inserting, reading, widths, order,
// the header's notifications, the stylus on titles and dividers), and the
// geometry of rows: rectangles, hit tests and scrolling.
#include "ListFixture.h"

namespace qev::test {
namespace {

int Width(HWND list, int column)
{
    return int(SendMessageW(list, LVM_GETCOLUMNWIDTH, WPARAM(column), 0));
}

std::vector<int> Order(HWND list, int count)
{
    // Prefilling with -1 means a message that fills nothing in cannot pass for a valid order.
    std::vector<int> order(size_t(count), -1);
    SendMessageW(list, LVM_GETCOLUMNORDERARRAY, WPARAM(count), reinterpret_cast<LPARAM>(order.data()));
    return order;
}

// The index is the column's own number, not its place on screen, and the rectangle is in the
// header's client coordinates. After a reorder, item 0 can therefore start at a positive left.
RECT HeaderItem(HWND list, int index)
{
    RECT r{};
    HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
    SendMessageW(header, HDM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

TEST_F(ListTest, ColumnsKeepTheirTextWidthFormatAndSubitems)
{
    MakeList();
    // The row must exist before the column is inserted, because the test watches its data move
    // from subitem 1 to subitem 2.
    AddRow(u"name", u"data");
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_RIGHT;
    column.cx = 40;
    column.pszText = const_cast<WCHAR*>(u"Size");
    EXPECT_EQ(SendMessageW(list_, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)), 1);
    // The new column takes subitem 1's place; the old data moves to 2.
    EXPECT_EQ(Text(0, 1), u"");
    EXPECT_EQ(Text(0, 2), u"data");
    WCHAR text[16] = {};
    LVCOLUMNW get{};
    get.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    // Reading a title copies it into the caller's buffer, so both the pointer and its capacity
    // have to be set.
    get.pszText = text;
    get.cchTextMax = 16;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(std::u16string(text), u"Size");
    EXPECT_EQ(get.cx, 40);
    EXPECT_EQ(get.fmt, LVCFMT_RIGHT);
    EXPECT_EQ(get.iSubItem, 1);
    // After the insertion the columns are 0 to 2, so 3 is the first index out of range.
    EXPECT_FALSE(SendMessageW(list_, LVM_GETCOLUMNW, 3, reinterpret_cast<LPARAM>(&get)));
    // The first column is always left aligned.
    column.mask = LVCF_FMT;
    // The structure still holds LVCFMT_RIGHT from the insertion. The mask is cut down to the
    // format so that the title and width of column 0 are left alone.
    SendMessageW(list_, LVM_SETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    SendMessageW(list_, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(get.fmt, LVCFMT_LEFT);
    EXPECT_TRUE(SendMessageW(list_, LVM_SETCOLUMNWIDTH, 1, MAKELPARAM(55, 0)));
    EXPECT_EQ(Width(list_, 1), 55);
    RECT r = HeaderItem(list_, 2);
    // Column 2 starts after 100 + 55 pixels and is 80 wide, so it spans 155 to 235.
    EXPECT_EQ(r.left, 155);
    EXPECT_EQ(r.right, 235);
    // Autosize fits the widest text.
    SendMessageW(list_, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(LVSCW_AUTOSIZE, 0));
    int fitted = Width(list_, 2);
    int textWidth = int(SendMessageW(list_, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(u"data")));
    // The exact padding is left open: the fitted width must exceed the bare text, but by less than
    // 20 pixels.
    EXPECT_GT(fitted, textWidth);
    EXPECT_LT(fitted, textWidth + 20);
    // Deleting the column takes its subitem out of each row, so the data returns from subitem 2 to
    // 1.
    EXPECT_TRUE(SendMessageW(list_, LVM_DELETECOLUMN, 1, 0));
    EXPECT_EQ(Text(0, 1), u"data");
    EXPECT_EQ(Order(list_, 2), (std::vector<int>{0, 1}));
}

TEST_F(ListTest, HeaderHitTestsAndLayout)
{
    MakeList();  // titles of 100 and 80 pixels
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    RECT r = HeaderItem(list_, 0);
    // The titles end at x = 100 and x = 180. A divider can be hit from both sides, so 98 and 102
    // both give divider 0, while 190 lies past the last title. The bottom edge is exclusive: y
    // equal to r.bottom is already below the header.
    struct Case {
        int x, y;
        UINT flags;
        int item;
    } cases[] = {
        {50, 5, HHT_ONHEADER, 0},
        {98, 5, HHT_ONDIVIDER, 0},
        {102, 5, HHT_ONDIVIDER, 0},
        {140, 5, HHT_ONHEADER, 1},
        {180, 5, HHT_ONDIVIDER, 1},
        {190, 5, HHT_NOWHERE, -1},
        {50, -1, HHT_ABOVE, -1},
        {50, int(r.bottom), HHT_BELOW, -1},
    };
    for (const Case& c : cases) {
        HDHITTESTINFO hit{};
        hit.pt = POINT{c.x, c.y};
        // The message answers twice, with the item as its result and the flags in the structure,
        // and the two must agree.
        EXPECT_EQ(SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.x << "," << c.y;
        EXPECT_EQ(hit.flags, c.flags) << c.x << "," << c.y;
    }
    // HDM_LAYOUT places the header at the top of a rectangle and takes its height from it.
    RECT area{5, 7, 105, 207};
    WINDOWPOS pos{};
    // The layout holds pointers, so the results arrive in area and pos, and the second call below
    // can reuse it.
    HDLAYOUT layout{&area, &pos};
    ASSERT_TRUE(SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout)));
    EXPECT_EQ(pos.x, 5);
    EXPECT_EQ(pos.y, 7);
    EXPECT_EQ(pos.cx, 100);
    EXPECT_EQ(pos.cy, r.bottom);
    // The top of the area moves down by the header's height, which leaves the space for the rows.
    EXPECT_EQ(area.top, 7 + r.bottom);
    SetWindowLongW(header, GWL_STYLE, GetWindowLongW(header, GWL_STYLE) | HDS_HIDDEN);
    // The first layout moved area.top, so the rectangle is restored before the hidden header is
    // measured.
    area = RECT{5, 7, 105, 207};
    SendMessageW(header, HDM_LAYOUT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(pos.cy, 0);
    EXPECT_EQ(area.top, 7);
}

TEST_F(ListTest, TappingATitleIsAColumnClickUnlessTheHeaderIsNoButton)
{
    for (DWORD style : {DWORD(LVS_REPORT), DWORD(LVS_REPORT | LVS_NOSORTHEADER)}) {
        MakeList(style);
        RECT r = HeaderItem(list_, 1);
        HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
        // The middle of the second title is x = (100 + 180) / 2 = 140, well away from both
        // dividers, where a press would start a resize instead.
        Run("tap " + At((r.left + r.right) / 2, r.bottom / 2, header));
        std::vector<Note> notes = Take();
        if (style & LVS_NOSORTHEADER) {
            EXPECT_EQ(notes, std::vector<Note>{});
        } else {
            ASSERT_EQ(notes.size(), 1u);
            // A column click belongs to no row, so the item is -1 and the column number travels as
            // the subitem.
            EXPECT_EQ(notes[0], Code(LVN_COLUMNCLICK, -1, 1));
        }
        DestroyWindow(list_);
        // Destroying the list can send notifications of its own. They are dropped here so that the
        // next round starts with an empty log.
        Take();
    }
    // Without a column header there is nothing to tap, and the rows start at the top.
    MakeList(LVS_REPORT | LVS_NOCOLUMNHEADER);
    AddRows({u"a"});
    EXPECT_EQ(ItemRect(0).top, 0);
}

TEST_F(ListTest, DraggingADividerResizesTheColumnWithHeaderNotifications)
{
    MakeList();
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    RECT r = HeaderItem(list_, 0);
    int y = r.bottom / 2;
    // The right edge of title 0 is its divider, so this press starts tracking rather than a click.
    Run("down " + At(r.right, y, header));
    Run("move " + At(r.right + 20, y, header));
    Run("up " + At(r.right + 30, y, header));
    std::vector<Note> notes = Take();
    // The list's header follows the stylus (HDS_FULLDRAG): every move changes the width.
    EXPECT_EQ(Codes(notes), (std::vector<UINT>{HDN_BEGINTRACKW, HDN_TRACKW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW,
                                               HDN_ENDTRACKW, HDN_ITEMCHANGINGW, HDN_ITEMCHANGEDW}));
    for (const Note& n : notes) {
        EXPECT_TRUE(n.fromHeader);
        EXPECT_EQ(n.item, 0);
    }
    // The width follows the distance dragged: 100 + 20 after the move, then 100 + 30 when the
    // stylus lifts.
    EXPECT_EQ(Width(list_, 0), 130);
    // A move the parent refuses changes nothing.
    Answer(HDN_TRACKW, TRUE);
    r = HeaderItem(list_, 0);
    Run("down " + At(r.right, y, header));
    Run("move " + At(r.right - 20, y, header));
    // The divider was pressed at 130 and moved to 110, but the refused HDN_TRACKW keeps the old
    // width. Lifting at 120 still applies, as the next check shows.
    EXPECT_EQ(Width(list_, 0), 130);
    Run("up " + At(r.right - 10, y, header));
    EXPECT_EQ(Width(list_, 0), 120) << "the end of the track sets the width";
    Take();
    answers_.clear();
    device::AdvanceClock(1000);
    // The parent may forbid tracking.
    Answer(HDN_BEGINTRACKW, TRUE);
    r = HeaderItem(list_, 0);
    Run("down " + At(r.right, y, header));
    Run("up " + At(r.right + 30, y, header));
    // Refusing the start ends the whole sequence: no track, change or end notification follows,
    // although the stylus still moves and lifts.
    EXPECT_EQ(TakeCodes(), std::vector<UINT>{HDN_BEGINTRACKW});
    EXPECT_EQ(Width(list_, 0), 120);
}

TEST_F(ListTest, HeaderDragDropReordersTheColumns)
{
    MakeList();
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 30;
    column.pszText = const_cast<WCHAR*>(u"Third");
    SendMessageW(list_, LVM_INSERTCOLUMNW, 2, reinterpret_cast<LPARAM>(&column));
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    // Presses the middle of a column's title, moves to toX in header coordinates and lifts there.
    // The column is given by its number, so the helper finds its title wherever earlier drags have
    // put it.
    auto drag = [&](int from, int toX) {
        RECT r = HeaderItem(list_, from);
        int y = r.bottom / 2;
        Run("down " + At((r.left + r.right) / 2, y, header));
        Run("move " + At(toX, y, header));
        Run("up " + At(toX, y, header));
        device::AdvanceClock(1000);  // the next press is no double tap
    };
    // Without LVS_EX_HEADERDRAGDROP a drag is a press that ends elsewhere.
    drag(2, 10);
    // The press begins on the title of column 2 and ends over that of column 0, so it neither
    // reorders nor counts as a column click.
    EXPECT_EQ(Order(list_, 3), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Take(), std::vector<Note>{});
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_HEADERDRAGDROP, LVS_EX_HEADERDRAGDROP);
    {
        // While it moves, a mark shows where the title would land.
        RECT r = HeaderItem(list_, 2);
        // The mark is looked for at the header's left edge, since dropping at x = 10 puts the
        // title first. Pixel reads the screen, so the point must be converted from client
        // coordinates.
        POINT mark{1, r.bottom / 2};
        ClientToScreen(header, &mark);
        unsigned highlight = Rgb(COLOR_HIGHLIGHT);
        Run("down " + At((r.left + r.right) / 2, r.bottom / 2, header));
        // The same pixel is read before, during and after the drag, which shows that the move
        // draws the mark and the release removes it.
        EXPECT_NE(Pixel(mark.x, mark.y), highlight);
        Run("move " + At(10, r.bottom / 2, header));
        EXPECT_EQ(Pixel(mark.x, mark.y), highlight);
        Run("up " + At(10, r.bottom / 2, header));
        EXPECT_NE(Pixel(mark.x, mark.y), highlight);
        // This drag has already put column 2 first. The order is reset and the log emptied so that
        // the next drag starts from 0, 1, 2 and its notifications can be checked alone. The
        // temporary vector lives until the call returns.
        SendMessageW(list_, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(std::vector<int>{0, 1, 2}.data()));
        device::AdvanceClock(1000);
        Take();
    }
    drag(2, 10);
    EXPECT_EQ(TakeCodes(), (std::vector<UINT>{HDN_BEGINDRAG, HDN_ENDDRAG}));
    // The array lists column numbers from left to right: column 2 now comes first, so column 0
    // starts after its 30 pixels.
    EXPECT_EQ(Order(list_, 3), (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(HeaderItem(list_, 0).left, 30);
    // The parent may keep the order by answering the end of the drag.
    Answer(HDN_ENDDRAG, TRUE);
    drag(1, 5);
    // Both notifications still occur, but the TRUE answer to HDN_ENDDRAG leaves the order as it
    // was.
    EXPECT_EQ(Order(list_, 3), (std::vector<int>{2, 0, 1}));
    answers_.clear();
    int order[] = {1, 2, 0};
    EXPECT_TRUE(SendMessageW(list_, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
    EXPECT_EQ(Order(list_, 3), (std::vector<int>{1, 2, 0}));
    // Column 1 appears twice and column 2 not at all. An order must name each column once, so the
    // whole array is refused.
    int bad[] = {1, 1, 0};
    EXPECT_FALSE(SendMessageW(list_, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(bad)));
    // Rows follow the order: the first column's label now starts after the others.
    AddRows({u"a"});
    // Columns 1 and 2 come first with 80 + 30 pixels, which puts the label of column 0 at 110.
    EXPECT_EQ(ItemRect(0, LVIR_LABEL).left, 110);
}

TEST_F(ListTest, AListCreatedHiddenLaysOutItsRowsUnderTheHeader)
{
    // As the value list is made: hidden and of no size, then placed and shown.
    list_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | LVS_REPORT, 0, 0, 0, 0, parent_,
                            reinterpret_cast<HMENU>(INT_PTR(11000)), nullptr, nullptr);
    // The list is created directly because MakeList would make it visible, and the layout must be
    // computed while it is hidden.
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 100;
    column.pszText = const_cast<WCHAR*>(u"Name");
    SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    AddRows({u"a", u"b"});
    // No show flag is passed, so the list gets its size while still hidden and the first rectangle
    // is measured in that state.
    SetWindowPos(list_, nullptr, 0, 0, 200, 100, SWP_NOZORDER);
    RECT hidden = ItemRect(0);
    ShowWindow(list_, SW_SHOW);
    device::PumpMessages();
    RECT shown = ItemRect(0);
    EXPECT_EQ(hidden.top, shown.top);
    EXPECT_EQ(shown.top, HeaderItem(list_, 0).bottom);
    // Without this check, two rectangles that both start at 0 under a header of no height would
    // satisfy the comparisons above.
    EXPECT_GT(shown.top, 0);
}

TEST_F(ListTest, HitTestsAndRectanglesOfRows)
{
    MakeList(LVS_REPORT, 0, 0, 200, 150);
    AddRows({u"a", u"b", u"c"});
    RECT bounds{};
    // LVM_GETITEMRECT reads the wanted part from the left field before it overwrites the
    // rectangle.
    bounds.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&bounds)));
    int height = bounds.bottom - bounds.top;
    ASSERT_GT(height, 8);
    RECT header = HeaderItem(list_, 0);
    // This is row 1, so it lies one row height below the header.
    EXPECT_EQ(bounds.top, header.bottom + height);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.right, 180);  // both columns
    int y = bounds.top + height / 2;
    // With columns ending at 180 in a window 200 wide, x = 190 is inside the window but right of
    // the columns. The rows end with row 2, so bounds.top + 3 * height, where row 4 would be, hits
    // nothing, and y = 200 lies beneath a window 150 high.
    struct Case {
        int x, y;
        bool fullRow;
        int item;
        UINT flags;
        int subItem;  // by LVM_SUBITEMHITTEST
    } cases[] = {
        {10, y, false, 1, LVHT_ONITEMLABEL, 0},
        {120, y, false, -1, LVHT_NOWHERE, 1},  // a subitem is no hit without full-row selection
        {120, y, true, 1, LVHT_ONITEMLABEL, 1},
        {190, y, true, -1, LVHT_NOWHERE, 0},   // right of the last column
        {10, bounds.top + 3 * height, false, -1, LVHT_NOWHERE, 0},
        {10, -5, false, -1, LVHT_ABOVE, 0},
        {10, 200, false, -1, LVHT_BELOW, 0},
        {-3, y, false, -1, LVHT_TOLEFT, 0},
    };
    for (const Case& c : cases) {
        // The first argument is the mask and the second the value, so each case sets or clears
        // full-row selection and inherits nothing from the case before.
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, c.fullRow ? LVS_EX_FULLROWSELECT : 0);
        LVHITTESTINFO hit{};
        hit.pt = POINT{c.x, c.y};
        EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.item) << c.x << "," << c.y;
        EXPECT_EQ(hit.flags, c.flags) << c.x << "," << c.y;
        LVHITTESTINFO sub{};
        sub.pt = POINT{c.x, c.y};
        SendMessageW(list_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&sub));
        // For a miss with an expected subitem of 0, the returned subitem is not checked.
        if (c.item >= 0 || c.subItem > 0) {
            EXPECT_EQ(sub.iSubItem, c.subItem) << c.x << "," << c.y;
        }
    }
    RECT subRect{};
    // For this message the top field carries the subitem and the left field the part. The row goes
    // in the first argument.
    subRect.top = 1;
    subRect.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&subRect)));
    EXPECT_EQ(subRect.left, 100);
    EXPECT_EQ(subRect.right, 180);
    EXPECT_EQ(subRect.top, bounds.top + height);
    EXPECT_FALSE(SendMessageW(list_, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&bounds)));
}

TEST_F(ListTest, ScrollingByRowsEnsureVisibleAndTheScrollBar)
{
    MakeList(LVS_REPORT, 0, 0, 200, 120);
    std::vector<std::u16string> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(U16(std::to_string(i)));
    AddRows(rows);
    // The page size depends on the row height, so it is asked for, and the expectations below are
    // written in terms of it.
    int page = int(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 0);
    ASSERT_LT(page, 30);
    EXPECT_TRUE(GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(list_, SB_VERT, &si);
    // The scroll bar counts in rows and its maximum is inclusive, so 30 rows give 29.
    EXPECT_EQ(si.nMax, 29);
    EXPECT_EQ(si.nPage, UINT(page));
    RECT bounds = ItemRect(0);
    int height = bounds.bottom - bounds.top;
    // The distance is in pixels. With rows 16 high it would be 32 + 8 + 1 = 41, just over two and
    // a half rows, which rounds up to 3.
    SendMessageW(list_, LVM_SCROLL, 0, 2 * height + height / 2 + 1);  // rounds to three rows
    EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 3);
    SendMessageW(list_, LVM_ENSUREVISIBLE, 25, FALSE);
    // Scrolling down goes only as far as needed, so row 25 becomes the last one on the page. With
    // a page of 6, rows 20 to 25 would show.
    EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 25 - page + 1);
    SendMessageW(list_, LVM_ENSUREVISIBLE, 1, FALSE);
    // Scrolling up also stops as soon as the row is visible, which leaves row 1 at the top.
    EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 1);
    SendMessageW(list_, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 30 - page);
    SendMessageW(list_, WM_VSCROLL, SB_PAGEUP, 0);
    // A page up moves by a full page, with no row shared between the two views.
    EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 30 - 2 * page);
    SendMessageW(list_, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0);
    EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 7);
    // A scrolled row's rectangle and hit test follow.
    SendMessageW(list_, WM_VSCROLL, SB_TOP, 0);
    SendMessageW(list_, WM_VSCROLL, SB_LINEDOWN, 0);
    LVHITTESTINFO hit{};
    // The rectangle was taken before any scrolling, so this point is in the first visible place,
    // which row 1 now fills.
    hit.pt = POINT{10, bounds.top + height / 2};
    EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    // Emptying the list must also reset the scroll position and remove the scroll bar.
    EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), 0);
    EXPECT_FALSE(GetWindowLongW(list_, GWL_STYLE) & WS_VSCROLL);
}

}  // namespace
}  // namespace qev::test
