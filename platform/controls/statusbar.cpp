// The "msctls_statusbar32" control: a one-line bar of parts, each with a
// text (left, and after tabs centred and right aligned), drawn sunken,
// raised (SBT_POPOUT), without border (SBT_NOBORDERS) or by the parent
// (SBT_OWNERDRAW); or one simple part across the whole bar. Its height
// follows its font; it places itself by its CCS_ styles (at the bottom of
// its parent by default) when created and on WM_SIZE.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "controls/bars.h"
#include "controls/controls.h"
#include "user/statetable.h"

namespace qev::controls {

namespace {

constexpr size_t kMaxParts = 256;

struct Part {
    int right = -1;         // right edge in client coordinates; -1: the bar's right end
    std::u16string text;    // as set, tabs included
    UINT type = 0;          // SBT_ flags of the text
    LPARAM data = 0;        // SBT_OWNERDRAW: the value handed to the parent
};

struct StatusBar {
    HFONT font = nullptr;          // WM_SETFONT; the system font when none
    std::vector<Part> parts{1};    // SB_SETPARTS; one part across the bar at first
    Part simple;                   // the part of the simple mode
    bool simpleMode = false;       // SB_SIMPLE
    int minHeight = 0;             // SB_SETMINHEIGHT: least height of the drawing area
};

StateTable<StatusBar>& Bars()
{
    static StateTable<StatusBar>& bars = *new StateTable<StatusBar>;
    return bars;
}

// Border widths as SB_GETBORDERS reports them: around the bar horizontally
// and vertically, and between two parts.
int HorizontalBorder() { return 0; }
int VerticalBorder() { return 2 * GetSystemMetrics(SM_CYBORDER); }
int PartGap() { return 2 * GetSystemMetrics(SM_CXBORDER); }
int TextMargin() { return 3 * GetSystemMetrics(SM_CXBORDER); }

HFONT FontOf(const StatusBar& bar)
{
    return bar.font ? bar.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The bar's height: its font's line with the part's edge, or the least
// height set, and the vertical border above and below.
int BarHeight(HWND hwnd, const StatusBar& bar)
{
    int area = std::max<int>(FontHeight(hwnd, FontOf(bar)) + 2 * GetSystemMetrics(SM_CYBORDER), bar.minHeight);
    return area + 2 * VerticalBorder();
}

RECT PartRect(HWND hwnd, const StatusBar& bar, size_t index)
{
    RECT client;
    GetClientRect(hwnd, &client);
    RECT r{HorizontalBorder(), VerticalBorder(), client.right - HorizontalBorder(), client.bottom - VerticalBorder()};
    if (bar.simpleMode)
        return r;
    if (index > 0)
        r.left = bar.parts[index - 1].right < 0 ? r.right : bar.parts[index - 1].right + PartGap();
    if (bar.parts[index].right >= 0)
        r.right = std::min<LONG>(r.right, bar.parts[index].right);
    r.right = std::max(r.right, r.left);
    return r;
}

void DrawPartText(HDC dc, RECT r, const std::u16string& text)
{
    // Text after one tab is centred, after a second one right aligned.
    const UINT align[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    size_t start = 0;
    for (int column = 0; column < 3 && start <= text.size(); ++column) {
        size_t end = column < 2 ? text.find(u'\t', start) : std::u16string::npos;
        size_t length = (end == std::u16string::npos ? text.size() : end) - start;
        if (length)
            DrawTextW(dc, text.c_str() + start, int(length), &r, align[column] | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (end == std::u16string::npos)
            break;
        start = end + 1;
    }
}

void PaintPart(HWND hwnd, HDC dc, const Part& part, size_t index, RECT r)
{
    if (!(part.type & SBT_NOBORDERS))
        DrawEdge(dc, &r, (part.type & SBT_POPOUT) ? BDR_RAISEDOUTER : BDR_SUNKENOUTER, BF_RECT);
    InflateRect(&r, -GetSystemMetrics(SM_CXBORDER), -GetSystemMetrics(SM_CYBORDER));
    if (part.type & SBT_OWNERDRAW) {
        DRAWITEMSTRUCT item{0, UINT(GetDlgCtrlID(hwnd)), UINT(index), ODA_DRAWENTIRE, 0, hwnd, dc, r, ULONG_PTR(part.data)};
        if (HWND parent = GetParent(hwnd))
            SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        return;
    }
    r.left += TextMargin() - GetSystemMetrics(SM_CXBORDER);
    DrawPartText(dc, r, part.text);
}

void Paint(HWND hwnd, const StatusBar& bar)
{
    PAINTSTRUCT ps;
    RECT client;
    HDC dc = BeginBarPaint(hwnd, &ps, &client, false);
    HGDIOBJ old = SelectObject(dc, FontOf(bar));
    if (bar.simpleMode) {
        PaintPart(hwnd, dc, bar.simple, SB_SIMPLEID, PartRect(hwnd, bar, 0));
    } else {
        for (size_t i = 0; i < bar.parts.size(); ++i)
            PaintPart(hwnd, dc, bar.parts[i], i, PartRect(hwnd, bar, i));
    }
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

Part* PartOf(StatusBar& bar, WPARAM index)
{
    if ((index & 0xFF) == SB_SIMPLEID)
        return &bar.simple;
    return (index & 0xFF) < bar.parts.size() ? &bar.parts[index & 0xFF] : nullptr;
}

LRESULT SetText(HWND hwnd, StatusBar& bar, WPARAM wParam, LPARAM lParam)
{
    Part* part = PartOf(bar, wParam);
    if (!part)
        return FALSE;
    part->type = UINT(wParam & 0xFF00);
    part->data = (part->type & SBT_OWNERDRAW) ? lParam : 0;
    const auto* text = reinterpret_cast<const WCHAR*>(lParam);
    part->text = (part->type & SBT_OWNERDRAW) || !text ? u"" : std::u16string(text);
    // Part 0 is the window's own text, as WM_GETTEXT reports it.
    if (part == &bar.parts[0])
        DefWindowProcW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(part->text.c_str()));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

// The length in the low word and the SBT_ type in the high word, or the
// owner-drawn part's value.
LRESULT TextInfo(StatusBar& bar, WPARAM index, WCHAR* out)
{
    Part* part = PartOf(bar, index);
    if (!part)
        return 0;
    if (part->type & SBT_OWNERDRAW)
        return part->data;
    if (out)
        std::copy_n(part->text.c_str(), part->text.size() + 1, out);
    return MAKELONG(part->text.size(), part->type);
}

LRESULT SetParts(HWND hwnd, StatusBar& bar, WPARAM count, const int* rights)
{
    if (count == 0 || count > kMaxParts || !rights)
        return FALSE;
    bar.parts.resize(count);
    for (size_t i = 0; i < count; ++i)
        bar.parts[i].right = rights[i];
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT GetParts(const StatusBar& bar, WPARAM count, int* rights)
{
    for (size_t i = 0; rights && i < std::min<size_t>(count, bar.parts.size()); ++i)
        rights[i] = bar.parts[i].right;
    return LRESULT(bar.parts.size());
}

LRESULT GetRect(HWND hwnd, const StatusBar& bar, WPARAM index, RECT* out)
{
    if (!out || index >= bar.parts.size())
        return FALSE;
    *out = PartRect(hwnd, bar, index);
    return TRUE;
}

LRESULT GetBorders(int* out)
{
    if (!out)
        return FALSE;
    out[0] = HorizontalBorder();
    out[1] = VerticalBorder();
    out[2] = PartGap();
    return TRUE;
}

LRESULT Simple(HWND hwnd, StatusBar& bar, bool simple)
{
    if (bar.simpleMode != simple) {
        bar.simpleMode = simple;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    return 0;
}

LRESULT SetFont(HWND hwnd, StatusBar& bar, HFONT font, BOOL redraw)
{
    bar.font = font;
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT Create(HWND hwnd, const CREATESTRUCTW* create)
{
    StatusBar* bar = Bars().Add(hwnd, std::make_unique<StatusBar>());
    if (create->lpszName)
        bar->parts[0].text = create->lpszName;
    return DefWindowProcW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(create));
}

LRESULT CALLBACK StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    StatusBar* bar = Bars().Find(hwnd);
    if (message == WM_NCCREATE)
        return Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    if (!bar)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: Bars().Remove(hwnd); return 0;
    case WM_CREATE: PlaceBar(hwnd, BarHeight(hwnd, *bar), true); return 0;
    case WM_SIZE: PlaceBar(hwnd, BarHeight(hwnd, *bar), true); InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_PAINT: Paint(hwnd, *bar); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return SetText(hwnd, *bar, 0, lParam);
    case WM_SETFONT: return SetFont(hwnd, *bar, reinterpret_cast<HFONT>(wParam), BOOL(lParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(bar->font);
    case SB_SETTEXTW: return SetText(hwnd, *bar, wParam, lParam);
    case SB_GETTEXTW: return TextInfo(*bar, wParam, reinterpret_cast<WCHAR*>(lParam));
    case SB_GETTEXTLENGTHW: return TextInfo(*bar, wParam, nullptr);
    case SB_SETPARTS: return SetParts(hwnd, *bar, wParam, reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: return GetParts(*bar, wParam, reinterpret_cast<int*>(lParam));
    case SB_GETRECT: return GetRect(hwnd, *bar, wParam, reinterpret_cast<RECT*>(lParam));
    case SB_GETBORDERS: return GetBorders(reinterpret_cast<int*>(lParam));
    case SB_SETMINHEIGHT: bar->minHeight = int(wParam); return 0;
    case SB_SIMPLE: return Simple(hwnd, *bar, wParam != 0);
    case SB_ISSIMPLE: return bar->simpleMode;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterStatusBar()
{
    Bars().Purge();
    RegisterControlClass(STATUSCLASSNAMEW, StatusBarProc, CS_GLOBALCLASS);
}

}  // namespace qev::controls

HWND CreateStatusWindowW(LONG style, LPCWSTR lpszText, HWND hwndParent, UINT wID)
{
    return CreateWindowExW(0, STATUSCLASSNAMEW, lpszText, DWORD(style), 0, 0, 0, 0, hwndParent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(wID)), nullptr, nullptr);
}
