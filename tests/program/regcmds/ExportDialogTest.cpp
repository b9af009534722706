// DlgExport on its own: the template in both languages, the key's name on
// the first choice, and the answers OK and Cancel give.
#include <string>
#include <vector>

#include <qev/script.h>

#include "RegCmdsSupport.h"
#include "framework/Procs.h"
#include "regfile/DlgExport.h"
#include "regfile/FFileDialog.h"
#include "resources/RegFileDialogs.h"

namespace qev::test {
namespace {

using ExportDialogTest = RegCmdsTest;

// What a child of the dialog shows, in order: "Class text" of the statics
// and buttons.
std::vector<std::string> Children(HWND dialog)
{
    std::vector<std::string> out;
    // Siblings come in Z order, which for a dialog's controls is the order of the template, so the
    // lists compared below also fix that order.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR cls[32] = {};
        GetClassNameW(child, cls, 32);
        std::string name = U8(cls);
        // Children of other classes are left out, so the expected lists hold just the label and
        // the two choices.
        if (name == "Static" || name == "Button")
            out.push_back(name + " " + WindowText(child));
    }
    return out;
}

TEST_F(ExportDialogTest, TheTemplateInBothLanguagesNamesTheKeyOnItsCheckedFirstChoice)
{
    struct Case {
        bool japanese;
        const char* title;
        std::vector<std::string> children;
        const char* cancel;
    } cases[] = {
        {false, "Confirm export key",
         {"Static Which registry key export?", "Button HKEY_LOCAL_MACHINE\\Software\\A key", "Button Exports all registries"},
         "Cancel"},
        {true, "書き出すﾚｼﾞｽﾄﾘｷｰの確認",
         {"Static どのｷｰを書き出しますか?", "Button HKEY_LOCAL_MACHINE\\Software\\A key", "Button すべてのﾚｼﾞｽﾄﾘを書き出す"},
         "ｷｬﾝｾﾙ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The language goes in here, so the program starts anew for each case, before the dialog
        // is made.
        StartProgram(c.japanese);
        std::string title;
        std::vector<std::string> children;
        UINT keyChecked = 0, allChecked = 0;
        // 126 by 20 is in dialog units. MapDialogRect turns it into pixels in place, using the
        // dialog's font; as left and top stay 0, right and bottom become the width and height to
        // compare.
        RECT radio{}, units{0, 0, 126, 20};
        ReadTitle(&title);
        // Run is modal, so the steps are queued before it and carried out while it is open. The
        // controls have to be read in here, because the dialog is gone once Run returns.
        Then([&] {
            HWND dialog = GetActiveWindow();
            children = Children(dialog);
            keyChecked = IsDlgButtonChecked(dialog, IDC_EXPORT_KEY);
            allChecked = IsDlgButtonChecked(dialog, IDC_EXPORT_ALL);
            GetWindowRect(GetDlgItem(dialog, IDC_EXPORT_ALL), &radio);
            MapDialogRect(dialog, &units);
        });
        // The label differs by language, so this tap also depends on the right Cancel text being
        // shown.
        Then("tap-text \"" + std::string(c.cancel) + "\"");
        DlgExport dialog;
        EXPECT_EQ(dialog.Run(host_->Window(), u"HKEY_LOCAL_MACHINE\\Software\\A key"), IDCANCEL);
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(children, c.children);
        EXPECT_EQ(keyChecked, UINT(BST_CHECKED));
        EXPECT_EQ(allChecked, UINT(BST_UNCHECKED));
        EXPECT_EQ(radio.right - radio.left, units.right);
        EXPECT_EQ(radio.bottom - radio.top, units.bottom);
    }
}

TEST_F(ExportDialogTest, OkAnswersByTheCheckedChoiceAndCancelOrClosingCancels)
{
    const std::string kAll = "tap-text \"Exports all registries\"";
    // The first choice carries the name given to Run, so this text has to match the
    // u"HKEY_CURRENT_USER" passed below.
    const std::string kKey = "tap-text \"HKEY_CURRENT_USER\"";
    struct Case {
        const char* what;
        std::vector<std::string> steps;
        // Either one of the dialog's own answers or IDCANCEL. The Cancel row checks the whole
        // registry first, to show that a choice made before Cancel does not come through as the
        // answer.
        INT_PTR answer;
    } cases[] = {
        {"OK on the menu bar", {"tap-text \"OK\""}, ExportSelectedKey},
        {"OK in the caption", {"tap-text \"ok\""}, ExportSelectedKey},
        {"Return", {"key Return"}, ExportSelectedKey},
        {"the whole registry", {kAll, "tap-text \"OK\""}, ExportWholeRegistry},
        {"the key again", {kAll, kKey, "tap-text \"OK\""}, ExportSelectedKey},
        {"Cancel", {kAll, "tap-text \"Cancel\""}, IDCANCEL},
        {"Escape", {"key Escape"}, IDCANCEL},
        {"the device closes it", {}, IDCANCEL},
    };
    for (const Case& c : cases) {
        // Clears the steps of the case before, since Then adds to the script. With no steps at all
        // the device closes the dialog, which has to count as IDCANCEL.
        device::SetScript("");
        for (const std::string& step : c.steps)
            Then(step);
        DlgExport dialog;
        EXPECT_EQ(dialog.Run(host_->Window(), u"HKEY_CURRENT_USER"), c.answer) << c.what;
        EXPECT_EQ(device::ScriptStatus(), 0) << c.what << ": " << device::ScriptError();
    }
}

TEST_F(ExportDialogTest, OtherCommandsAndControlNotificationsLeaveItOpen)
{
    std::vector<LRESULT> answers;
    bool open = false;
    // SendMessageW returns the dialog's own answer at once, so the three results are collected
    // while the dialog is still open.
    Then([&] {
        HWND dialog = GetActiveWindow();
        HWND radio = GetDlgItem(dialog, IDC_EXPORT_ALL);
        // A control's notification whose id part reads as OK, and commands
        // the framework's dialogs would end with.
        answers.push_back(SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_SETFOCUS), LPARAM(radio)));
        answers.push_back(SendMessageW(dialog, WM_COMMAND, 5, 0));
        answers.push_back(SendMessageW(dialog, WM_COMMAND, 20, 0));
        // Lets anything the commands have posted take effect before the check. EndDialog hides a
        // dialog first and leaves its destruction for later, so visibility is tested as well as
        // existence.
        device::PumpMessages();
        open = IsWindow(dialog) && IsWindowVisible(dialog);
    });
    // The dialog must still work after the stray commands: had one of them ended it, Run would not
    // return ExportWholeRegistry.
    Then("tap-text \"Exports all registries\"");
    Then("tap-text \"OK\"");
    DlgExport dialog;
    EXPECT_EQ(dialog.Run(host_->Window(), u"HKEY_CURRENT_USER"), ExportWholeRegistry);
    EXPECT_TRUE(open);
    EXPECT_EQ(answers, (std::vector<LRESULT>{0, 0, 0}));
}

// The record in the device's form: its size, the framework's hook (not
// enabled), the file name buffer, and nothing else set.
TEST(FileDialogRecordTest, StartsAsTheDeviceRecordWithTheFrameworksHook)
{
    FFileDialog dialog;
    OPENFILENAMEW& record = dialog.Record();
    // Written as a number rather than sizeof, which would follow the pointer width of the build.
    EXPECT_EQ(record.lStructSize, 76u);
    EXPECT_EQ(record.lpfnHook, &HookProc);
    // The record and FileName() share one buffer, so a name set through SetFileName is the one the
    // file dialog starts with.
    EXPECT_EQ(record.lpstrFile, dialog.FileName());
    EXPECT_EQ(record.nMaxFile, 260u);
    EXPECT_EQ(U8(dialog.FileName()), "");
    // Without OFN_ENABLEHOOK here, the file dialog ignores lpfnHook although it is filled in.
    EXPECT_EQ(record.Flags, 0u);
    EXPECT_EQ(record.hwndOwner, nullptr);
    EXPECT_EQ(record.lpstrFilter, nullptr);
    EXPECT_EQ(record.nFilterIndex, 0u);
    EXPECT_EQ(record.lpstrInitialDir, nullptr);
    EXPECT_EQ(record.lpstrDefExt, nullptr);
    // Construction alone makes the object current; no dialog has been opened yet.
    EXPECT_EQ(FHookDialog::Current(), &dialog);

    // The buffer holds 260 characters with the terminating null, so 300 are cut to 259. The
    // shorter name set next must replace the long one completely, with no "n" left behind it.
    dialog.SetFileName(std::u16string(300, u'n').c_str());
    EXPECT_EQ(std::u16string(dialog.FileName()), std::u16string(259, u'n'));
    dialog.SetFileName(u"exports.reg");
    EXPECT_EQ(U8(dialog.FileName()), "exports.reg");
}

}  // namespace
}  // namespace qev::test
