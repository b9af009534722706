// The device script reaches the shell's own buttons by what they show: the
// navigation bar's OK button by its text, the menu bar's text buttons by
// theirs and its image buttons by their tooltips.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <aygshell.h>
#include <qev/resources.h>
#include <qev/script.h>

#include <TestDevice.h>

#include "qev_shell_fixtures.h"

namespace qev::test {
namespace {

constexpr WORD kMenuBarId = 200;
constexpr WORD kImagesId = 201;
constexpr WORD kMenuTextId = 202;
constexpr int kMenuCommand = 40;
constexpr int kImageCount = 2;

const SHMENUBARBUTTON kMenuButtons[] = {{I_IMAGENONE, kMenuCommand, TBSTATE_ENABLED, TBSTYLE_BUTTON, kMenuTextId, -1}};
const SHMENUBARRESOURCE kMenuBar = {0, 1, kMenuButtons};

bool JapaneseDevice()
{
    return (GetUserDefaultLangID() & 0x3FF) == LANG_JAPANESE;
}

// A Pocket PC dialog as a program makes one: full screen with the Done
// button, a menu bar of a text button and the image buttons Cancel and OK;
// every command ends it with the command's id.
INT_PTR CALLBACK DoneDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    if (message != WM_INITDIALOG)
        return FALSE;
    SHINITDLGINFO init{SHIDIM_FLAGS, hwnd, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = hwnd;
    info.nToolBarId = kMenuBarId;
    info.hInstRes = GetModuleHandleW(nullptr);
    info.nBmpId = kImagesId;
    info.cBmpImages = kImageCount;
    if (!SHCreateMenuBar(&info))
        return TRUE;
    TBBUTTON buttons[2] = {{0, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
                           {1, IDOK, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0}};
    SendMessageW(info.hwndMB, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
    // Tooltips go to the buttons by index, the text button first.
    const WCHAR* tips[3] = {nullptr, JapaneseDevice() ? u"ｷｬﾝｾﾙ" : u"Cancel", u"OK"};
    SendMessageW(info.hwndMB, TB_SETTOOLTIPS, 3, reinterpret_cast<LPARAM>(tips));
    return TRUE;
}

class ShellTapTest : public DeviceTest {
protected:
    void SetUp() override
    {
        setenv("QEV_DEVICE_DISPLAY", "headless", 1);
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        RegisterResources();
    }

    static void RegisterResources()
    {
        const QEV_RESOURCE table[] = {
            {RT_RCDATA, MAKEINTRESOURCEW(kMenuBarId), &kMenuBar, sizeof kMenuBar},
            {RT_BITMAP, MAKEINTRESOURCEW(kImagesId), qev_shell_fixtures_strip_png, qev_shell_fixtures_strip_png_size},
            QEV_STRING(kMenuTextId, u"Menu"),
        };
        QevRegisterResources(GetModuleHandleW(nullptr), table, ARRAYSIZE(table));
    }

    // Runs the dialog with the script and then the step; the script's end closes it.
    static INT_PTR RunDialog(const std::string& script, std::function<void()> step = {})
    {
        static const DLGTEMPLATEW tmpl = {WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 120, 80, u"Done", 0, nullptr, nullptr};
        device::SetScript(script);
        if (step)
            device::AddScriptStep(step);
        return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &tmpl, nullptr, DoneDialogProc, 0);
    }
};

TEST_F(ShellTapTest, TheScriptTapsTheShellsButtonsByWhatTheyShow)
{
    struct Case {
        const char* script;
        INT_PTR result;
    } cases[] = {
        {"tap-text \"ok\"", IDOK},             // the navigation bar's Done button
        {"hold-text \"ok\"", IDOK},
        {"tap-text \"Cancel\"", IDCANCEL},     // an image button by its tooltip
        {"tap-text \"OK\"", IDOK},             // the other image button, not the bar's "ok"
        {"tap-text \"Menu\"", kMenuCommand},   // a text button
        {"tap-text \"ok\" 2", IDCANCEL},       // there is one "ok": the failed script ends, the dialog closes
        {"", IDCANCEL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RunDialog(c.script), c.result) << c.script;
        EXPECT_EQ(device::ScriptStatus(), c.script == std::string("tap-text \"ok\" 2") ? 3 : 0) << c.script;
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ShellTapTest, AnImageButtonShowsItsImageAndCountsByItsTooltip)
{
    LONG width = 0;
    INT_PTR result = RunDialog("", [&] {
        HWND bar = FindWindowW(u"menu_worker", nullptr);
        RECT r{};
        SendMessageW(bar, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        width = r.right - r.left;
        device::RunCommand("tap-text \"Cancel\"");
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(width, 28);  // an image's width, not the text's
}

TEST_F(ShellTapTest, AJapaneseDeviceShowsTheSameOkAndItsOwnTooltips)
{
    StartDevice("ja_JP.UTF-8");
    RegisterResources();
    EXPECT_EQ(RunDialog("tap-text \"ok\""), IDOK);
    EXPECT_EQ(RunDialog("tap-text \"ｷｬﾝｾﾙ\""), IDCANCEL);
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

TEST_F(ShellTapTest, TheInputPanelButtonsTooltipIsInTheDevicesLanguage)
{
    struct Case {
        const char* locale;
        const char16_t* tooltip;
    } cases[] = {{"C", u"Input Panel"}, {"ja_JP.UTF-8", u"入力パネル"}};
    for (const Case& c : cases) {
        StartDevice(c.locale);
        RegisterResources();
        std::vector<std::u16string> texts;
        RunDialog("", [&] {
            HWND bar = FindWindowW(u"menu_worker", nullptr);
            for (HWND child = GetWindow(bar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                WCHAR text[64] = u"";
                GetWindowTextW(child, text, 64);
                texts.push_back(text);
            }
        });
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.tooltip), texts.end()) << c.locale;
    }
}

TEST_F(ShellTapTest, TheOkButtonCountsOnlyWhileTheActiveWindowShowsIt)
{
    HWND window = CreateWindowExW(0, u"Static", u"Plain", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    device::SetMessageBoxHandler({});  // the screen's own boxes
    device::PumpMessages();
    std::string error;
    EXPECT_FALSE(device::RunCommand("tap-text \"ok\"", &error));
    EXPECT_EQ(error, "nothing visible shows \"ok\"");
    SHINITDLGINFO init{SHIDIM_FLAGS, window, SHIDIF_DONEBUTTON};
    ASSERT_TRUE(SHInitDialog(&init));
    device::PumpMessages();
    EXPECT_TRUE(device::RunCommand("tap-text \"ok\""));
    // A message box over the window takes the activation and with it the button.
    bool found = true;
    device::SetScript("");
    device::AddScriptStep([&] { found = device::RunCommand("tap-text \"ok\""); });
    device::AddScriptStep([&] { device::RunCommand("key Return"); });
    EXPECT_EQ(MessageBoxW(window, u"Text", u"Caption", MB_OK), IDOK);
    EXPECT_FALSE(found);
    // The window tree stays the program's: the navigation bar is no part of it.
    EXPECT_EQ(device::WindowTreeJson().find("HHTaskBar"), std::string::npos);
}

}  // namespace
}  // namespace qev::test
