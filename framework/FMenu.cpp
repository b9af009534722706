/*
 * Wraps a menu handle and changes its items by command id, not by position.
 */
#include "framework/FMenu.h"

FMenu::~FMenu()
{
    if (m_bOwned && m_hMenu)
        DestroyMenu(m_hMenu);
}

void FMenu::SetHandle(HMENU menu)
{
    m_hMenu = menu;
    // Without ownership the destructor leaves this menu to its owner.
    m_bOwned = FALSE;
}

DWORD FMenu::CheckMenuItem(UINT id, UINT check) const
{
    return ::CheckMenuItem(m_hMenu, id, MF_BYCOMMAND | check);
}

DWORD FMenu::EnableMenuItem(UINT id, UINT enable) const
{
    return ::EnableMenuItem(m_hMenu, id, MF_BYCOMMAND | enable);
}
