// The About sheet's memory page: free and total program memory, data
// storage and every storage card, drawn afresh at each paint.
#pragma once

#include "about/FDrawnPage.h"

class FAboutMemory : public FDrawnPage {
public:
    FAboutMemory() = default;
    ~FAboutMemory() override = default;

    BOOL OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
};
