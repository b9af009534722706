// A GDI object held by an object, deleted with it when it owns it.
#pragma once

#include <windows.h>

#include "app/FObject.h"

class FGdiObject : public FObject {
public:
    FGdiObject() = default;
    ~FGdiObject() override;
    FGdiObject(const FGdiObject&) = delete;
    FGdiObject& operator=(const FGdiObject&) = delete;

    HGDIOBJ Handle() const { return m_hObject; }
    BOOL Owned() const { return m_bOwned; }

protected:
    HGDIOBJ m_hObject = nullptr;
    BOOL m_bOwned = FALSE;
};
