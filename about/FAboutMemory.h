// The About sheet's memory page: free and total program memory, data
// storage and every storage card, drawn afresh at each paint.
#pragma once

#include "framework/FPropPage.h"

class FAboutMemory : public FPropPage {
public:
    FAboutMemory() = default;
    ~FAboutMemory() override = default;

    // WM_PAINT to OnPaint, the rest as any page.
    INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual BOOL OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
