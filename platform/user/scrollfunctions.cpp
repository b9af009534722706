// SetScrollInfo and its kin. SB_CTL names the bar a ScrollBar control is,
// which it keeps through its own SBM_* messages, as in Windows, so that a
// subclassed control sees them; SB_VERT and SB_HORZ are a window's own bars.
#include "user/wm.h"

using namespace qev::user;

namespace {

// Whether nBar names one of a live window's own bars.
bool IsWindowBar(HWND hwnd, int nBar)
{
    // SB_CTL and SB_BOTH fail this test too, so the callers below deal with SB_CTL before they
    // ask.
    return Find(hwnd) && (nBar == SB_VERT || nBar == SB_HORZ);
}

}  // namespace

int SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw)
{
    if (nBar == SB_CTL)
        return int(SendMessageW(hwnd, SBM_SETSCROLLINFO, WPARAM(redraw), reinterpret_cast<LPARAM>(lpsi)));
    return SetBarInfo(hwnd, nBar, lpsi, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    if (nBar == SB_CTL)
        return BOOL(SendMessageW(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(lpsi)));
    return GetBarInfo(hwnd, nBar, lpsi);
}

int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw)
{
    if (nBar == SB_CTL)
        return int(SendMessageW(hWnd, SBM_SETPOS, WPARAM(nPos), bRedraw));
    if (!IsWindowBar(hWnd, nBar))
        return 0;
    // Read before the write, because the answer is the position being replaced.
    int old = GetScrollPos(hWnd, nBar);
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetBarInfo(hWnd, nBar, &si, bRedraw);
    return old;
}

int GetScrollPos(HWND hWnd, int nBar)
{
    if (nBar == SB_CTL)
        return int(SendMessageW(hWnd, SBM_GETPOS, 0, 0));
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    // nPos counts only when both checks pass; a dead window, SB_BOTH or a failed read gives 0.
    return IsWindowBar(hWnd, nBar) && GetBarInfo(hWnd, nBar, &si) ? si.nPos : 0;
}

BOOL SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    if (nBar == SB_CTL) {
        SendMessageW(hWnd, bRedraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, WPARAM(nMinPos), nMaxPos);
        // The message answers an old position or 0, which does not tell success from failure, so
        // the result is whether the window exists.
        return IsWindow(hWnd);
    }
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    // The comma drops what SetBarInfo returns, so a valid bar gives TRUE even when that value is
    // 0.
    return IsWindowBar(hWnd, nBar) && (SetBarInfo(hWnd, nBar, &si, bRedraw), TRUE);
}

BOOL GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos)
{
    // Both pointers are required for either kind of bar. For a window's own bar they are written
    // only after the range has been read.
    if (!lpMinPos || !lpMaxPos)
        return FALSE;
    if (nBar == SB_CTL) {
        SendMessageW(hWnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(lpMinPos), reinterpret_cast<LPARAM>(lpMaxPos));
        return IsWindow(hWnd);
    }
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    if (!IsWindowBar(hWnd, nBar) || !GetBarInfo(hWnd, nBar, &si))
        return FALSE;
    *lpMinPos = si.nMin;
    *lpMaxPos = si.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hWnd, int wBar, BOOL bShow)
{
    Window* window = Find(hWnd);
    // SB_HORZ to SB_BOTH runs from 0 to 3, with SB_CTL (2) cut out of the middle.
    if (!window || wBar < SB_HORZ || wBar > SB_BOTH || wBar == SB_CTL) {
        if (window)
            SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD bits = wBar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : wBar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    DWORD style = bShow ? (window->style | bits) : (window->style & ~bits);
    // The bar is already as asked, which counts as success and skips the frame update.
    if (style == window->style)
        return TRUE;
    SetWindowLongW(hWnd, GWL_STYLE, LONG(style));
    // SWP_FRAMECHANGED has the frame worked out again for the new style bits; the other flags make
    // the zero position and size ignored.
    SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}
