#include "framework/Procs.h"

#include <prsht.h>

#include "app/MessageBoxes.h"
#include "framework/FDialog.h"
#include "framework/FHookDialog.h"
#include "framework/FPropPage.h"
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

// A dialog's or a page's message: the object given at WM_INITDIALOG is
// bound in DialogMap, the bound object's DialogProc answers, and the
// binding ends with WM_DESTROY. Only an object of the procedure's own
// kind is served.
template <typename Object>
INT_PTR BoundDialogMessage(Object* binding, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG && binding) {
        binding->SetHandle(hwnd);
        DialogMap::Insert(binding);
    }
    auto* object = dynamic_cast<Object*>(DialogMap::Find(hwnd));
    if (!object)
        return FALSE;
    INT_PTR result = object->DialogProc(hwnd, message, wParam, lParam);
    if (message == WM_DESTROY)
        DialogMap::Remove(object);
    return result;
}

// The page object a page record carries, from WM_INITDIALOG's parameter.
FPropPage* PageOfRecord(UINT message, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const PROPSHEETPAGE*>(lParam);
    if (message != WM_INITDIALOG || !record)
        return nullptr;
    return reinterpret_cast<FPropPage*>(record->lParam);
}

// Runs the handling of one message; a fault raised in it is reported in a
// "Fatal" box naming the procedure, and the message answers 0.
template <typename Result, typename Work>
Result Contained(HWND hwnd, const WCHAR* procedure, Work work)
{
    try {
        return work();
    } catch (...) {
        FatalBox(hwnd, procedure);
        return 0;
    }
}

}  // namespace

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Contained<LRESULT>(hwnd, u"WndProc", [&] { return WindowMessage(hwnd, message, wParam, lParam); });
}

INT_PTR CALLBACK DlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Contained<INT_PTR>(hwnd, u"DlgProc", [&] {
        auto* binding = message == WM_INITDIALOG ? reinterpret_cast<FDialog*>(lParam) : nullptr;
        return BoundDialogMessage(binding, hwnd, message, wParam, lParam);
    });
}

INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Contained<INT_PTR>(hwnd, u"FPropPage", [&] {
        return BoundDialogMessage(PageOfRecord(message, lParam), hwnd, message, wParam, lParam);
    });
}

UINT_PTR CALLBACK HookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Contained<UINT_PTR>(hwnd, u"HookProc", [&] {
        FHookDialog* hook = FHookDialog::Current();
        if (!hook)
            return UINT_PTR(0);
        hook->SetHandle(hwnd);
        return UINT_PTR(hook->HookDispatch(hwnd, message, wParam, lParam));
    });
}
