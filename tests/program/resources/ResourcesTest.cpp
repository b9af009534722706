// The main window's menus, accelerators and toolbar bitmap as the device
// loads them from the program's resource table.
#include <string>
#include <vector>

#include <windows.h>
#include <qev/script.h>

#include <TestDevice.h>

#include "resources/Accelerators.h"
#include "resources/Bitmaps.h"
#include "resources/Commands.h"
#include "resources/Menus.h"

namespace qev::test {
namespace {

// Loads the program's menus, accelerator table and toolbar bitmap by resource id from the running
// executable and compares them with tables of literals. The fixture registers the three groups
// before each test, so the Load calls in the test bodies depend on its set-up. Menus are flattened
// to text and compared whole, which makes a missing, extra or moved entry show as a difference of
// strings. For the accelerators, key input runs through a message loop into a window whose
// procedure adds command ids to a shared vector, and that vector has to be emptied before each
// key's loop.
class ResourcesTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        RegisterMenus(GetModuleHandleW(nullptr));
        RegisterAccelerators(GetModuleHandleW(nullptr));
        RegisterBitmaps(GetModuleHandleW(nullptr));
    }
};

// A menu level as text: "id text" per command, "-" per separator, and
// "[text]" per popup, one entry per line.
std::string Describe(HMENU menu)
{
    std::string out;
    // The count is -1 for a null or invalid menu, so the loop does not run and the text comes back
    // empty.
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        WCHAR text[64] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_TYPE | MIIM_SUBMENU;
        info.dwTypeData = text;
        // The count is in characters and includes the zero, so up to 63 characters of a text are
        // kept. The call overwrites it with the text's length; info is built anew for each item
        // and so starts from 64 again.
        info.cch = 64;
        GetMenuItemInfoW(menu, UINT(i), TRUE, &info);
        if (info.fType & MFT_SEPARATOR)
            out += "-\n";
        else if (info.hSubMenu)
            out += "[" + U8(text) + "]\n";
        else
            out += std::to_string(info.wID) + " " + U8(text) + "\n";
    }
    return out;
}

std::string DescribePopup(UINT id, int position)
{
    HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    if (!menu)
        return "no menu " + std::to_string(id);
    // The submenu belongs to the menu and dies with it, so its text is taken before DestroyMenu.
    std::string out = Describe(GetSubMenu(menu, position));
    DestroyMenu(menu);
    return out;
}

TEST_F(ResourcesTest, MainMenuHoldsFourPopupsInBothLanguages)
{
    struct Case {
        UINT id;
        const char* bar;
        const char* popups[4];
    } cases[] = {
        {IDR_MAIN_MENU_E, "[File]\n[Edit]\n[New]\n[View]\n",
         {"40101 Import Registry ...\n40102 Export Registry ...\n-\n40103 Exit\n",
          "40201 Modify\n-\n40202 Delete\n40203 Rename\n-\n40204 Cut\n40205 Copy\n40206 Paste\n-\n40207 Select All\n",
          "40301 Key\n-\n40302 String\n40303 Dword\n40304 Binary\n40305 Multi String\n",
          "40401 Vertical\n40402 Options...\n-\n40403 Refresh\n-\n40901 About...\n"}},
        {IDR_MAIN_MENU_J, "[ﾌｧｲﾙ]\n[編集]\n[新規]\n[表示]\n",
         {"40101 ﾚｼﾞｽﾄﾘの取り込み...\n40102 ﾚｼﾞｽﾄﾘの書き出し...\n-\n40103 終了\n",
          "40201 変更\n-\n40202 削除\n40203 名前の変更\n-\n40204 切り取り\n40205 コピー\n40206 張り付け\n-\n40207 全てを選択\n",
          "40301 ｷｰ\n-\n40302 文字列\n40303 DWORD 値\n40304 ﾊﾞｲﾅﾘ\n40305 複数文字列\n",
          "40401 縦表示\n40402 ｵﾌﾟｼｮﾝ...\n-\n40403 最新の情報に更新\n-\n40901 ﾊﾞｰｼﾞｮﾝ情報...\n"}},
    };
    for (const Case& c : cases) {
        HMENU menu = LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(c.id));
        ASSERT_TRUE(menu) << c.id;
        EXPECT_EQ(Describe(menu), c.bar) << c.id;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Describe(GetSubMenu(menu, i)), c.popups[i]) << c.id << " popup " << i;
        EXPECT_TRUE(DestroyMenu(menu));
    }
}

TEST_F(ResourcesTest, PanePopupsOfferBackgroundAndItemCommands)
{
    // The menu call returns texts as stored, so mnemonic marks stay in the expected strings, as in
    // "(&S)".
    struct Case {
        UINT id;
        int position;
        const char* items;
    } cases[] = {
        {IDR_VALUE_POPUP_E, 0, "40206 Paste\n-\n40302 New String\n40303 New Dword\n40304 New Binary\n40305 New Multi String\n"},
        {IDR_VALUE_POPUP_E, 1, "40201 Modify\n-\n40202 Delete\n40203 Rename\n-\n40204 Cut\n40205 Copy\n"},
        {IDR_VALUE_POPUP_J, 0, "40206 張り付け\n-\n40302 新規 文字列(&S)\n40303 新規 DWORD 値(&W)\n40304 新規 ﾊﾞｲﾅﾘ(&B)\n40305 新規 複数文字列(&M)\n"},
        {IDR_VALUE_POPUP_J, 1, "40201 変更\n-\n40202 削除\n40203 名前の変更\n-\n40204 切り取り\n40205 コピー\n"},
        {IDR_KEY_POPUP_E, 0, "40301 New Key\n"},
        {IDR_KEY_POPUP_E, 1, "40202 Delete\n40203 Rename\n"},
        {IDR_KEY_POPUP_J, 0, "40301 新規 ｷｰ\n"},
        {IDR_KEY_POPUP_J, 1, "40202 削除\n40203 名前の変更\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribePopup(c.id, c.position), c.items) << c.id << " popup " << c.position;
}

std::vector<WORD> g_commands;

// The low word of wParam is the command id; the high word, 1 for an accelerator, is dropped.
LRESULT CALLBACK RecordCommands(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        g_commands.push_back(LOWORD(wParam));
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(ResourcesTest, AcceleratorTableTurnsTheMainKeysIntoCommands)
{
    HACCEL accel = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATOR_MAIN));
    ASSERT_TRUE(accel);
    WNDCLASSW wc{};
    wc.lpfnWndProc = RecordCommands;
    wc.lpszClassName = u"AccelTarget";
    ASSERT_TRUE(RegisterClassW(&wc));
    HWND hwnd = CreateWindowExW(0, u"AccelTarget", u"", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    SetFocus(hwnd);
    // The rows with 0 check that modifiers must match exactly: F3 finds the next match but
    // shift+F3 gives nothing, and Delete cuts only with shift.
    struct Case {
        const char* key;
        WORD command;  // 0: the key is no accelerator
    } cases[] = {
        {"key F1", IDM_HELP_ABOUT}, {"key shift+Delete", IDM_EDIT_CUT}, {"key ctrl+Insert", IDM_EDIT_COPY},
        {"key shift+Insert", IDM_EDIT_PASTE}, {"key ctrl+a", IDM_EDIT_SELECTALL}, {"key ctrl+c", IDM_EDIT_COPY},
        {"key ctrl+q", IDM_FILE_EXIT}, {"key ctrl+v", IDM_EDIT_PASTE}, {"key ctrl+x", IDM_EDIT_CUT},
        {"key ctrl+f", IDM_EDIT_FIND}, {"key F3", IDM_EDIT_FINDNEXT}, {"key f", 0}, {"key shift+F3", 0},
        {"key Delete", 0}, {"key Insert", 0}, {"key q", 0}, {"key shift+q", 0}, {"key F2", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(device::RunCommand(c.key)) << c.key;
        g_commands.clear();
        MSG msg;
        // Takes what is queued and ends when the queue is empty, where GetMessage would wait.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Sends WM_COMMAND straight to the window procedure before it returns, so a message it
            // has used must not be dispatched as well.
            if (TranslateAcceleratorW(hwnd, accel, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        std::vector<WORD> expected;
        if (c.command)
            expected.push_back(c.command);
        // Comparing whole lists also catches a command that arrives twice.
        EXPECT_EQ(g_commands, expected) << c.key;
    }
    DestroyWindow(hwnd);
    EXPECT_TRUE(DestroyAcceleratorTable(accel));
}

TEST_F(ResourcesTest, ToolbarBitmapIsAStripOfSixImages)
{
    HBITMAP bitmap = LoadBitmapW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDB_TOOLBAR));
    ASSERT_TRUE(bitmap);
    BITMAP info{};
    // GetObjectW returns the number of bytes it stored, so a full BITMAP means the sizes checked
    // below are filled in.
    ASSERT_EQ(GetObjectW(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 6 * 16);
    EXPECT_EQ(info.bmHeight, 16);
    DeleteObject(bitmap);
}

}  // namespace
}  // namespace qev::test
