// The receiver of a platform file-name dialog's hook messages. At most one
// is served at a time: constructing one makes it the process-wide hook
// object, destroying it leaves none.
#pragma once

#include <windows.h>

#include "framework/FWindowHandle.h"

class FHookDialog : public FWindowHandle {
public:
    FHookDialog();
    ~FHookDialog() override;

    // Kept for its slot; nothing calls it.
    virtual INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // WM_INITDIALOG, WM_COMMAND and WM_NOTIFY to their handlers, 0 for the rest.
    virtual INT_PTR HookDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // The hook object now served, or nullptr.
    static FHookDialog* Current();
};
