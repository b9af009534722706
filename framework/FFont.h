// A font the object creates and deletes; dialogs hand it to their edit
// controls with WM_SETFONT.
#pragma once

#include "framework/FGdiObject.h"

class FFont : public FGdiObject {
public:
    FFont() = default;
    ~FFont() override = default;

    // A font of that height, weight and pitch-and-family, in the default
    // character set; the face is the system's choice when faceName is null.
    BOOL Create(LONG height, LONG weight, BYTE pitchAndFamily, const WCHAR* faceName);
    HFONT Font() const { return static_cast<HFONT>(m_hObject); }
};
