/*
 * Builds a small dialog in English and Japanese as static tables and registers it with the
 * program's menu bars and bitmaps. The tables refer to each other by pointer, from the resource
 * list to the templates and on to their items, so they have to outlive the registration. The
 * functions prepare a test in two stages: the screen settings go into the environment before the
 * device starts, and the program's globals are read from the device afterwards.
 */
#include "TestDialogs.h"

#include <cstdlib>
#include <iterator>

#include <aygshell.h>
#include <qev/resources.h>

#include "app/AppValues.h"
#include "resources/Bitmaps.h"
#include "resources/MenuBars.h"

namespace qev::test {

namespace {

// DS_SETFONT makes the template's font count, here 9 point Tahoma, and dialog units are scaled by
// that font.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr DWORD kEditStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// Positions are in dialog units. The id 0xFFFF marks items that no test looks up, and the last
// item lies outside the dialog at -10, -10.
const DLGITEMTEMPLATEW kItemsE[] = {
    {WS_VISIBLE | SS_LEFT, 0, 2, 30, 60, 10, 0xFFFF, WC_STATIC, u"&Value data:"},
    {kEditStyle, 0, 2, 40, 130, 12, kTestEdit, WC_EDIT, u""},
    {kButtonStyle, 0, 2, 60, 40, 14, kCommand20, WC_BUTTON, u"Twenty"},
    {kButtonStyle, 0, 46, 60, 40, 14, kCommand21, WC_BUTTON, u"TwentyOne"},
    {kButtonStyle, 0, 90, 60, 40, 14, kFaultButton, WC_BUTTON, u"Fault"},
    {0, 0, -10, -10, 5, 5, 0xFFFF, WC_SIPPREF, u""},
};
const DLGITEMTEMPLATEW kItemsJ[] = {
    {WS_VISIBLE | SS_LEFT, 0, 2, 30, 60, 10, 0xFFFF, WC_STATIC, u"値のﾃﾞｰﾀ(&V):"},
    {kEditStyle, 0, 2, 40, 130, 12, kTestEdit, WC_EDIT, u""},
    {kButtonStyle, 0, 2, 60, 40, 14, kCommand20, WC_BUTTON, u"Twenty"},
    {kButtonStyle, 0, 46, 60, 40, 14, kCommand21, WC_BUTTON, u"TwentyOne"},
    {kButtonStyle, 0, 90, 60, 40, 14, kFaultButton, WC_BUTTON, u"Fault"},
    {0, 0, -10, -10, 5, 5, 0xFFFF, WC_SIPPREF, u""},
};

// The item count is taken from the array, so an added item needs no change here.
const DLGTEMPLATEW kTestE = {kDialogStyle, WS_EX_CAPTIONOKBTN, WORD(std::size(kItemsE)), 0, 0, 134, 152,
                             u"Test Dialog", 9, u"Tahoma", kItemsE};
const DLGTEMPLATEW kTestJ = {kDialogStyle, WS_EX_CAPTIONOKBTN, WORD(std::size(kItemsJ)), 0, 0, 134, 152,
                             u"ﾃｽﾄの編集", 9, u"Tahoma", kItemsJ};

const QEV_RESOURCE kDialogs[] = {
    {RT_DIALOG, u"DlgTest_E", &kTestE, sizeof(kTestE)},
    {RT_DIALOG, u"DlgTest_J", &kTestJ, sizeof(kTestJ)},
};

}  // namespace

void RegisterTestDialogs(HINSTANCE instance)
{
    QevRegisterResources(instance, kDialogs, std::size(kDialogs));
    RegisterMenuBars(instance);
    RegisterBitmaps(instance);
}

void UseHeadlessScreen()
{
    // The environment outlasts a single test, so values left by an earlier one are removed, not
    // just left unset.
    setenv("QEV_DEVICE_DISPLAY", "headless", 1);
    unsetenv("QEV_DEVICE_SCRIPT");
    unsetenv("QEV_DEVICE_SCREEN");
    unsetenv("QEV_DEVICE_DPI");
}

bool DeviceIsJapanese()
{
    return GetUserDefaultLangID() == MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
}

void StartTestProgram(bool japanese)
{
    // The instance comes first because the resources are registered under it. A test may call this
    // again to switch the language.
    AppInstance = GetModuleHandleW(nullptr);
    IsJapanese = japanese;
    HDC dc = GetDC(nullptr);
    DpiX = GetDeviceCaps(dc, LOGPIXELSX);
    DpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    RegisterTestDialogs(AppInstance);
    SHInitExtraControls();
}

}  // namespace qev::test
