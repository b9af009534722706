// The window manager's own window classes as the layers above see them:
// registering "Static", "Button", "Edit" and "ScrollBar", registering a control class
// the same way, a control's WM_COMMAND notification, and what a
// scroll request asks for.
// Internal to the platform.
#pragma once

#include <windows.h>

namespace qev::user {

// Registers "Static", "Button", "Edit" and "ScrollBar" as classes of the
// device; called whenever the window system starts.
void RegisterClasses();
void RegisterStatic();
void RegisterButton();
void RegisterEdit();
void RegisterScrollBar();

// Registers a control's window class for every process of the device,
// with the cursor the stylus shows over it.
void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, LPCWSTR cursor = IDC_ARROW);

// A length designed for 96 dpi in pixels of the screen.
int ScaledToScreen(int n);

// Sends a control's notification to its parent as WM_COMMAND.
void NotifyParent(HWND hwnd, WORD code);

// The scroll bars of a WS_VSCROLL / WS_HSCROLL window are the default
// window procedure's; a control only answers their WM_VSCROLL / WM_HSCROLL.
// The position a WM_VSCROLL / WM_HSCROLL code asks for, from the current
// one: a line, a page, the thumb's, 0 or `last`; other codes keep `pos`.
int ScrollRequest(int code, int pos, int line, int page, int thumb, int last);

}  // namespace qev::user
