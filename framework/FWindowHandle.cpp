/*
 * Wraps platform window calls around the held handle.
 */
#include "framework/FWindowHandle.h"

FWindowHandle::~FWindowHandle()
{
    if (m_bOwned && m_hWnd)
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
    m_bOwned = FALSE;
}

void FWindowHandle::SetOwnedHandle(HWND hwnd)
{
    m_hWnd = hwnd;
    // A failed creation passes null here, which leaves the object owning nothing.
    m_bOwned = hwnd != nullptr;
}

LRESULT FWindowHandle::SendMessageW(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL FWindowHandle::PostMessageW(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

BOOL FWindowHandle::ShowWindow(int command) const
{
    return ::ShowWindow(m_hWnd, command);
}

BOOL FWindowHandle::DestroyWindow()
{
    HWND hwnd = m_hWnd;
    m_hWnd = nullptr;
    m_bOwned = FALSE;
    // After the first call the handle is null, so a repeated call answers FALSE without reaching
    // the platform.
    return hwnd ? ::DestroyWindow(hwnd) : FALSE;
}
