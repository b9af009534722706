// The list view and its header as the device script sees them: the cell
// texts of the rows that show and the titles of the columns for tap-text,
// and the columns and rows in the window tree.
#include "controls/listview.h"
#include "user/content.h"

namespace qev::controls {

namespace {

// Maps the two corners separately. With the client area's origin at (100, 50) on the screen, {3,
// 20, 80, 36} becomes {103, 70, 180, 86}.
RECT ToScreen(HWND hwnd, RECT r)
{
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ClientToScreen(hwnd, &corners[0]);
    ClientToScreen(hwnd, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

// The cell of a row under a column, in client coordinates.
RECT CellRect(ListView& lv, int index, int column)
{
    // Starts empty, so that a rectangle is defined even if the lookup fails. Column 0 asks for the
    // label part, which leaves out the icon beside the text.
    RECT r{};
    if (column == 0)
        ItemRect(lv, index, LVIR_LABEL, &r);
    else
        SubItemRect(lv, index, column, LVIR_BOUNDS, &r);
    return r;
}

// The mask drops the other format bits, such as sort arrows: HDF_SORTUP | HDF_RIGHT still gives
// "right". Anything but right or center counts as left.
const char* FormatName(int format)
{
    switch (format & HDF_JUSTIFYMASK) {
    case HDF_RIGHT: return "right";
    case HDF_CENTER: return "center";
    }
    return "left";
}

// Walks the list's own columns but asks the header for width, format and order, so both must use
// the same indexes. The array is in index order, and "order" tells where a column stands on the
// screen.
void DescribeColumns(ListView& lv, user::JsonWriter& json)
{
    json.Key("columns");
    json.BeginArray();
    for (size_t i = 0; i < lv.columns.size(); ++i) {
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_FORMAT | HDI_ORDER;
        SendMessageW(lv.header, HDM_GETITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        json.BeginObject();
        json.Key("text");
        json.String(ColumnTitle(lv.header, int(i)));
        json.Key("width");
        json.Number(item.cxy);
        json.Key("format");
        json.String(FormatName(item.fmt));
        json.Key("order");
        json.Number(item.iOrder);
        json.EndObject();
    }
    json.EndArray();
}

void DescribeRows(ListView& lv, user::JsonWriter& json)
{
    // At least one cell is written per row, so the labels appear even when the list has no
    // columns.
    size_t columns = std::max<size_t>(1, lv.columns.size());
    json.Key("rows");
    json.BeginArray();
    // Goes through all the items, including those scrolled out of view, unlike ListContent::Items.
    for (int index = 0; index < ItemCount(lv); ++index) {
        const ListItem& item = lv.items[size_t(index)];
        json.BeginObject();
        json.Key("cells");
        json.BeginArray();
        for (size_t column = 0; column < columns; ++column)
            json.String(ItemText(item, int(column)));
        json.EndArray();
        json.Key("selected");
        json.Bool((item.state & LVIS_SELECTED) != 0);
        json.Key("focused");
        json.Bool((item.state & LVIS_FOCUSED) != 0);
        RECT r{};
        ItemRect(lv, index, LVIR_BOUNDS, &r);
        r = ToScreen(lv.hwnd, r);
        json.Key("rect");
        json.BeginArray();
        // Written as x, y, width and height: the screen rectangle {103, 70, 180, 86} gives 103,
        // 70, 77, 16.
        for (LONG n : {r.left, r.top, r.right - r.left, r.bottom - r.top})
            json.Number(n);
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
}

// Holds no state of its own, so one instance serves all list views and finds the right one by its
// window. Items reports the cells on the page, Describe the whole list. Both add nothing for a
// window without list view state.
class ListContent : public user::ContentProvider {
public:
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        ListView* lv = FindListView(hwnd);
        if (!lv)
            return;
        int columns = IsReport(*lv) ? std::max(1, int(lv->columns.size())) : 1;
        // One row beyond the full page is included because it may show in part. With top 10, 8
        // rows per page and 100 items, last is 19 and rows 10 to 18 are reported; with 12 items it
        // stops after row 11.
        int last = std::min(ItemCount(*lv), lv->top + RowsPerPage(*lv) + 1);
        for (int index = lv->top; index < last; ++index) {
            for (int column = 0; column < columns; ++column) {
                const std::u16string& text = ItemText(lv->items[size_t(index)], column);
                if (!text.empty())
                    out.push_back(user::VisibleItem{text, ToScreen(hwnd, CellRect(*lv, index, column))});
            }
        }
    }
    void Describe(HWND hwnd, user::JsonWriter& json) override
    {
        ListView* lv = FindListView(hwnd);
        if (!lv)
            return;
        DescribeColumns(*lv, json);
        DescribeRows(*lv, json);
    }
};

// Works through HDM_ messages alone, so it needs no ListView and also serves a header outside a
// list view.
class HeaderContent : public user::ContentProvider {
public:
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        int count = int(SendMessageW(hwnd, HDM_GETITEMCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT r{};
            SendMessageW(hwnd, HDM_GETITEMRECT, WPARAM(i), reinterpret_cast<LPARAM>(&r));
            out.push_back(user::VisibleItem{ColumnTitle(hwnd, i), ToScreen(hwnd, r)});
        }
    }
    // Adds nothing: a list view's columns are already written by DescribeColumns.
    void Describe(HWND, user::JsonWriter&) override {}
};

}  // namespace

// The providers are handed over by address, so they are made once and never deleted. A repeated
// call registers the same two objects again.
void RegisterListViewContent()
{
    static ListContent& list = *new ListContent;
    static HeaderContent& header = *new HeaderContent;
    user::RegisterContentProvider(WC_LISTVIEWW, &list);
    user::RegisterContentProvider(WC_HEADERW, &header);
}

}  // namespace qev::controls
