// The About sheet's battery page: the main and the backup battery, drawn
// afresh at each paint.
#pragma once

#include "framework/FPropPage.h"

class FAboutBattery : public FPropPage {
public:
    FAboutBattery() = default;
    ~FAboutBattery() override = default;

    // WM_PAINT to OnPaint, the rest as any page.
    INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual BOOL OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
