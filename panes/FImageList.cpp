/*
 * Wraps a common controls image list and ties its lifetime to the object. Create has to succeed
 * before AddIcon can add anything.
 */
#include "panes/FImageList.h"

#include "app/MessageBoxes.h"

FImageList::~FImageList()
{
    Destroy();
}

BOOL FImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    Destroy();
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    m_bOwned = m_hImageList != nullptr;
    return m_bOwned;
}

void FImageList::Destroy()
{
    if (m_bOwned && m_hImageList)
        ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    m_bOwned = FALSE;
}

BOOL FImageList::AddIcon(HINSTANCE module, UINT id, int cx, int cy)
{
    HICON icon = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, 0));
    if (!icon) {
        DebugBox(u"ICON [%d]", int(id));
        return FALSE;
    }
    // Index -1 appends. The list stores its own copy of the picture, so the icon is destroyed
    // right after.
    ImageList_ReplaceIcon(m_hImageList, -1, icon);
    DestroyIcon(icon);
    return TRUE;
}
