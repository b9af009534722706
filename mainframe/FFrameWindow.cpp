/*
 * Gives a frame its default handling of creation, destruction and focus, where OnActivate and
 * OnSetFocus work as a pair through m_savedFocus.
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

LRESULT FFrameWindow::OnActivate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // Focus outside the frame's children leaves the earlier choice in place.
        if (focus && IsChild(hwnd, focus))
            m_savedFocus = focus;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FFrameWindow::OnSetFocus(HWND hwnd, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The remembered window may have been destroyed, hidden or disabled since; then the frame
    // keeps the focus itself.
    if (m_savedFocus && IsWindow(m_savedFocus) && IsChild(hwnd, m_savedFocus) && IsWindowVisible(m_savedFocus) &&
        IsWindowEnabled(m_savedFocus))
        SetFocus(m_savedFocus);
    return 0;
}
