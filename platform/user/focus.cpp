// Focus, activation, the foreground and capture, with the messages that
// announce each change: WM_NCACTIVATE and WM_ACTIVATE to the window losing
// and then the one gaining activation, WM_KILLFOCUS before WM_SETFOCUS,
// WM_CAPTURECHANGED to the window losing the capture.
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// Keeps one active window, one focus and one capture, and sends the messages that go with each
// change. They are stored as handles and looked up with Peek, so a window destroyed in the
// meantime reads as none. Setting the focus may first activate the top-level window, and
// activation in turn settles the focus through ChangeFocus. State is written before the messages
// go out, and because a handler may change it again, the code compares it once more before going
// on.
struct FocusState {
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
};

FocusState& State()
{
    static FocusState& state = *new FocusState;
    return state;
}

// Climbs the parent chain from inner; a window counts as containing itself.
bool Contains(Window* outer, Window* inner)
{
    for (Window* w = inner; w; w = w->parent) {
        if (w == outer)
            return true;
    }
    return false;
}

bool CanActivate(const Window* window)
{
    return window && window->life == Life::Alive && !window->shell && (window->style & WS_VISIBLE) &&
           !(window->style & WS_DISABLED);
}

// The window that becomes active when `leaving` hides or goes away: its
// owner when it can be, else the topmost other program window.
Window* NextActive(Window* leaving)
{
    Window* owner = Peek(leaving->owner);
    if (CanActivate(owner))
        return owner;
    for (Window* top : Desktop().children) {
        if (top != leaving && CanActivate(top))
            return top;
    }
    return nullptr;
}

// The window at the end of a chain of owners.
Window* RootOwner(Window* window)
{
    Window* root = window;
    for (int depth = 0; depth < 64; ++depth) {
        Window* owner = Peek(root->owner);
        if (!owner || owner == window)
            break;
        root = owner;
    }
    return root;
}

void ChangeFocus(HWND to)
{
    FocusState& state = State();
    HWND from = state.focus;
    if (from == to)
        return;
    // Stored before WM_KILLFOCUS, so a handler asking for the focus already gets the new window.
    state.focus = to;
    if (from)
        SendTo(from, WM_KILLFOCUS, reinterpret_cast<WPARAM>(to), 0);
    // The WM_KILLFOCUS handler may have moved the focus elsewhere. That nested change has sent its
    // own messages, so a late WM_SETFOCUS here would tell a window it has a focus it lost.
    if (to && state.focus == to)
        SendTo(to, WM_SETFOCUS, reinterpret_cast<WPARAM>(from), 0);
}

void Activate(Window* window, bool byClick)
{
    FocusState& state = State();
    HWND to = window ? window->hwnd : nullptr;
    HWND from = state.active;
    if (from == to)
        return;
    state.active = to;
    if (window && window->owner)
        RootOwner(window)->lastActivePopup = to;
    if (Peek(from)) {
        SendTo(from, WM_NCACTIVATE, FALSE, 0);
        SendTo(from, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(to));
    }
    if (!window) {
        ChangeFocus(nullptr);
        NavBarChanged();
        return;
    }
    SetPosition(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (state.active != to || !Peek(to))
        return;
    SendTo(to, WM_NCACTIVATE, TRUE, 0);
    SendTo(to, WM_ACTIVATE, MAKEWPARAM(byClick ? WA_CLICKACTIVE : WA_ACTIVE, 0), reinterpret_cast<LPARAM>(from));
    window = Peek(to);
    if (state.active != to || !window)
        return;
    // Where the focus goes is the activated window's business (the default
    // procedure focuses the window itself); it never stays behind in a
    // window that is no longer active.
    Window* focus = Peek(state.focus);
    if (focus && TopLevelOf(focus) != window && !TopLevelOf(focus)->shell)
        ChangeFocus(nullptr);
    NavBarChanged();
}

}  // namespace

void ActivateWindow(Window* window, bool byClick)
{
    Activate(TopLevelOf(window), byClick);
}

bool OwnedBy(const Window* window, const Window* owner)
{
    const Window* w = window;
    for (int depth = 0; depth < 64 && (w = Peek(w->owner)) != nullptr; ++depth) {
        if (w == owner)
            return true;
    }
    return false;
}

Window* LastActivePopup(Window* owner)
{
    Window* popup = Peek(owner->lastActivePopup);
    if (popup && OwnedBy(popup, owner) && CanActivate(popup))
        return popup;
    // The last one is gone: the topmost popup of the owner that can be active.
    for (Window* top : Desktop().children) {
        if (OwnedBy(top, owner) && CanActivate(top))
            return top;
    }
    return owner;
}

Window* ActiveWindow() { return Peek(State().active); }
Window* FocusWindow() { return Peek(State().focus); }
Window* CaptureWindow() { return Peek(State().capture); }

// Takes capture, activation and focus away from a window that hides or goes away. It has to run
// while the window is still in the handle table, as Peek finds nothing afterwards and no successor
// would be chosen.
void ForgetWindow(Window* window)
{
    FocusState& state = State();
    if (Window* capture = Peek(state.capture); capture && Contains(window, capture)) {
        state.capture = nullptr;
        SendTo(capture->hwnd, WM_CAPTURECHANGED, 0, 0);
    }
    if (Window* active = Peek(state.active); active && active == window)
        Activate(NextActive(window), false);
    if (Window* focus = Peek(state.focus); focus && Contains(window, focus)) {
        Window* parent = window->parent;
        // A child that is merely hidden passes the focus to its visible parent; for a dying or
        // top-level window the focus is dropped.
        bool toParent = window->life == Life::Alive && parent && parent != &Desktop() && ReallyVisible(*parent);
        ChangeFocus(toParent ? parent->hwnd : nullptr);
    }
}

void ResetFocus()
{
    State() = FocusState{};
}

}  // namespace qev::user

using namespace qev::user;

HWND GetActiveWindow()
{
    return State().active && Peek(State().active) ? State().active : nullptr;
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

HWND GetFocus()
{
    return Peek(State().focus) ? State().focus : nullptr;
}

HWND SetFocus(HWND hWnd)
{
    HWND previous = GetFocus();
    if (!hWnd) {
        ChangeFocus(nullptr);
        return previous;
    }
    Window* window = Find(hWnd);
    if (!window)
        return nullptr;
    // One disabled ancestor is enough to refuse the focus.
    for (Window* w = window; w && w != &Desktop(); w = w->parent) {
        if (w->style & WS_DISABLED)
            return nullptr;
    }
    Window* top = TopLevelOf(window);
    if (top && top->hwnd != State().active && !top->shell) {
        // Activation comes first because it may restore an older focus; the ChangeFocus below then
        // settles on the requested window.
        Activate(top, false);
        if (!Peek(hWnd))
            return nullptr;
    }
    ChangeFocus(hWnd);
    return previous;
}

HWND SetActiveWindow(HWND hWnd)
{
    HWND previous = GetActiveWindow();
    Window* window = hWnd ? Find(hWnd) : nullptr;
    if (hWnd && !window)
        return nullptr;
    ActivateWindow(window, false);
    return previous;
}

// The handle ORed with 0x01 asks for the window's last active popup, as on
// Windows CE: what its user was last working in, such as an open box.
BOOL SetForegroundWindow(HWND hWnd)
{
    EnsureWindowSystem();
    bool lastActivePopup = reinterpret_cast<ULONG_PTR>(hWnd) & 1;
    hWnd = reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(hWnd) & ~ULONG_PTR(1));
    if (IsRemoteWindow(hWnd))
        return ForegroundRemoteWindow(hWnd, lastActivePopup);
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    ActivateWindow(lastActivePopup ? LastActivePopup(TopLevelOf(window)) : window, false);
    return TRUE;
}

HWND GetCapture()
{
    return Peek(State().capture) ? State().capture : nullptr;
}

HWND SetCapture(HWND hWnd)
{
    HWND previous = GetCapture();
    if (!Find(hWnd))
        return nullptr;
    // Replaced before the message, so the loser's handler already sees the new owner. Capturing
    // the same window again sends nothing.
    State().capture = hWnd;
    if (previous && previous != hWnd)
        SendTo(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

BOOL ReleaseCapture()
{
    HWND previous = GetCapture();
    State().capture = nullptr;
    if (previous)
        SendTo(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}
