// The About sheet's battery page: the main and the backup battery, drawn
// afresh at each paint.
#pragma once

#include "about/FDrawnPage.h"

class FAboutBattery : public FDrawnPage {
public:
    FAboutBattery() = default;
    ~FAboutBattery() override = default;

    BOOL OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
};
