// Until the window system exists there are no windows, so none is active.
#include <windows.h>

HWND GetActiveWindow()
{
    return nullptr;
}
