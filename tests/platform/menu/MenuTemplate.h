// RT_MENU resources for the menu tests, written as the documented binary
// form: the header, then each item's flags, its id (command items only)
// and its text, MF_END on the last item of each level. Also the screen
// the tests start on and the screen rectangle of a window.
#pragma once

#include <initializer_list>
#include <vector>

#include <windows.h>

namespace qev::test {

struct TemplateItem {
    WORD flags;          // MF_POPUP, MF_END, MF_GRAYED, MF_CHECKED, ...
    WORD id;             // ignored for popups
    const WCHAR* text;
};

// The bytes of a menu template; they live as long as the process, as the
// resource table needs.
const std::vector<BYTE>& MenuTemplate(std::initializer_list<TemplateItem> items);

// Registers the template as RT_MENU `id` of the program's module.
void RegisterMenu(WORD id, const std::vector<BYTE>& bytes);

// The screen the next device start uses: 240 x 320 at 96 dpi, or the VGA
// screen (480 x 640) at 192 dpi; 0 goes back to the default.
void UseScreenDpi(int dpi);

// GetWindowRect of a window, as a value.
RECT RectOf(HWND hwnd);

}  // namespace qev::test
