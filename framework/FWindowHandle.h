// A window handle held by an object, with the flag that says whether the
// object created the window and so destroys it with itself.
#pragma once

#include <windows.h>

#include "app/FObject.h"

class FWindowHandle : public FObject {
public:
    FWindowHandle() = default;
    ~FWindowHandle() override;
    FWindowHandle(const FWindowHandle&) = delete;
    FWindowHandle& operator=(const FWindowHandle&) = delete;

    HWND Handle() const { return m_hWnd; }
    // Binds the object to a window it does not own (the framework's
    // procedures do this on the window's first message).
    void SetHandle(HWND hwnd) { m_hWnd = hwnd; }
    // Hands the object a window it created and destroys with itself.
    void SetOwnedHandle(HWND hwnd);
    BOOL Owned() const { return m_bOwned; }

    LRESULT SendMessageW(UINT message, WPARAM wParam, LPARAM lParam) const;
    BOOL PostMessageW(UINT message, WPARAM wParam, LPARAM lParam) const;
    BOOL ShowWindow(int command) const;
    BOOL DestroyWindow();

protected:
    HWND m_hWnd = nullptr;
    BOOL m_bOwned = FALSE;
};
