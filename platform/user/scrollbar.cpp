// The scroll bars of a window with WS_VSCROLL or WS_HSCROLL, as the default
// window procedure keeps them, and the bar of a "ScrollBar" control, which
// is its whole client area: their range, page and position (behind
// SetScrollInfo and its kin), the window bars' room at the right and bottom of the
// non-client area, their drawing, and the stylus on their arrows, track and
// thumb. A window's own bars scroll it by WM_VSCROLL / WM_HSCROLL sent to
// itself; a control's tell its parent, with the control's handle in lParam.
#include <algorithm>
#include <unordered_map>

#include "user/classes.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// The stylus held on an arrow or the track repeats its step: first after
// a pause, then steadily, as on the desktop.
constexpr UINT kFirstRepeatDelay = 300;
constexpr UINT kRepeatDelay = 100;
constexpr UINT_PTR kRepeatTimer = 0xFEEC;  // on the scrolled window, while the stylus holds a bar

struct Bar {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    int pressedArrow = 0;  // -1 the first arrow, 1 the last, while the stylus holds it down
    UINT disabledArrows = ESB_ENABLE_BOTH;  // SBM_ENABLE_ARROWS: the arrows that do nothing
};

// The scroll bars of one window.
struct Bars {
    Bar vert;  // SB_VERT
    Bar horz;  // SB_HORZ
    Bar ctl;   // SB_CTL: the bar a ScrollBar control is
};

std::unordered_map<HWND, Bars>& AllBars()
{
    static std::unordered_map<HWND, Bars>& bars = *new std::unordered_map<HWND, Bars>;
    return bars;
}

Bar* BarOf(HWND hwnd, int which)
{
    if (!Find(hwnd) || (which != SB_VERT && which != SB_HORZ && which != SB_CTL))
        return nullptr;
    Bars& bars = AllBars()[hwnd];
    return which == SB_VERT ? &bars.vert : which == SB_HORZ ? &bars.horz : &bars.ctl;
}

int MaxPos(const Bar& bar)
{
    return std::max(bar.min, bar.max - std::max(int(bar.page) - 1, 0));
}

bool HasBar(const Window& window, int which)
{
    return (window.style & (which == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// Window-relative rectangles of the bars, empty where there is none.
struct Layout {
    RECT vert{};
    RECT horz{};
};

Layout LayoutOf(const Window& window)
{
    const RECT& c = window.client;
    Layout layout;
    if (HasBar(window, SB_VERT))
        layout.vert = RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    if (HasBar(window, SB_HORZ))
        layout.horz = RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
    return layout;
}

// One bar's rectangle and, along it, the arrows and the thumb.
struct Track {
    RECT rect{};
    bool vertical = true;
    int length = 0;  // the whole bar
    int arrow = 0;
    int thumbStart = 0;
    int thumbLength = 0;
};

bool IsVertical(const Window& window, int which)
{
    return which == SB_CTL ? (window.style & SBS_VERT) != 0 : which == SB_VERT;
}

// A bar's rectangle where it is drawn: a window's bars relative to the
// window, a control's bar its whole client area.
RECT BarRect(const Window& window, int which)
{
    if (which == SB_CTL)
        return RECT{0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
    Layout layout = LayoutOf(window);
    return which == SB_VERT ? layout.vert : layout.horz;
}

// A screen point in the coordinates of BarRect.
POINT BarPoint(const Window& window, int which, POINT screen)
{
    RECT r = which == SB_CTL ? ScreenClient(window) : ScreenRect(window);
    return POINT{screen.x - r.left, screen.y - r.top};
}

Track TrackOf(const Window& window, int which)
{
    Track t;
    t.vertical = IsVertical(window, which);
    t.rect = BarRect(window, which);
    const Bar& bar = *BarOf(window.hwnd, which);
    t.length = t.vertical ? t.rect.bottom - t.rect.top : t.rect.right - t.rect.left;
    int thickness = t.vertical ? t.rect.right - t.rect.left : t.rect.bottom - t.rect.top;
    t.arrow = std::min(thickness, t.length / 2);
    int track = t.length - 2 * t.arrow;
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

RECT Along(const Track& t, int from, int to)
{
    const RECT& r = t.rect;
    return t.vertical ? RECT{r.left, r.top + from, r.right, r.top + to} : RECT{r.left + from, r.top, r.left + to, r.bottom};
}

// The parts of a bar the stylus can press, and the scroll code each sends.
enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// The part under a point; an arrow that SBM_ENABLE_ARROWS turned off, or
// a bar with both off, has none.
Part PartAt(const Track& t, const Bar& bar, POINT point)
{
    if (!PtInRect(&t.rect, point) || bar.disabledArrows == ESB_DISABLE_BOTH)
        return Part::None;
    int at = t.vertical ? point.y - t.rect.top : point.x - t.rect.left;
    if (at < t.arrow)
        return (bar.disabledArrows & ESB_DISABLE_LTUP) ? Part::None : Part::LineUp;
    if (at >= t.length - t.arrow)
        return (bar.disabledArrows & ESB_DISABLE_RTDN) ? Part::None : Part::LineDown;
    if (at < t.thumbStart)
        return Part::PageUp;
    if (at >= t.thumbStart + t.thumbLength)
        return Part::PageDown;
    return Part::Thumb;
}

int CodeOf(Part part)
{
    switch (part) {
    case Part::LineUp: return SB_LINEUP;
    case Part::PageUp: return SB_PAGEUP;
    case Part::PageDown: return SB_PAGEDOWN;
    case Part::LineDown: return SB_LINEDOWN;
    default: return SB_THUMBTRACK;
    }
}

void Fill(HDC dc, RECT r, int colour)
{
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// A small filled triangle pointing in the arrow's direction, grey when
// the arrow is turned off.
void Arrow(HDC dc, RECT r, int direction, bool disabled)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int size = std::max(2, (r.right - r.left) / 4);
    HPEN grey = disabled ? CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT)) : nullptr;
    HGDIOBJ old = SelectObject(dc, grey ? grey : GetStockObject(BLACK_PEN));
    for (int i = 0; i < size; ++i) {
        switch (direction) {
        case 0: MoveToEx(dc, cx - i, cy - size / 2 + i, nullptr); LineTo(dc, cx + i + 1, cy - size / 2 + i); break;
        case 1: MoveToEx(dc, cx - i, cy + size / 2 - i, nullptr); LineTo(dc, cx + i + 1, cy + size / 2 - i); break;
        case 2: MoveToEx(dc, cx - size / 2 + i, cy - i, nullptr); LineTo(dc, cx - size / 2 + i, cy + i + 1); break;
        default: MoveToEx(dc, cx + size / 2 - i, cy - i, nullptr); LineTo(dc, cx + size / 2 - i, cy + i + 1); break;
        }
    }
    SelectObject(dc, old);
    if (grey)
        DeleteObject(grey);
}

// Draws a bar over its track brush; a bar with both arrows off shows no
// thumb.
void PaintBar(HDC dc, const Window& window, int which, HBRUSH track)
{
    Track t = TrackOf(window, which);
    if (IsRectEmpty(&t.rect))
        return;
    FillRect(dc, &t.rect, track);
    const Bar& bar = *BarOf(window.hwnd, which);
    RECT first = Along(t, 0, t.arrow), last = Along(t, t.length - t.arrow, t.length);
    RECT thumb = bar.disabledArrows == ESB_DISABLE_BOTH ? RECT{} : Along(t, t.thumbStart, t.thumbStart + t.thumbLength);
    for (RECT part : {first, last, thumb}) {
        if (IsRectEmpty(&part))
            continue;
        bool pressed = (bar.pressedArrow < 0 && EqualRect(&part, &first)) ||
                       (bar.pressedArrow > 0 && EqualRect(&part, &last));
        Fill(dc, part, pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE);
        FrameRect(dc, &part, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    Arrow(dc, first, t.vertical ? 0 : 2, (bar.disabledArrows & ESB_DISABLE_LTUP) != 0);
    Arrow(dc, last, t.vertical ? 1 : 3, (bar.disabledArrows & ESB_DISABLE_RTDN) != 0);
}

// A window's bars are redrawn alone: their window's frame, not its client
// area or its children. A control's bar is its client area.
void Redraw(HWND hwnd, int which)
{
    if (which == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    RECT none{};
    RedrawWindow(hwnd, &none, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

// A window's bars scroll the window itself; a control asks its parent,
// naming itself, and leaves its position to the parent.
void SendScroll(HWND hwnd, int which, int code, int pos)
{
    Window* window = Peek(hwnd);
    if (!window)
        return;
    UINT message = IsVertical(*window, which) ? WM_VSCROLL : WM_HSCROLL;
    if (which != SB_CTL) {
        SendTo(hwnd, message, MAKEWPARAM(code, pos), 0);
    } else if (!IsTopLevel(*window)) {
        SendTo(window->parent->hwnd, message, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hwnd));
    }
}

// Where the dragged thumb puts the bar's position.
int ThumbTrackPos(const Window& window, int which, POINT point, int grabOffset)
{
    Track t = TrackOf(window, which);
    const Bar& bar = *BarOf(window.hwnd, which);
    int room = t.length - 2 * t.arrow - t.thumbLength;
    int at = (t.vertical ? point.y - t.rect.top : point.x - t.rect.left) - grabOffset - t.arrow;
    int span = MaxPos(bar) - bar.min;
    return room > 0 ? bar.min + std::clamp(at, 0, room) * span / room : bar.min;
}

// What one stylus press on a bar does until the stylus lifts.
struct Press {
    HWND hwnd;
    int which;
    Part part;
    int grabOffset = 0;  // stylus offset into the thumb when its drag began
    POINT stylus{};      // where the stylus is now, in the bar's coordinates
};

// An arrow shows pressed while the stylus holds it down.
void ShowPressed(Press& press, bool lifted = false)
{
    Window* window = Peek(press.hwnd);
    if (!window || (press.part != Part::LineUp && press.part != Part::LineDown))
        return;
    Bar* bar = BarOf(press.hwnd, press.which);
    bool over = !lifted && PartAt(TrackOf(*window, press.which), *bar, press.stylus) == press.part;
    int pressed = over ? (press.part == Part::LineUp ? -1 : 1) : 0;
    if (bar->pressedArrow == pressed)
        return;
    bar->pressedArrow = pressed;
    Redraw(press.hwnd, press.which);
}

// Steps again while the stylus still holds the part that was pressed: the
// arrow under it, or the track on the thumb's far side.
void Repeat(Press& press)
{
    Window* window = Peek(press.hwnd);
    if (!window || PartAt(TrackOf(*window, press.which), *BarOf(press.hwnd, press.which), press.stylus) != press.part)
        return;
    SendScroll(press.hwnd, press.which, CodeOf(press.part), 0);
}

void Drag(Press& press)
{
    Window* window = Peek(press.hwnd);
    if (!window)
        return;
    int pos = ThumbTrackPos(*window, press.which, press.stylus, press.grabOffset);
    BarOf(press.hwnd, press.which)->trackPos = pos;
    SendScroll(press.hwnd, press.which, SB_THUMBTRACK, pos);
}

// The modal loop of a press: stylus messages are the bar's, the repeat
// timer steps, and everything else (keys included) is dispatched as usual.
void FollowStylus(Press& press)
{
    MSG msg;
    while (GetCapture() == press.hwnd) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        if (msg.message == WM_TIMER && msg.hwnd == press.hwnd && msg.wParam == kRepeatTimer) {
            SetTimer(press.hwnd, kRepeatTimer, kRepeatDelay, nullptr);
            Repeat(press);
            continue;
        }
        if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
            Window* window = Peek(press.hwnd);
            if (!window)
                return;
            press.stylus = BarPoint(*window, press.which, msg.pt);
            if (msg.message == WM_LBUTTONUP)
                return;
            ShowPressed(press);
            if (msg.message == WM_MOUSEMOVE && press.part == Part::Thumb)
                Drag(press);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TrackBar(Window* window, int which, POINT screen)
{
    HWND hwnd = window->hwnd;
    Press press{hwnd, which, Part::None};
    press.stylus = BarPoint(*window, which, screen);
    Track t = TrackOf(*window, which);
    press.part = PartAt(t, *BarOf(hwnd, which), press.stylus);
    if (press.part == Part::None)
        return;
    SetCapture(hwnd);
    if (press.part == Part::Thumb) {
        press.grabOffset = (t.vertical ? press.stylus.y - t.rect.top : press.stylus.x - t.rect.left) - t.thumbStart;
        BarOf(hwnd, which)->trackPos = BarOf(hwnd, which)->pos;
    } else {
        ShowPressed(press);
        SendScroll(hwnd, which, CodeOf(press.part), 0);
        if (IsWindow(hwnd))
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatDelay, nullptr);
    }
    FollowStylus(press);
    if (!IsWindow(hwnd))
        return;
    KillTimer(hwnd, kRepeatTimer);
    ShowPressed(press, true);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (press.part == Part::Thumb) {
        int pos = ThumbTrackPos(*Peek(hwnd), which, press.stylus, press.grabOffset);
        SendScroll(hwnd, which, SB_THUMBPOSITION, pos);
    }
    SendScroll(hwnd, which, SB_ENDSCROLL, 0);
}

}  // namespace

void ReserveScrollBars(const Window& window, RECT* client)
{
    if (HasBar(window, SB_VERT))
        client->right = std::max(client->left, client->right - GetSystemMetrics(SM_CXVSCROLL));
    if (HasBar(window, SB_HORZ))
        client->bottom = std::max(client->top, client->bottom - GetSystemMetrics(SM_CYHSCROLL));
}

void PaintScrollBars(const Window& window)
{
    if (!HasBar(window, SB_VERT) && !HasBar(window, SB_HORZ))
        return;
    HDC dc = GetWindowDC(window.hwnd);
    HBRUSH track = GetSysColorBrush(COLOR_SCROLLBAR);
    PaintBar(dc, window, SB_VERT, track);
    PaintBar(dc, window, SB_HORZ, track);
    Layout layout = LayoutOf(window);
    if (!IsRectEmpty(&layout.vert) && !IsRectEmpty(&layout.horz))
        Fill(dc, RECT{layout.vert.left, layout.horz.top, layout.vert.right, layout.horz.bottom}, COLOR_BTNFACE);
    ReleaseDC(window.hwnd, dc);
}

LRESULT ScrollBarHit(const Window& window, POINT screen)
{
    Layout layout = LayoutOf(window);
    POINT pt = BarPoint(window, SB_VERT, screen);
    if (PtInRect(&layout.vert, pt))
        return HTVSCROLL;
    if (PtInRect(&layout.horz, pt))
        return HTHSCROLL;
    RECT box{layout.vert.left, layout.horz.top, layout.vert.right, layout.horz.bottom};
    if (!IsRectEmpty(&layout.vert) && !IsRectEmpty(&layout.horz) && PtInRect(&box, pt))
        return HTSIZE;
    return HTNOWHERE;
}

void PressScrollBar(Window* window, LRESULT hit, POINT screen)
{
    if (hit == HTVSCROLL && HasBar(*window, SB_VERT)) {
        TrackBar(window, SB_VERT, screen);
    } else if (hit == HTHSCROLL && HasBar(*window, SB_HORZ)) {
        TrackBar(window, SB_HORZ, screen);
    } else if (hit == HTSIZE) {
        // The box between the bars does nothing, and its stylus stays its own.
        Press press{window->hwnd, SB_VERT, Part::None};
        SetCapture(press.hwnd);
        FollowStylus(press);
        if (GetCapture() == press.hwnd)
            ReleaseCapture();
    }
}

void PaintControlBar(const Window& window, HDC dc, HBRUSH track)
{
    PaintBar(dc, window, SB_CTL, track);
}

void PressControlBar(Window* window, POINT screen)
{
    TrackBar(window, SB_CTL, screen);
}

void EnableControlArrows(HWND hwnd, UINT arrows)
{
    Bar* bar = BarOf(hwnd, SB_CTL);
    if (!bar || bar->disabledArrows == arrows)
        return;
    bar->disabledArrows = arrows;
    Redraw(hwnd, SB_CTL);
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

int SetBarInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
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
        Redraw(hwnd, nBar);
    return bar->pos;
}

BOOL GetBarInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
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

}  // namespace qev::user
