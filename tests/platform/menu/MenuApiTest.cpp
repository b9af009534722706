// Menus as handles: building and changing them, reading their items back,
// the documented return values of EnableMenuItem, CheckMenuItem and
// GetMenuState, LoadMenuW from a resource, and stale handles.
#include <string>

#include <windows.h>

#include <TestDevice.h>

#include "MenuTemplate.h"

namespace qev::test {
namespace {

// Exercises the Win32 menu calls on a small two-level menu that SetUp builds afresh for each test.
// The tests read, change and reread it through menu_ and recent_, and Text fetches captions for
// them. recent_ hangs below menu_, so destroying menu_ ends both handles, while a test that
// detaches recent_ has to destroy it itself. The resource tests instead pass bytes from
// MenuTemplate through RegisterMenu to LoadMenuW. Failures are checked by return value and, in
// many places, by GetLastError too.
class MenuApiTest : public DeviceTest {
protected:
    // File: Open (10), separator, Recent ▸ {One (21), Two (22)}, Exit (11, grayed).
    void SetUp() override
    {
        DeviceTest::SetUp();
        menu_ = CreatePopupMenu();
        recent_ = CreatePopupMenu();
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests can use
        // both handles without checking them again.
        ASSERT_TRUE(menu_ && recent_);
        ASSERT_TRUE(AppendMenuW(recent_, MF_STRING, 21, u"&One"));
        ASSERT_TRUE(AppendMenuW(recent_, MF_STRING, 22, u"&Two"));
        ASSERT_TRUE(AppendMenuW(menu_, MF_STRING, 10, u"&Open\tCtrl+O"));
        ASSERT_TRUE(AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr));
        // With MF_POPUP the id parameter carries the submenu's handle, so this item has no command
        // id of its own and reads back as UINT(-1). From here on menu_ owns recent_.
        ASSERT_TRUE(AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_), u"&Recent"));
        ASSERT_TRUE(AppendMenuW(menu_, MF_STRING | MF_GRAYED, 11, u"E&xit"));
    }

    static std::u16string Text(HMENU menu, UINT item, UINT flags)
    {
        // Zero-filled, and the result of GetMenuStringW is ignored, so a lookup that writes
        // nothing yields an empty string. Captions longer than 63 characters would be cut.
        WCHAR buffer[64] = {};
        GetMenuStringW(menu, item, buffer, 64, flags);
        return buffer;
    }

    HMENU menu_ = nullptr;
    HMENU recent_ = nullptr;
};

TEST_F(MenuApiTest, ItemsReadBackByPositionAndCommand)
{
    EXPECT_TRUE(IsMenu(menu_));
    EXPECT_EQ(GetMenuItemCount(menu_), 4);
    // One row per position of the fixture's menu. For the popup GetMenuState packs two values:
    // MF_POPUP is 0x10 and the two items of recent_ add 2 << 8, which gives 0x210.
    struct Case {
        int position;
        UINT id;
        HMENU sub;
        const char16_t* text;
        UINT state;
    } cases[] = {
        {0, 10, nullptr, u"&Open\tCtrl+O", MF_ENABLED},
        {1, 0, nullptr, u"", MF_SEPARATOR},
        {2, UINT(-1), recent_, u"&Recent", MF_POPUP | (2 << 8)},  // a popup: its item count in the high byte
        {3, 11, nullptr, u"E&xit", MF_GRAYED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(GetMenuItemID(menu_, c.position), c.id);
        EXPECT_EQ(GetSubMenu(menu_, c.position), c.sub);
        EXPECT_EQ(Text(menu_, UINT(c.position), MF_BYPOSITION), c.text);
        EXPECT_EQ(GetMenuState(menu_, UINT(c.position), MF_BYPOSITION), c.state);
    }
    // By command the submenus are searched too.
    EXPECT_EQ(Text(menu_, 22, MF_BYCOMMAND), u"&Two");
    EXPECT_EQ(GetMenuState(menu_, 22, MF_BYCOMMAND), UINT(MF_ENABLED));
    // 99 is in neither menu, so the search through the submenu also ends without a match.
    EXPECT_EQ(GetMenuState(menu_, 99, MF_BYCOMMAND), UINT(-1));
    // Position 4 is one past the end. The popup at position 2 gives the same UINT(-1), so this
    // value alone does not tell a popup from a missing item.
    EXPECT_EQ(GetMenuItemID(menu_, 4), UINT(-1));
    EXPECT_EQ(GetSubMenu(menu_, -1), nullptr);
}

// Runs the rows in order on one menu, so each row starts from the state the earlier ones left.
// "gray it again" returns MF_GRAYED only because the row before grayed item 10, and "check" reads
// back as plain MF_CHECKED only because "enable it" had removed the gray bit. Exit starts out
// grayed from SetUp, hence MF_GRAYED as the previous state in "disable by position". Reordering or
// inserting rows means recomputing the expected values.
TEST_F(MenuApiTest, EnableAndCheckReturnThePreviousStateOrMinusOne)
{
    struct Case {
        const char* what;
        bool check;  // CheckMenuItem, else EnableMenuItem
        UINT item;
        UINT flags;
        DWORD result;
        UINT stateAfter;  // GetMenuState of the item by the same flags
    } cases[] = {
        {"gray an enabled item", false, 10, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED},
        {"gray it again", false, 10, MF_BYCOMMAND | MF_GRAYED, MF_GRAYED, MF_GRAYED},
        {"enable it", false, 10, MF_BYCOMMAND | MF_ENABLED, MF_GRAYED, MF_ENABLED},
        {"disable by position", false, 3, MF_BYPOSITION | MF_DISABLED, MF_GRAYED, MF_DISABLED},
        {"an item of the submenu", false, 21, MF_BYCOMMAND | MF_GRAYED, MF_ENABLED, MF_GRAYED},
        {"no such command", false, 99, MF_BYCOMMAND | MF_GRAYED, 0xFFFFFFFF, UINT(-1)},
        {"no such position", false, 9, MF_BYPOSITION | MF_GRAYED, 0xFFFFFFFF, UINT(-1)},
        {"check", true, 10, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
        {"check again", true, 10, MF_BYCOMMAND | MF_CHECKED, MF_CHECKED, MF_CHECKED},
        {"uncheck", true, 10, MF_BYCOMMAND | MF_UNCHECKED, MF_CHECKED, MF_ENABLED},
        {"check in the submenu", true, 22, MF_BYCOMMAND | MF_CHECKED, MF_UNCHECKED, MF_CHECKED},
        {"check a missing item", true, 98, MF_BYCOMMAND | MF_CHECKED, 0xFFFFFFFF, UINT(-1)},
    };
    for (const Case& c : cases) {
        // Kept as a DWORD so that the -1 for a missing item compares equal to 0xFFFFFFFF for both
        // functions.
        DWORD result = c.check ? CheckMenuItem(menu_, c.item, c.flags) : EnableMenuItem(menu_, c.item, c.flags);
        EXPECT_EQ(result, c.result) << c.what;
        // The mask keeps only the addressing mode: MF_BYPOSITION stays, and MF_BYCOMMAND is 0, so
        // the state bits meant for the change do not reach the query.
        EXPECT_EQ(GetMenuState(menu_, c.item, c.flags & MF_BYPOSITION), c.stateAfter) << c.what;
    }
}

TEST_F(MenuApiTest, InsertDeleteRemoveAndModify)
{
    // The ids start as 10, 0, popup, 11. Inserting 5 at position 0 moves them all up, 6 goes in
    // front of command 11, and position UINT(-1) means the end, so 7 comes last.
    ASSERT_TRUE(InsertMenuW(menu_, 0, MF_BYPOSITION | MF_STRING, 5, u"First"));
    ASSERT_TRUE(InsertMenuW(menu_, 11, MF_BYCOMMAND | MF_STRING | MF_CHECKED, 6, u"Before exit"));
    ASSERT_TRUE(InsertMenuW(menu_, UINT(-1), MF_BYPOSITION | MF_STRING, 7, u"Last"));
    ASSERT_TRUE(InsertMenuW(menu_, 22, MF_BYCOMMAND | MF_STRING, 23, u"Before two"));  // into the submenu
    // A by-command insert needs an existing item to go in front of. The count of 7 below also
    // shows that this failed call added nothing.
    EXPECT_FALSE(InsertMenuW(menu_, 99, MF_BYCOMMAND | MF_STRING, 8, u"Nowhere"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MENU_ITEM_NOT_FOUND));
    const UINT expected[] = {5, 10, 0, UINT(-1), 6, 11, 7};
    ASSERT_EQ(GetMenuItemCount(menu_), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(GetMenuItemID(menu_, i), expected[i]) << i;
    // recent_ now holds 21, 23, 22, because the insert before command 22 was carried out in the
    // submenu where that command lives.
    EXPECT_EQ(GetMenuItemID(recent_, 1), 23u);
    EXPECT_EQ(GetMenuState(menu_, 6, MF_BYCOMMAND), UINT(MF_CHECKED));

    // The id changes along with the text, from 5 to 50, so later lookups by command have to use
    // 50. The item keeps position 0.
    ASSERT_TRUE(ModifyMenuW(menu_, 5, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 50, u"Changed"));
    EXPECT_EQ(Text(menu_, 50, MF_BYCOMMAND), u"Changed");
    EXPECT_EQ(GetMenuState(menu_, 0, MF_BYPOSITION), UINT(MF_GRAYED));

    // RemoveMenu leaves the popup alive, DeleteMenu takes it along.
    HMENU other = CreatePopupMenu();
    // Other becomes the eighth item, at position 7. Removing Recent at position 3 moves it to 6,
    // which is why the delete below computes the last position from the current count.
    ASSERT_TRUE(AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(other), u"Other"));
    ASSERT_TRUE(RemoveMenu(menu_, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(recent_));
    ASSERT_TRUE(DeleteMenu(menu_, UINT(GetMenuItemCount(menu_) - 1), MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(other));
    ASSERT_TRUE(DeleteMenu(menu_, 6, MF_BYCOMMAND));
    // The same delete a second time finds no command 6 any more. Of the eight items three are gone
    // by now, Recent, Other and 6, which leaves the five counted below.
    EXPECT_FALSE(DeleteMenu(menu_, 6, MF_BYCOMMAND));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MENU_ITEM_NOT_FOUND));
    EXPECT_EQ(GetMenuItemCount(menu_), 5);
    // Once removed, recent_ belongs to no menu, so destroying menu_ would no longer free it.
    DestroyMenu(recent_);
}

TEST_F(MenuApiTest, RadioItemsAndItemInfo)
{
    HMENU view = CreatePopupMenu();
    // 31 starts out checked, so the radio call has an old mark to clear as well as a new one to
    // set.
    for (UINT id = 31; id <= 34; ++id)
        AppendMenuW(view, MF_STRING | (id == 31 ? MF_CHECKED : 0), id, u"View");
    ASSERT_TRUE(CheckMenuRadioItem(view, 31, 33, 32, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(view, 31, MF_BYCOMMAND), UINT(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(view, 32, MF_BYCOMMAND), UINT(MF_CHECKED | MFT_RADIOCHECK));
    // The same four items by position: 0 to 3 covers 31 to 34, and position 3 is 34. The check has
    // to leave 32, which the first call had marked.
    ASSERT_TRUE(CheckMenuRadioItem(view, 0, 3, 3, MF_BYPOSITION));
    EXPECT_EQ(GetMenuState(view, 32, MF_BYCOMMAND) & MF_CHECKED, 0u);
    EXPECT_EQ(GetMenuState(view, 34, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    // 99 matches none of the items, so there is nothing to mark and the call reports failure.
    EXPECT_FALSE(CheckMenuRadioItem(view, 31, 34, 99, MF_BYCOMMAND));

    // Room for four characters and the terminator, fewer than the caption has, to force a cut. cch
    // goes in as the buffer size, 5, and comes back as the characters copied, 4.
    WCHAR text[5] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    info.dwTypeData = text;
    info.cch = 5;
    ASSERT_TRUE(GetMenuItemInfoW(menu_, 0, TRUE, &info));
    EXPECT_EQ(std::u16string(text), u"&Ope");  // cut to the buffer, terminated
    EXPECT_EQ(info.cch, 4u);
    EXPECT_EQ(info.wID, 10u);
    EXPECT_EQ(info.fType, UINT(MFT_STRING));
    EXPECT_EQ(info.hSubMenu, nullptr);
    // Without a buffer cch is output only, so the 4 left over from the first call does not limit
    // the 7 characters of "&Recent".
    info.dwTypeData = nullptr;
    ASSERT_TRUE(GetMenuItemInfoW(menu_, 2, TRUE, &info));
    EXPECT_EQ(info.cch, 7u);  // without a buffer: the text's length
    EXPECT_EQ(info.hSubMenu, recent_);

    MENUITEMINFOW change{};
    change.cbSize = sizeof(change);
    // MIIM_ID is not in the mask, so the item keeps command 10 and can still be found by it below.
    // The state is replaced as a whole: checked and grayed together.
    change.fMask = MIIM_STATE | MIIM_DATA | MIIM_TYPE;
    change.fType = MFT_STRING;
    change.fState = MFS_CHECKED | MFS_GRAYED;
    change.dwItemData = 1234;
    change.dwTypeData = const_cast<LPWSTR>(u"Renamed");
    ASSERT_TRUE(SetMenuItemInfoW(menu_, 10, FALSE, &change));
    EXPECT_EQ(Text(menu_, 10, MF_BYCOMMAND), u"Renamed");
    EXPECT_EQ(GetMenuState(menu_, 10, MF_BYCOMMAND), UINT(MF_CHECKED | MFS_GRAYED));  // MFS_GRAYED is both bits
    info.fMask = MIIM_DATA;
    ASSERT_TRUE(GetMenuItemInfoW(menu_, 10, FALSE, &info));
    EXPECT_EQ(info.dwItemData, 1234u);
    EXPECT_FALSE(GetMenuItemInfoW(menu_, 77, FALSE, &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MENU_ITEM_NOT_FOUND));
    // A size that does not fit the structure. Command 10 exists, so the error comes from the size
    // check and not from a failed lookup.
    info.cbSize = 8;
    EXPECT_FALSE(GetMenuItemInfoW(menu_, 10, FALSE, &info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    DestroyMenu(view);
}

TEST_F(MenuApiTest, StaleAndForeignHandlesFailCleanly)
{
    HMENU stale = CreatePopupMenu();
    ASSERT_TRUE(DestroyMenu(stale));
    HMENU reused = CreatePopupMenu();  // may take the same slot: the old handle stays stale
    // Even if the new menu takes over the old slot, its handle value must differ, or the stale
    // handle would reach the new menu.
    ASSERT_NE(reused, stale);
    ASSERT_TRUE(DestroyMenu(menu_));
    EXPECT_FALSE(IsMenu(recent_));  // destroyed with the menu that held it
    HWND window = CreateWindowExW(0, u"Static", u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Different ways to be invalid: destroyed directly, destroyed along with its parent, null, a
    // live handle of another kind, and a made-up number.
    const HMENU bad[] = {stale, menu_, recent_, nullptr, reinterpret_cast<HMENU>(window),
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(0x12345))};
    for (HMENU h : bad) {
        SCOPED_TRACE(reinterpret_cast<UINT_PTR>(h));
        EXPECT_FALSE(IsMenu(h));
        // Cleared before the call, so the error read afterwards was set by this call and not left
        // by an earlier one.
        SetLastError(0);
        EXPECT_EQ(GetMenuItemCount(h), -1);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
        SetLastError(0);
        EXPECT_EQ(EnableMenuItem(h, 10, MF_GRAYED), 0xFFFFFFFF);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
        EXPECT_EQ(CheckMenuItem(h, 10, MF_CHECKED), 0xFFFFFFFF);
        EXPECT_FALSE(AppendMenuW(h, MF_STRING, 1, u"x"));
        EXPECT_FALSE(DeleteMenu(h, 0, MF_BYPOSITION));
        EXPECT_EQ(GetSubMenu(h, 0), nullptr);
        EXPECT_EQ(GetMenuItemID(h, 0), UINT(-1));
        SetLastError(0);
        EXPECT_FALSE(DestroyMenu(h));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
        // The owner window is valid here, so only the menu handle can be the cause of the failure.
        EXPECT_FALSE(TrackPopupMenuEx(h, 0, 0, 0, window, nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    }
    // A stale popup cannot be attached; neither can a menu below itself.
    EXPECT_FALSE(AppendMenuW(reused, MF_POPUP, reinterpret_cast<UINT_PTR>(stale), u"Stale"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
    HMENU inner = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(reused, MF_POPUP, reinterpret_cast<UINT_PTR>(inner), u"Inner"));
    // inner already sits below reused, so attaching reused to it would close a ring, and a walk
    // through the submenus would have no end.
    EXPECT_FALSE(AppendMenuW(inner, MF_POPUP, reinterpret_cast<UINT_PTR>(reused), u"Loop"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(AppendMenuW(reused, MF_POPUP, reinterpret_cast<UINT_PTR>(reused), u"Self"));
    // Takes inner along, since it was attached successfully. The refused attachments changed
    // nothing about who owns what.
    DestroyMenu(reused);
    DestroyWindow(window);
}

TEST_F(MenuApiTest, MenusOfAStoppedDeviceAreStale)
{
    // Starting a device again invalidates the handles SetUp made, the top menu and its submenu
    // alike, although no DestroyMenu was called.
    StartDevice("C");
    EXPECT_FALSE(IsMenu(menu_));
    EXPECT_EQ(GetMenuItemCount(recent_), -1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_MENU_HANDLE));
}

TEST_F(MenuApiTest, LoadMenuReadsTheResourceTemplate)
{
    // The entries are a flat list in depth-first order: a popup's items follow it directly, and
    // MF_END closes the current level. Edit carries MF_END as the last top-level entry, yet its
    // own items still follow. Deep ends More, and Delete then ends Edit.
    RegisterMenu(102, MenuTemplate({
                          {MF_POPUP, 0, u"&File"},
                          {0, 40101, u"Import ..."},
                          {0, 0, u""},  // a separator
                          {MF_END, 40103, u"E&xit"},
                          {MF_POPUP | MF_END, 0, u"Edit"},
                          {MF_GRAYED, 40201, u"Modify"},
                          {MF_POPUP, 0, u"More"},
                          {MF_CHECKED | MF_END, 40301, u"Deep"},
                          {MF_END, 40202, u"Delete"},
                      }));
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(102));
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0), edit = GetSubMenu(menu, 1);
    ASSERT_TRUE(file && edit);
    EXPECT_EQ(Text(menu, 0, MF_BYPOSITION), u"&File");
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 40101u);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), UINT(MF_SEPARATOR));
    EXPECT_EQ(Text(file, 40103, MF_BYCOMMAND), u"E&xit");
    // Modify, the popup More and Delete: the nested item Deep does not count here.
    EXPECT_EQ(GetMenuItemCount(edit), 3);
    EXPECT_EQ(GetMenuState(edit, 40201, MF_BYCOMMAND), UINT(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, 40301, MF_BYCOMMAND), UINT(MF_CHECKED));  // found in the nested popup
    EXPECT_EQ(GetMenuItemID(edit, 2), 40202u);
    // The loaded menu is the caller's: destroying it takes its popups along.
    ASSERT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(file));
    EXPECT_FALSE(IsMenu(GetSubMenu(edit, 1)));
}

TEST_F(MenuApiTest, LoadMenuRefusesMissingAndBrokenTemplates)
{
    const std::vector<BYTE>& good = MenuTemplate({{MF_POPUP | MF_END, 0, u"File"}, {MF_END, 1, u"Exit"}});
    // The last text, "Exit" with its terminator, takes 10 bytes. Dropping 3 leaves 7, which ends
    // in the middle of the "t".
    std::vector<BYTE> cut(good.begin(), good.end() - 3);          // ends inside the last text
    std::vector<BYTE> open(good.begin(), good.end());
    // The last item is 2 bytes of flags, 2 of id and 10 of text, 14 in all, so this is the low
    // byte of its flags, where MF_END (0x80) sits.
    open[open.size() - 14] = 0;                                   // the last item loses MF_END
    std::vector<BYTE> version(good.begin(), good.end());
    // The template begins with its version number, and this sets the low byte of it.
    version[0] = 1;
    // Static, so the bytes handed to RegisterMenu stay valid after the test returns. The order
    // matters: entry i is registered as 301 + i and has to match the rows below. 300 stays
    // unregistered.
    static std::vector<std::vector<BYTE>> kept{cut, open, version};
    struct Case {
        const char* what;
        WORD id;
        DWORD error;
    } cases[] = {
        {"missing", 300, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"cut short", 301, ERROR_INVALID_DATA},
        {"no end mark", 302, ERROR_INVALID_DATA},
        {"unknown version", 303, ERROR_INVALID_DATA},
    };
    RegisterMenu(299, good);
    for (size_t i = 0; i < kept.size(); ++i)
        RegisterMenu(WORD(301 + i), kept[i]);
    // The undamaged template has to load, which ties the failures below to the damage and not to
    // the template itself.
    HMENU fine = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(299));
    EXPECT_TRUE(fine);
    DestroyMenu(fine);
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id)), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
}

}  // namespace
}  // namespace qev::test
