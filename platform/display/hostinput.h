// The desktop window's mouse wheel and input-method pre-edit text, for the
// SDL back end and the screen it presents. Internal to platform/display.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

namespace qev::display {

// Scrolls the window under the point (screen pixels), or the nearest of its
// parents that has a scroll bar, three lines for each notch of the wheel:
// posted WM_VSCROLL / WM_HSCROLL line steps and an SB_ENDSCROLL.
void ScrollUnder(POINT screenPoint, int notchesDown, int notchesRight);

// The input method's text being composed; empty when none is.
void SetPreeditText(const std::u16string& text);
const std::u16string& PreeditText();

// Draws the pre-edit text at the caret of the focused edit into the
// screen's pixels as they are shown (nothing without text or an edit).
void DrawPreedit(std::vector<std::uint32_t>& pixels, int width, int height);

}  // namespace qev::display
