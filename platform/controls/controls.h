// The common controls as the window system's start-up and their fellow
// controls see them: class registration and the helpers they share.
// Internal to the platform; the controls themselves use the public API only.
#pragma once

#include <string>

#include <windows.h>
#include <commctrl.h>

#include "user/classes.h"
#include "user/statetable.h"

namespace qev::controls {

// What the controls share with the window manager's own classes.
using user::NotifyParent;
using user::RegisterControlClass;
using user::ScaledToScreen;
using user::ScrollRequest;
using user::StateTable;

// Registers the common controls as classes of the device; called whenever
// the window system starts, after the window manager's own classes.
void RegisterClasses();
// The tab control ("SysTabControl32").
void RegisterTabControl();
// The tree view ("SysTreeView32").
void RegisterTreeView();

// The list view and its header.
void RegisterListView();
void RegisterHeader();

// A text copied into a caller's buffer of capacity characters, cut to
// fit and always ended.
void CopyTextOut(const std::u16string& text, WCHAR* out, int capacity);

// How the edit over a label takes a key message: Enter ends the edit
// keeping the text, Escape ends it dropping the text, and the characters
// of both are not typed.
enum class LabelEditKey { Other, Keep, Drop, Swallow };
LabelEditKey LabelEditKeyOf(UINT message, WPARAM wParam);

// Design pixels between a header title and its item's edges; the list view
// sizes a column to its title by the same margin.
constexpr int kHeaderTextMargin = 6;

// The height of a line of text in the font (tmHeight) on the window.
int FontHeight(HWND hwnd, HFONT font);

// Sends a control's notification to its parent as WM_NOTIFY, after filling
// in the header's sender and code; 0 when the control has no parent.
LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header);

}  // namespace qev::controls
