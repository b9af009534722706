/*
 * Defines the shared start-up values and scales lengths so that halves round away from zero: 5 at
 * 144 dpi gives 8, and -5 gives -8.
 */
#include "app/AppValues.h"

HINSTANCE AppInstance = nullptr;
WCHAR AppClassName[128] = {};
WCHAR AppName[128] = {};
bool IsJapanese = false;
int DpiX = 0;
int DpiY = 0;

int ScaleLength(int n, int dpi)
{
    if (n < 0)
        return -ScaleLength(-n, dpi);
    return (n * dpi + 48) / 96;
}
