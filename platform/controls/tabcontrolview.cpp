// The tab control's row of tabs: laid out from the left edge, each tab as
// wide as its label, along the top or (TCS_BOTTOM) the bottom of the
// control. Tabs wider than the control together scroll: two arrows at
// the row's right end move it by a tab, and a selected tab is brought
// into view.
#include <algorithm>

#include "controls/controls.h"
#include "controls/tabcontrol.h"
#include "user/content.h"

namespace qev::controls {

namespace {

// Design lengths at 96 dpi.
constexpr int kMinRowHeight = 20;   // the row of tabs
constexpr int kLabelPadding = 6;    // left and right of a label inside its tab
constexpr int kRowPadding = 4;      // above and below the label together
constexpr int kArrowWidth = 16;     // each of the two scroll arrows
constexpr int kArrowSize = 4;       // half the height of an arrow's triangle

HFONT FontOf(const TabControl& tc)
{
    return tc.font ? tc.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

RECT RowRect(HWND hwnd, const TabControl& tc)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int height = RowHeight(hwnd, tc);
    return AtBottom(hwnd) ? RECT{client.left, client.bottom - height, client.right, client.bottom}
                          : RECT{client.left, client.top, client.right, client.top + height};
}

// Where the tabs show: the row without the arrows.
LONG TabsRight(HWND hwnd, const TabControl& tc)
{
    RECT row = RowRect(hwnd, tc);
    return tc.scrolls ? row.right - 2 * ScaledToScreen(kArrowWidth) : row.right;
}

RECT ArrowRect(HWND hwnd, const TabControl& tc, bool right)
{
    RECT row = RowRect(hwnd, tc);
    int width = ScaledToScreen(kArrowWidth);
    LONG left = row.right - (right ? width : 2 * width);
    return RECT{left, row.top, left + width, row.bottom};
}

// The last tab the row can start with and still show every tab after it.
int LastFirst(HWND hwnd, const TabControl& tc)
{
    if (tc.rects.empty())
        return 0;
    LONG room = TabsRight(hwnd, tc);
    LONG end = tc.rects.back().right;
    int first = int(tc.rects.size()) - 1;
    while (first > 0 && end - tc.rects[size_t(first - 1)].left <= room)
        --first;
    return first;
}

void PaintTab(HDC dc, const TabControl& tc, int index, bool bottom)
{
    RECT r = tc.rects[size_t(index)];
    bool selected = index == tc.selected;
    // The selected tab is open towards the display area; the others stand
    // a pixel off the edge they hang from.
    RECT face = r;
    if (!selected && bottom) {
        face.top += 1;
        face.bottom -= 2;
    } else if (!selected) {
        face.top += 2;
        face.bottom -= 1;
    }
    FillRect(dc, &face, GetSysColorBrush(selected ? COLOR_WINDOW : COLOR_BTNFACE));
    HBRUSH edge = GetSysColorBrush(selected ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW);
    RECT left{face.left, face.top, face.left + 1, face.bottom};
    RECT right{face.right - 1, face.top, face.right, face.bottom};
    RECT far = bottom ? RECT{face.left, face.bottom - 1, face.right, face.bottom}
                      : RECT{face.left, face.top, face.right, face.top + 1};
    FillRect(dc, &left, edge);
    FillRect(dc, &right, edge);
    FillRect(dc, &far, edge);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const Tab& tab = tc.tabs[size_t(index)];
    DrawTextW(dc, tab.text.c_str(), int(tab.text.size()), &face, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (selected && tc.hasFocus) {
        RECT focus = face;
        InflateRect(&focus, -2, -2);
        DrawFocusRect(dc, &focus);
    }
}

// An arrow button: a triangle pointing left or right, grey when the row
// cannot move that way.
void PaintArrow(HDC dc, const RECT& r, bool right, bool enabled)
{
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int size = ScaledToScreen(kArrowSize);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // One column of the triangle at a time, from its point to its base.
    for (int i = 0; i < size; ++i) {
        int x = right ? cx + size / 2 - i : cx - size / 2 + i;
        RECT column{x, cy - i, x + 1, cy + i + 1};
        FillRect(dc, &column, ink);
    }
}

}  // namespace

bool AtBottom(HWND hwnd)
{
    return GetWindowLongW(hwnd, GWL_STYLE) & TCS_BOTTOM;
}

StateTable<TabControl>& TabControls()
{
    static StateTable<TabControl>& tables = *new StateTable<TabControl>;
    return tables;
}

int RowHeight(HWND hwnd, const TabControl& tc)
{
    return std::max(ScaledToScreen(kMinRowHeight), FontHeight(hwnd, FontOf(tc)) + ScaledToScreen(kRowPadding));
}

void Layout(HWND hwnd, TabControl& tc)
{
    RECT row = RowRect(hwnd, tc);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, FontOf(tc));
    tc.rects.clear();
    int x = 0;
    for (const Tab& tab : tc.tabs) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, tab.text.c_str(), int(tab.text.size()), &extent);
        int width = extent.cx + 2 * ScaledToScreen(kLabelPadding);
        tc.rects.push_back(RECT{x, row.top, x + width, row.bottom});
        x += width;
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    tc.scrolls = x > row.right;
    tc.first = tc.scrolls ? std::clamp(tc.first, 0, LastFirst(hwnd, tc)) : 0;
    LONG shift = tc.rects.empty() ? 0 : tc.rects[size_t(tc.first)].left;
    for (RECT& r : tc.rects)
        OffsetRect(&r, -shift, 0);
}

void EnsureVisible(HWND hwnd, TabControl& tc, int index)
{
    if (!tc.scrolls || index < 0 || index >= int(tc.rects.size()))
        return;
    LONG room = TabsRight(hwnd, tc);
    if (index < tc.first) {
        tc.first = index;
    } else {
        while (tc.first < index && tc.rects[size_t(index)].right > room) {
            LONG step = tc.rects[size_t(tc.first)].right - tc.rects[size_t(tc.first)].left;
            ++tc.first;
            room += step;
        }
    }
    Layout(hwnd, tc);
    InvalidateRect(hwnd, nullptr, TRUE);
}

int TabAt(HWND hwnd, const TabControl& tc, POINT pt)
{
    if (tc.scrolls && pt.x >= TabsRight(hwnd, tc))
        return -1;
    for (size_t i = 0; i < tc.rects.size(); ++i) {
        if (PtInRect(&tc.rects[i], pt))
            return int(i);
    }
    return -1;
}

bool ScrollArrows(HWND hwnd, TabControl& tc, POINT pt)
{
    if (!tc.scrolls)
        return false;
    RECT left = ArrowRect(hwnd, tc, false), right = ArrowRect(hwnd, tc, true);
    if (PtInRect(&left, pt))
        tc.first = std::max(0, tc.first - 1);
    else if (PtInRect(&right, pt))
        tc.first = std::min(LastFirst(hwnd, tc), tc.first + 1);
    else
        return false;
    Layout(hwnd, tc);
    InvalidateRect(hwnd, nullptr, TRUE);
    return true;
}

void Paint(HWND hwnd, TabControl& tc)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    bool bottom = AtBottom(hwnd);
    RECT row = RowRect(hwnd, tc);
    RECT display = client;
    if (bottom)
        display.bottom = row.top;
    else
        display.top = row.bottom;
    FillRect(dc, &display, GetSysColorBrush(COLOR_WINDOW));
    FillRect(dc, &row, GetSysColorBrush(COLOR_BTNFACE));
    // The edge between the display area and the row of tabs.
    RECT line = bottom ? RECT{row.left, row.top, row.right, row.top + 1}
                       : RECT{row.left, row.bottom - 1, row.right, row.bottom};
    FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOWFRAME));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old = SelectObject(dc, FontOf(tc));
    for (int i = 0; i < int(tc.tabs.size()); ++i)
        PaintTab(dc, tc, i, bottom);
    SelectObject(dc, old);
    if (tc.scrolls) {
        PaintArrow(dc, ArrowRect(hwnd, tc, false), false, tc.first > 0);
        PaintArrow(dc, ArrowRect(hwnd, tc, true), true, tc.first < LastFirst(hwnd, tc));
    }
    EndPaint(hwnd, &ps);
}

namespace {

class TabContent : public user::ContentProvider {
public:
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        TabControl* tc = TabControls().Find(hwnd);
        if (!tc)
            return;
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        LONG right = TabsRight(hwnd, *tc);
        for (size_t i = 0; i < tc->tabs.size() && i < tc->rects.size(); ++i) {
            // Only what shows of a tab scrolled partly out of the row.
            RECT r = tc->rects[i];
            r.left = std::max<LONG>(r.left, 0);
            r.right = std::min(r.right, right);
            if (r.right <= r.left)
                continue;
            OffsetRect(&r, origin.x, origin.y);
            out.push_back(user::VisibleItem{tc->tabs[i].text, r});
        }
    }
    void Describe(HWND hwnd, user::JsonWriter& json) override
    {
        TabControl* tc = TabControls().Find(hwnd);
        json.Key("tabs");
        json.BeginArray();
        for (size_t i = 0; tc && i < tc->tabs.size(); ++i) {
            json.BeginObject();
            json.Key("text");
            json.String(tc->tabs[i].text);
            json.Key("selected");
            json.Bool(int(i) == tc->selected);
            json.EndObject();
        }
        json.EndArray();
    }
};

}  // namespace

void RegisterTabContent()
{
    static TabContent& content = *new TabContent;
    user::RegisterContentProvider(WC_TABCONTROLW, &content);
}

}  // namespace qev::controls
