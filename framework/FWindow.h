// A window whose messages reach the object: WindowProc is its handler
// (by default the platform's default procedure) and DefaultProc passes a
// message on to a hook or to the window procedure it replaced.
#pragma once

#include <windows.h>

#include "framework/FWindowHandle.h"

typedef LRESULT (*FHookCallback)(void* hookData, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class FWindow : public FWindowHandle {
public:
    FWindow() = default;
    ~FWindow() override;

    virtual LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    WNDPROC m_savedProc = nullptr;       // the procedure the window had before the object took it over
    void* m_hookData = nullptr;          // first argument of the hook callback
    FHookCallback m_hookCallback = nullptr;
};
