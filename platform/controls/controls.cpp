// Registration of the basic controls and what they share.
#include "controls/controls.h"
#include "controls/bars.h"

namespace qev::controls {

void RegisterClasses()
{
    RegisterStatic();
    RegisterButton();
    RegisterEdit();
    RegisterToolbar();
    RegisterRebar();
    RegisterStatusBar();
    RegisterTabControl();
}

int ScaledToScreen(int n)
{
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return (n * dpi + 48) / 96;
}

void NotifyParent(HWND hwnd, WORD code)
{
    HWND parent = GetParent(hwnd);
    if (parent)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(GetDlgCtrlID(hwnd)), code), reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace qev::controls
