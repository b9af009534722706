// The basic controls as the window system's start-up and their fellow
// controls see them: class registration and the helpers they share.
// Internal to the platform; the controls themselves use the public API only.
#pragma once

#include <string>

#include <windows.h>
#include <commctrl.h>

namespace qev::controls {

// Registers "Static", "Button" and "Edit" as classes of the device; called
// whenever the window system starts.
void RegisterClasses();
void RegisterStatic();
void RegisterButton();
void RegisterEdit();
// The tab control ("SysTabControl32").
void RegisterTabControl();
// The tree view ("SysTreeView32").
void RegisterTreeView();

// The list view and its header.
void RegisterListView();
void RegisterHeader();

// Registers a control's window class for every process of the device,
// with the cursor the stylus shows over it.
void RegisterControlClass(LPCWSTR name, WNDPROC proc, UINT style, LPCWSTR cursor = IDC_ARROW);

// A text copied into a caller's buffer of capacity characters, cut to
// fit and always ended.
void CopyTextOut(const std::u16string& text, WCHAR* out, int capacity);

// The position a WM_VSCROLL / WM_HSCROLL code asks for, from the current
// one: a line, a page, the thumb's, 0 or `last`; other codes keep `pos`.
int ScrollRequest(int code, int pos, int line, int page, int thumb, int last);

// How the edit over a label takes a key message: Enter ends the edit
// keeping the text, Escape ends it dropping the text, and the characters
// of both are not typed.
enum class LabelEditKey { Other, Keep, Drop, Swallow };
LabelEditKey LabelEditKeyOf(UINT message, WPARAM wParam);

// Design pixels between a header title and its item's edges; the list view
// sizes a column to its title by the same margin.
constexpr int kHeaderTextMargin = 6;

// A length designed for 96 dpi in pixels of the screen.
int ScaledToScreen(int n);

// The height of a line of text in the font (tmHeight) on the window.
int FontHeight(HWND hwnd, HFONT font);

// Sends a control's notification to its parent as WM_COMMAND.
void NotifyParent(HWND hwnd, WORD code);
// Sends a control's notification to its parent as WM_NOTIFY, after filling
// in the header's sender and code; 0 when the control has no parent.
LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header);

}  // namespace qev::controls
