// The "SIPPREF" control: a hidden control of a dialog that raises the
// input panel while one of the dialog's edit controls has the focus and
// lowers it when the focus moves elsewhere. It watches its dialog's
// EN_SETFOCUS and EN_KILLFOCUS by subclassing the dialog window.
#include <string>
#include <unordered_map>

#include <aygshell.h>

#include "shell/shell.h"

using namespace qev::shell;

namespace {

constexpr UINT kCheckFocus = WM_USER + 1;  // posted to the control: look at the focus again

struct Watch {
    WNDPROC dialogProc = nullptr;  // the dialog's procedure before the control subclassed it
    HWND control = nullptr;
    bool raised = false;           // the control raised the panel
};

std::unordered_map<HWND, Watch>& Watches()
{
    static std::unordered_map<HWND, Watch>& watches = *new std::unordered_map<HWND, Watch>;
    return watches;
}

bool IsEdit(HWND hwnd)
{
    WCHAR name[16];
    int n = GetClassNameW(hwnd, name, 16);
    return n == 4 && std::u16string(name, 4) == u"Edit";
}

void CheckFocus(HWND dialog)
{
    auto it = Watches().find(dialog);
    if (it == Watches().end())
        return;
    HWND focus = GetFocus();
    bool wanted = focus && IsChild(dialog, focus) && IsEdit(focus) &&
                  !(GetWindowLongW(focus, GWL_STYLE) & ES_READONLY);
    if (wanted != SipUp())
        ShowSip(wanted);
    it->second.raised = wanted;
}

LRESULT CALLBACK DialogHook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto it = Watches().find(hwnd);
    if (it == Watches().end())
        return DefWindowProcW(hwnd, message, wParam, lParam);
    Watch watch = it->second;
    if (message == WM_COMMAND && (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == EN_KILLFOCUS))
        PostMessageW(watch.control, kCheckFocus, 0, 0);
    return CallWindowProcW(watch.dialogProc, hwnd, message, wParam, lParam);
}

void Attach(HWND control)
{
    HWND dialog = GetParent(control);
    if (!dialog || Watches().count(dialog))
        return;
    Watch watch;
    watch.control = control;
    watch.dialogProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(dialog, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DialogHook)));
    Watches()[dialog] = watch;
    PostMessageW(control, kCheckFocus, 0, 0);
}

void Detach(HWND control)
{
    HWND dialog = GetParent(control);
    auto it = Watches().find(dialog);
    if (it == Watches().end() || it->second.control != control)
        return;
    if (it->second.raised)
        ShowSip(false);
    if (IsWindow(dialog) && GetWindowLongPtrW(dialog, GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(DialogHook))
        SetWindowLongPtrW(dialog, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.dialogProc));
    Watches().erase(it);
}

LRESULT CALLBACK SipPrefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: Attach(hwnd); return 0;
    case WM_DESTROY: Detach(hwnd); return 0;
    case kCheckFocus: CheckFocus(GetParent(hwnd)); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

BOOL SHInitExtraControls()
{
    WNDCLASSW wc{};
    if (GetClassInfoW(nullptr, WC_SIPPREF, &wc))
        return TRUE;
    // The watch list outlives a device; entries of windows that are gone go.
    for (auto it = Watches().begin(); it != Watches().end();)
        it = IsWindow(it->first) ? std::next(it) : Watches().erase(it);
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = SipPrefProc;
    wc.lpszClassName = WC_SIPPREF;
    return RegisterClassW(&wc) != 0;
}
