// The window manager's own window classes as the layers above see them:
// registering "Static", "Button" and "Edit", registering a control class
// the same way, a control's WM_COMMAND notification, and the scroll bars
// that a window with WS_VSCROLL or WS_HSCROLL keeps in its non-client area.
// Internal to the platform.
#pragma once

#include <windows.h>

namespace qev::user {

// Registers "Static", "Button" and "Edit" as classes of the device; called
// whenever the window system starts.
void RegisterClasses();
void RegisterStatic();
void RegisterButton();
void RegisterEdit();

// Registers a control's window class for every process of the device,
// with the cursor the stylus shows over it.
void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, LPCWSTR cursor = IDC_ARROW);

// A length designed for 96 dpi in pixels of the screen.
int ScaledToScreen(int n);

// Sends a control's notification to its parent as WM_COMMAND.
void NotifyParent(HWND hwnd, WORD code);

// The state of a window's scroll bars: ReserveScrollBars takes their room
// from the client rectangle of WM_NCCALCSIZE, PaintScrollBars draws them
// after the frame in WM_NCPAINT, ScrollBarMouse follows the stylus on
// them (true when it was theirs) and sends WM_VSCROLL / WM_HSCROLL to the
// window, and ForgetScrollBars drops the state at WM_NCDESTROY.
void ReserveScrollBars(HWND hwnd, NCCALCSIZE_PARAMS* params);
void PaintScrollBars(HWND hwnd);
bool ScrollBarMouse(HWND hwnd, UINT message, LPARAM lParam);
void ForgetScrollBars(HWND hwnd);
// WM_NCCALCSIZE and WM_NCPAINT of a control with scroll bars: the default
// frame, then the bars.
LRESULT NcCalcSizeWithScrollBars(HWND hwnd, WPARAM wParam, LPARAM lParam);
LRESULT NcPaintWithScrollBars(HWND hwnd, WPARAM wParam, LPARAM lParam);
// The position a WM_VSCROLL / WM_HSCROLL code asks for, from the current
// one: a line, a page, the thumb's, 0 or `last`; other codes keep `pos`.
int ScrollRequest(int code, int pos, int line, int page, int thumb, int last);

}  // namespace qev::user
