/*
 * Diverts WM_PAINT to the derived page's OnPaint before the base page's handling sees it.
 */
#include "about/FDrawnPage.h"

INT_PTR FDrawnPage::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT)
        return OnPaint(hwnd, message, wParam, lParam);
    return FPropPage::DialogProc(hwnd, message, wParam, lParam);
}
