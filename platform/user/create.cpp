// Window classes, creating windows and destroying them. Creation sends
// WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE (whose record carries the
// creation parameter), then WM_SIZE and WM_MOVE; destruction hides the
// window, sends WM_DESTROY parent first and WM_NCDESTROY children first.
#include <algorithm>

#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// Carries a window from class lookup to its final release. CreateWindowExW fills a record, links
// it into its parent's children and sends the creation messages; DestroyWindow sends the closing
// ones and unlinks it. The messages run program code that may destroy the very window being worked
// on, so these functions hold a reference to it and test its life, or look its handle up again,
// before going on. SendDestroy has to finish before SendNcDestroy starts, because only the latter
// takes windows out of the tree.
#define ERROR_TLW_WITH_WSCHILD 1406L

// Top-level windows go on top of the other top-level windows (below the
// always-on-top ones unless they are one); children below their siblings,
// so that z-order follows creation order as dialog tab order expects.
void Link(Window* window)
{
    auto& siblings = window->parent->children;
    if (!IsTopLevel(*window)) {
        siblings.push_back(window);
        return;
    }
    // The front of the list is the top of the z-order. With topmost T and plain A present, a new
    // plain B gives T, B, A, while a new topmost window goes in front of T.
    auto at = siblings.begin();
    if (!(window->exStyle & WS_EX_TOPMOST)) {
        while (at != siblings.end() && ((*at)->exStyle & WS_EX_TOPMOST))
            ++at;
    }
    siblings.insert(at, window);
}

void Unlink(Window* window)
{
    if (!window->parent)
        return;
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    // A null parent marks the window as unlinked and turns a second call into a no-op.
    window->parent = nullptr;
}

// CW_USEDEFAULT in x also decides y, and in cx also cy, so the second value of the pair is then
// ignored. Negative sizes become 0: x 10 with cx -5 gives left and right both 10.
RECT InitialRect(const Window& window, int x, int y, int cx, int cy)
{
    if (IsTopLevel(window)) {
        RECT work = WorkArea();
        if (x == CW_USEDEFAULT) {
            x = work.left;
            y = work.top;
        }
        if (cx == CW_USEDEFAULT) {
            cx = work.right - work.left;
            cy = work.bottom - work.top;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
    }
    return RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}

// The low word carries the event and the high word the child's id. Dialog controls are created
// with WS_EX_NOPARENTNOTIFY and so stay silent here.
void NotifyParent(Window* window, UINT event)
{
    if (IsTopLevel(*window) || (window->exStyle & WS_EX_NOPARENTNOTIFY))
        return;
    SendTo(window->parent->hwnd, WM_PARENTNOTIFY, MAKEWPARAM(event, WORD(window->id)),
           reinterpret_cast<LPARAM>(window->hwnd));
}

void SendDestroy(Window* window)
{
    auto hold = Hold(window);
    // Set before the message goes out, so a DestroyWindow call from the WM_DESTROY handler returns
    // at once instead of starting over.
    window->life = Life::Destroying;
    ForgetWindow(window);
    KillWindowTimers(window->hwnd);
    ClipboardWindowGone(window->hwnd);
    Send(window, WM_DESTROY, 0, 0);
    // The list is copied after WM_DESTROY, so it reflects what the handler did to the children.
    // The references keep the records valid while one child's handler destroys another.
    std::vector<std::shared_ptr<Window>> children;
    for (Window* child : window->children)
        children.push_back(Hold(child));
    for (auto& child : children) {
        // A child whose destruction has already begun must not get a second WM_DESTROY.
        if (child->life == Life::Alive || child->life == Life::Creating)
            SendDestroy(child.get());
    }
}

// Recursing before sending gives children their WM_NCDESTROY while the parent is still in place.
void SendNcDestroy(Window* window)
{
    auto hold = Hold(window);
    std::vector<std::shared_ptr<Window>> children;
    for (Window* child : window->children)
        children.push_back(Hold(child));
    for (auto& child : children) {
        if (child->life != Life::Dead)
            SendNcDestroy(child.get());
    }
    // A child's handler may have brought about this window's end already; going on would release
    // it twice.
    if (window->life == Life::Dead)
        return;
    Send(window, WM_NCDESTROY, 0, 0);
    // Repeated after SendDestroy because the last handlers can set timers or take the focus again,
    // and because Abandon comes here without SendDestroy.
    ForgetWindow(window);
    ForgetScrollBars(window->hwnd);
    KillWindowTimers(window->hwnd);
    // Unlinked only now, so the WM_NCDESTROY handler could still reach the parent.
    Unlink(window);
    Release(window);
}

void DestroyOwnedWindows(HWND owner)
{
    // Handles are collected first because DestroyWindow changes the desktop's list during the
    // walk. An owned window that disappears along with an earlier one just makes its own call
    // return FALSE.
    std::vector<HWND> owned;
    for (Window* top : Desktop().children) {
        if (top->owner == owner)
            owned.push_back(top->hwnd);
    }
    for (HWND hwnd : owned)
        DestroyWindow(hwnd);
}

// Frees a window that failed during creation: WM_NCDESTROY only.
HWND Abandon(Window* window, DWORD error)
{
    if (window->life != Life::Dead)
        SendNcDestroy(window);
    // Set last, since the WM_NCDESTROY handler may have changed the error.
    SetLastError(error);
    return nullptr;
}

}  // namespace

}  // namespace qev::user

using namespace qev::user;

ATOM RegisterClassW(const WNDCLASSW* lpWndClass)
{
    EnsureWindowSystem();
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto existing = FindClass(lpWndClass->hInstance, lpWndClass->lpszClassName);
    // FindClass can return a class of another instance; that one does not stop the program from
    // registering its own under the same name.
    if (existing && existing->instance == lpWndClass->hInstance) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return AddProgramClass(*lpWndClass);
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE hInstance)
{
    EnsureWindowSystem();
    if (!RemoveProgramClass(hInstance, lpClassName)) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE hInstance, LPCWSTR lpClassName, LPWNDCLASSW lpWndClass)
{
    EnsureWindowSystem();
    auto cls = FindClass(hInstance, lpClassName);
    if (!cls || !lpWndClass) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    lpWndClass->style = cls->style;
    lpWndClass->lpfnWndProc = cls->proc;
    lpWndClass->cbClsExtra = cls->classExtra;
    lpWndClass->cbWndExtra = cls->windowExtra;
    lpWndClass->hInstance = cls->instance;
    lpWndClass->hIcon = cls->icon;
    lpWndClass->hCursor = cls->cursor;
    lpWndClass->hbrBackground = cls->background;
    // The menu is given by name if the class has one, otherwise by its number. Both strings point
    // into the class record, so they are not the caller's to free.
    lpWndClass->lpszMenuName = cls->menuName.empty() ? MAKEINTRESOURCEW(cls->menuId) : cls->menuName.c_str();
    lpWndClass->lpszClassName = cls->name.c_str();
    return TRUE;
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount)
{
    Window* window = Find(hWnd);
    if (!window || !lpClassName || nMaxCount <= 0)
        return 0;
    // One place is kept for the terminator: "Button" with room for 5 yields "Butt" and returns 4.
    int n = std::min<int>(int(window->cls->name.size()), nMaxCount - 1);
    std::copy_n(window->cls->name.begin(), n, lpClassName);
    lpClassName[n] = 0;
    return n;
}

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                     int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    EnsureWindowSystem();
    auto cls = FindClass(hInstance, lpClassName);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window* parent = &Desktop();
    HWND owner = nullptr;
    // With WS_CHILD, hWndParent is the parent. Otherwise the window hangs under the desktop, and
    // hWndParent only names an owner, raised to its top-level window.
    if (dwStyle & WS_CHILD) {
        if (!hWndParent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!(parent = Find(hWndParent)))
            return nullptr;
    } else if (hWndParent) {
        Window* ownerWindow = TopLevelOf(Find(hWndParent));
        if (!ownerWindow)
            return nullptr;
        owner = ownerWindow->hwnd;
    }
    Window* window = NewWindow();
    if (!window) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto hold = Hold(window);
    window->cls = cls;
    window->proc = cls->proc;
    // Visibility is held back until the creation messages are through; ShowWindow at the end
    // applies it. The creation record still reports the requested style.
    window->style = dwStyle & ~WS_VISIBLE;
    window->exStyle = dwExStyle;
    window->instance = hInstance;
    window->parent = parent;
    window->owner = owner;
    window->id = reinterpret_cast<ULONG_PTR>(hMenu);
    window->extra.assign(size_t(cls->windowExtra), 0);
    window->rect = InitialRect(*window, X, Y, nWidth, nHeight);
    // Provisional: the client area covers the whole window until CalcClient asks the procedure.
    window->client = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    Link(window);

    // Position and size come from the computed rectangle, so the program sees real numbers in
    // place of CW_USEDEFAULT. The record lists height before width and y before x.
    CREATESTRUCTW cs{lpParam, hInstance, hMenu, hWndParent, int(window->rect.bottom - window->rect.top),
                     int(window->rect.right - window->rect.left), int(window->rect.top), int(window->rect.left),
                     LONG(dwStyle), lpWindowName, lpClassName, dwExStyle};
    if (!Send(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)))
        return Abandon(window, ERROR_INVALID_PARAMETER);
    if (window->life == Life::Dead)
        return nullptr;
    CalcClient(window);
    // Unlike a refused WM_NCCREATE, a refused WM_CREATE goes through the full DestroyWindow, so
    // the program also gets WM_DESTROY.
    if (Send(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (window->life != Life::Dead)
            DestroyWindow(window->hwnd);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The handler may have destroyed the window; the remaining messages are then skipped.
    if (window->life != Life::Creating)
        return window->life == Life::Dead ? nullptr : window->hwnd;
    window->life = Life::Alive;
    HWND hwnd = window->hwnd;
    if (IsTopLevel(*window))
        PublishWindows();
    Send(window, WM_SIZE, SIZE_RESTORED,
         MAKELPARAM(window->client.right - window->client.left, window->client.bottom - window->client.top));
    if (!Peek(hwnd))
        return nullptr;
    Send(window, WM_MOVE, 0, MAKELPARAM(window->rect.left + window->client.left, window->rect.top + window->client.top));
    if (!Peek(hwnd))
        return nullptr;
    NotifyParent(window, WM_CREATE);
    if ((dwStyle & WS_VISIBLE) && Peek(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return Peek(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hWnd)
{
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    // A nested call, such as one from the window's own WM_DESTROY handler, leaves the work to the
    // outer one.
    if (window->life == Life::Destroying)
        return TRUE;
    auto hold = Hold(window);
    bool child = !IsTopLevel(*window);
    if (child)
        NotifyParent(window, WM_DESTROY);
    if (window->style & WS_VISIBLE) {
        if (child)
            ShowWindow(hWnd, SW_HIDE);
        else
            SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (window->life == Life::Dead)
        return TRUE;
    // Owned windows go first, while their owner still exists.
    if (!child)
        DestroyOwnedWindows(hWnd);
    // The handlers of the owned windows may have destroyed this one in the meantime.
    if (window->life == Life::Dead || window->life == Life::Destroying)
        return TRUE;
    SendDestroy(window);
    if (window->life != Life::Dead)
        SendNcDestroy(window);
    if (!child)
        PublishWindows();
    return TRUE;
}
