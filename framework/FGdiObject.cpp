/*
 * Deletes the held GDI object on destruction, but only when it is owned.
 */
#include "framework/FGdiObject.h"

FGdiObject::~FGdiObject()
{
    if (m_bOwned && m_hObject)
        DeleteObject(m_hObject);
    m_hObject = nullptr;
    m_bOwned = FALSE;
}
