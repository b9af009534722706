/*
 * Keeps track of the hook object in service and sorts its messages to virtual handlers. The
 * constructor registers the object, and Current lets a plain callback find it.
 */
#include "framework/FHookDialog.h"

namespace {

FHookDialog* current = nullptr;  // the one process-wide hook object

}  // namespace

FHookDialog::FHookDialog()
{
    current = this;
}

FHookDialog::~FHookDialog()
{
    current = nullptr;
}

FHookDialog* FHookDialog::Current()
{
    return current;
}

INT_PTR FHookDialog::DialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

INT_PTR FHookDialog::HookDispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog(hwnd, message, wParam, lParam);
    case WM_COMMAND: return OnCommand(hwnd, message, wParam, lParam);
    case WM_NOTIFY: return OnNotify(hwnd, message, wParam, lParam);
    }
    // Zero leaves the message to the file dialog's own processing, as do the default handlers
    // below.
    return 0;
}

BOOL FHookDialog::OnInitDialog(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL FHookDialog::OnCommand(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL FHookDialog::OnNotify(HWND, UINT, WPARAM, LPARAM) { return 0; }
