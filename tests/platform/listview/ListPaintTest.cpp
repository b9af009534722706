// The list view's pixels: the header's titles, rows under it, the
// selection's colours with and without focus and with full-row selection,
// text cut with an ellipsis, grid lines, at 96 and 192 dpi.
#include <cstdint>
#include <vector>

#include "ListFixture.h"

namespace qev::test {
namespace {

// Sums the three channels and compares with 384, an average of 128, so the order of the channels
// doesn't matter: 0x808080 adds up to 384 and is not dark, 0x7F8080 adds up to 383 and is.
bool Dark(unsigned pixel)
{
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128;
}

class ListPaintTest : public ListTest {
protected:
    unsigned At(int x, int y)  // a client pixel of the list
    {
        // Messages are pumped before the read so that a repaint still waiting in the queue reaches
        // the screen first. The tests can therefore change a style or the focus and call At
        // straight away.
        device::PumpMessages();
        POINT pt{x, y};
        // Pixel reads by screen position, and the list sits inside its parent, so the client point
        // has to be moved first.
        ClientToScreen(list_, &pt);
        return Pixel(pt.x, pt.y);
    }
    // A mask of 0 makes the value replace the whole set of extended styles. Setting
    // LVS_EX_GRIDLINES later in the first test thus also takes LVS_EX_FULLROWSELECT away.
    void ExStyle(DWORD style) { SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, style); }
};

TEST_F(ListPaintTest, RowsHeaderSelectionAndEllipsisAtBothResolutions)
{
    // The heights are listed for each screen because they don't simply double: twice 18 is 36 but
    // the header is 35, and twice 15 is 30 but a row is 29.
    struct Screen {
        const char* size;
        const char* dpi;
        int scale;
        int headerHeight;
        int rowHeight;
    } screens[] = {{"240x320", "96", 1, 18, 15}, {"480x640", "192", 2, 35, 29}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.dpi);
        // Each screen gets a new device and a new list. The list's own size grows with the scale,
        // but the columns end at x = 100 and x = 180 on both screens, so the x values below are
        // not scaled.
        Restart(s.size, s.dpi);
        MakeList(LVS_REPORT | LVS_SHOWSELALWAYS, 10, 10, 200 * s.scale, 120 * s.scale);
        AddRow(u"Name one", u"\"a long string that is cut by the column\"");
        AddRow(u"Second", u"x");
        SetState(list_, 1, S | F, S | F);
        SetFocus(list_);
        RECT row = ItemRect(1, LVIR_BOUNDS), label = ItemRect(1, LVIR_LABEL);
        EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).top, s.headerHeight);
        EXPECT_EQ(row.bottom - row.top, s.rowHeight);
        EXPECT_EQ(row.top, s.headerHeight + s.rowHeight);
        // Row 1 covers 33 to 48 at 96 dpi, so this is 40; at 192 dpi it covers 64 to 93 and this
        // is 78.
        int middle = (row.top + row.bottom) / 2;

        // The header: a raised title with its divider's shadow at the column's end.
        EXPECT_EQ(At(50, 0), Rgb(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(At(98, 3), Rgb(COLOR_BTNFACE));
        EXPECT_EQ(At(99, 3), Rgb(COLOR_BTNSHADOW));
        EXPECT_EQ(At(50, s.headerHeight - 1), Rgb(COLOR_BTNSHADOW));

        // The focused list highlights the label's text, not the whole cell.
        EXPECT_EQ(At(label.left + 2, middle), Rgb(COLOR_HIGHLIGHT));
        // 95 and 178 lie behind the texts but still inside their columns, so they tell a
        // highlighted label from a highlighted cell.
        EXPECT_EQ(At(95, middle), Rgb(COLOR_WINDOW));
        EXPECT_EQ(At(178, middle), Rgb(COLOR_WINDOW));
        ExStyle(LVS_EX_FULLROWSELECT);
        EXPECT_EQ(At(95, middle), Rgb(COLOR_HIGHLIGHT));
        EXPECT_EQ(At(177, middle), Rgb(COLOR_HIGHLIGHT));
        EXPECT_EQ(At(185, middle), Rgb(COLOR_WINDOW)) << "beyond the last column";
        // Without focus the selection stays grey (LVS_SHOWSELALWAYS) or goes.
        SetFocus(parent_);
        EXPECT_EQ(At(95, middle), Rgb(COLOR_BTNFACE));
        SetWindowLongW(list_, GWL_STYLE, GetWindowLongW(list_, GWL_STYLE) & ~LVS_SHOWSELALWAYS);
        // The next At pumps this repaint, so it reads pixels drawn under the new style.
        InvalidateRect(list_, nullptr, TRUE);
        EXPECT_EQ(At(95, middle), Rgb(COLOR_WINDOW));

        // A text too long for its column ends in an ellipsis before the margin.
        RECT first = ItemRect(0, LVIR_BOUNDS);
        // At 96 dpi the loops look for text in x 165 to 176 and for an empty margin in 177 to 179.
        // At 192 dpi the ranges are 150 to 173 and 174 to 179.
        int margin = 3 * s.scale;
        int nearEnd = 0, inMargin = 0;
        // Row 0 is not the selected one, so its dark pixels come from the text and not from a
        // highlight.
        for (int y = first.top; y < first.bottom; ++y) {
            for (int x = 180 - margin - 12 * s.scale; x < 180 - margin; ++x)
                nearEnd += Dark(At(x, y));
            for (int x = 180 - margin; x < 180; ++x)
                inMargin += Dark(At(x, y));
        }
        EXPECT_GT(nearEnd, 0);
        EXPECT_EQ(inMargin, 0);

        // Grid lines: under every row and at every column's end, also below the rows.
        EXPECT_EQ(At(50, first.bottom - 1), Rgb(COLOR_WINDOW));
        ExStyle(LVS_EX_GRIDLINES);
        EXPECT_EQ(At(50, first.bottom - 1), Rgb(COLOR_BTNFACE));
        // Three row heights below the last row there are no items, only the grid. The column's
        // line is at x = 99; two pixels further down, at x = 50, the point falls between two
        // horizontal lines and shows the plain background.
        EXPECT_EQ(At(99, row.bottom + 3 * s.rowHeight), Rgb(COLOR_BTNFACE));
        EXPECT_EQ(At(50, row.bottom + 3 * s.rowHeight + 2), Rgb(COLOR_WINDOW));
    }
}

TEST_F(ListPaintTest, TheFullRowHighlightCoversEveryCellInAnyColumnOrder)
{
    MakeList(LVS_REPORT, 10, 10, 200, 120);
    AddRow(u"Name", u"Data");
    SetState(list_, 0, S | F, S | F);
    SetFocus(list_);
    ExStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    RECT row = ItemRect(0, LVIR_BOUNDS);
    int middle = (row.top + row.bottom) / 2;
    // The second column is 80 wide. With the order 1, 0 it covers 0 to 79, so 75 is the blank end
    // of its cell, while 95 would fall on the start of the Name cell. The columns end at 180 in
    // either order, which keeps 175 inside and 185 outside.
    struct Case {
        std::vector<int> order;
        std::vector<int> highlighted;  // x of client points in the row, beside the texts
        std::vector<int> plain;
    } cases[] = {
        {{0, 1}, {2, 95, 175}, {185}},
        {{1, 0}, {2, 75, 175}, {185}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order[0]);
        SendMessageW(list_, LVM_SETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(c.order.data()));
        for (int x : c.highlighted)
            EXPECT_EQ(At(x, middle), Rgb(COLOR_HIGHLIGHT)) << x;
        for (int x : c.plain)
            EXPECT_EQ(At(x, middle), Rgb(COLOR_WINDOW)) << x;
    }
    // The Data cell, now first, is its text on the highlight.
    int background = 0, text = 0;
    // Relies on the loop above ending with the order 1, 0. Stopping at 78 keeps the count inside
    // the 80 pixel cell, and every pixel that is not exactly the highlight colour counts as text.
    for (int y = row.top; y < row.bottom; ++y)
        for (int x = 0; x < 78; ++x)
            (At(x, y) == Rgb(COLOR_HIGHLIGHT) ? background : text) += 1;
    EXPECT_GT(background, text);
    EXPECT_GT(text, 0);
}

TEST_F(ListPaintTest, AFontSetsTheRowsAndTheHeader)
{
    MakeList(LVS_REPORT, 10, 10, 200, 120);
    AddRows({u"a", u"b"});
    // A negative height asks for the character height without internal leading, so the full line
    // height is not 24 by definition and is measured below.
    HFONT big = CreateFontW(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
    TEXTMETRICW tm{};
    HDC dc = GetDC(list_);
    HGDIOBJ old = SelectObject(dc, big);
    GetTextMetricsW(dc, &tm);
    // The old font goes back before the DC is released, so the new one is not left selected when
    // it is deleted at the end.
    SelectObject(dc, old);
    ReleaseDC(list_, dc);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)), big);
    RECT row = ItemRect(1, LVIR_BOUNDS);
    // The same sums give the 96 dpi figures of the first test: a text height of 14 makes rows of
    // 15 and a header of 18.
    EXPECT_EQ(row.bottom - row.top, tm.tmHeight + 1);
    EXPECT_EQ(ItemRect(0, LVIR_BOUNDS).top, tm.tmHeight + 4) << "the header follows the font";
    // WM_SETFONT doesn't hand the font over, so the test deletes it, and only after the window
    // that draws with it is gone.
    DestroyWindow(list_);
    DeleteObject(big);
}

TEST_F(ListPaintTest, ColoursAndRedrawOff)
{
    MakeList(LVS_REPORT, 10, 10, 200, 120);
    AddRows({u"a"});
    SendMessageW(list_, LVM_SETBKCOLOR, 0, RGB(0, 128, 0));
    EXPECT_EQ(SendMessageW(list_, LVM_GETBKCOLOR, 0, 0), LRESULT(RGB(0, 128, 0)));
    // The point lies below the only row, where just the background shows. At gives 0xRRGGBB while
    // RGB() puts red in the low byte; this green reads the same both ways.
    EXPECT_EQ(At(150, 100), 0x008000u);
    // With redraw off nothing paints until it is back on and the list invalidated.
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LVM_SETBKCOLOR, 0, RGB(255, 255, 255));
    EXPECT_EQ(At(150, 100), 0x008000u);
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    EXPECT_EQ(At(150, 100), 0xFFFFFFu);
}

// Makes one opaque 16 x 16 image for each 0xRRGGBB colour, in the order given, so the position in
// the list is the image index. The caller gets the handle and must see to its destruction, or give
// it to a list that does.
HIMAGELIST SolidImages(std::initializer_list<std::uint32_t> colours)
{
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32, 4, 4);
    for (std::uint32_t colour : colours) {
        // The top byte is the alpha: 0x0000FF becomes 0xFF0000FF, an opaque blue.
        std::vector<std::uint32_t> pixels(16 * 16, 0xFF000000u | colour);
        HBITMAP bitmap = CreateBitmap(16, 16, 1, 32, pixels.data());
        ImageList_Add(images, bitmap, nullptr);
        // ImageList_Add copies the pixels, so the bitmap is no longer needed.
        DeleteObject(bitmap);
    }
    return images;
}

TEST_F(ListPaintTest, SmallIconsFromTheImageList)
{
    MakeList(LVS_REPORT, 10, 10, 200, 120);
    HIMAGELIST images = SolidImages({0xFF0000u, 0x0000FFu});
    // The message returns the image list set before, and a new list has none. The test doesn't
    // destroy the images, since a list without LVS_SHAREIMAGELISTS does that itself.
    EXPECT_EQ(SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessageW(list_, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), images);
    // Row and image share the index: row 0 is red, row 1 is blue.
    for (int image : {0, 1}) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = image;
        item.iImage = image;
        item.pszText = const_cast<WCHAR*>(u"value");
        SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    SetState(list_, 1, S | F, S | F);
    RECT icon = ItemRect(0, LVIR_ICON), label = ItemRect(0, LVIR_LABEL), row = ItemRect(0, LVIR_BOUNDS);
    // 16 pixels of icon and one more, as with text rows. The icon covers 2 to 18 and the label
    // starts two pixels after it, so x below is 10, the icon's middle.
    EXPECT_EQ(row.bottom - row.top, 17) << "the icons make the rows taller";
    EXPECT_EQ(icon.left, 2);
    EXPECT_EQ(icon.right, 18);
    EXPECT_EQ(label.left, 20);
    int x = (icon.left + icon.right) / 2;
    EXPECT_EQ(At(x, (row.top + row.bottom) / 2), 0xFF0000u);
    RECT second = ItemRect(1, LVIR_BOUNDS);
    int y = (second.top + second.bottom) / 2;
    EXPECT_EQ(At(x, y), 0x0000FFu) << "no focus: the icon as it is";
    SetFocus(list_);
    EXPECT_NE(At(x, y), 0x0000FFu) << "a selected icon in a focused list is blended with the highlight";
    // A hit on the icon says so.
    LVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    EXPECT_EQ(SendMessageW(list_, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, UINT(LVHT_ONITEMICON));
}

TEST_F(ListPaintTest, TheListDestroysItsImageListsUnlessShared)
{
    int cx = 0, cy = 0;
    for (bool shared : {false, true}) {
        MakeList(LVS_REPORT | (shared ? LVS_SHAREIMAGELISTS : 0));
        HIMAGELIST small = SolidImages({0xFF0000u});
        HIMAGELIST normal = SolidImages({0x00FF00u});
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(small));
        SendMessageW(list_, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(normal));
        DestroyWindow(list_);
        // Asking for the size serves as a probe: it fails once the image list has been destroyed.
        EXPECT_EQ(ImageList_GetIconSize(small, &cx, &cy) != FALSE, shared);
        EXPECT_EQ(ImageList_GetIconSize(normal, &cx, &cy) != FALSE, shared);
        // With the shared style the lists outlive the window and are the test's to destroy.
        // Without it they are already gone.
        if (shared) {
            ImageList_Destroy(small);
            ImageList_Destroy(normal);
        }
    }
}

TEST_F(ListPaintTest, TheOtherViewsShowThePlainLabels)
{
    for (DWORD view : {DWORD(LVS_ICON), DWORD(LVS_SMALLICON), DWORD(LVS_LIST)}) {
        SCOPED_TRACE(view);
        MakeList(view, 10, 10, 200, 120, false);
        AddRows({u"first", u"second"});
        HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
        EXPECT_FALSE(IsWindowVisible(header));
        RECT row = ItemRect(1, LVIR_BOUNDS);
        // Row 1 starts exactly one row height down, so row 0 starts at 0.
        EXPECT_EQ(row.top, row.bottom - row.top) << "rows from the top, no header";
        TapRow(1);
        EXPECT_EQ(Selected(), std::vector<int>{1});
        // x = 1 is left of the label's text, so the pixel shows the background of the row.
        EXPECT_EQ(At(1, (row.top + row.bottom) / 2), Rgb(COLOR_HIGHLIGHT));
        Run("key Up");
        EXPECT_EQ(Selected(), std::vector<int>{0});
        EXPECT_EQ(At(1, (row.top + row.bottom) / 2), Rgb(COLOR_WINDOW)) << "the selection left row 1";
        DestroyWindow(list_);
    }
    // A report turned into a list hides its header, and back.
    MakeList(LVS_REPORT);
    HWND header = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETHEADER, 0, 0));
    EXPECT_TRUE(IsWindowVisible(header));
    SetWindowLongW(list_, GWL_STYLE, (GetWindowLongW(list_, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_LIST);
    EXPECT_FALSE(IsWindowVisible(header));
    // The view is a number in the LVS_TYPEMASK bits, not a flag, so the old one must be cleared
    // first: LVS_LIST is 3 and LVS_REPORT is 1, and setting 1 on top of 3 would leave a list.
    SetWindowLongW(list_, GWL_STYLE, (GetWindowLongW(list_, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_REPORT);
    EXPECT_TRUE(IsWindowVisible(header));
}

}  // namespace
}  // namespace qev::test
