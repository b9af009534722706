// The procedures the platform calls for the program's windows: each finds
// the object bound to the window and calls its dispatcher, and contains a
// fault raised while the message is handled (a "Fatal" box naming the
// procedure; the message answers 0 and the program goes on).
#pragma once

#include <windows.h>

// The main window class: binds the object of WM_CREATE's creation parameter.
LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Modal dialogs: binds the object of WM_INITDIALOG's parameter.
INT_PTR CALLBACK DlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Property pages: binds the object of the page record WM_INITDIALOG points to.
INT_PTR CALLBACK PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The hook of file-name dialogs: every message to the process-wide hook object.
UINT_PTR CALLBACK HookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
