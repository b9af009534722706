// The toolbar's state as its files share it: the buttons with their
// places, texts and tooltips, the images and sizes, and the stylus on a
// button. Internal to the platform's controls.
#pragma once

#include <string>
#include <vector>

#include <commctrl.h>

namespace qev::controls {

struct Toolbar {
    std::vector<TBBUTTON> buttons;      // in order, as added, states kept current
    std::vector<RECT> rects;            // each button's place from the last layout; empty when hidden
    std::vector<std::u16string> texts;  // each button's own text when iString pointed to one
    std::vector<std::u16string> tips;   // each button's tooltip (TB_SETTOOLTIPS), empty for none
    std::vector<std::u16string> strings;  // TB_ADDSTRINGW, by the index in iString
    HIMAGELIST images = nullptr;        // the buttons' images by iBitmap
    bool ownsImages = false;            // the list was made by TB_ADDBITMAP and goes with the toolbar
    HIMAGELIST disabled = nullptr;      // TB_SETDISABLEDIMAGELIST; grayed images drawn when none
    HFONT font = nullptr;               // WM_SETFONT; the system font when none
    int bitmapCx = 16, bitmapCy = 16;   // image size, TB_SETBITMAPSIZE
    int buttonCx = 0, buttonCy = 0;     // TB_SETBUTTONSIZE; 0: from the image and text sizes
    SIZE text{};                        // the widest and tallest button text, from the last layout
    bool listStyle = false;             // TBSTYLE_LIST at the last layout: texts beside the images
    int rows = 1;                       // from the last layout
    int pressed = -1;                   // the button the stylus went down on, with the capture
    bool inside = false;                // the stylus is still over that button
};

inline bool IsSeparator(const TBBUTTON& b)
{
    return b.fsStyle & TBSTYLE_SEP;
}

// toolbarview.cpp: sizes, places and drawing.
// The text a button shows, or null.
const std::u16string* TextOf(const Toolbar& tb, size_t index);
// The size of every button that is not a separator.
SIZE ButtonSize(const Toolbar& tb);
// Places the buttons, a new row after TBSTATE_WRAP or, with
// TBSTYLE_WRAPABLE, where the next one would not fit.
void Layout(HWND hwnd, Toolbar& tb);
// The height the toolbar needs for its rows of buttons.
int ToolbarHeight(HWND hwnd, const Toolbar& tb);
void PaintToolbar(HWND hwnd, const Toolbar& tb);

// toolbarinput.cpp: the stylus on the buttons.
LRESULT StylusDown(HWND hwnd, Toolbar& tb, LPARAM lParam);
LRESULT StylusMove(HWND hwnd, Toolbar& tb, LPARAM lParam);
LRESULT StylusUp(HWND hwnd, Toolbar& tb);
LRESULT CaptureLost(HWND hwnd, Toolbar& tb);
int HitButton(const Toolbar& tb, POINT pt);

}  // namespace qev::controls
