// A property page without controls that draws its content at each paint:
// WM_PAINT goes to OnPaint, everything else as on any page.
#pragma once

#include "framework/FPropPage.h"

class FDrawnPage : public FPropPage {
public:
    FDrawnPage() = default;
    ~FDrawnPage() override = default;

    INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Paints the page inside an FPaintDC; returns TRUE.
    virtual BOOL OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};
