// A property sheet with the program's own Cancel/OK menu bar, made by the
// framework's CreateDialogMenuBar from the sheet callback once the sheet
// is initialised: the sheet ends above the bar, and the bar's buttons and
// the navigation bar's ok work in both languages. (The pages' input-panel
// preference raises the soft keyboard over the tabs, as on the device.)
#include <cstdlib>
#include <string>

#include <aygshell.h>
#include <qev/script.h>

#include <TestDevice.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "framework/FDialog.h"

namespace qev::test {
namespace {

int CALLBACK ProgramSheetCallback(HWND hwnd, UINT message, LPARAM lParam)
{
    switch (message) {
    case PSCB_INITIALIZED: CreateDialogMenuBar(hwnd); return 0;
    case PSCB_GETVERSION: return COMCTL32_VERSION;
    case PSCB_GETTITLE: wcscpy(reinterpret_cast<WCHAR*>(lParam), IsJapanese ? u"ｵﾌﾟｼｮﾝ" : u"Options"); return 0;
    }
    return 0;
}

INT_PTR CALLBACK QuietPageProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

class SheetMenuBarTest : public DeviceTest {
protected:
    void SetUp() override
    {
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        StartTestProgram(false);
    }

    // Runs a sheet of two pages from the test dialog's template, the way
    // the program's sheets are made, with the script.
    INT_PTR Run(const std::string& script, RECT* sheet = nullptr, RECT* bar = nullptr)
    {
        std::u16string name = LanguageTemplateName(u"DlgTest");
        HPROPSHEETPAGE pages[2];
        for (HPROPSHEETPAGE& page : pages) {
            PROPSHEETPAGEW record{};
            record.dwSize = sizeof record;
            record.hInstance = AppInstance;
            record.pszTemplate = name.c_str();
            record.pfnDlgProc = QuietPageProc;
            page = CreatePropertySheetPageW(&record);
        }
        PROPSHEETHEADERW header{};
        header.dwSize = sizeof header;
        header.dwFlags = PSH_USECALLBACK | PSH_MAXIMIZE | PSH_NOAPPLYNOW;
        header.hInstance = AppInstance;
        header.pszCaption = IsJapanese ? u"ｵﾌﾟｼｮﾝ" : u"Options";
        header.nPages = 2;
        header.phpage = pages;
        header.pfnCallback = ProgramSheetCallback;
        device::SetScript(script);
        if (sheet || bar)
            device::AddScriptStep([&] {
                HWND shown = GetActiveWindow();
                if (sheet)
                    GetWindowRect(shown, sheet);
                if (bar)
                    GetWindowRect(SHFindMenuBar(shown), bar);
            });
        return PropertySheetW(&header);
    }
};

TEST_F(SheetMenuBarTest, TheProgramsMenuBarEndsTheSheet)
{
    struct Case {
        const char* script;
        INT_PTR result;
    } cases[] = {
        {"tap-text \"Cancel\"", 0},              // an image button by its tooltip: command 2
        {"tap-text \"OK\"", 1},                  // command 1
        {"tap-text \"ok\"", 1},                  // the navigation bar's
        {"key ctrl+Tab\ntap-text \"OK\"", 1},  // the second page, then OK
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), c.result) << c.script;
        EXPECT_EQ(device::ScriptStatus(), 0) << c.script << ": " << device::ScriptError();
    }
    RECT sheet{}, bar{};
    Run("", &sheet, &bar);
    EXPECT_EQ(sheet.bottom, bar.top);
    EXPECT_EQ(bar.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(SheetMenuBarTest, AJapaneseSheetHasTheJapaneseTooltips)
{
    StartDevice("ja_JP.UTF-8");
    StartTestProgram(true);
    EXPECT_EQ(Run("tap-text \"ｷｬﾝｾﾙ\""), 0);
    EXPECT_EQ(Run("key ctrl+Tab\ntap-text \"OK\""), 1);
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

}  // namespace
}  // namespace qev::test
