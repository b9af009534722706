// The Pocket PC shell's pieces as its own files share them: the menu bar's
// height and the input panel's place on the screen. Internal to the
// platform; the shell's windows use the public API like any control.
#pragma once

#include <windows.h>

#include "gdi/gdi.h"
#include "user/classes.h"

namespace qev::shell {

// The menu bar at the bottom of the screen, as every layer measures it.
using gdi::MenuBarHeight;

// The input panel: its rectangle on the screen (right above the menu
// bar), whether it is up, and raising or lowering it (which tells every
// top-level window WM_SETTINGCHANGE with SPI_SETSIPINFO).
RECT SipRect();
bool SipUp();
void ShowSip(bool up);

// Design lengths at 96 dpi in screen pixels, as the controls scale them.
using user::ScaledToScreen;

}  // namespace qev::shell
