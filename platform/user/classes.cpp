// What the window manager's classes and the controls above share:
// registering a class, notifying the parent, design lengths on the screen.
#include "user/classes.h"

#include "gdi/gdi.h"

namespace qev::user {

void RegisterClasses()
{
    RegisterStatic();
    RegisterButton();
    RegisterEdit();
    RegisterScrollBar();
}

void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, LPCWSTR cursor)
{
    WNDCLASSW wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursorW(nullptr, cursor);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

void NotifyParent(HWND hwnd, WORD code)
{
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), code), reinterpret_cast<LPARAM>(hwnd));
}

int ScaledToScreen(int n)
{
    return gdi::Scaled(n);
}

}  // namespace qev::user
