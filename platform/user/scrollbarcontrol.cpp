// The "ScrollBar" control: one bar, horizontal or SBS_VERT, over its whole
// client area. It is drawn and driven as a window's own scroll bars are,
// but the stylus only tells the parent (WM_HSCROLL / WM_VSCROLL with the
// control's handle); the parent moves the bar with SBM_SETPOS or
// SetScrollInfo(SB_CTL), as in Windows.
#include <algorithm>

#include "user/classes.h"
#include "user/content.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// SBS_TOPALIGN / SBS_BOTTOMALIGN (SBS_LEFTALIGN / SBS_RIGHTALIGN for a
// vertical bar) keep the system thickness at one edge of the rectangle the
// control was created with.
LRESULT Create(HWND hwnd, const CREATESTRUCTW* cs)
{
    if (!cs || !(cs->style & (SBS_TOPALIGN | SBS_BOTTOMALIGN)))
        return 0;
    bool vertical = (cs->style & SBS_VERT) != 0;
    bool farEdge = !(cs->style & SBS_TOPALIGN);
    int x = cs->x, y = cs->y, cx = cs->cx, cy = cs->cy;
    if (vertical) {
        int thickness = GetSystemMetrics(SM_CXVSCROLL);
        if (farEdge)
            x += cx - thickness;
        cx = thickness;
    } else {
        int thickness = GetSystemMetrics(SM_CYHSCROLL);
        if (farEdge)
            y += cy - thickness;
        cy = thickness;
    }
    SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// The track is painted with the brush the parent gives for
// WM_CTLCOLORSCROLLBAR.
void Paint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HWND parent = GetParent(hwnd);
    auto track = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSCROLLBAR,
                                                                reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
    if (Window* window = Peek(hwnd))
        PaintControlBar(*window, dc, track ? track : GetSysColorBrush(COLOR_SCROLLBAR));
    EndPaint(hwnd, &ps);
}

LRESULT Press(HWND hwnd, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(hwnd, &pt);
    if (Window* window = Peek(hwnd))
        PressControlBar(window, pt);
    return 0;
}

int Pos(HWND hwnd)
{
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, 0, 0};
    GetBarInfo(hwnd, SB_CTL, &si);
    return si.nPos;
}

// SBM_SETPOS answers the position before.
LRESULT SetPos(HWND hwnd, int pos, BOOL redraw)
{
    int old = Pos(hwnd);
    SCROLLINFO si{sizeof si, SIF_POS, 0, 0, 0, pos, 0};
    SetBarInfo(hwnd, SB_CTL, &si, redraw);
    return old;
}

// SBM_SETRANGE answers the position before when the new range moved it,
// and 0 when it stayed.
LRESULT SetRange(HWND hwnd, int min, int max, BOOL redraw)
{
    int old = Pos(hwnd);
    SCROLLINFO si{sizeof si, SIF_RANGE, min, max, 0, 0, 0};
    return SetBarInfo(hwnd, SB_CTL, &si, redraw) != old ? old : 0;
}

LRESULT GetRange(HWND hwnd, int* min, int* max)
{
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    GetBarInfo(hwnd, SB_CTL, &si);
    if (min)
        *min = si.nMin;
    if (max)
        *max = si.nMax;
    return 0;
}

// The keys of a focused bar ask what its parts would; SB_ENDSCROLL
// follows when the key comes up.
int KeyCode(WPARAM key)
{
    switch (key) {
    case VK_UP:
    case VK_LEFT: return SB_LINEUP;
    case VK_DOWN:
    case VK_RIGHT: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    default: return -1;
    }
}

LRESULT Key(HWND hwnd, UINT message, WPARAM key, LPARAM lParam)
{
    int code = KeyCode(key);
    if (code < 0)
        return DefWindowProcW(hwnd, message, key, lParam);
    bool down = message == WM_KEYDOWN;
    HWND parent = GetParent(hwnd);
    if (!parent)
        return 0;
    UINT scroll = (GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(parent, scroll, down ? WPARAM(code) : WPARAM(SB_ENDSCROLL), reinterpret_cast<LPARAM>(hwnd));
    return 0;
}

LRESULT EnableArrows(HWND hwnd, UINT arrows)
{
    EnableControlArrows(hwnd, arrows & ESB_DISABLE_BOTH);
    return TRUE;
}

LRESULT CALLBACK ScrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_ENABLE:
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return Press(hwnd, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: return Key(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case SBM_SETPOS: return SetPos(hwnd, int(wParam), BOOL(lParam));
    case SBM_GETPOS: return Pos(hwnd);
    case SBM_SETRANGE: return SetRange(hwnd, int(wParam), int(lParam), FALSE);
    case SBM_SETRANGEREDRAW: return SetRange(hwnd, int(wParam), int(lParam), TRUE);
    case SBM_GETRANGE: return GetRange(hwnd, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
    case SBM_ENABLE_ARROWS: return EnableArrows(hwnd, UINT(wParam));
    case SBM_SETSCROLLINFO: return SetBarInfo(hwnd, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lParam), BOOL(wParam));
    case SBM_GETSCROLLINFO: return GetBarInfo(hwnd, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lParam));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The window tree shows the bar's direction, range, page and position;
// a bar has no items to tap by text.
class ScrollBarContent : public ContentProvider {
public:
    void Items(HWND, std::vector<VisibleItem>&) override {}
    void Describe(HWND hwnd, JsonWriter& json) override
    {
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
        GetBarInfo(hwnd, SB_CTL, &si);
        json.Key("scroll");
        json.BeginObject();
        json.Key("vertical");
        json.Bool((GetWindowLongW(hwnd, GWL_STYLE) & SBS_VERT) != 0);
        json.Key("min");
        json.Number(si.nMin);
        json.Key("max");
        json.Number(si.nMax);
        json.Key("page");
        json.Number(si.nPage);
        json.Key("pos");
        json.Number(si.nPos);
        json.EndObject();
    }
};

}  // namespace

void RegisterScrollBar()
{
    RegisterControlClass(WC_SCROLLBAR, ScrollBarProc, CS_GLOBALCLASS | CS_DBLCLKS);
    static ScrollBarContent& content = *new ScrollBarContent;
    RegisterContentProvider(WC_SCROLLBAR, &content);
}

}  // namespace qev::user
