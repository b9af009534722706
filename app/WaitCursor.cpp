/*
 * Sets the system wait cursor and ShowCursor's count, which End must balance.
 */
#include "app/WaitCursor.h"

#include <windows.h>

void BeginWaitCursor()
{
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    ShowCursor(TRUE);
}

void EndWaitCursor()
{
    ShowCursor(FALSE);
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}
