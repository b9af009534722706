// The "ReBarWindow32" control (command bands): bands in rows, each a
// header (gripper, text) and a child window the rebar places. Rows are as
// tall as their tallest band, or, without RBS_VARHEIGHT, all as tall as
// the tallest band of the bar; RBS_BANDBORDERS draws etched lines between
// bands and rows. The bar takes its height by its CCS_ styles, tells its
// parent RBN_HEIGHTCHANGE when the height changes, and passes its
// children's WM_COMMAND and WM_NOTIFY on to its own parent.
// FIXME: bands cannot be dragged by their grippers yet (RBN_BEGINDRAG and
// the layout notifications), nor shown vertically (CCS_VERT).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/bars.h"
#include "controls/controls.h"
#include "controls/rebar.h"
#include "user/statetable.h"

namespace qev::controls {

namespace {

StateTable<Rebar>& Rebars()
{
    static StateTable<Rebar>& rebars = *new StateTable<Rebar>;
    return rebars;
}

int Border() { return GetSystemMetrics(SM_CXBORDER); }
int BandGap() { return 2 * Border(); }
int GripperWidth() { return 6 * Border(); }
int TextPadding() { return 4 * Border(); }

HFONT FontOf(const Rebar& rb)
{
    return rb.font ? rb.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool HasGripper(const Rebar& rb, const Band& band)
{
    if (band.style & RBBS_GRIPPERALWAYS)
        return true;
    if (band.style & (RBBS_NOGRIPPER | RBBS_FIXEDSIZE))
        return false;
    return std::count_if(rb.bands.begin(), rb.bands.end(), [](const Band& b) { return !(b.style & RBBS_HIDDEN); }) > 1;
}

int HeaderWidth(HWND hwnd, const Rebar& rb, const Band& band)
{
    if (band.headerSet)
        return int(band.cxHeader);
    int width = HasGripper(rb, band) ? GripperWidth() : 0;
    if (!band.text.empty()) {
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, FontOf(rb));
        SIZE extent{};
        GetTextExtentPoint32W(dc, band.text.c_str(), int(band.text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        width += extent.cx + 2 * TextPadding();
    }
    return width;
}

int ChildEdge(const Band& band)
{
    return (band.style & RBBS_CHILDEDGE) ? 2 * GetSystemMetrics(SM_CYBORDER) : 0;
}

int BandHeight(const Band& band)
{
    UINT child = (band.style & RBBS_VARIABLEHEIGHT) ? std::max(band.cyMinChild, band.cyChild) : band.cyMinChild;
    return int(child) + 2 * ChildEdge(band);
}

// Places the child of a laid-out band inside it, after the header.
void PlaceChild(const Band& band, int rowHeight)
{
    if (!band.child)
        return;
    if (band.row < 0) {
        ShowWindow(band.child, SW_HIDE);
        return;
    }
    int edge = ChildEdge(band);
    int inner = rowHeight - 2 * edge;
    int height = (band.style & RBBS_VARIABLEHEIGHT) || band.cyMinChild == 0 ? inner : std::min<int>(band.cyMinChild, inner);
    int x = band.rect.left + band.header;
    int y = band.rect.top + edge + (inner - height) / 2;
    SetWindowPos(band.child, nullptr, x, y, std::max<int>(0, band.rect.right - x), height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

int LeastWidth(const Band& band)
{
    return band.header + int(band.cxMinChild);
}

// The visible bands by rows for the given width: a row ends before a band
// with RBBS_BREAK or one that would not fit.
std::vector<std::vector<size_t>> BreakIntoRows(HWND hwnd, Rebar& rb, int width, int gap)
{
    std::vector<std::vector<size_t>> rows;
    int x = 0;
    for (size_t i = 0; i < rb.bands.size(); ++i) {
        Band& band = rb.bands[i];
        band.row = -1;
        band.rect = RECT{};
        if (band.style & RBBS_HIDDEN)
            continue;
        band.header = HeaderWidth(hwnd, rb, band);
        if (rows.empty() || (band.style & RBBS_BREAK) || (x > 0 && x + gap + LeastWidth(band) > width)) {
            rows.emplace_back();
            x = 0;
        } else if (x > 0) {
            x += gap;
        }
        rows.back().push_back(i);
        x += std::max<int>(LeastWidth(band), int(band.cx));
    }
    return rows;
}

// Gives the bands of one row their rectangles: each its length, the last
// one reaching to the bar's right end.
void PlaceRow(Rebar& rb, const std::vector<size_t>& row, int index, int top, int height, int width, int gap)
{
    int left = 0;
    for (size_t k = 0; k < row.size(); ++k) {
        Band& band = rb.bands[row[k]];
        int right = k + 1 == row.size() ? std::max(width, left + LeastWidth(band))
                                        : left + std::max<int>(LeastWidth(band), int(band.cx));
        band.rect = RECT{left, top, right, top + height};
        band.row = index;
        left = right + gap;
    }
}

// Lays the visible bands out in rows for the given width and places their
// children; returns the bar height.
int Arrange(HWND hwnd, Rebar& rb, int width)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    int gap = (style & RBS_BANDBORDERS) ? BandGap() : 0;
    std::vector<std::vector<size_t>> rows = BreakIntoRows(hwnd, rb, width, gap);
    rb.rowHeights.clear();
    if (rows.empty())
        return 0;
    int tallest = 0;
    for (const Band& band : rb.bands) {
        if (!(band.style & RBBS_HIDDEN))
            tallest = std::max(tallest, BandHeight(band));
    }
    int top = DividerHeight(hwnd);
    for (size_t r = 0; r < rows.size(); ++r) {
        int height = 0;
        for (size_t i : rows[r])
            height = std::max(height, (style & RBS_VARHEIGHT) ? BandHeight(rb.bands[i]) : tallest);
        PlaceRow(rb, rows[r], int(r), top, height, width, gap);
        rb.rowHeights.push_back(height);
        top += height + (r + 1 < rows.size() ? gap : 0);
    }
    for (const Band& band : rb.bands)
        PlaceChild(band, band.row < 0 ? 0 : rb.rowHeights[size_t(band.row)]);
    return top;
}

// Records the bar's height, telling the parent when it changed.
void TakeHeight(HWND hwnd, Rebar& rb, int height)
{
    if (height == rb.height)
        return;
    rb.height = height;
    NMHDR header{};
    SendNotify(hwnd, RBN_HEIGHTCHANGE, &header);
}

// Lays the bands out for the bar's width, gives the bar its height and
// tells the parent when that height changed.
void Layout(HWND hwnd, Rebar& rb)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int height = Arrange(hwnd, rb, client.right);
    if (!rb.placing) {
        rb.placing = true;
        PlaceBar(hwnd, height, false);
        rb.placing = false;
        GetClientRect(hwnd, &client);
        height = Arrange(hwnd, rb, client.right);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
    TakeHeight(hwnd, rb, height);
}

LRESULT InsertBand(HWND hwnd, Rebar& rb, WPARAM wParam, const REBARBANDINFOW* info)
{
    Band band;
    if (!ApplyBandInfo(hwnd, band, info))
        return FALSE;
    auto index = static_cast<INT_PTR>(wParam);
    if (index < 0 || size_t(index) > rb.bands.size())
        index = INT_PTR(rb.bands.size());
    rb.bands.insert(rb.bands.begin() + index, band);
    Layout(hwnd, rb);
    return TRUE;
}

LRESULT SetBandInfo(HWND hwnd, Rebar& rb, WPARAM index, const REBARBANDINFOW* info)
{
    if (index >= rb.bands.size() || !ApplyBandInfo(hwnd, rb.bands[index], info))
        return FALSE;
    Layout(hwnd, rb);
    return TRUE;
}

LRESULT GetBandInfo(const Rebar& rb, WPARAM index, REBARBANDINFOW* info)
{
    return index < rb.bands.size() && ReadBandInfo(rb.bands[index], info);
}

// A deleted band's child stays the program's, hidden.
LRESULT DeleteBand(HWND hwnd, Rebar& rb, WPARAM index)
{
    if (index >= rb.bands.size())
        return FALSE;
    HWND child = rb.bands[index].child;
    rb.bands.erase(rb.bands.begin() + std::ptrdiff_t(index));
    if (child && IsWindow(child))
        ShowWindow(child, SW_HIDE);
    Layout(hwnd, rb);
    return TRUE;
}

LRESULT ShowBand(HWND hwnd, Rebar& rb, WPARAM index, bool show)
{
    if (index >= rb.bands.size())
        return FALSE;
    UINT& style = rb.bands[index].style;
    style = show ? (style & ~UINT(RBBS_HIDDEN)) : (style | RBBS_HIDDEN);
    Layout(hwnd, rb);
    return TRUE;
}

LRESULT IdToIndex(const Rebar& rb, WPARAM id)
{
    for (size_t i = 0; i < rb.bands.size(); ++i) {
        if (rb.bands[i].id == UINT(id))
            return LRESULT(i);
    }
    return -1;
}

LRESULT GetRect(const Rebar& rb, WPARAM index, RECT* out)
{
    if (index >= rb.bands.size() || !out)
        return FALSE;
    *out = rb.bands[index].rect;
    return TRUE;
}

LRESULT RowHeight(const Rebar& rb, WPARAM index)
{
    if (index >= rb.bands.size() || rb.bands[index].row < 0)
        return 0;
    return rb.rowHeights[size_t(rb.bands[index].row)];
}

// Lays the bands out for the rectangle's width and takes that width and
// the height the bands need; nonzero when the rows changed.
LRESULT SizeToRect(HWND hwnd, Rebar& rb, const RECT* target)
{
    if (!target)
        return FALSE;
    std::vector<int> rows = rb.rowHeights;
    int height = Arrange(hwnd, rb, target->right - target->left);
    SetWindowPos(hwnd, nullptr, 0, 0, target->right - target->left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    bool changed = rows != rb.rowHeights;
    TakeHeight(hwnd, rb, height);
    return changed;
}

void EtchedLine(HDC dc, int x, int y, int width, int height)
{
    RECT r{x, y, x + width, y + height};
    DrawEdge(dc, &r, EDGE_ETCHED, width > height ? BF_TOP : BF_LEFT);
}

void PaintHeader(HDC dc, const Rebar& rb, const Band& band)
{
    int x = band.rect.left;
    if (HasGripper(rb, band)) {
        RECT grip{x + 2 * Border(), band.rect.top + 2 * Border(), x + 5 * Border(), band.rect.bottom - 2 * Border()};
        DrawEdge(dc, &grip, BDR_RAISEDINNER, BF_RECT);
        x += GripperWidth();
    }
    if (!band.text.empty()) {
        RECT text{x + TextPadding(), band.rect.top, band.rect.right, band.rect.bottom};
        DrawTextW(dc, band.text.c_str(), int(band.text.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

void Paint(HWND hwnd, const Rebar& rb)
{
    PAINTSTRUCT ps;
    RECT client;
    HDC dc = BeginBarPaint(hwnd, &ps, &client, true);
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    HGDIOBJ old = SelectObject(dc, FontOf(rb));
    for (size_t i = 0; i < rb.bands.size(); ++i) {
        const Band& band = rb.bands[i];
        if (band.row < 0)
            continue;
        PaintHeader(dc, rb, band);
        if (!(style & RBS_BANDBORDERS))
            continue;
        if (band.rect.left > 0)
            EtchedLine(dc, band.rect.left - BandGap(), band.rect.top, BandGap(), band.rect.bottom - band.rect.top);
        if (band.row > 0 && band.rect.left == 0)
            EtchedLine(dc, 0, band.rect.top - BandGap(), client.right, BandGap());
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT Forward(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent(hwnd);
    return parent ? SendMessageW(parent, message, wParam, lParam) : 0;
}

LRESULT Size(HWND hwnd, Rebar& rb)
{
    if (rb.placing) {
        RECT client;
        GetClientRect(hwnd, &client);
        Arrange(hwnd, rb, client.right);
    } else {
        Layout(hwnd, rb);
    }
    return 0;
}

LRESULT CALLBACK RebarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Rebar* rb = Rebars().Find(hwnd);
    if (message == WM_NCCREATE) {
        Rebars().Add(hwnd, std::make_unique<Rebar>());
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    if (!rb)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: Rebars().Remove(hwnd); return 0;
    case WM_CREATE: Layout(hwnd, *rb); return 0;
    case WM_SIZE: return Size(hwnd, *rb);
    case WM_PAINT: Paint(hwnd, *rb); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT: rb->font = reinterpret_cast<HFONT>(wParam); Layout(hwnd, *rb); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(rb->font);
    case WM_COMMAND:
    case WM_NOTIFY: return Forward(hwnd, message, wParam, lParam);
    case RB_INSERTBANDW: return InsertBand(hwnd, *rb, wParam, reinterpret_cast<const REBARBANDINFOW*>(lParam));
    case RB_SETBANDINFOW: return SetBandInfo(hwnd, *rb, wParam, reinterpret_cast<const REBARBANDINFOW*>(lParam));
    case RB_GETBANDINFOW: return GetBandInfo(*rb, wParam, reinterpret_cast<REBARBANDINFOW*>(lParam));
    case RB_DELETEBAND: return DeleteBand(hwnd, *rb, wParam);
    case RB_SHOWBAND: return ShowBand(hwnd, *rb, wParam, lParam != 0);
    case RB_GETBANDCOUNT: return LRESULT(rb->bands.size());
    case RB_GETROWCOUNT: return LRESULT(rb->rowHeights.size());
    case RB_GETROWHEIGHT: return RowHeight(*rb, wParam);
    case RB_GETBARHEIGHT: return rb->height;
    case RB_IDTOINDEX: return IdToIndex(*rb, wParam);
    case RB_GETRECT: return GetRect(*rb, wParam, reinterpret_cast<RECT*>(lParam));
    case RB_SIZETORECT: return SizeToRect(hwnd, *rb, reinterpret_cast<const RECT*>(lParam));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterRebar()
{
    Rebars().Purge();
    RegisterControlClass(REBARCLASSNAMEW, RebarProc, CS_GLOBALCLASS);
}

}  // namespace qev::controls
