/*
 * Default message handlers for a derived frame's WindowProc to call.
 */
#include "mainframe/FFrameWindow.h"

LRESULT FFrameWindow::OnCreate(HWND /*hwnd*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return 0;
}

LRESULT FFrameWindow::OnDestroy(HWND /*hwnd*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    PostQuitMessage(0);
    return 0;
}

LRESULT FFrameWindow::OnActivate(HWND hwnd, UINT /*message*/, WPARAM wParam, LPARAM /*lParam*/)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        m_savedFocus = GetFocus();
        return 0;
    }
    // The saved window may be gone or its handle reused, so it must still be a child of this
    // frame.
    if (m_savedFocus && IsWindow(m_savedFocus) && IsChild(hwnd, m_savedFocus))
        SetFocus(m_savedFocus);
    return 0;
}
