// The device's input: stylus and key events wait in their own queue and
// become messages when the program reads them, so hit testing, capture and
// the key state follow the windows as they are at that moment.
#include <array>
#include <cstdlib>
#include <deque>

#include "user/assembly.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr DWORD kDoubleTapTime = 500;  // GetDoubleClickTime
constexpr int kDoubleTapSlop = 4;      // pixels the second tap may be off
constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;
// lParam bit of WM_KEYDOWN (one Windows leaves unused) that tells
// TranslateMessage the character comes separately from the input method.
constexpr LPARAM kTextFollowsBit = LPARAM(1) << 25;

// PostInput changes asyncKeys at once, while keys and stylus follow only when TakeInput removes an
// event. A program that reads late thus sees the keys as they stood at that message.
struct InputState {
    std::deque<InputEvent> events;
    std::array<BYTE, 256> keys{};       // as the program has read them (GetKeyState)
    std::array<BYTE, 256> asyncKeys{};  // as the hardware is now (GetAsyncKeyState)
    POINT stylus{};
    // Kept as a handle and only compared, so the window may be gone by the second tap.
    HWND lastTapWindow = nullptr;
    DWORD lastTapTime = 0;
    POINT lastTapPoint{};
    bool stylusDown = false;
};

InputState& State()
{
    static InputState& state = *new InputState;
    return state;
}

void SetKey(std::array<BYTE, 256>& keys, UINT vk, bool down)
{
    auto apply = [&](UINT k) {
        // Only a change from up to down flips the toggle, so key repeat leaves it alone. From
        // 0x00, a press gives 0x81, its release 0x01, the next press 0x80 and the next release
        // 0x00.
        if (down && !(keys[k] & kDown))
            keys[k] ^= kToggled;
        keys[k] = BYTE(down ? (keys[k] | kDown) : (keys[k] & ~kDown));
    };
    apply(vk & 0xFF);
    // A left or right key also sets the general code, which is the one MouseKeys, KeyToMessage and
    // TranslateMessage look at.
    if (vk == VK_LSHIFT || vk == VK_RSHIFT)
        apply(VK_SHIFT);
    if (vk == VK_LCONTROL || vk == VK_RCONTROL)
        apply(VK_CONTROL);
    if (vk == VK_LMENU || vk == VK_RMENU)
        apply(VK_MENU);
}

// One disabled ancestor is enough to disable a window. Null counts as enabled.
bool Enabled(const Window* window)
{
    for (const Window* w = window; w && w != &Desktop(); w = w->parent) {
        if (w->style & WS_DISABLED)
            return false;
    }
    return true;
}

// Looks at the window's own visible style only; HitTest comes down from the top, so the ancestors
// have passed the same test already.
bool HitsWindow(const Window* window, POINT pt)
{
    if (window->life != Life::Alive || !(window->style & WS_VISIBLE))
        return false;
    RECT r = ScreenRect(*window);
    return PtInRect(&r, pt);
}

// The deepest visible window under a screen point whose hit test claims it.
Window* HitTest(POINT pt)
{
    Window* found = nullptr;
    // The first match wins, so the child lists must run from front to back. A disabled top-level
    // window is still found here and hides those behind it; StylusToMessage then drops the event.
    for (Window* top : Desktop().children) {
        if (HitsWindow(top, pt)) {
            found = top;
            break;
        }
    }
    if (!found)
        return nullptr;
    for (;;) {
        RECT client = ScreenClient(*found);
        // A point on the frame or a scroll bar lies outside the client area and belongs to this
        // window, so the search goes no deeper.
        if (!PtInRect(&client, pt))
            break;
        Window* next = nullptr;
        for (Window* child : found->children) {
            if (HitsWindow(child, pt) && !(child->style & WS_DISABLED)) {
                // Asks the child's own window procedure. HTTRANSPARENT moves on to the next
                // sibling, and if no child claims the point the parent keeps it.
                LRESULT hit = Send(child, WM_NCHITTEST, 0, MAKELPARAM(SHORT(pt.x), SHORT(pt.y)));
                if (hit != HTTRANSPARENT) {
                    next = child;
                    break;
                }
            }
        }
        if (!next)
            break;
        found = next;
    }
    return found;
}

WPARAM MouseKeys()
{
    const auto& keys = State().keys;
    WPARAM flags = 0;
    if (keys[VK_LBUTTON] & kDown) flags |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & kDown) flags |= MK_RBUTTON;
    if (keys[VK_SHIFT] & kDown) flags |= MK_SHIFT;
    if (keys[VK_CONTROL] & kDown) flags |= MK_CONTROL;
    return flags;
}

UINT StylusMessage(const InputEvent& event, Window* target, bool remove)
{
    InputState& state = State();
    switch (event.kind) {
    case InputKind::StylusMove: return WM_MOUSEMOVE;
    case InputKind::StylusUp: return WM_LBUTTONUP;
    case InputKind::RightDown: return WM_RBUTTONDOWN;
    case InputKind::RightUp: return WM_RBUTTONUP;
    default: break;
    }
    DWORD now = DeviceNow();
    // The unsigned subtraction survives a wrap of the clock: a tap at 0xFFFFFF00 and one at 0x64
    // are 0x164, or 356 ms, apart and still count as a double tap.
    bool dbl = (target->cls->style & CS_DBLCLKS) && state.lastTapWindow == target->hwnd &&
               now - state.lastTapTime <= kDoubleTapTime &&
               std::abs(event.point.x - state.lastTapPoint.x) <= kDoubleTapSlop &&
               std::abs(event.point.y - state.lastTapPoint.y) <= kDoubleTapSlop;
    // A peek must not record the tap, or reading the same event afterwards would find it as its
    // own predecessor and report a double tap.
    if (remove) {
        // Forgetting the window after a double tap makes a quick third tap a plain press again,
        // not a second double tap.
        state.lastTapWindow = dbl ? nullptr : target->hwnd;
        state.lastTapTime = now;
        state.lastTapPoint = event.point;
    }
    return dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

void ApplyKeyState(const InputEvent& event)
{
    auto& keys = State().keys;
    switch (event.kind) {
    case InputKind::StylusDown: SetKey(keys, VK_LBUTTON, true); break;
    case InputKind::StylusUp: SetKey(keys, VK_LBUTTON, false); break;
    case InputKind::RightDown: SetKey(keys, VK_RBUTTON, true); break;
    case InputKind::RightUp: SetKey(keys, VK_RBUTTON, false); break;
    case InputKind::KeyDown: SetKey(keys, event.key, true); break;
    case InputKind::KeyUp: SetKey(keys, event.key, false); break;
    default: break;
    }
}

// The message an event becomes, or false when it reaches no window.
bool StylusToMessage(const InputEvent& event, MSG* msg, bool remove)
{
    // A window with the capture gets the event wherever the point lies, and without the enabled
    // test.
    Window* target = CaptureWindow();
    if (!target) {
        target = HitTest(event.point);
        if (!target || !Enabled(target))
            return false;
    }
    bool press = event.kind == InputKind::StylusDown || event.kind == InputKind::RightDown;
    // Only a press that is really taken activates a window; a peek must not change the active one.
    if (press && remove) {
        Window* top = TopLevelOf(target);
        if (top && !top->shell && !(top->exStyle & WS_EX_NOACTIVATE) && ActiveWindow() != top) {
            HWND hwnd = target->hwnd;
            ActivateWindow(top, true);
            // Activation can run program code that destroys the target, so it is looked up again
            // by handle before further use.
            if (!(target = Peek(hwnd)))
                return false;
        }
    }
    UINT message = StylusMessage(event, target, remove);
    LPARAM screen = MAKELPARAM(SHORT(event.point.x), SHORT(event.point.y));
    if (event.kind == InputKind::StylusDown && !CaptureWindow()) {
        // A press on a scroll bar (or the box between two) is the window's
        // non-client press, which the default window procedure follows; the
        // client never sees it.
        LRESULT hit = Send(target, WM_NCHITTEST, 0, screen);
        // Non-client messages carry the hit code in wParam and the point in screen coordinates,
        // unlike the client messages built below.
        if (hit == HTVSCROLL || hit == HTHSCROLL || hit == HTSIZE) {
            *msg = MSG{target->hwnd, message == WM_LBUTTONDBLCLK ? UINT(WM_NCLBUTTONDBLCLK) : UINT(WM_NCLBUTTONDOWN),
                       WPARAM(hit), screen, DeviceNow(), event.point};
            return true;
        }
    }
    // With the client origin at (18, 44), a stylus at (100, 60) is reported as (82, 16). Under
    // capture the point may lie left of or above the client; the casts to SHORT keep such negative
    // values in their 16 bits.
    POINT origin = ClientOrigin(*target);
    *msg = MSG{target->hwnd, message, MouseKeys(),
               MAKELPARAM(SHORT(event.point.x - origin.x), SHORT(event.point.y - origin.y)), DeviceNow(),
               event.point};
    return true;
}

bool KeyToMessage(const InputEvent& event, MSG* msg)
{
    Window* target = FocusWindow();
    if (!target)
        target = ActiveWindow();
    // Keys are refused by the top-level window's disabled style; the focus window's own is not
    // looked at.
    if (!target || !Enabled(TopLevelOf(target)))
        return false;
    bool alt = State().keys[VK_MENU] & kDown;
    UINT message;
    // The low word is the repeat count, 1 for each event.
    LPARAM lParam = 1;
    switch (event.kind) {
    case InputKind::KeyDown:
        message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
        // TakeInput applies the event to the key state only after this message is built, so a key
        // found down here was down before, and bit 30 marks a repeat.
        if (State().keys[event.key & 0xFF] & kDown)
            lParam |= LPARAM(1) << 30;
        if (event.textFollows)
            lParam |= kTextFollowsBit;
        break;
    case InputKind::KeyUp:
        message = alt ? WM_SYSKEYUP : WM_KEYUP;
        // A release always reports the key as previously down and now going up, so without Alt
        // lParam is 0xC0000001.
        lParam |= (LPARAM(1) << 30) | (LPARAM(1) << 31);
        break;
    default: message = WM_CHAR; break;
    }
    if (alt)
        lParam |= LPARAM(1) << 29;
    WPARAM wParam = event.kind == InputKind::Char ? WPARAM(event.ch) : WPARAM(event.key);
    *msg = MSG{target->hwnd, message, wParam, lParam & 0xFFFFFFFF, DeviceNow(), State().stylus};
    return true;
}

// The character a key makes with the current shift state (US layout).
WCHAR KeyCharacter(UINT vk, bool shift, bool ctrl)
{
    // Control takes precedence over shift for letters: Ctrl+A gives 1 and Ctrl+Z gives 26. With
    // any other key control makes no character, which is returned as 0.
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl)
            return WCHAR(vk - 'A' + 1);
        return WCHAR(shift ? vk : vk - 'A' + 'a');
    }
    if (ctrl)
        return 0;
    // The string is indexed by digit, so it starts with the character above 0: Shift+0 gives ")"
    // and Shift+2 gives "@".
    if (vk >= '0' && vk <= '9')
        return shift ? u")!@#$%^&*("[vk - '0'] : WCHAR(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return WCHAR('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE: return u' ';
    case VK_RETURN: return u'\r';
    case VK_BACK: return u'\b';
    case VK_TAB: return u'\t';
    case VK_ESCAPE: return 0x1B;
    case VK_OEM_1: return shift ? u':' : u';';
    case VK_OEM_PLUS: return shift ? u'+' : u'=';
    case VK_OEM_COMMA: return shift ? u'<' : u',';
    case VK_OEM_MINUS: return shift ? u'_' : u'-';
    case VK_OEM_PERIOD: return shift ? u'>' : u'.';
    case VK_OEM_2: return shift ? u'?' : u'/';
    case VK_OEM_3: return shift ? u'~' : u'`';
    case VK_MULTIPLY: return u'*';
    case VK_ADD: return u'+';
    case VK_SUBTRACT: return u'-';
    case VK_DIVIDE: return u'/';
    case VK_DECIMAL: return u'.';
    }
    return 0;
}

}  // namespace

void PostInput(const InputEvent& event)
{
    InputState& state = State();
    state.events.push_back(event);
    switch (event.kind) {
    case InputKind::StylusDown: SetKey(state.asyncKeys, VK_LBUTTON, true); break;
    case InputKind::StylusUp: SetKey(state.asyncKeys, VK_LBUTTON, false); break;
    case InputKind::RightDown: SetKey(state.asyncKeys, VK_RBUTTON, true); break;
    case InputKind::RightUp: SetKey(state.asyncKeys, VK_RBUTTON, false); break;
    case InputKind::KeyDown: SetKey(state.asyncKeys, event.key, true); break;
    case InputKind::KeyUp: SetKey(state.asyncKeys, event.key, false); break;
    // Moves and characters are queued as well but hold no key down.
    default: break;
    }
}

bool InputPending()
{
    return !State().events.empty();
}

// The place of the last stylus event taken from the queue; events still waiting do not count.
POINT StylusPoint()
{
    return State().stylus;
}

// Converts the oldest event and returns true with a message, or false when none is ready. Events
// that reach no window are dropped on the way, even by a peek, so the loop goes on to the next
// one.
bool TakeInput(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    InputState& state = State();
    while (!state.events.empty()) {
        // Copied because it is still needed after pop_front has destroyed the queued one.
        InputEvent event = state.events.front();
        bool key = event.kind == InputKind::KeyDown || event.kind == InputKind::KeyUp || event.kind == InputKind::Char;
        bool delivered = key ? KeyToMessage(event, msg) : StylusToMessage(event, msg, remove);
        // An event the filter rejects stays at the front and holds back those behind it, so input
        // is never read out of order.
        if (delivered && !MatchesFilter(msg->hwnd, msg->message, filter, first, last))
            return false;
        // A peek leaves the event and the key state as they are; the next call converts it afresh
        // and may find another target.
        if (!remove && delivered)
            return true;
        state.events.pop_front();
        if (!key)
            state.stylus = event.point;
        // Dropped events are applied too, otherwise a key released while no window could receive
        // it would stay down.
        ApplyKeyState(event);
        if (delivered)
            return true;
    }
    return false;
}

void ResetInput()
{
    // Assigns into the same object, so references returned by State stay valid.
    State() = InputState{};
}

}  // namespace qev::user

using namespace qev::user;

SHORT GetAsyncKeyState(int vKey)
{
    return (State().asyncKeys[vKey & 0xFF] & kDown) ? SHORT(0x8000) : 0;
}

SHORT GetKeyState(int nVirtKey)
{
    BYTE state = State().keys[nVirtKey & 0xFF];
    // A held key sets the high bits, which makes the result negative as callers test for; the
    // toggle stays in bit 0. Down and toggled gives 0xFF81.
    return SHORT(((state & kDown) ? 0xFF80 : 0) | (state & kToggled));
}

BOOL TranslateMessage(const MSG* lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    // The input method's character arrives as its own event, and posting one here would type it
    // twice.
    if (lpMsg->lParam & kTextFollowsBit)
        return TRUE;
    const auto& keys = State().keys;
    bool alt = lpMsg->message == WM_SYSKEYDOWN;
    // Control is ignored while Alt makes this a system key, so Ctrl+Alt+A yields "a" and not 1.
    WCHAR ch = KeyCharacter(UINT(lpMsg->wParam), keys[VK_SHIFT] & kDown, (keys[VK_CONTROL] & kDown) && !alt);
    if (!ch)
        return FALSE;
    // The copy keeps the key message's window, lParam, time and point.
    MSG charMsg = *lpMsg;
    charMsg.message = alt ? WM_SYSCHAR : WM_CHAR;
    charMsg.wParam = ch;
    PostInternal(charMsg);
    return TRUE;
}

HWND WindowFromPoint(POINT Point)
{
    Window* window = HitTest(Point);
    return window ? window->hwnd : nullptr;
}

HWND ChildWindowFromPoint(HWND hWndParent, POINT Point)
{
    Window* parent = Find(hWndParent);
    if (!parent)
        return nullptr;
    // The point is relative to the parent's client area, as are the children's rects. Only direct
    // children are tried, hidden and disabled ones included, and a point on none of them gives the
    // parent itself.
    RECT client{0, 0, parent->client.right - parent->client.left, parent->client.bottom - parent->client.top};
    if (!PtInRect(&client, Point))
        return nullptr;
    for (Window* child : parent->children) {
        RECT r = child->rect;
        if (PtInRect(&r, Point))
            return child->hwnd;
    }
    return hWndParent;
}
