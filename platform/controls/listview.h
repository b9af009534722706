// What a "SysListView32" control keeps, and the pieces of it that its
// files share: items and their states with the notifications they send,
// the view (geometry, scrolling, painting) and the input (stylus, keys,
// label editing). Internal to platform/controls.
#pragma once

#include <string>
#include <vector>

#include <commctrl.h>

namespace qev::controls {

struct ListItem {
    std::vector<std::u16string> texts;  // the label, then the subitems by column
    int image = 0;
    UINT state = 0;      // LVIS_ bits
    LPARAM param = 0;
    int indent = 0;
};

// What a column keeps beyond the header's text, width, format and order.
struct ListColumn {
    int subItem = 0;
    int image = 0;
};

struct ListView {
    HWND hwnd = nullptr;
    HWND header = nullptr;          // the report view's "SysHeader32" child
    std::vector<ListItem> items;
    std::vector<ListColumn> columns;
    int selectedCount = 0;          // items with LVIS_SELECTED
    int focused = -1;               // the item with LVIS_FOCUSED, -1 for none
    int mark = -1;                  // where Shift ranges start (selection mark)
    int top = 0;                    // first row shown
    int xOffset = 0;                // pixels scrolled to the left
    HFONT font = nullptr;           // WM_SETFONT; the system font when none
    int rowHeight = 0;              // 0 until measured
    HIMAGELIST normalImages = nullptr;
    HIMAGELIST smallImages = nullptr;
    HIMAGELIST stateImages = nullptr;
    DWORD exStyle = 0;
    COLORREF background;            // LVM_SETBKCOLOR, CLR_NONE for none
    COLORREF textColour;
    COLORREF textBackground = CLR_DEFAULT;
    bool hasFocus = false;
    bool updatingBars = false;      // the scroll bars are being shown or hidden
    bool redraw = true;             // WM_SETREDRAW: off while the program fills the list
    // Label editing.
    HWND edit = nullptr;            // the edit control over the label
    int editItem = -1;
    WNDPROC editProc = nullptr;     // the edit's own procedure, which ours calls
    bool endingEdit = false;        // the end of an edit is being announced
    // The stylus.
    bool pressed = false;           // the stylus is down in the rows and has the capture
    int pressItem = -1;             // the item it went down on, -1 for none
    bool rightPressed = false;      // the right button went down in the list
    bool pendingEdit = false;       // a tap on the focused label waits to start an edit
    // Type-ahead: the characters typed so far and when the last came.
    std::u16string typed;
    DWORD typedAt = 0;
};

// Design pixels of the layout, scaled by ScaledToScreen.
constexpr int kLabelMargin = 3;   // between a cell's edges and its text
constexpr int kIconGap = 2;       // between the small icon and the label

int TextWidth(ListView& lv, const std::u16string& text);
// The widest of the items' texts in a column, measured on one DC.
int WidestText(ListView& lv, int column);
int SmallIconWidth(const ListView& lv);
int SmallIconHeight(const ListView& lv);

ListView* FindListView(HWND hwnd);
LONG StyleOf(const ListView& lv);
bool IsReport(const ListView& lv);
int ItemCount(const ListView& lv);
bool ValidItem(const ListView& lv, int index);
const std::u16string& ItemText(const ListItem& item, int column);

// Notifications to the parent: Forward sends a header as it is,
// NotifyParent fills it in as the list's own.
LRESULT Forward(const ListView& lv, NMHDR& header);
LRESULT NotifyParent(const ListView& lv, NMHDR& header, UINT code);
LRESULT NotifyItem(const ListView& lv, UINT code, int item, int subItem = 0, UINT oldState = 0,
                   UINT newState = 0, UINT changed = 0, POINT pt = {});

// Item states: changes the bits of mask in one item (or all items for
// -1) with LVN_ITEMCHANGING, which may veto, and LVN_ITEMCHANGED.
bool SetItemState(ListView& lv, int index, UINT state, UINT mask);
// Selects one item alone and makes it the focused item and the mark.
void SelectOnly(ListView& lv, int index);
// Selects the rows from the mark to index alone, focusing index.
void SelectRange(ListView& lv, int index);

// Geometry in client coordinates.
int RowHeight(ListView& lv);
int HeaderHeight(const ListView& lv);
RECT RowsArea(ListView& lv);
int RowsPerPage(ListView& lv);
int TotalWidth(const ListView& lv);
// Column positions in index order, x relative to the rows' left edge.
struct ColumnSpan {
    int left;
    int right;
    int format;
};
std::vector<ColumnSpan> ColumnSpans(const ListView& lv);
bool ItemRect(ListView& lv, int index, int code, RECT* out);
bool SubItemRect(ListView& lv, int index, int column, int code, RECT* out);
int HitTest(ListView& lv, LVHITTESTINFO* info, bool subItems);
void LayoutHeader(ListView& lv);
// The title of a header's item, as the header keeps it.
std::u16string ColumnTitle(HWND header, int index);

// Scrolling.
void SetTop(ListView& lv, int top);
void SetXOffset(ListView& lv, int x);
void EnsureVisible(ListView& lv, int index);
void UpdateScrollBars(ListView& lv);
LRESULT Scroll(ListView& lv, int code, int thumb, bool vertical);
void InvalidateItem(ListView& lv, int index);
void ItemsChanged(ListView& lv);

void Paint(ListView& lv);
// The small icons, drawn from the image list centred in the given cell.
void DrawSmallIcon(const ListView& lv, HDC dc, int image, RECT cell, bool selected);

// Input.
// WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONUP and WM_MOUSEMOVE.
LRESULT Stylus(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RightButton(ListView& lv, UINT message, LPARAM lParam);
LRESULT KeyDown(ListView& lv, WPARAM key);
LRESULT TypeAhead(ListView& lv, WCHAR ch);
LRESULT Timer(ListView& lv, WPARAM id);
HWND EditLabel(ListView& lv, int index);
// Ends a label edit: with the typed text when commit, as cancelled otherwise.
void EndEdit(ListView& lv, bool commit);

void RegisterListViewContent();

}  // namespace qev::controls
