// The scroll bars of a window with WS_VSCROLL or WS_HSCROLL: their range,
// page and position (SetScrollInfo and its kin), their room at the right
// and bottom of the non-client area, their drawing, and the stylus on
// their arrows, track and thumb.
#include <algorithm>
#include <unordered_map>

#include "user/classes.h"

namespace qev::user {

namespace {

struct Bar {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
};

// The scroll bars of one window.
struct Bars {
    Bar vert;           // SB_VERT
    Bar horz;           // SB_HORZ
    int dragBar = -1;   // SB_VERT or SB_HORZ while the thumb is dragged
    int dragOffset = 0; // stylus offset into the thumb when the drag began
};

std::unordered_map<HWND, Bars>& AllBars()
{
    static std::unordered_map<HWND, Bars>& bars = *new std::unordered_map<HWND, Bars>;
    return bars;
}

Bar* BarOf(HWND hwnd, int which)
{
    if (!IsWindow(hwnd) || (which != SB_VERT && which != SB_HORZ))
        return nullptr;
    Bars& bars = AllBars()[hwnd];
    return which == SB_VERT ? &bars.vert : &bars.horz;
}

int MaxPos(const Bar& bar)
{
    return std::max(bar.min, bar.max - std::max(int(bar.page) - 1, 0));
}

bool HasBar(HWND hwnd, int which)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    return (style & (which == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// Window-relative geometry of the bars.
struct Layout {
    RECT vert{};  // empty when there is no vertical bar
    RECT horz{};
};

Layout LayoutOf(HWND hwnd)
{
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    int left = origin.x - window.left, top = origin.y - window.top;
    Layout layout;
    if (HasBar(hwnd, SB_VERT))
        layout.vert = RECT{left + client.right, top, left + client.right + GetSystemMetrics(SM_CXVSCROLL),
                           top + client.bottom};
    if (HasBar(hwnd, SB_HORZ))
        layout.horz = RECT{left, top + client.bottom, left + client.right,
                           top + client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    return layout;
}

// Along the bar: the arrow size, and the thumb's start and length.
struct Track {
    int length = 0;  // whole bar
    int arrow = 0;
    int thumbStart = 0;
    int thumbLength = 0;
};

Track TrackOf(const Bar& bar, int length, int thickness)
{
    Track t;
    t.length = length;
    t.arrow = std::min(thickness, length / 2);
    int track = length - 2 * t.arrow;
    int range = bar.max - bar.min + 1;
    if (track <= 0 || range <= 0)
        return t;
    int page = bar.page ? int(bar.page) : 1;
    t.thumbLength = std::clamp(track * page / std::max(range, page), std::min(thickness / 2 + 2, track), track);
    int span = MaxPos(bar) - bar.min;
    int room = track - t.thumbLength;
    t.thumbStart = t.arrow + (span > 0 ? (bar.pos - bar.min) * room / span : 0);
    return t;
}

void Fill(HDC dc, RECT r, int colour)
{
    FillRect(dc, &r, GetSysColorBrush(colour));
}

void Frame(HDC dc, RECT r)
{
    FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
}

// A small filled triangle pointing in the arrow's direction.
void Arrow(HDC dc, RECT r, int direction)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int size = std::max(2, (r.right - r.left) / 4);
    HGDIOBJ old = SelectObject(dc, GetStockObject(BLACK_PEN));
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case 0: MoveToEx(dc, cx - i, cy - size / 2 + i, nullptr); LineTo(dc, cx + i + 1, cy - size / 2 + i); break;
        case 1: MoveToEx(dc, cx - i, cy + size / 2 - i, nullptr); LineTo(dc, cx + i + 1, cy + size / 2 - i); break;
        case 2: MoveToEx(dc, cx - size / 2 + i, cy - i, nullptr); LineTo(dc, cx - size / 2 + i, cy + i + 1); break;
        default: MoveToEx(dc, cx + size / 2 - i, cy - i, nullptr); LineTo(dc, cx + size / 2 - i, cy + i + 1); break;
        }
    }
    SelectObject(dc, old);
}

void PaintBar(HDC dc, const Bar& bar, RECT r, bool vertical)
{
    if (IsRectEmpty(&r))
        return;
    Fill(dc, r, COLOR_SCROLLBAR);
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    Track t = TrackOf(bar, length, thickness);
    auto along = [&](int from, int to) {
        return vertical ? RECT{r.left, r.top + from, r.right, r.top + to} : RECT{r.left + from, r.top, r.left + to, r.bottom};
    };
    RECT first = along(0, t.arrow), last = along(length - t.arrow, length);
    RECT thumb = along(t.thumbStart, t.thumbStart + t.thumbLength);
    for (RECT part : {first, last, thumb}) {
        if (IsRectEmpty(&part))
            continue;
        Fill(dc, part, COLOR_BTNFACE);
        Frame(dc, part);
    }
    Arrow(dc, first, vertical ? 0 : 2);
    Arrow(dc, last, vertical ? 1 : 3);
}

void Send(HWND hwnd, int which, int code, int pos)
{
    SendMessageW(hwnd, which == SB_VERT ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos), 0);
}

void Redraw(HWND hwnd)
{
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

// The window-relative point of a client-relative stylus position.
POINT WindowPoint(HWND hwnd, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &pt);
    RECT window;
    GetWindowRect(hwnd, &window);
    return POINT{pt.x - window.left, pt.y - window.top};
}

bool PressBar(HWND hwnd, Bars& bars, int which, RECT r, POINT pt)
{
    bool vertical = which == SB_VERT;
    Bar& bar = vertical ? bars.vert : bars.horz;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    int at = vertical ? pt.y - r.top : pt.x - r.left;
    Track t = TrackOf(bar, length, thickness);
    if (at < t.arrow)
        Send(hwnd, which, SB_LINEUP, 0);
    else if (at >= length - t.arrow)
        Send(hwnd, which, SB_LINEDOWN, 0);
    else if (at < t.thumbStart)
        Send(hwnd, which, SB_PAGEUP, 0);
    else if (at >= t.thumbStart + t.thumbLength)
        Send(hwnd, which, SB_PAGEDOWN, 0);
    else {
        bars.dragBar = which;
        bars.dragOffset = at - t.thumbStart;
        bar.trackPos = bar.pos;
        SetCapture(hwnd);
        return true;
    }
    Send(hwnd, which, SB_ENDSCROLL, 0);
    return true;
}

void DragThumb(HWND hwnd, Bars& bars, POINT pt, bool release)
{
    int which = bars.dragBar;
    Layout layout = LayoutOf(hwnd);
    bool vertical = which == SB_VERT;
    Bar& bar = vertical ? bars.vert : bars.horz;
    RECT r = vertical ? layout.vert : layout.horz;
    int length = vertical ? r.bottom - r.top : r.right - r.left;
    int thickness = vertical ? r.right - r.left : r.bottom - r.top;
    Track t = TrackOf(bar, length, thickness);
    int room = length - 2 * t.arrow - t.thumbLength;
    int at = (vertical ? pt.y - r.top : pt.x - r.left) - bars.dragOffset - t.arrow;
    int span = MaxPos(bar) - bar.min;
    bar.trackPos = room > 0 ? bar.min + std::clamp(at, 0, room) * span / room : bar.min;
    if (release) {
        bars.dragBar = -1;
        ReleaseCapture();
        Send(hwnd, which, SB_THUMBPOSITION, bar.trackPos);
        Send(hwnd, which, SB_ENDSCROLL, 0);
    } else {
        Send(hwnd, which, SB_THUMBTRACK, bar.trackPos);
    }
}

}  // namespace

void ReserveScrollBars(HWND hwnd, NCCALCSIZE_PARAMS* params)
{
    RECT& r = params->rgrc[0];
    if (HasBar(hwnd, SB_VERT))
        r.right = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    if (HasBar(hwnd, SB_HORZ))
        r.bottom = std::max(r.top, r.bottom - GetSystemMetrics(SM_CYHSCROLL));
}

void PaintScrollBars(HWND hwnd)
{
    if (!HasBar(hwnd, SB_VERT) && !HasBar(hwnd, SB_HORZ))
        return;
    Layout layout = LayoutOf(hwnd);
    Bars& bars = AllBars()[hwnd];
    HDC dc = GetWindowDC(hwnd);
    PaintBar(dc, bars.vert, layout.vert, true);
    PaintBar(dc, bars.horz, layout.horz, false);
    if (!IsRectEmpty(&layout.vert) && !IsRectEmpty(&layout.horz))
        Fill(dc, RECT{layout.vert.left, layout.horz.top, layout.vert.right, layout.horz.bottom}, COLOR_BTNFACE);
    ReleaseDC(hwnd, dc);
}

bool ScrollBarMouse(HWND hwnd, UINT message, LPARAM lParam)
{
    auto it = AllBars().find(hwnd);
    POINT pt = WindowPoint(hwnd, lParam);
    if (it != AllBars().end() && it->second.dragBar >= 0) {
        if (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)
            DragThumb(hwnd, it->second, pt, message == WM_LBUTTONUP);
        return true;
    }
    if (message != WM_LBUTTONDOWN && message != WM_LBUTTONDBLCLK)
        return false;
    Layout layout = LayoutOf(hwnd);
    Bars& bars = AllBars()[hwnd];
    if (PtInRect(&layout.vert, pt))
        return PressBar(hwnd, bars, SB_VERT, layout.vert, pt);
    if (PtInRect(&layout.horz, pt))
        return PressBar(hwnd, bars, SB_HORZ, layout.horz, pt);
    return false;
}

void ForgetScrollBars(HWND hwnd)
{
    AllBars().erase(hwnd);
}

int ScrollRequest(int code, int pos, int line, int page, int thumb, int last)
{
    switch (code) {
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return thumb;
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return pos;
    }
}

LRESULT NcCalcSizeWithScrollBars(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcW(hwnd, WM_NCCALCSIZE, wParam, lParam);
    ReserveScrollBars(hwnd, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
    return result;
}

LRESULT NcPaintWithScrollBars(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcW(hwnd, WM_NCPAINT, wParam, lParam);
    PaintScrollBars(hwnd);
    return result;
}

}  // namespace qev::user

using namespace qev::user;

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    Bar* bar = BarOf(hwnd, nBar);
    if (!bar || !lpsi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Bar before = *bar;
    if (lpsi->fMask & SIF_RANGE) {
        bar->min = lpsi->nMin;
        bar->max = std::max(lpsi->nMin, lpsi->nMax);
    }
    if (lpsi->fMask & SIF_PAGE)
        bar->page = std::min<UINT>(lpsi->nPage, UINT(bar->max - bar->min + 1));
    if (lpsi->fMask & SIF_POS)
        bar->pos = lpsi->nPos;
    bar->pos = std::clamp(bar->pos, bar->min, MaxPos(*bar));
    bool changed = before.min != bar->min || before.max != bar->max || before.page != bar->page || before.pos != bar->pos;
    if (redraw && changed)
        Redraw(hwnd);
    return bar->pos;
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    Bar* bar = BarOf(hwnd, nBar);
    if (!bar || !lpsi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = bar->min;
        lpsi->nMax = bar->max;
    }
    if (lpsi->fMask & SIF_PAGE)
        lpsi->nPage = bar->page;
    if (lpsi->fMask & SIF_POS)
        lpsi->nPos = bar->pos;
    if (lpsi->fMask & SIF_TRACKPOS)
        lpsi->nTrackPos = bar->trackPos;
    return TRUE;
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    Bar* bar = BarOf(hWnd, nBar);
    if (!bar)
        return 0;
    int old = bar->pos;
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &si, bRedraw);
    return old;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    Bar* bar = BarOf(hWnd, nBar);
    return bar ? bar->pos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    return BarOf(hWnd, nBar) && (SetScrollInfo(hWnd, nBar, &si, bRedraw), TRUE);
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    Bar* bar = BarOf(hWnd, nBar);
    if (!bar || !lpMinPos || !lpMaxPos)
        return FALSE;
    *lpMinPos = bar->min;
    *lpMaxPos = bar->max;
    return TRUE;
}
