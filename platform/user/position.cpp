// Position, size, z-order and visibility: SetWindowPos and the calls built
// on it, with WM_WINDOWPOSCHANGING before and WM_WINDOWPOSCHANGED after
// (whose default handling sends WM_MOVE and WM_SIZE), and the geometry
// queries.
#include <algorithm>

#include "user/assembly.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr UINT kNoChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Moves a window within its siblings; true when its place changed.
bool Restack(Window* window, HWND insertAfter)
{
    auto& siblings = window->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), window);
    if (at == siblings.end())
        return false;
    size_t before = size_t(at - siblings.begin());
    siblings.erase(at);
    size_t index = 0;
    bool topmost = window->exStyle & WS_EX_TOPMOST;
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (IsTopLevel(*window)) {
            topmost = insertAfter == HWND_TOPMOST;
            window->exStyle = topmost ? (window->exStyle | WS_EX_TOPMOST) : (window->exStyle & ~WS_EX_TOPMOST);
        }
        insertAfter = HWND_TOP;
    }
    if (insertAfter == HWND_BOTTOM) {
        index = siblings.size();
    } else if (insertAfter == HWND_TOP) {
        index = 0;
    } else {
        auto after = std::find_if(siblings.begin(), siblings.end(), [&](Window* w) { return w->hwnd == insertAfter; });
        index = after == siblings.end() ? before : size_t(after - siblings.begin()) + 1;
    }
    // Ordinary top-level windows stay below the always-on-top ones.
    if (IsTopLevel(*window) && !topmost) {
        size_t firstOrdinary = 0;
        while (firstOrdinary < siblings.size() && (siblings[firstOrdinary]->exStyle & WS_EX_TOPMOST))
            ++firstOrdinary;
        index = std::max(index, firstOrdinary);
    }
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + long(index), window);
    return index != before;
}

void MaybeAnnounce(Window* window)
{
    if (IsTopLevel(*window) && !window->shell)
        ProgramWindowShown();
}

}  // namespace

void CalcClient(Window* window)
{
    NCCALCSIZE_PARAMS params{};
    params.rgrc[0] = window->rect;
    Send(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    RECT client = params.rgrc[0];
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    window->client = RECT{client.left - window->rect.left, client.top - window->rect.top,
                          client.right - window->rect.left, client.bottom - window->rect.top};
}

bool SetPosition(Window* window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto hold = Hold(window);
    HWND hwnd = window->hwnd;
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) {
        pos.x = window->rect.left;
        pos.y = window->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = Width(window->rect);
        pos.cy = Height(window->rect);
    }
    pos.cx = std::max(pos.cx, 0);
    pos.cy = std::max(pos.cy, 0);
    bool visible = window->style & WS_VISIBLE;
    if ((flags & SWP_SHOWWINDOW) && visible)
        pos.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !visible)
        pos.flags &= ~SWP_HIDEWINDOW;
    if (!(pos.flags & SWP_NOSENDCHANGING))
        Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (window->life == Life::Dead)
        return false;

    RECT oldScreen = ScreenRect(*window);
    RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    if (pos.flags & SWP_NOMOVE)
        OffsetRect(&newRect, window->rect.left - newRect.left, window->rect.top - newRect.top);
    if (pos.flags & SWP_NOSIZE) {
        newRect.right = newRect.left + Width(window->rect);
        newRect.bottom = newRect.top + Height(window->rect);
    }
    bool moved = newRect.left != window->rect.left || newRect.top != window->rect.top;
    bool sized = Width(newRect) != Width(window->rect) || Height(newRect) != Height(window->rect);
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    if (!sized)
        pos.flags |= SWP_NOSIZE;
    bool restacked = !(pos.flags & SWP_NOZORDER) && Restack(window, pos.hwndInsertAfter);
    if (!restacked)
        pos.flags |= SWP_NOZORDER;

    window->rect = newRect;
    if (sized || (pos.flags & SWP_FRAMECHANGED))
        CalcClient(window);
    if (pos.flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;

    bool changed = (pos.flags & (kNoChange | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) != kNoChange;
    if (changed && !(pos.flags & SWP_NOREDRAW)) {
        if (visible && (moved || sized || (pos.flags & SWP_HIDEWINDOW)))
            ExposeScreen(oldScreen);
        if (window->style & WS_VISIBLE)
            InvalidateAll(window);
    }
    if (pos.flags & SWP_HIDEWINDOW)
        ForgetWindow(window);
    if (changed)
        Send(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (pos.flags & SWP_SHOWWINDOW)
        MaybeAnnounce(window);
    if (IsTopLevel(*window))
        NavBarChanged();
    return Peek(hwnd) != nullptr;
}

}  // namespace qev::user

using namespace qev::user;

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags)
{
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    bool activate = IsTopLevel(*window) && !(uFlags & (SWP_NOACTIVATE | SWP_HIDEWINDOW));
    if (!SetPosition(window, hWndInsertAfter, X, Y, cx, cy, uFlags))
        return FALSE;
    if (activate && (window->style & WS_VISIBLE) && !window->shell)
        ActivateWindow(window, false);
    return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hWnd)
{
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    auto hold = Hold(window);
    bool wasVisible = window->style & WS_VISIBLE;
    bool top = IsTopLevel(*window);
    if (nCmdShow == SW_HIDE || nCmdShow == SW_MINIMIZE || nCmdShow == SW_SHOWMINIMIZED ||
        nCmdShow == SW_SHOWMINNOACTIVE) {
        if (!wasVisible)
            return FALSE;
        Send(window, WM_SHOWWINDOW, FALSE, 0);
        if (window->life == Life::Dead)
            return TRUE;
        SetPosition(window, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return TRUE;
    }
    UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (!top)
        flags |= SWP_NOZORDER;
    RECT work = WorkArea();
    if (top && (nCmdShow == SW_MAXIMIZE)) {
        flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    }
    if (!wasVisible) {
        Send(window, WM_SHOWWINDOW, TRUE, 0);
        if (window->life == Life::Dead)
            return FALSE;
    }
    SetPosition(window, HWND_TOP, work.left, work.top, work.right - work.left, work.bottom - work.top, flags);
    bool activate = top && !window->shell && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE;
    if (activate && window->life != Life::Dead)
        ActivateWindow(window, false);
    return wasVisible;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    Window* window = Find(hWnd);
    if (!window || !lpRect)
        return FALSE;
    *lpRect = ScreenRect(*window);
    return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    Window* window = Find(hWnd);
    if (!window || !lpRect)
        return FALSE;
    *lpRect = RECT{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    Window* window = Find(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    POINT origin = ClientOrigin(*window);
    lpPoint->x += origin.x;
    lpPoint->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    Window* window = Find(hWnd);
    if (!window || !lpPoint)
        return FALSE;
    POINT origin = ClientOrigin(*window);
    lpPoint->x -= origin.x;
    lpPoint->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    POINT from{0, 0}, to{0, 0};
    if (hWndFrom) {
        Window* window = Find(hWndFrom);
        if (!window)
            return 0;
        from = ClientOrigin(*window);
    }
    if (hWndTo) {
        Window* window = Find(hWndTo);
        if (!window)
            return 0;
        to = ClientOrigin(*window);
    }
    int dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(WORD(dx), WORD(dy));
}
