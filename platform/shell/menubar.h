// The shell's menu bar as its two files share it: the state of a bar and
// of each of its buttons, and the buttons' window procedure. Internal to
// platform/shell.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <commctrl.h>

#include "user/statetable.h"

namespace qev::shell {

constexpr int kSipButtonId = 0xFFFE;  // the input-panel button at the bar's right end

struct Bar {
    HWND owner = nullptr;         // receives the buttons' commands
    HBITMAP bitmap = nullptr;     // the button images side by side, owned
    int images = 0;               // how many images the bitmap holds
    std::vector<HWND> buttons;    // in order, the input-panel button not included
    HWND sipButton = nullptr;
    HMENU menu = nullptr;         // the menu whose popups text buttons open, loaded and owned
                                  // by the bar (SHCMBM_GETMENU)
};

struct Item {
    TBBUTTON button{};      // as added
    std::u16string text;    // a text button's label, empty for an image button
    bool pressed = false;   // the stylus is down on it, or its popup is open
    int subMenu = -1;       // the popup of the bar's menu it opens, -1 for a command button
};

// The states of the bars and of their buttons.
template <typename T>
inline user::StateTable<T>& Table()
{
    static user::StateTable<T> table;
    return table;
}

template <typename T>
inline T* StateOf(HWND hwnd)
{
    return Table<T>().Find(hwnd);
}

// The buttons of a bar: child windows showing an image, a text or the
// input-panel's keyboard, that send their commands to the bar's owner.
LRESULT CALLBACK MenuBarButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the popup of a text button above the bar and runs its menu; Left
// and Right move on to the popups of the neighbouring buttons.
void OpenButtonMenu(HWND barWindow, Bar& bar, HWND button);

}  // namespace qev::shell
