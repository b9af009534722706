// Menus: the handle table and the functions that build, change and read
// menus. A handle is a tag in its top byte, the slot's generation in the
// next and the slot index in the low 16 bits, so a handle that outlived its
// menu never reaches the slot's next menu and no other kind of handle
// passes for a menu.
#include <algorithm>
#include <memory>

#include "crt/handletable.h"
#include "user/menu.h"
#include "user/user.h"

namespace qev::user {

namespace {

constexpr ULONG_PTR kMenuTag = 0x4D000000;
constexpr ULONG_PTR kTagMask = 0xFF000000;
constexpr ULONG_PTR kSlotMask = 0xFFFF;
constexpr int kMaxDepth = 32;  // submenus nest no deeper than this

struct MenuEncoding {
    using Handle = HMENU;
    static constexpr std::size_t kFirstSlot = 1;  // no handle is the bare tag
    static constexpr std::size_t kMaxSlots = kSlotMask + 1;
    static constexpr std::uint32_t kMaxGeneration = 0xFF;
    static constexpr std::size_t kSlotsBeforeReuse = 0;
    static constexpr bool kReuseOldestFirst = false;
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned)
    {
        return kMenuTag | (ULONG_PTR(generation) << 16) | slot;
    }
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
    {
        if ((value & ~ULONG_PTR(0xFFFFFFFF)) || (value & kTagMask) != kMenuTag)
            return false;
        slot = value & kSlotMask;
        generation = std::uint32_t(value >> 16) & kMaxGeneration;
        kind = 0;
        return true;
    }
    static void Refuse() { SetLastError(ERROR_INVALID_MENU_HANDLE); }
};

using MenuTable = crt::HandleTable<std::unique_ptr<Menu>, MenuEncoding>;

MenuTable& State()
{
    static MenuTable& table = *new MenuTable;
    return table;
}

void Free(Menu* menu)
{
    MenuTable& table = State();
    if (table.Peek(menu->handle))
        table.Remove(menu->handle);
}

// Destroys a menu and the popups its items open.
void Destroy(Menu* menu, int depth)
{
    std::vector<MenuItem> items = std::move(menu->items);
    Free(menu);
    if (depth >= kMaxDepth)
        return;
    for (const MenuItem& item : items) {
        if (Menu* sub = PeekMenu(item.subMenu))
            Destroy(sub, depth + 1);
    }
}

MenuItem* FindByCommand(Menu* menu, UINT id, Menu** owner, int depth)
{
    for (MenuItem& item : menu->items) {
        Menu* sub = PeekMenu(item.subMenu);
        if (!sub && item.id == id) {
            if (owner)
                *owner = menu;
            return &item;
        }
        if (sub && depth < kMaxDepth) {
            if (MenuItem* found = FindByCommand(sub, id, owner, depth + 1))
                return found;
        }
    }
    return nullptr;
}

// Whether `inner` is `outer` or a popup somewhere below it (a loop if it
// were attached to `outer`'s items).
bool Contains(const Menu* outer, HMENU inner, int depth = 0)
{
    if (outer->handle == inner)
        return true;
    if (depth >= kMaxDepth)
        return true;  // too deep to tell: refuse it as if it were a loop
    for (const MenuItem& item : outer->items) {
        const Menu* sub = PeekMenu(item.subMenu);
        if (sub && Contains(sub, inner, depth + 1))
            return true;
    }
    return false;
}

// An item as AppendMenuW, InsertMenuW and ModifyMenuW describe it; false
// with the last error set when the description cannot be used.
bool ItemFromFlags(Menu* menu, UINT flags, UINT_PTR idOrMenu, LPCWSTR text, MenuItem* item)
{
    if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return false;
    }
    item->type = flags & (MF_SEPARATOR | MF_MENUBREAK | MF_MENUBARBREAK);
    item->state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE);
    item->subMenu = nullptr;
    item->id = UINT(idOrMenu);
    if (flags & MF_POPUP) {
        auto sub = reinterpret_cast<HMENU>(idOrMenu);
        if (!AttachPopup(menu, sub))
            return false;
        item->subMenu = sub;
    }
    item->text = (flags & MF_SEPARATOR) || !text ? u"" : text;
    return true;
}

bool Insert(HMENU hMenu, UINT position, UINT flags, UINT_PTR idOrMenu, LPCWSTR text)
{
    Menu* menu = FindMenu(hMenu);
    if (!menu)
        return false;
    MenuItem item;
    return ItemFromFlags(menu, flags, idOrMenu, text, &item) && InsertItem(menu, position, flags, std::move(item));
}

// Takes an item out of its menu; its popup is destroyed when asked.
bool Take(HMENU hMenu, UINT position, UINT flags, bool destroyPopup)
{
    Menu* menu = FindMenu(hMenu);
    if (!menu)
        return false;
    Menu* owner = nullptr;
    MenuItem* item = FindItem(menu, position, flags, &owner);
    if (!item) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return false;
    }
    HMENU sub = item->subMenu;
    owner->items.erase(owner->items.begin() + (item - owner->items.data()));
    MenuChanged(owner->handle);
    if (destroyPopup && PeekMenu(sub))
        Destroy(PeekMenu(sub), 0);
    return true;
}

}  // namespace

// The item a call names, with the last error set when there is none.
MenuItem* NamedItem(HMENU hMenu, UINT position, UINT flags, Menu** owner)
{
    Menu* menu = FindMenu(hMenu);
    if (!menu)
        return nullptr;
    MenuItem* item = FindItem(menu, position, flags, owner);
    if (!item)
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
    return item;
}

bool AttachPopup(Menu* menu, HMENU popup)
{
    Menu* submenu = FindMenu(popup);
    if (!submenu)
        return false;
    if (Contains(submenu, menu->handle)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    submenu->popup = true;
    return true;
}

bool InsertItem(Menu* menu, UINT position, UINT flags, MenuItem item)
{
    Menu* target = menu;
    size_t index = std::min<size_t>(position, menu->items.size());
    if (!(flags & MF_BYPOSITION)) {
        MenuItem* before = FindByCommand(menu, position, &target, 0);
        if (!before) {
            SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
            return false;
        }
        index = size_t(before - target->items.data());
    }
    target->items.insert(target->items.begin() + LONG_PTR(index), std::move(item));
    MenuChanged(target->handle);
    return true;
}

Menu* PeekMenu(HMENU menu)
{
    std::unique_ptr<Menu>* held = State().Peek(menu);
    return held ? held->get() : nullptr;
}

Menu* FindMenu(HMENU menu)
{
    std::unique_ptr<Menu>* held = State().Find(menu);
    return held ? held->get() : nullptr;
}

Menu* NewMenu(bool popup)
{
    auto menu = std::make_unique<Menu>();
    Menu* made = menu.get();
    made->popup = popup;
    HMENU handle = State().Insert(std::move(menu));
    if (!handle) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;  // the table was full and did not keep the menu
    }
    made->handle = handle;
    return made;
}

void ResetMenus()
{
    // Generations keep counting, so handles of the previous device stay stale.
    State().Clear();
}

MenuItem* ItemAtPosition(Menu* menu, int position)
{
    if (!menu || position < 0 || size_t(position) >= menu->items.size())
        return nullptr;
    return &menu->items[size_t(position)];
}

MenuItem* FindItem(Menu* menu, UINT position, UINT flags, Menu** owner)
{
    if (flags & MF_BYPOSITION) {
        if (position >= menu->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        return &menu->items[position];
    }
    return FindByCommand(menu, position, owner, 0);
}

}  // namespace qev::user

using namespace qev::user;

HMENU CreateMenu()
{
    Menu* menu = NewMenu(false);
    return menu ? menu->handle : nullptr;
}

HMENU CreatePopupMenu()
{
    Menu* menu = NewMenu(true);
    return menu ? menu->handle : nullptr;
}

BOOL DestroyMenu(HMENU hMenu)
{
    Menu* menu = FindMenu(hMenu);
    if (!menu)
        return FALSE;
    Destroy(menu, 0);
    MenuChanged(hMenu);
    return TRUE;
}

BOOL IsMenu(HMENU hMenu)
{
    return PeekMenu(hMenu) != nullptr;
}

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    return Insert(hMenu, UINT(-1), (uFlags & ~MF_BYCOMMAND) | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    return Insert(hMenu, uPosition, uFlags, uIDNewItem, lpNewItem);
}

BOOL ModifyMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem)
{
    Menu* owner = nullptr;
    MenuItem* item = NamedItem(hMenu, uPosition, uFlags, &owner);
    if (!item)
        return FALSE;
    MenuItem changed;
    if (!ItemFromFlags(owner, uFlags, uIDNewItem, lpNewItem, &changed))
        return FALSE;
    HMENU old = item->subMenu;
    changed.data = item->data;
    *item = std::move(changed);
    // An item that no longer opens its popup takes the popup with it.
    if (old && old != item->subMenu && PeekMenu(old))
        DestroyMenu(old);
    MenuChanged(owner->handle);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    return Take(hMenu, uPosition, uFlags, true);
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    return Take(hMenu, uPosition, uFlags, false);
}
