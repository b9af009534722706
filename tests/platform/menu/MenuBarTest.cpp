// The menu bar in the main window's form: SHCreateMenuBar with
// SHCMBF_HMENU shows the menu's popups as text buttons; a tap opens the
// popup above the bar after WM_INITMENUPOPUP reached the owner, commands
// reach the owner as WM_COMMAND, and changes made through SHCMBM_GETMENU
// show in the popups. Also the menu bar resource's text buttons that open
// popups of its menu.
#include <cstdlib>
#include <string>

#include <aygshell.h>
#include <qev/resources.h>
#include <qev/script.h>

#include <TestDevice.h>

#include "MenuTemplate.h"
#include "MessageLog.h"

namespace qev::test {
namespace {

// Drives a menu bar through scripted taps and keys and checks what the owner window receives and
// what the screen shows. SetUp registers a menu, creates the frame and then its bar, and takes the
// menu handle from the bar. A test sets a script and runs a message loop; FrameProc ends that loop
// with the command's id, so the id becomes the loop's result. The log shared through
// MessageLog::Current shows which messages came before the command. Scripts have to be set before
// the loop starts.
constexpr WORD kMainMenu = 102;
constexpr WORD kBarResource = 210;
constexpr WORD kBarMenu = 211;
constexpr WORD kBarText = 212;

// Passes each message to LoggingProc and returns its result, but also turns WM_COMMAND into the
// end of the message loop. PostQuitMessage carries the command id out, for example 40103 for Exit.
// Destroying the frame gives 0, so a result of 0 means that the window closed without a command.
LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = LoggingProc(hwnd, message, wParam, lParam);
    if (message == WM_COMMAND)
        PostQuitMessage(LOWORD(wParam));
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    return result;
}

class MenuBarTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The tests rely on these ids and on Import being grayed: one test taps it in vain,
        // another enables it first. File, Edit and View take positions 0, 1 and 2 in the bar's
        // menu.
        RegisterMenu(kMainMenu, MenuTemplate({
                                    {MF_POPUP, 0, u"File"},
                                    {MF_GRAYED, 40101, u"Import ..."},
                                    {0, 40102, u"Export ..."},
                                    {0, 0, u""},
                                    {MF_END, 40103, u"Exit"},
                                    {MF_POPUP, 0, u"Edit"},
                                    {MF_END, 40201, u"Modify"},
                                    {MF_POPUP | MF_END, 0, u"View"},
                                    {MF_END, 40401, u"Vertical"},
                                }));
        WNDCLASSW wc{};
        wc.lpfnWndProc = FrameProc;
        wc.lpszClassName = u"Frame";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&wc);
        frame_ = CreateWindowExW(0, u"Frame", u"Frame", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(frame_);
        SHMENUBARINFO info{};
        info.cbSize = sizeof(info);
        info.hwndParent = frame_;
        // With this flag nToolBarId names a menu resource. Without it, as in the last test, it
        // names a menu bar resource that describes the buttons.
        info.dwFlags = SHCMBF_HMENU;
        info.nToolBarId = kMainMenu;
        info.hInstRes = GetModuleHandleW(nullptr);
        ASSERT_TRUE(SHCreateMenuBar(&info));
        bar_ = info.hwndMB;
        menu_ = reinterpret_cast<HMENU>(SendMessageW(bar_, SHCMBM_GETMENU, 0, 0));
        // Handles the messages left over from creating the windows before the log is reset, so
        // that they do not show up in a test's log.
        device::PumpMessages();
        MessageLog::Current() = MessageLog{};
    }

    // Runs a message loop with the script until a command arrives; returns it.
    static int RunScript(const std::string& script)
    {
        device::SetScript(script);
        MSG msg;
        // GetMessageW returns 0 on WM_QUIT, and msg then holds the exit code given to
        // PostQuitMessage, which is what this function returns.
        while (GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return int(msg.wParam);
    }

    HWND frame_ = nullptr;
    HWND bar_ = nullptr;
    HMENU menu_ = nullptr;
};

TEST_F(MenuBarTest, TheMenusPopupsBecomeTextButtons)
{
    ASSERT_TRUE(IsMenu(menu_));
    EXPECT_EQ(GetMenuItemCount(menu_), 3);
    ASSERT_EQ(SendMessageW(bar_, TB_BUTTONCOUNT, 0, 0), 3);
    const char16_t* texts[] = {u"File", u"Edit", u"View"};
    // Each button is a child window of the bar. The walk over the siblings has to give the same
    // order as the TB_GETBUTTON index, since both are compared with texts[i].
    HWND button = GetWindow(bar_, GW_CHILD);
    LONG right = 0;
    for (int i = 0; i < 3; ++i) {
        TBBUTTON b{};
        ASSERT_TRUE(SendMessageW(bar_, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&b)));
        // A popup's button carries its position; SHCMBM_GETSUBMENU finds the popup by it.
        EXPECT_EQ(reinterpret_cast<HMENU>(SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, b.idCommand)), GetSubMenu(menu_, i));
        WCHAR text[16] = {};
        GetWindowTextW(button, text, 16);
        EXPECT_EQ(std::u16string(text), texts[i]);
        RECT r = RectOf(button);
        EXPECT_GE(r.left, right);  // left to right
        right = r.right;
        button = GetWindow(button, GW_HWNDNEXT);
    }
    RECT bar = RectOf(bar_);
    // The screen is 320 high at this resolution and the bar takes the lowest 26, so its top is at
    // 294.
    EXPECT_EQ(bar.top, 320 - 26);
    EXPECT_EQ(bar.bottom, 320);
    // 40103 is an entry inside the File popup and not a button with a popup, so there is no handle
    // to return.
    EXPECT_EQ(SendMessageW(bar_, SHCMBM_GETSUBMENU, 0, 40103), 0);
    // The bar owns the menu: it goes with the bar.
    DestroyWindow(bar_);
    EXPECT_FALSE(IsMenu(menu_));
}

TEST_F(MenuBarTest, ATappedButtonOpensItsPopupAndTheOwnerGetsTheCommand)
{
    // The rows share one frame and bar. In the grayed row the popup stays open, so Down and Return
    // reach Export (40102) with a single WM_INITMENUPOPUP. Right and Left open a second popup:
    // from File, Left wraps to View, whose first entry is 40401. The last row ends with the frame
    // destroyed, so no row may follow it.
    struct Case {
        const char* what;
        const char* script;
        int command;
        int popups;  // WM_INITMENUPOPUP messages before the command
    } cases[] = {
        {"tap the button, tap the entry", "tap-text \"File\"\ntap-text \"Exit\"", 40103, 1},
        {"a grayed entry does nothing, keys go on", "tap-text \"File\"\ntap-text \"Import ...\"\nkey Down\nkey Return",
         40102, 1},
        {"Right moves to the next popup", "tap-text \"File\"\nkey Right\nkey Down\nkey Return", 40201, 2},
        {"Left from the first wraps to the last", "tap-text \"File\"\nkey Left\nkey Down\nkey Return", 40401, 2},
        {"a tap on another button opens its popup", "tap-text \"File\"\ntap-text \"Edit\"\ntap-text \"Modify\"", 40201, 2},
        // Last: the script runs out with nothing chosen, and the device closes the frame.
        {"a tap on the same button closes", "tap-text \"View\"\ntap-text \"View\"", 0, 1},
    };
    for (const Case& c : cases) {
        // Cleared for each row, because the counts below cover one script only.
        MessageLog::Current().Clear();
        EXPECT_EQ(RunScript(c.script), c.command) << c.what;
        int popups = 0;
        bool commandSeen = false;
        for (const LoggedMsg& entry : MessageLog::Current().Entries()) {
            // The log can also hold messages of other windows, and only those sent to the owner
            // count here.
            if (entry.hwnd != frame_)
                continue;
            if (entry.message == WM_INITMENUPOPUP) {
                // The owner must hear of the popup before the command, since that is its chance to
                // update the entries.
                EXPECT_FALSE(commandSeen) << c.what;
                // The popup and its position in the bar's menu.
                int position = int(LOWORD(entry.lParam));
                if (IsMenu(menu_)) {  // the frame and its bar are gone after the last case
                    EXPECT_EQ(reinterpret_cast<HMENU>(entry.wParam), GetSubMenu(menu_, position)) << c.what;
                }
                ++popups;
            }
            if (entry.message == WM_COMMAND) {
                commandSeen = true;
                EXPECT_EQ(entry.lParam, 0) << c.what;  // a menu command, as an accelerator's
            }
        }
        EXPECT_EQ(popups, c.popups) << c.what;
        // Checked in addition to the command, so a script that ends with an error fails the row
        // even if the command was right.
        EXPECT_EQ(device::ScriptStatus(), 0) << c.what << ": " << device::ScriptError();
    }
}

TEST_F(MenuBarTest, ChangesThroughTheMenuHandleShowInThePopup)
{
    // Both changes are made while the popups are closed, so they have to show when the popups open
    // later.
    EnableMenuItem(menu_, 40101, MF_BYCOMMAND | MF_ENABLED);
    CheckMenuItem(menu_, 40401, MF_BYCOMMAND | MF_CHECKED);
    std::string tree;
    device::SetScript("tap-text \"View\"");
    // The steps run inside the message loop below, so the locals they capture by reference are
    // still alive. The tree has to be read here, while View is open, because Escape then closes
    // it.
    device::AddScriptStep([&] {
        tree = device::WindowTreeJson();
        device::RunCommand("key Escape");
    });
    device::AddScriptStep([&] { device::RunCommand("tap-text \"File\""); });
    device::AddScriptStep([&] { device::RunCommand("tap-text \"Import ...\""); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    // SetUp grayed Import, so its command can only arrive if the change through the handle took
    // effect.
    EXPECT_EQ(msg.wParam, 40101u);
    EXPECT_NE(tree.find("\"entries\": [{\"text\": \"Vertical\", \"command\": 40401, \"enabled\": true, \"checked\": true}]"),
              std::string::npos)
        << tree;
}

// The bar and its open popup on the screen at both resolutions.
class MenuBarPixelsTest : public MenuBarTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // Has to come before the base SetUp, which creates the frame and the bar at the resolution
        // in force. TearDown goes the other way round and resets it last.
        UseScreenDpi(GetParam());
        MenuBarTest::SetUp();
    }
    void TearDown() override
    {
        MenuBarTest::TearDown();
        UseScreenDpi(0);
    }
};

TEST_P(MenuBarPixelsTest, ThePopupOpensAboveItsLitButton)
{
    // 96 gives 1 and 192 gives 2, so the expected bar height is 26 or 52 and its lower edge 320 or
    // 640.
    int scale = GetParam() / 96;
    RECT bar = RectOf(bar_), popup{}, file{};
    EXPECT_EQ(bar.bottom - bar.top, 26 * scale);
    EXPECT_EQ(bar.bottom, 320 * scale);
    // Each pixel of the button counts towards exactly one of the two, so together they make up its
    // area.
    int lit = 0, ink = 0;
    device::SetScript("tap-text \"File\"");
    device::AddScriptStep([&] {
        // #32768 is the system's window class for menus. The rectangles are taken while the popup
        // is open and compared after the loop.
        popup = RectOf(FindWindowW(u"#32768", nullptr));
        file = RectOf(GetWindow(bar_, GW_CHILD));
        HDC dc = GetDC(nullptr);
        for (int y = file.top; y < file.bottom; ++y) {
            for (int x = file.left; x < file.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                lit += c == GetSysColor(COLOR_HIGHLIGHT);
                ink += c != GetSysColor(COLOR_HIGHLIGHT);  // the label drawn over the bar
            }
        }
        ReleaseDC(nullptr, dc);
        device::RunCommand("key Escape");
    });
    device::AddScriptStep([&] {
        // Closed again: the button is back to the bar's face.
        HDC dc = GetDC(nullptr);
        // A point two pixels in from the corner, where the background is expected and not the
        // label.
        EXPECT_EQ(GetPixel(dc, file.left + 2, file.top + 2), GetSysColor(COLOR_BTNFACE));
        ReleaseDC(nullptr, dc);
        device::RunCommand("tap-text \"Edit\"");
    });
    device::AddScriptStep([&] { device::RunCommand("tap-text \"Modify\""); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    EXPECT_EQ(msg.wParam, 40201u);
    EXPECT_EQ(popup.bottom, bar.top);
    EXPECT_EQ(popup.left, file.left);
    // More than half of the button must have the highlight color, while the next check needs some
    // other pixels: a lit button without a label would give an ink of 0 and fail.
    EXPECT_GT(lit, (file.right - file.left) * (file.bottom - file.top) / 2);
    EXPECT_GT(ink, 4 * scale);
}

// Multiples of 96 only, because the test divides by 96 in whole numbers: 144 would come out as
// scale 1.
INSTANTIATE_TEST_SUITE_P(Dpi, MenuBarPixelsTest, ::testing::Values(96, 192));

TEST_F(MenuBarTest, AMenuBarResourcesTextButtonOpensAPopupOfItsMenu)
{
    // The last field picks the popup by its position in the bar's menu: 0 is the first one, -1
    // means none. Both buttons share the same text, so the script has to tell them apart by order.
    static const SHMENUBARBUTTON buttons[] = {{I_IMAGENONE, 500, TBSTATE_ENABLED, TBSTYLE_BUTTON, kBarText, 0},
                                              {I_IMAGENONE, 501, TBSTATE_ENABLED, TBSTYLE_BUTTON, kBarText, -1}};
    static const SHMENUBARRESOURCE resource = {kBarMenu, 2, buttons};
    const QEV_RESOURCE table[] = {
        {RT_RCDATA, MAKEINTRESOURCEW(kBarResource), &resource, sizeof resource},
        QEV_STRING(kBarText, u"Tools"),
    };
    QevRegisterResources(GetModuleHandleW(nullptr), table, ARRAYSIZE(table));
    RegisterMenu(kBarMenu, MenuTemplate({{MF_POPUP | MF_END, 0, u"Tools"}, {MF_END, 600, u"Options"}}));
    // Removes the bar from SetUp so that the frame has just the new one. bar_ and menu_ are stale
    // from here on, and the test goes through info.hwndMB.
    DestroyWindow(bar_);
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = frame_;
    info.nToolBarId = kBarResource;
    info.hInstRes = GetModuleHandleW(nullptr);
    ASSERT_TRUE(SHCreateMenuBar(&info));
    EXPECT_TRUE(IsMenu(reinterpret_cast<HMENU>(SendMessageW(info.hwndMB, SHCMBM_GETMENU, 0, 0))));
    EXPECT_TRUE(SendMessageW(info.hwndMB, SHCMBM_GETSUBMENU, 0, 500));
    // The first "Tools" opens the popup; the second is a plain command button.
    EXPECT_EQ(RunScript("tap-text \"Tools\"\ntap-text \"Options\""), 600);
    // The 2 selects the second match for the text. That button has no popup, so a single tap sends
    // its own id, 501.
    EXPECT_EQ(RunScript("tap-text \"Tools\" 2"), 501);
}

}  // namespace
}  // namespace qev::test
