#include "framework/FWindow.h"

#include "framework/WindowMaps.h"

FWindow::~FWindow()
{
    // A window whose procedure the object replaced gets it back first.
    if (m_savedProc) {
        if (m_hWnd)
            SetWindowLongPtrW(m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(m_savedProc));
        m_savedProc = nullptr;
        m_hookData = nullptr;
        m_hookCallback = nullptr;
    }
    // An owned window is destroyed after this part of the object is gone;
    // its last messages must not reach the object any more.
    WindowMap::Remove(this);
}

LRESULT FWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT FWindow::DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_hookData)
        return m_hookCallback ? m_hookCallback(m_hookData, hwnd, message, wParam, lParam) : 0;
    return CallWindowProcW(m_savedProc, hwnd, message, wParam, lParam);
}
