/*
 * Ties the paint session to the object's lifetime, so that every exit ends it.
 */
#include "framework/FPaintDC.h"

FPaintDC::FPaintDC(HWND hwnd) : m_hWnd(hwnd)
{
    m_hDC = BeginPaint(hwnd, &m_ps);
}

FPaintDC::~FPaintDC()
{
    EndPaint(m_hWnd, &m_ps);
}
