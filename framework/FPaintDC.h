// The paint context of one WM_PAINT: BeginPaint on construction, EndPaint
// on destruction.
#pragma once

#include <windows.h>

#include "app/FObject.h"

class FPaintDC : public FObject {
public:
    explicit FPaintDC(HWND hwnd);
    ~FPaintDC() override;
    FPaintDC(const FPaintDC&) = delete;
    FPaintDC& operator=(const FPaintDC&) = delete;

    HDC Handle() const { return m_hDC; }
    const PAINTSTRUCT& PaintRecord() const { return m_ps; }

private:
    HDC m_hDC = nullptr;
    PAINTSTRUCT m_ps{};
    HWND m_hWnd = nullptr;
};
