// The default window procedure: what a window does with the messages its
// own procedure passes on.
#include <algorithm>

#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// A class background given as a system-colour index + 1; Windows CE marks
// the index with this flag, which the value may carry.
constexpr ULONG_PTR kSysColorFlag = 0x40000000;
// Values above this index are taken for real brush handles.
constexpr ULONG_PTR kLastSysColor = COLOR_STATICTEXT;
constexpr LRESULT kUnicodeNotify = 2;  // NFR_UNICODE

// A small value is a colour index plus 1. With COLOR_WINDOW as 5, both 6 and 0x40000006 reduce to
// index 5 and give that system brush; larger values come back unchanged as handles.
HBRUSH BackgroundBrush(HBRUSH background)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(background);
    if (value == 0)
        return nullptr;
    ULONG_PTR index = (value - 1) & ~kSysColorFlag;
    if (index <= kLastSysColor && ((value - 1) == index || ((value - 1) & kSysColorFlag)))
        return GetSysColorBrush(int(index));
    return background;
}

// The width applies to all four sides, and CalcSize and PaintFrame both rely on it, so what is
// reserved is what gets painted. A border and a client edge add up: widths of 1 and 2 make 3. A
// client edge takes the place of the thinner extended edges.
int FrameWidth(const Window& window)
{
    int width = 0;
    if (window.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME))
        width += GetSystemMetrics(SM_CXBORDER);
    if (window.exStyle & WS_EX_CLIENTEDGE)
        width += GetSystemMetrics(SM_CXEDGE);
    else if (window.exStyle & (WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME))
        width += GetSystemMetrics(SM_CXBORDER);
    return width;
}

void CalcSize(Window* window, NCCALCSIZE_PARAMS* params)
{
    int frame = FrameWidth(*window);
    RECT& r = params->rgrc[0];
    r.left += frame;
    r.top += frame;
    // A window smaller than its frame gets an empty client area, not an inverted one: from 0 to 4
    // with a frame of 3, left becomes 3 and right stays at 3.
    r.right = std::max(r.left, r.right - frame);
    r.bottom = std::max(r.top, r.bottom - frame);
    // Scroll bars are cut from what the frame leaves, so this comes last.
    ReserveScrollBars(*window, &r);
}

void PaintFrame(Window* window)
{
    int frame = FrameWidth(*window);
    if (frame == 0)
        return PaintScrollBars(*window);
    HDC dc = GetWindowDC(window->hwnd);
    // The window DC has its origin at the window's own corner, hence the rectangle from 0,0.
    RECT r{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
    if (window->exStyle & WS_EX_CLIENTEDGE) {
        // BF_ADJUST shrinks the rectangle past the edge, so the border line is drawn inside it.
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        if (window->style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME))
            FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    } else {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    }
    ReleaseDC(window->hwnd, dc);
    PaintScrollBars(*window);
}

LRESULT HitTest(const Window& window, POINT pt)
{
    RECT client = ScreenClient(window), whole = ScreenRect(window);
    // The client area lies within the window rectangle, so it is tested first. What remains is a
    // scroll bar or, failing that, border.
    if (PtInRect(&client, pt))
        return HTCLIENT;
    if (!PtInRect(&whole, pt))
        return HTNOWHERE;
    LRESULT bar = ScrollBarHit(window, pt);
    return bar != HTNOWHERE ? bar : HTBORDER;
}

LRESULT EraseBackground(Window* window, HDC dc)
{
    HBRUSH brush = BackgroundBrush(window->cls->background);
    // Without a class brush the answer 0 reports that the background has not been erased.
    if (!brush)
        return 0;
    RECT r{0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    FillRect(dc, &r, brush);
    return 1;
}

LRESULT GetText(Window* window, WPARAM capacity, WCHAR* out)
{
    // Capacity counts the terminator, so 0 must be caught before 1 is subtracted. With capacity 4,
    // "Hello" becomes "Hel" and the result is 3.
    if (!out || capacity == 0)
        return 0;
    size_t n = std::min(window->text.size(), size_t(capacity) - 1);
    std::copy_n(window->text.begin(), n, out);
    out[n] = 0;
    return LRESULT(n);
}

LRESULT SetText(Window* window, const WCHAR* text)
{
    // A null text clears the title.
    window->text = text ? std::u16string(text) : std::u16string();
    if (IsTopLevel(*window))
        NavBarChanged();
    return TRUE;
}

void WindowPosChanged(Window* window, const WINDOWPOS* pos)
{
    HWND hwnd = window->hwnd;
    // The client rectangle is relative to the window, so the sum is the client origin: a window at
    // 10 with its client area at 1 reports 11.
    if (!(pos->flags & SWP_NOMOVE))
        Send(window, WM_MOVE, 0, MAKELPARAM(window->rect.left + window->client.left, window->rect.top + window->client.top));
    // The WM_MOVE handler may have destroyed the window, so it is looked up again by handle before
    // WM_SIZE.
    if (!(pos->flags & SWP_NOSIZE) && (window = Peek(hwnd)))
        Send(window, WM_SIZE, SIZE_RESTORED,
             MAKELPARAM(window->client.right - window->client.left, window->client.bottom - window->client.top));
}

LRESULT CtlColor(HDC dc, UINT message)
{
    bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    int background = message == WM_CTLCOLORSCROLLBAR ? COLOR_SCROLLBAR : window ? COLOR_WINDOW : COLOR_BTNFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The text background matches the returned brush; otherwise text would stand in boxes of
    // another colour.
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// The numbers whose meaning depends on the class: the edit, button, scroll
// bar, static, list and combo box messages, and everything from WM_USER up.
bool IsClassMessage(UINT message)
{
    constexpr UINT kFirstEditMessage = 0x00B0, kLastScrollBarMessage = 0x00FF;
    constexpr UINT kFirstStaticMessage = 0x0170, kLastComboBoxMessage = 0x01FF;
    return message >= WM_USER || (message >= kFirstEditMessage && message <= kLastScrollBarMessage) ||
           (message >= kFirstStaticMessage && message <= kLastComboBoxMessage);
}

LRESULT ToParent(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A top-level window's parent is the desktop, so the climb ends here. Below that, each parent
    // that passes the message to its default procedure sends it one level further up.
    if (IsTopLevel(*window))
        return 0;
    return SendTo(window->parent->hwnd, message, wParam, lParam);
}

}  // namespace

}  // namespace qev::user

using namespace qev::user;

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Window* window = Find(hWnd);
    if (!window)
        return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // The title is stored during WM_NCCREATE, so it can be read by the time WM_CREATE arrives.
        // The TRUE matters: CreateWindowExW abandons the window on 0.
        if (cs && cs->lpszName)
            window->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: CalcSize(window, reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)); return 0;
    case WM_NCHITTEST: return HitTest(*window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCLBUTTONDOWN:
    // wParam is the hit code that WM_NCHITTEST produced.
    case WM_NCLBUTTONDBLCLK: PressScrollBar(window, LRESULT(wParam), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_NCPAINT: PaintFrame(window); return 0;
    case WM_NCACTIVATE: return TRUE;
    case WM_ACTIVATE:
        // Activation brings the keyboard focus along, except to a disabled window.
        if (LOWORD(wParam) != WA_INACTIVE && !(window->style & WS_DISABLED))
            SetFocus(hWnd);
        return 0;
    case WM_ERASEBKGND: return EraseBackground(window, reinterpret_cast<HDC>(wParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair validates the update region; without it WM_PAINT would keep coming back.
        BeginPaint(hWnd, &ps);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_GETTEXT: return GetText(window, wParam, reinterpret_cast<WCHAR*>(lParam));
    case WM_GETTEXTLENGTH: return LRESULT(window->text.size());
    case WM_SETTEXT: return SetText(window, reinterpret_cast<const WCHAR*>(lParam));
    // wParam says whether to draw, the field whether drawing is off, hence the negation.
    case WM_SETREDRAW: window->redrawOff = !wParam; return 0;
    case WM_WINDOWPOSCHANGED: WindowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam)); return 0;
    case WM_MOUSEACTIVATE: return MA_ACTIVATE;
    case WM_CANCELMODE:
        // Only this window's own capture is released, not another's.
        if (GetCapture() == hWnd)
            ReleaseCapture();
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return CtlColor(reinterpret_cast<HDC>(wParam), Msg);
    case WM_NOTIFYFORMAT: return kUnicodeNotify;
    case WM_CONTEXTMENU:
    case WM_HELP: return ToParent(window, Msg, wParam, lParam);
    case WM_GETICON: return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window->bigIcon : window->smallIcon);
    case WM_SETICON: {
        HICON& slot = wParam == ICON_BIG ? window->bigIcon : window->smallIcon;
        // The previous icon goes back to the sender and is not destroyed here.
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        return reinterpret_cast<LRESULT>(old);
    }
    }
    // A request meant for a control of the device's own (a class message
    // such as EM_, BM_ or TVM_) that ends here went unanswered: worth
    // seeing in the trace. Plain window messages end here by design.
    if (qev::crt::Tracing(qev::crt::kTraceMsg) && !window->cls->instance && IsClassMessage(Msg)) [[unlikely]]
        TraceMessage(MsgEvent::Unhandled, hWnd, Msg, wParam, lParam);
    return 0;
}
