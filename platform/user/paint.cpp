// Invalid regions and painting. Each window keeps the invalid part of its
// client area; WM_PAINT goes to the first window that has one (parents
// before children) when nothing else waits, and every DC is clipped to the
// window's visible region: its ancestors' client areas, minus the siblings
// above it, minus its children under WS_CLIPCHILDREN.
#include <algorithm>

#include "gdi/gdi.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// The client rectangle is stored relative to the window's own corner, so subtracting its origin
// leaves only its size: {4, 20, 104, 80} gives {0, 0, 100, 60}.
RECT ClientRectOf(const Window& window)
{
    return RECT{0, 0, window.client.right - window.client.left, window.client.bottom - window.client.top};
}

// Without a frame the client rectangle is exactly {0, 0, width, height} of the window; a
// difference on any side means there is non-client area to paint.
bool HasFrame(const Window& window)
{
    return window.client.left != 0 || window.client.top != 0 ||
           window.client.right != window.rect.right - window.rect.left ||
           window.client.bottom != window.rect.bottom - window.rect.top;
}

// Redraw switched off on an ancestor also silences its descendants, so the whole chain is walked;
// the desktop's own flag is not consulted.
bool RedrawSuppressed(const Window& window)
{
    for (const Window* w = &window; w && w != &Desktop(); w = w->parent) {
        if (w->redrawOff)
            return true;
    }
    return false;
}

// Depth-first search. A hidden or redraw-off window ends the search for its whole subtree, while a
// window that merely fails the filter does not, since the filter window may lie deeper.
Window* FindPainter(Window* window, HWND filter)
{
    if (window->life != Life::Alive || !(window->style & WS_VISIBLE) || window->redrawOff)
        return nullptr;
    if (NeedsPaint(*window) && (!filter || window->hwnd == filter || IsChild(filter, window->hwnd)))
        return window;
    for (Window* child : window->children) {
        if (Window* found = FindPainter(child, filter))
            return found;
    }
    return nullptr;
}

// The part of a screen rectangle that falls in a window's client area, in
// client coordinates.
RECT ToClient(const Window& window, const RECT& screen)
{
    POINT origin = ClientOrigin(window);
    RECT r = screen;
    OffsetRect(&r, -origin.x, -origin.y);
    RECT client = ClientRectOf(window);
    RECT out;
    if (!IntersectRect(&out, &r, &client))
        SetRectEmpty(&out);
    return out;
}

// Marks what a screen rectangle uncovers in a window and its descendants. The rectangle shrinks to
// the overlap at each level, so a child is not marked for area outside its parent. WS_CLIPCHILDREN
// plays no part here, unlike in Invalidate.
void ExposeWindow(Window* window, const RECT& screen)
{
    if (window->life == Life::Dead || !(window->style & WS_VISIBLE))
        return;
    RECT whole = ScreenRect(*window);
    RECT hit;
    if (!IntersectRect(&hit, &whole, &screen))
        return;
    // The frame is a single flag with no region of its own, so a hit anywhere in the window asks
    // for the entire frame again.
    if (HasFrame(*window))
        window->frame = true;
    RECT part = ToClient(*window, hit);
    if (!IsRectEmpty(&part)) {
        window->update.Union(part);
        window->erase = true;
    }
    for (Window* child : window->children)
        ExposeWindow(child, hit);
}

// One flag picks both the clip and the origin, which keeps them in step: either both describe the
// client area or both describe the whole window.
HDC MakeDC(Window* window, bool clientOnly)
{
    gdi::Region clip = VisibleRegion(*window, clientOnly);
    RECT area = clientOnly ? ScreenClient(*window) : ScreenRect(*window);
    return gdi::CreateDeviceContext(&gdi::Screen(), POINT{area.left, area.top}, clip);
}

}  // namespace

// Works in screen coordinates and only ever shrinks the starting rectangle. A window at {0, 0,
// 100, 100} with a sibling above it at {50, 0, 150, 100} keeps {0, 0, 50, 100}. Hidden and dead
// windows get an empty region.
gdi::Region VisibleRegion(const Window& window, bool clientOnly)
{
    gdi::Region region(clientOnly ? ScreenClient(window) : ScreenRect(window));
    if (!ReallyVisible(window) || window.life == Life::Dead)
        return gdi::Region();
    const gdi::Surface& screen = gdi::Screen();
    region.Intersect(RECT{0, 0, screen.width, screen.height});
    for (const Window* up = window.parent; up && up != &Desktop(); up = up->parent)
        region.Intersect(ScreenClient(*up));
    // Whatever covers an ancestor covers this window too, so the siblings are checked at every
    // level up to the desktop. Children are listed front to back, hence the inner loop stops on
    // reaching the window itself.
    for (const Window* cur = &window; cur != &Desktop() && cur->parent; cur = cur->parent) {
        // Top-level windows give way to those above them in any case; a child does so only with
        // WS_CLIPSIBLINGS.
        if (!IsTopLevel(*cur) && !(cur->style & WS_CLIPSIBLINGS))
            continue;
        for (const Window* sibling : cur->parent->children) {
            if (sibling == cur)
                break;
            if ((sibling->style & WS_VISIBLE) && sibling->life != Life::Dead)
                region.Subtract(ScreenRect(*sibling));
        }
    }
    // The desktop is treated as if it had WS_CLIPCHILDREN, so painting its background cannot
    // overwrite the windows on it.
    if (&window == &Desktop() || (window.style & WS_CLIPCHILDREN)) {
        for (const Window* child : window.children) {
            if ((child->style & WS_VISIBLE) && child->life != Life::Dead)
                region.Subtract(ScreenRect(*child));
        }
    }
    return region;
}

gdi::Region VisibleRegionOf(HWND hwnd)
{
    Window* window = Peek(hwnd);
    return window ? VisibleRegion(*window, false) : gdi::Region();
}

// The three reasons are independent: a window with an empty update region still gets WM_PAINT for
// a pending frame or a requested internal paint.
bool NeedsPaint(const Window& window)
{
    return !window.update.Empty() || window.internalPaint || window.frame;
}

// A null rectangle means the whole client area. The part is cut to the client area before it is
// added, and an empty part changes nothing, not even the erase flag.
void Invalidate(Window* window, const RECT* clientRect, bool erase, bool withChildren)
{
    RECT client = ClientRectOf(*window);
    RECT part = client;
    if (clientRect && !IntersectRect(&part, clientRect, &client))
        return;
    if (IsRectEmpty(&part))
        return;
    window->update.Union(part);
    // An erase request sticks: a later call without erase does not cancel one still pending.
    window->erase = window->erase || erase;
    if (!withChildren)
        return;
    // Parent and child have different client origins, so the part travels through screen
    // coordinates. With the parent at (100, 50), {0, 0, 40, 40} becomes {100, 50, 140, 90}; a
    // child whose client area starts at (120, 60) then gets {0, 0, 20, 30} if it is that large.
    POINT origin = ClientOrigin(*window);
    RECT screen = part;
    OffsetRect(&screen, origin.x, origin.y);
    for (Window* child : window->children) {
        if (!(child->style & WS_VISIBLE))
            continue;
        RECT childScreen = ScreenClient(*child);
        RECT hit;
        if (IntersectRect(&hit, &childScreen, &screen)) {
            RECT childPart = ToClient(*child, hit);
            Invalidate(child, &childPart, erase, !(child->style & WS_CLIPCHILDREN));
        }
    }
}

// Replaces the update region instead of adding to it, which drops parts left over from an earlier,
// larger size. Visible children are included whatever the parent's clipping style.
void InvalidateAll(Window* window)
{
    window->frame = HasFrame(*window);
    RECT client = ClientRectOf(*window);
    if (!IsRectEmpty(&client)) {
        window->update = gdi::Region(client);
        window->erase = true;
    }
    for (Window* child : window->children) {
        if (child->style & WS_VISIBLE)
            InvalidateAll(child);
    }
}

// Windows are marked even where others cover them; VisibleRegion cuts those parts away when a DC
// is made.
void ExposeScreen(const RECT& rect)
{
    Window& desktop = Desktop();
    desktop.update.Union(rect);
    desktop.erase = true;
    for (Window* top : desktop.children)
        ExposeWindow(top, rect);
}

// Builds the message from window state and clears nothing, so the same window is offered again
// until BeginPaint, a validation or AfterPaint settles it. The desktop goes first, and only when
// there is no window filter.
bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last)
{
    if (!(first == 0 && last == 0) && (WM_PAINT < first || WM_PAINT > last))
        return false;
    Window& desktop = Desktop();
    Window* window = NeedsPaint(desktop) && !filter ? &desktop : nullptr;
    for (auto it = desktop.children.begin(); !window && it != desktop.children.end(); ++it)
        window = FindPainter(*it, filter);
    if (!window)
        return false;
    *msg = MSG{window->hwnd, WM_PAINT, 0, 0, 0, {}};
    StampMessage(msg);
    return true;
}

}  // namespace qev::user

using namespace qev::user;

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    Window* window = Find(hWnd);
    if (!window || !lpPaint)
        return nullptr;
    // The messages sent below run the window's procedure, which may destroy the window while this
    // pointer is still in use.
    auto hold = Hold(window);
    window->beganPaint = true;
    if (window->frame) {
        // Cleared before the message goes out, so a frame request made by the handler survives.
        window->frame = false;
        SendMessageW(hWnd, WM_NCPAINT, 1, 0);
    }
    // The update region is copied and cleared before the background is erased or the program
    // draws, so anything invalidated from then on starts a new region and causes another WM_PAINT.
    qev::gdi::Region update = window->update;
    bool erase = window->erase;
    window->update.Clear();
    window->erase = false;
    window->internalPaint = false;
    *lpPaint = PAINTSTRUCT{};
    qev::gdi::Region clip = VisibleRegion(*window, true);
    POINT origin = ClientOrigin(*window);
    // The update region is in client coordinates but the clip is in screen coordinates, so a copy
    // is shifted by the client origin before the two are intersected.
    qev::gdi::Region screenUpdate = update;
    screenUpdate.Offset(origin.x, origin.y);
    clip.Intersect(screenUpdate);
    HDC dc = qev::gdi::CreateDeviceContext(&qev::gdi::Screen(), origin, clip);
    lpPaint->hdc = dc;
    lpPaint->rcPaint = update.Bounds();
    lpPaint->fErase = erase;
    // A nonzero reply means the handler erased the background, which clears fErase; zero leaves
    // the erasing to the caller.
    if (erase && dc)
        lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

// Only the DC is released here; BeginPaint has already validated the window.
BOOL EndPaint(HWND, const PAINTSTRUCT* lpPaint)
{
    if (!lpPaint || !lpPaint->hdc)
        return FALSE;
    qev::gdi::ReleaseDeviceContext(lpPaint->hdc);
    return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    EnsureWindowSystem();
    // With no window the rectangle is taken in screen coordinates and the desktop and all
    // top-level windows it touches are marked, with erasing whatever bErase says.
    if (!hWnd) {
        const qev::gdi::Surface& screen = qev::gdi::Screen();
        RECT all = lpRect ? *lpRect : RECT{0, 0, screen.width, screen.height};
        ExposeScreen(all);
        return TRUE;
    }
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    Invalidate(window, lpRect, bErase, !(window->style & WS_CLIPCHILDREN));
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    if (!lpRect) {
        window->update.Clear();
        window->erase = false;
        window->internalPaint = false;
    } else {
        window->update.Subtract(*lpRect);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    RECT bounds = window->update.Bounds();
    if (lpRect)
        *lpRect = bounds;
    if (bErase && window->erase && !window->update.Empty()) {
        HDC dc = GetDC(hWnd);
        // A zero reply keeps the erase pending for the next BeginPaint. The update region stays as
        // it was, since this call only queries.
        window->erase = SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
        ReleaseDC(hWnd, dc);
    }
    return !IsRectEmpty(&bounds);
}

BOOL UpdateWindow(HWND hWnd)
{
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    auto hold = Hold(window);
    // Breadth-first over handles, not pointers: a paint handler may destroy windows, so each
    // handle is looked up before its paint and again before its children are read. The list grows
    // during the loop, which is why it runs by index.
    std::vector<HWND> order{hWnd};
    for (size_t i = 0; i < order.size(); ++i) {
        Window* w = Peek(order[i]);
        if (!w || !(w->style & WS_VISIBLE))
            continue;
        if (NeedsPaint(*w) && !RedrawSuppressed(*w))
            SendMessageW(w->hwnd, WM_PAINT, 0, 0);
        if ((w = Peek(order[i])))
            for (Window* child : w->children)
                order.push_back(child->hwnd);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags)
{
    Window* window = hWnd ? Find(hWnd) : &Desktop();
    if (!window)
        return FALSE;
    // RDW_ALLCHILDREN wins over RDW_NOCHILDREN; with neither, the window's WS_CLIPCHILDREN style
    // decides.
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(window->style & WS_CLIPCHILDREN));
    if (flags & RDW_INVALIDATE)
        Invalidate(window, lprcUpdate, flags & RDW_ERASE, children);
    if (flags & RDW_FRAME)
        window->frame = true;
    if (flags & RDW_INTERNALPAINT)
        window->internalPaint = true;
    if (flags & RDW_VALIDATE) {
        if (lprcUpdate)
            window->update.Subtract(*lprcUpdate);
        else
            window->update.Clear();
        if (flags & RDW_NOINTERNALPAINT)
            window->internalPaint = false;
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        UpdateWindow(window->hwnd);
    return TRUE;
}

HDC GetDC(HWND hWnd)
{
    EnsureWindowSystem();
    // The screen DC is clipped to the screen's bounds alone, so it draws over windows.
    if (!hWnd) {
        const qev::gdi::Surface& screen = qev::gdi::Screen();
        return qev::gdi::CreateDeviceContext(&qev::gdi::Screen(), POINT{0, 0}, qev::gdi::Region(RECT{0, 0, screen.width, screen.height}));
    }
    Window* window = Find(hWnd);
    return window ? MakeDC(window, true) : nullptr;
}

HDC GetWindowDC(HWND hWnd)
{
    if (!hWnd)
        return GetDC(nullptr);
    Window* window = Find(hWnd);
    return window ? MakeDC(window, false) : nullptr;
}

namespace qev::user {

// A WM_PAINT handler that did not validate would be asked again forever.
void AfterPaint(HWND hwnd)
{
    // DispatchMessageW resets beganPaint before calling the procedure and BeginPaint sets it. If
    // it is set, whatever is invalid now was added after BeginPaint and has to stay.
    if (Window* window = Peek(hwnd); window && !window->beganPaint) {
        window->update.Clear();
        window->internalPaint = false;
        window->frame = false;
    }
}

}  // namespace qev::user

int ReleaseDC(HWND, HDC hDC)
{
    return qev::gdi::ReleaseDeviceContext(hDC) ? 1 : 0;
}
