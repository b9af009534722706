// The toolbar's state as its two files share it: the buttons with their
// places, the images and sizes, and the stylus on a button. Internal to
// the platform's controls.
#pragma once

#include <vector>

#include <commctrl.h>

namespace qev::controls {

struct Toolbar {
    std::vector<TBBUTTON> buttons;   // in order, as added, states kept current
    std::vector<RECT> rects;         // each button's place from the last layout; empty when hidden
    HIMAGELIST images = nullptr;     // the buttons' images by iBitmap
    bool ownsImages = false;         // the list was made by TB_ADDBITMAP and goes with the toolbar
    HIMAGELIST disabled = nullptr;   // TB_SETDISABLEDIMAGELIST; grayed images drawn when none
    int bitmapCx = 16, bitmapCy = 16;  // image size, TB_SETBITMAPSIZE
    int buttonCx = 0, buttonCy = 0;  // TB_SETBUTTONSIZE; 0: from the image size
    UINT recordSize = sizeof(TBBUTTON);  // TB_BUTTONSTRUCTSIZE
    int rows = 1;                    // from the last layout
    int pressed = -1;                // the button the stylus went down on, with the capture
    bool inside = false;             // the stylus is still over that button
};

// The size of every button that is not a separator.
SIZE ButtonSize(const Toolbar& tb);
// The height the toolbar needs for its rows of buttons.
int ToolbarHeight(HWND hwnd, const Toolbar& tb);
void PaintToolbar(HWND hwnd, const Toolbar& tb);

}  // namespace qev::controls
