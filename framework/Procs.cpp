#include "framework/Procs.h"

#include "app/MessageBoxes.h"
#include "framework/FDialog.h"
#include "framework/FHookDialog.h"
#include "framework/WindowMaps.h"

namespace {

LRESULT WindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        auto* window = static_cast<FWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        if (window) {
            window->SetHandle(hwnd);
            WindowMap::Insert(window);
        }
    }
    FWindow* window = WindowMap::Find(hwnd);
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = window->WindowProc(hwnd, message, wParam, lParam);
    if (message == WM_DESTROY)
        WindowMap::Remove(window);
    return result;
}

INT_PTR DialogMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<FDialog*>(lParam);
        if (dialog) {
            dialog->SetHandle(hwnd);
            DialogMap::Insert(dialog);
        }
    }
    auto* dialog = static_cast<FDialog*>(DialogMap::Find(hwnd));
    if (!dialog)
        return FALSE;
    INT_PTR result = dialog->DialogProc(hwnd, message, wParam, lParam);
    if (message == WM_DESTROY)
        DialogMap::Remove(dialog);
    return result;
}

}  // namespace

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return WindowMessage(hwnd, message, wParam, lParam);
    } catch (...) {
        FatalBox(hwnd, u"WndProc");
        return 0;
    }
}

INT_PTR CALLBACK DlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        return DialogMessage(hwnd, message, wParam, lParam);
    } catch (...) {
        FatalBox(hwnd, u"DlgProc");
        return 0;
    }
}

UINT_PTR CALLBACK HookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        FHookDialog* hook = FHookDialog::Current();
        if (!hook)
            return 0;
        hook->SetHandle(hwnd);
        return UINT_PTR(hook->HookDispatch(hwnd, message, wParam, lParam));
    } catch (...) {
        FatalBox(hwnd, u"HookProc");
        return 0;
    }
}
