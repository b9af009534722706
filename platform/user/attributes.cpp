// A window's attributes and relations: window longs (with 32-bit tokens
// for procedures, which do not fit a LONG on the host), text, parent,
// siblings and children, enabling, and finding windows by class and title.
#include <algorithm>
#include <cstring>

#include "crt/casefold.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// GetWindowLongW(GWL_WNDPROC) answers a token in this range that stands for
// the procedure; CallWindowProcW and SetWindowLongW turn it back.
constexpr ULONG_PTR kTokenBase = 0xFFFF0000u;
// The low half of a token is the procedure's place in ProcTokens, counted from 1. Entries must
// never be removed or reordered, since the program may hold a token for as long as it runs.
constexpr ULONG_PTR kTokenMask = 0xFFFFu;

std::vector<WNDPROC>& ProcTokens()
{
    static std::vector<WNDPROC>& tokens = *new std::vector<WNDPROC>;
    return tokens;
}

// A procedure seen before gets its old token again, so the list grows only with distinct
// procedures. The index is worked out before push_back, which invalidates the iterator. The first
// procedure gets 0xFFFF0001, which is -65535 as a LONG.
LONG TokenFor(WNDPROC proc)
{
    auto& tokens = ProcTokens();
    auto it = std::find(tokens.begin(), tokens.end(), proc);
    size_t index = size_t(it - tokens.begin());
    if (it == tokens.end())
        tokens.push_back(proc);
    return LONG(DWORD(kTokenBase | (index + 1)));
}

// A LONG the program passes as a procedure: a token, or a code address cut
// to 32 bits, whose upper half is that of the module's own code (the
// program and the platform are one executable).
WNDPROC ProcFromLong(LONG value)
{
    ULONG_PTR low = DWORD(value);
    if ((low & ~kTokenMask) == kTokenBase) {
        size_t index = (low & kTokenMask);
        auto& tokens = ProcTokens();
        // Number 0 or one not handed out yet gives null; SetLong then falls back to
        // DefWindowProcW, and CallWindowProcW answers 0.
        return index >= 1 && index <= tokens.size() ? tokens[index - 1] : nullptr;
    }
    if (sizeof(ULONG_PTR) == sizeof(DWORD))
        return reinterpret_cast<WNDPROC>(low);
    ULONG_PTR here = reinterpret_cast<ULONG_PTR>(&DefWindowProcW);
    ULONG_PTR high = here & ~ULONG_PTR(0xFFFFFFFFu);
    // The code may lie across a 4 GB boundary, so the neighbouring upper halves are tried too and
    // the address nearest DefWindowProcW wins. With here at 0x500001000 and low 0xFFFFF000, the
    // third candidate, 0x4FFFFF000, is only 0x2000 away.
    ULONG_PTR candidates[] = {high | low, (high + 0x100000000ull) | low, (high - 0x100000000ull) | low};
    ULONG_PTR best = candidates[0];
    for (ULONG_PTR c : candidates) {
        // The addresses are unsigned, so each distance subtracts the smaller from the larger.
        if ((c > here ? c - here : here - c) < (best > here ? best - here : here - best))
            best = c;
    }
    return reinterpret_cast<WNDPROC>(best);
}

bool SameText(const std::u16string& a, const WCHAR* b, bool ignoreCase)
{
    size_t n = 0;
    for (; b[n]; ++n) {
        if (n >= a.size())
            return false;
        if (ignoreCase ? crt::FoldCase(a[n]) != crt::FoldCase(b[n]) : a[n] != b[n])
            return false;
    }
    return n == a.size();
}

// Negative indexes name fields of the window; from 0 up they are byte offsets into its extra
// bytes. The wide form reads a pointer-sized value, the other a LONG that is sign-extended.
LONG_PTR GetLong(Window* window, int index, bool wide)
{
    switch (index) {
    case GWL_WNDPROC: return wide ? reinterpret_cast<LONG_PTR>(window->proc) : TokenFor(window->proc);
    case GWL_STYLE: return LONG(window->style);
    case GWL_EXSTYLE: return LONG(window->exStyle);
    case GWL_ID: return LONG_PTR(window->id);
    case GWL_USERDATA: return window->userData;
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(IsTopLevel(*window) ? window->owner : window->parent->hwnd);
    }
    // The whole value must fit: with 8 extra bytes, offset 4 works for a 4-byte LONG but not for
    // an 8-byte LONG_PTR. Testing the sign first keeps a negative index out of the size_t sum.
    if (index >= 0 && size_t(index) + (wide ? sizeof(LONG_PTR) : sizeof(LONG)) <= window->extra.size()) {
        LONG_PTR value = 0;
        if (wide) {
            // Copied bytewise because the offset need not be aligned for the type.
            std::memcpy(&value, window->extra.data() + index, sizeof(LONG_PTR));
        } else {
            LONG narrow;
            std::memcpy(&narrow, window->extra.data() + index, sizeof(LONG));
            value = narrow;
        }
        return value;
    }
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

void SetStyle(Window* window, int index, DWORD value)
{
    STYLESTRUCT change{index == GWL_STYLE ? window->style : window->exStyle, value};
    HWND hwnd = window->hwnd;
    // The handler gets a pointer to change and may alter styleNew, so the style is stored from
    // change and not from value. It may also destroy the window, hence the new look-up by handle.
    Send(window, WM_STYLECHANGING, WPARAM(index), reinterpret_cast<LPARAM>(&change));
    if (!(window = Peek(hwnd)))
        return;
    (index == GWL_STYLE ? window->style : window->exStyle) = change.styleNew;
    Send(window, WM_STYLECHANGED, WPARAM(index), reinterpret_cast<LPARAM>(&change));
}

LONG_PTR SetLong(Window* window, int index, LONG_PTR value, bool wide)
{
    // Read before anything changes, as each successful path answers the former value.
    LONG_PTR old = GetLong(window, index, wide);
    switch (index) {
    case GWL_WNDPROC:
        window->proc = wide ? reinterpret_cast<WNDPROC>(value) : ProcFromLong(LONG(value));
        // A window must keep a procedure to call, so null or an unknown token becomes the default
        // one.
        if (!window->proc)
            window->proc = DefWindowProcW;
        return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: SetStyle(window, index, DWORD(value)); return old;
    case GWL_ID: window->id = ULONG_PTR(value); return old;
    case GWL_USERDATA: window->userData = value; return old;
    case GWL_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); return old;
    case GWL_HWNDPARENT:
        // Only the owner of a top-level window can be changed here; for a child the value is
        // ignored, and SetParent is what moves it.
        if (IsTopLevel(*window))
            window->owner = reinterpret_cast<HWND>(value);
        return old;
    }
    size_t width = wide ? sizeof(LONG_PTR) : sizeof(LONG);
    if (index < 0 || size_t(index) + width > window->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (wide) {
        std::memcpy(window->extra.data() + index, &value, width);
    } else {
        LONG narrow = LONG(value);
        std::memcpy(window->extra.data() + index, &narrow, width);
    }
    return old;
}

// Answers the first living match in the desktop's order; a null class or title matches anything.
// The class may be an atom or a name compared without case, while the title must match exactly.
Window* FindLocal(const WCHAR* className, const WCHAR* title)
{
    for (Window* top : Desktop().children) {
        if (top->life != Life::Alive)
            continue;
        if (className && !(IS_INTRESOURCE(className) ? top->cls->atom == ATOM(reinterpret_cast<ULONG_PTR>(className))
                                                     : SameText(top->cls->name, className, true)))
            continue;
        if (title && !SameText(top->text, title, false))
            continue;
        return top;
    }
    return nullptr;
}

}  // namespace

// A token widened to a pointer may be zero-extended (0x00000000FFFF0001) or sign-extended
// (0xFFFFFFFFFFFF0001); both are turned back. Other values are taken as real addresses and
// returned unchanged.
WNDPROC ResolveProc(WNDPROC proc)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(proc);
    if ((DWORD(value) & ~kTokenMask) == kTokenBase && (value >> 32 == 0 || value >> 32 == 0xFFFFFFFFu))
        return ProcFromLong(LONG(DWORD(value)));
    return proc;
}

HWND FindLocalWindow(const WCHAR* className, const WCHAR* title)
{
    Window* window = FindLocal(className, title);
    return window ? window->hwnd : nullptr;
}

}  // namespace qev::user

using namespace qev::user;

LONG GetWindowLongW(HWND hWnd, int nIndex)
{
    Window* window = Find(hWnd);
    // On a 64-bit host pointer-sized values such as the instance lose their upper half here; only
    // the procedure has a token to stand for it.
    return window ? LONG(GetLong(window, nIndex, false)) : 0;
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong)
{
    Window* window = Find(hWnd);
    return window ? LONG(SetLong(window, nIndex, dwNewLong, false)) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex)
{
    Window* window = Find(hWnd);
    return window ? GetLong(window, nIndex, true) : 0;
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    Window* window = Find(hWnd);
    return window ? SetLong(window, nIndex, dwNewLong, true) : 0;
}

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = ResolveProc(lpPrevWndFunc);
    return proc ? proc(hWnd, Msg, wParam, lParam) : 0;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0 || !Find(hWnd))
        return 0;
    // Leaves an empty string in the buffer if the window's procedure writes nothing.
    lpString[0] = 0;
    return int(SendMessageW(hWnd, WM_GETTEXT, WPARAM(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd)
{
    return Find(hWnd) ? int(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString)
{
    if (!Find(hWnd))
        return FALSE;
    return BOOL(SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

BOOL IsWindow(HWND hWnd)
{
    return Peek(hWnd) != nullptr || IsRemoteWindow(hWnd);
}

BOOL IsWindowVisible(HWND hWnd)
{
    Window* window = Peek(hWnd);
    return window && ReallyVisible(*window);
}

BOOL IsWindowEnabled(HWND hWnd)
{
    Window* window = Find(hWnd);
    return window && !(window->style & WS_DISABLED);
}

BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    Window* window = Peek(hWnd);
    Window* parent = Peek(hWndParent);
    if (!window || !parent)
        return FALSE;
    // An ancestor without WS_CHILD is still compared, but the climb ends there, so owners and
    // windows above it do not count. A window is not its own child.
    for (Window* up = window->parent; up && up != &Desktop(); up = up->parent) {
        if (up == parent)
            return TRUE;
        if (!(up->style & WS_CHILD))
            break;
    }
    return FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    Window* window = Find(hWnd);
    if (!window)
        return FALSE;
    bool wasDisabled = window->style & WS_DISABLED;
    // Nothing is sent when the state already fits. The result is the former disabled state, not
    // success.
    if (bool(bEnable) == !wasDisabled)
        return wasDisabled;
    if (bEnable) {
        window->style &= ~WS_DISABLED;
    } else {
        // Sent while the window is still enabled, so that it can end what it has under way. The
        // handler may destroy the window, so it is looked up again.
        SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
        if (!(window = Peek(hWnd)))
            return FALSE;
        window->style |= WS_DISABLED;
        // A disabled window must not keep the keyboard focus, either itself or through a child.
        HWND focus = GetFocus();
        if (focus == hWnd || IsChild(hWnd, focus))
            SetFocus(nullptr);
    }
    SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

HWND GetParent(HWND hWnd)
{
    Window* window = Find(hWnd);
    if (!window)
        return nullptr;
    if (!IsTopLevel(*window))
        return window->parent->hwnd;
    // An owner is reported only for a popup; an owned window without WS_POPUP answers null.
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    Window* window = Find(hWndChild);
    Window* parent = hWndNewParent ? Find(hWndNewParent) : &Desktop();
    if (!window || !parent)
        return nullptr;
    // Refuses the window itself or one of its descendants as the new parent; the loop this would
    // make in the parent links would keep climbs such as this one from ending.
    for (Window* up = parent; up && up != &Desktop(); up = up->parent) {
        if (up == window) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    HWND old = IsTopLevel(*window) ? GetDesktopWindow() : window->parent->hwnd;
    bool visible = window->style & WS_VISIBLE;
    // Hidden while still linked to the old parent and shown again, without activation, under the
    // new one.
    if (visible)
        ShowWindow(hWndChild, SW_HIDE);
    // The old list is reached through window->parent, so the removal must come before the link
    // changes. The window then goes to the front, where GW_CHILD finds it. Its WS_CHILD style is
    // left alone.
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    window->parent = parent;
    parent->children.insert(parent->children.begin(), window);
    if (visible)
        ShowWindow(hWndChild, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    Window* window = Find(hWnd);
    if (!window)
        return nullptr;
    if (uCmd == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front()->hwnd;
    if (uCmd == GW_OWNER)
        return IsTopLevel(*window) ? window->owner : nullptr;
    const auto& siblings = window->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (uCmd) {
    case GW_HWNDFIRST: return siblings.front()->hwnd;
    case GW_HWNDLAST: return siblings.back()->hwnd;
    // The ends of the list answer null without setting an error; only an unknown command does
    // that.
    case GW_HWNDNEXT: return at + 1 < siblings.end() ? (*(at + 1))->hwnd : nullptr;
    case GW_HWNDPREV: return at > siblings.begin() ? (*(at - 1))->hwnd : nullptr;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    Window* window = Find(hDlg);
    if (!window)
        return nullptr;
    for (Window* child : window->children) {
        // The low 16 bits are enough, so 100 finds a child with id 0x10064. Only direct children
        // are searched, and the first of several with the same id wins.
        if (LONG(child->id) == nIDDlgItem || WORD(child->id) == WORD(nIDDlgItem))
            return child->hwnd;
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    Window* window = Find(hWnd);
    return window && !IsTopLevel(*window) ? int(window->id) : 0;
}

HWND FindWindowW(LPCWSTR lpClassName, LPCWSTR lpWindowName)
{
    EnsureWindowSystem();
    // The process's own windows come first; others are asked for only when none of these matches.
    if (HWND local = FindLocalWindow(lpClassName, lpWindowName))
        return local;
    return FindRemoteWindow(lpClassName, lpWindowName);
}
