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

// SetPosition adds each of these flags when that aspect turns out unchanged; all three together
// mean that neither size, place nor order changed.
constexpr UINT kNoChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The lowest place (siblings run topmost first, the window itself taken
// out) a top-level window may take: just above the first window that owns
// it, since an owned window stays above every window that owns it.
size_t BelowOwned(const std::vector<Window*>& siblings, const Window* window)
{
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (OwnedBy(window, siblings[i]))
            return i;
    }
    return siblings.size();
}

// Brings the windows a top-level window owns (and theirs) along, just above
// it in their own order; true when any of them moved. Owned windows in the
// always-on-top band while their owner is not (the shell's bars) are above
// it already and keep their place there.
bool RaiseOwned(std::vector<Window*>& siblings, Window* window)
{
    bool topmost = window->exStyle & WS_EX_TOPMOST;
    std::vector<Window*> owned;
    std::vector<Window*> rest;
    for (Window* w : siblings) {
        bool along = OwnedBy(w, window) && bool(w->exStyle & WS_EX_TOPMOST) == topmost;
        (along ? owned : rest).push_back(w);
    }
    if (owned.empty())
        return false;
    auto at = std::find(rest.begin(), rest.end(), window);
    rest.insert(at, owned.begin(), owned.end());
    if (rest == siblings)
        return false;
    siblings = std::move(rest);
    for (Window* w : owned) {
        if (w->style & WS_VISIBLE)
            InvalidateAll(w);
    }
    return true;
}

// An owned window brought to the top brings the windows of its owner along
// below it: the owner at the end of the chain and everything it owns, in
// their order, go to the top of the ordinary windows.
void RaiseOwnerGroup(std::vector<Window*>& siblings, Window* window)
{
    Window* root = window;
    for (int depth = 0; depth < 64 && Peek(root->owner); ++depth)
        root = Peek(root->owner);
    if (root == window)
        return;
    std::vector<Window*> group, rest;
    for (Window* w : siblings) {
        bool member = (w == root || OwnedBy(w, root)) && !(w->exStyle & WS_EX_TOPMOST);
        (member ? group : rest).push_back(w);
    }
    auto firstOrdinary = std::find_if(rest.begin(), rest.end(), [](Window* w) { return !(w->exStyle & WS_EX_TOPMOST); });
    rest.insert(firstOrdinary, group.begin(), group.end());
    if (rest == siblings)
        return;
    siblings = std::move(rest);
    for (Window* w : group) {
        if (w->style & WS_VISIBLE)
            InvalidateAll(w);
    }
}

// Moves a window within its siblings, its owned windows kept above it;
// true when its place changed.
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
        if (IsTopLevel(*window) && !topmost)
            RaiseOwnerGroup(siblings, window);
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
    if (IsTopLevel(*window))
        index = std::min(index, BelowOwned(siblings, window));
    index = std::min(index, siblings.size());
    siblings.insert(siblings.begin() + long(index), window);
    bool moved = index != before;
    if (IsTopLevel(*window))
        moved = RaiseOwned(siblings, window) || moved;
    return moved;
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
    // The procedure receives the window rectangle and shrinks it to the client area. For a window
    // at {100, 100, 300, 250}, a reply of {104, 120, 296, 246} is stored as {4, 20, 196, 146}.
    // Being relative to the window's corner, it stays valid when the window only moves.
    Send(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&params));
    RECT client = params.rgrc[0];
    // A window smaller than its frame would otherwise get a client area of negative size.
    client.right = std::max(client.left, client.right);
    client.bottom = std::max(client.top, client.bottom);
    window->client = RECT{client.left - window->rect.left, client.top - window->rect.top,
                          client.right - window->rect.left, client.bottom - window->rect.top};
}

// The result tells whether the window still exists afterwards, not whether something changed.
bool SetPosition(Window* window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto hold = Hold(window);
    HWND hwnd = window->hwnd;
    WINDOWPOS pos{hwnd, insertAfter, x, y, cx, cy, flags};
    // Callers pass zeros for what they don't change, so the real values are filled in for the
    // WM_WINDOWPOSCHANGING handler to see.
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
    // Showing a visible window or hiding a hidden one is dropped here, so it does not count as a
    // change below.
    if ((flags & SWP_SHOWWINDOW) && visible)
        pos.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !visible)
        pos.flags &= ~SWP_HIDEWINDOW;
    // The handler may edit pos, so from here on the code reads pos and its flags, not the
    // arguments.
    if (!(pos.flags & SWP_NOSENDCHANGING))
        Send(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    if (window->life == Life::Dead)
        return false;

    // Taken before the rectangle changes; it is the area to repaint once the window has left it.
    RECT oldScreen = ScreenRect(*window);
    RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    // Checked again because the handler may have set the flag or altered the coordinates; the
    // rectangle is shifted back to its present corner.
    if (pos.flags & SWP_NOMOVE)
        OffsetRect(&newRect, window->rect.left - newRect.left, window->rect.top - newRect.top);
    if (pos.flags & SWP_NOSIZE) {
        newRect.right = newRect.left + Width(window->rect);
        newRect.bottom = newRect.top + Height(window->rect);
    }
    bool moved = newRect.left != window->rect.left || newRect.top != window->rect.top;
    bool sized = Width(newRect) != Width(window->rect) || Height(newRect) != Height(window->rect);
    // A move to the same place is reported as no move, so the handler of WM_WINDOWPOSCHANGED can
    // rely on the flags.
    if (!moved)
        pos.flags |= SWP_NOMOVE;
    if (!sized)
        pos.flags |= SWP_NOSIZE;
    bool restacked = !(pos.flags & SWP_NOZORDER) && Restack(window, pos.hwndInsertAfter);
    if (!restacked)
        pos.flags |= SWP_NOZORDER;

    window->rect = newRect;
    // The client area must be current before WM_WINDOWPOSCHANGED goes out, since its default
    // handling sends WM_SIZE.
    if (sized || (pos.flags & SWP_FRAMECHANGED))
        CalcClient(window);
    if (pos.flags & SWP_SHOWWINDOW)
        window->style |= WS_VISIBLE;
    if (pos.flags & SWP_HIDEWINDOW)
        window->style &= ~WS_VISIBLE;

    // With only the three no-change flags left both sides are equal and nothing is sent; a
    // remaining SWP_SHOWWINDOW makes them differ.
    bool changed = (pos.flags & (kNoChange | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED)) != kNoChange;
    if (changed && !(pos.flags & SWP_NOREDRAW)) {
        // Tests the visibility from before the call: a window that was hidden covered nothing. The
        // style is already updated, so a window being hidden is not itself marked for painting.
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
    // Looked up by the saved handle, because a handler may have destroyed the window during the
    // messages above.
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
    // Visibility is tested after the call, as the call itself may have shown or hidden the window.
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
    // Minimizing is carried out as hiding, so all these commands share one path.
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
    // A top-level window is raised to the front when shown, while a child keeps its place among
    // its siblings.
    if (!top)
        flags |= SWP_NOZORDER;
    RECT work = WorkArea();
    if (top && (nCmdShow == SW_MAXIMIZE)) {
        // The work area is passed on in every case but takes effect only here, where the flags
        // that suppress moving and sizing are removed.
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
    // The result is the visibility before the call, not success.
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
    // A null window stands for the screen, with origin (0, 0). From a client origin of (100, 50)
    // to one of (30, 20) the shift is (70, 30), so the point (5, 5) becomes (75, 35).
    int dx = from.x - to.x, dy = from.y - to.y;
    for (UINT i = 0; lpPoints && i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // Zero is also the proper result when both origins coincide, so the last error is cleared to
    // tell that from a failure.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(WORD(dx), WORD(dy));
}
