// Placement and painting of the bar controls in their parents,
// and the initialisation of the common controls.
#include "controls/bars.h"

namespace qev::controls {

void PlaceBar(HWND hwnd, int height, bool bottomByDefault)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if (style & CCS_NORESIZE)
        return;
    RECT own;
    GetWindowRect(hwnd, &own);
    HWND parent = GetParent(hwnd);
    POINT origin{own.left, own.top};
    if (parent)
        ScreenToClient(parent, &origin);
    int x = origin.x, y = origin.y, width = own.right - own.left;
    if (!(style & CCS_NOPARENTALIGN) && parent) {
        RECT client;
        GetClientRect(parent, &client);
        x = 0;
        width = client.right;
        LONG align = style & CCS_BOTTOM;
        bool bottom = align == CCS_BOTTOM || (align == 0 && bottomByDefault);
        if (align != CCS_NOMOVEY)
            y = bottom ? client.bottom - height : 0;
    }
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int DividerHeight(HWND hwnd)
{
    return (GetWindowLongW(hwnd, GWL_STYLE) & CCS_NODIVIDER) ? 0 : 2 * GetSystemMetrics(SM_CYBORDER);
}

HDC BeginBarPaint(HWND hwnd, PAINTSTRUCT* ps, RECT* client, bool divider)
{
    HDC dc = BeginPaint(hwnd, ps);
    GetClientRect(hwnd, client);
    FillRect(dc, client, GetSysColorBrush(COLOR_BTNFACE));
    if (divider && DividerHeight(hwnd) > 0) {
        RECT line{0, 0, client->right, DividerHeight(hwnd)};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    return dc;
}

}  // namespace qev::controls

// The classes are registered whenever the window system starts, so there
// is nothing left to load; the record is still checked as documented.
BOOL InitCommonControlsEx(LPINITCOMMONCONTROLSEX lpInitCtrls)
{
    return lpInitCtrls && lpInitCtrls->dwSize == sizeof(INITCOMMONCONTROLSEX);
}

void InitCommonControls()
{
}
