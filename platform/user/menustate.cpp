// Menus read and marked: items by position or command, their states,
// texts and item information, and the enabling and check marks a program
// sets on its commands.
#include <algorithm>

#include "user/menu.h"
#include "user/user.h"

namespace qev::user {

namespace {

// Accepts a structure larger than the known one. Null or a smaller size sets
// ERROR_INVALID_PARAMETER.
bool ValidInfo(const MENUITEMINFOW* info)
{
    if (info && info->cbSize >= sizeof(MENUITEMINFOW))
        return true;
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
}

// The capacity includes the terminator: "Open" with a capacity of 3 is stored as "Op" and `copied`
// becomes 2. A capacity of 0 writes nothing to the buffer, not even a terminator.
void CopyText(const std::u16string& text, LPWSTR buffer, UINT capacity, UINT* copied)
{
    size_t n = capacity ? std::min<size_t>(text.size(), capacity - 1) : 0;
    std::copy_n(text.begin(), n, buffer);
    if (capacity)
        buffer[n] = u'\0';
    *copied = UINT(n);
}

}  // namespace

}  // namespace qev::user

using namespace qev::user;

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    const MenuItem* item = ItemAtPosition(FindMenu(hMenu), nPos);
    // The stored handle is returned just when PeekMenu still finds its menu, so callers do not get
    // a stale one.
    return item && PeekMenu(item->subMenu) ? item->subMenu : nullptr;
}

int GetMenuItemCount(HMENU hMenu)
{
    Menu* menu = FindMenu(hMenu);
    return menu ? int(menu->items.size()) : -1;
}

// UINT(-1) stands both for a missing entry and for one that opens a submenu.
UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    const MenuItem* item = ItemAtPosition(FindMenu(hMenu), nPos);
    return !item || PeekMenu(item->subMenu) ? UINT(-1) : item->id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    MenuItem* item = NamedItem(hMenu, uId, uFlags);
    if (!item)
        return UINT(-1);
    // A submenu's entry count goes into the second byte: 3 entries give 0x0300 plus the flags. The
    // cap at 255 keeps a larger count from spilling into the bits above.
    if (Menu* sub = PeekMenu(item->subMenu))
        return (UINT(std::min<size_t>(sub->items.size(), 0xFF)) << 8) | MF_POPUP | (item->state & 0xFF);
    return item->type | item->state;
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags)
{
    MenuItem* item = NamedItem(hMenu, uIDItem, flags);
    if (!item)
        return 0;
    // Without a buffer the result is the full length, not counting the terminator.
    if (!lpString)
        return int(item->text.size());
    UINT copied = 0;
    // A negative size becomes 0 first, since the conversion to UINT would turn it into a huge
    // capacity.
    CopyText(item->text, lpString, UINT(std::max(cchMax, 0)), &copied);
    return int(copied);
}

// uEnable does two jobs: NamedItem reads from it how to look the entry up, and its gray and
// disabled bits become the new state.
DWORD EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    Menu* owner = nullptr;
    MenuItem* item = NamedItem(hMenu, uIDEnableItem, uEnable, &owner);
    if (!item)
        return 0xFFFFFFFF;
    DWORD previous = item->state & (MF_GRAYED | MF_DISABLED);
    // Both bits are replaced together, so passing neither enables the entry again.
    item->state = (item->state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    // Goes to the menu that holds the entry, which need not be hMenu. If it is open as a popup, it
    // is laid out and painted anew with the new state.
    MenuChanged(owner->handle);
    return previous;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    Menu* owner = nullptr;
    MenuItem* item = NamedItem(hMenu, uIDCheckItem, uCheck, &owner);
    if (!item)
        return 0xFFFFFFFF;
    DWORD previous = item->state & MF_CHECKED;
    // Just the check bit changes. The radio look is kept in the type, so it outlasts unchecking.
    item->state = (item->state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    MenuChanged(owner->handle);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU hMenu, UINT idFirst, UINT idLast, UINT idCheck, UINT uFlags)
{
    Menu* owner = nullptr;
    MenuItem* checked = NamedItem(hMenu, idCheck, uFlags, &owner);
    if (!checked || idFirst > idLast)
        return FALSE;
    // The range is positions of the menu, or commands of the menu that holds idCheck.
    for (size_t i = 0; i < owner->items.size(); ++i) {
        MenuItem& item = owner->items[i];
        // Commands 10 to 12 at positions 0 to 2 are named by 10 and 12 or, with MF_BYPOSITION, by
        // 0 and 2. Submenu entries inside the range are left alone.
        UINT key = (uFlags & MF_BYPOSITION) ? UINT(i) : item.id;
        if (key < idFirst || key > idLast || PeekMenu(item.subMenu))
            continue;
        // Compares the entries themselves and not their commands, so among entries sharing a
        // command just the one NamedItem found is checked.
        if (&item == checked) {
            item.type |= MFT_RADIOCHECK;
            item.state |= MF_CHECKED;
        } else {
            item.state &= ~MF_CHECKED;
        }
    }
    MenuChanged(owner->handle);
    return TRUE;
}

BOOL GetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPMENUITEMINFOW lpmii)
{
    if (!ValidInfo(lpmii))
        return FALSE;
    MenuItem* item = NamedItem(hMenu, uItem, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!item)
        return FALSE;
    // cch is the buffer's capacity on the way in and the text length on the way out. It is passed
    // by value as the capacity, so CopyText can write the result to the same field. Without a
    // buffer it receives the full length, and for a separator 0.
    if (lpmii->fMask & MIIM_TYPE) {
        lpmii->fType = item->type;
        if (!(item->type & MFT_SEPARATOR) && lpmii->dwTypeData)
            CopyText(item->text, lpmii->dwTypeData, lpmii->cch, &lpmii->cch);
        else
            lpmii->cch = (item->type & MFT_SEPARATOR) ? 0 : UINT(item->text.size());
    }
    if (lpmii->fMask & MIIM_STATE)
        lpmii->fState = item->state;
    if (lpmii->fMask & MIIM_ID)
        lpmii->wID = item->id;
    if (lpmii->fMask & MIIM_SUBMENU)
        lpmii->hSubMenu = PeekMenu(item->subMenu) ? item->subMenu : nullptr;
    if (lpmii->fMask & MIIM_CHECKMARKS)
        lpmii->hbmpChecked = lpmii->hbmpUnchecked = nullptr;
    if (lpmii->fMask & MIIM_DATA)
        lpmii->dwItemData = item->data;
    return TRUE;
}

namespace {

// Applies what a MENUITEMINFOW sets to an item of `menu`.
bool ApplyInfo(Menu* menu, MenuItem& item, const MENUITEMINFOW& info)
{
    // Tested before anything else, so an unsupported type is refused before a submenu is attached.
    if ((info.fMask & MIIM_TYPE) && (info.fType & (MFT_BITMAP | MFT_OWNERDRAW))) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    // The one step below that can fail, so it comes before the other fields are set. A null handle
    // takes the submenu off the entry.
    if (info.fMask & MIIM_SUBMENU) {
        if (info.hSubMenu && !AttachPopup(menu, info.hSubMenu))
            return false;
        item.subMenu = info.hSubMenu;
    }
    if (info.fMask & MIIM_TYPE) {
        item.type = info.fType;
        // A separator drops any text given with it, and a null pointer leaves the text empty.
        item.text = (info.fType & MFT_SEPARATOR) || !info.dwTypeData ? u"" : info.dwTypeData;
    }
    // Replaces the whole state, so a bit not passed in is cleared. Bits other than these four are
    // dropped.
    if (info.fMask & MIIM_STATE)
        item.state = info.fState & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT);
    if (info.fMask & MIIM_ID)
        item.id = info.wID;
    if (info.fMask & MIIM_DATA)
        item.data = info.dwItemData;
    return true;
}

}  // namespace

BOOL SetMenuItemInfoW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPCMENUITEMINFOW lpmii)
{
    if (!ValidInfo(lpmii))
        return FALSE;
    Menu* owner = nullptr;
    MenuItem* item = NamedItem(hMenu, uItem, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND, &owner);
    if (!item)
        return FALSE;
    // The changes go to a copy, so a refused request leaves the entry in the menu as it was.
    MenuItem changed = *item;
    if (!ApplyInfo(owner, changed, *lpmii))
        return FALSE;
    *item = std::move(changed);
    MenuChanged(owner->handle);
    return TRUE;
}

BOOL InsertMenuItemW(HMENU hMenu, UINT uItem, BOOL fByPosition, LPCMENUITEMINFOW lpmii)
{
    if (!ValidInfo(lpmii))
        return FALSE;
    Menu* menu = FindMenu(hMenu);
    if (!menu)
        return FALSE;
    // Starts from a default item, so fields not named in fMask keep their defaults.
    MenuItem item;
    // InsertItem runs just when the information was accepted, so a refused item never enters the
    // menu.
    return ApplyInfo(menu, item, *lpmii) &&
           InsertItem(menu, uItem, fByPosition ? MF_BYPOSITION : MF_BYCOMMAND, std::move(item));
}
