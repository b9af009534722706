// Export Registry: the scope from the tree's selection and DlgExport, the
// file from the save dialog, the bytes the writer makes of that scope read
// back by the importer; Cancel at each step, overwriting a file, and files
// that cannot be written.
#include <string>
#include <vector>

#include <unistd.h>
#include <sys/stat.h>

#include <qev/script.h>

#include "RegCmdsSupport.h"
#include "RegTree.h"
#include "WriterSupport.h"
#include "regfile/RegFileCommands.h"
#include "regfile/RegImport.h"
#include "regfile/RegWriter.h"
#include "registry/KeyPaths.h"
#include "resources/RegFileDialogs.h"

namespace qev::test {
namespace {

const char kFinished[] = "Message: Registry exporting was finished.";
const char kMissed[] = "Error: Registry exporing was missed.";

// The file dialog's Name box and Type button.
constexpr int kNameBox = 1152;
constexpr int kTypeButton = 1136;

const Lines kExported = {
    "|Text|sz|hello",
    "||sz|default",
    "|Number|dword|26",
    "|Bytes|3|00 01 fe ff",
    "|List|7|61 00 00 00 62 00 00 00 00 00",
    "Sub",
    "Sub\\Deeper|Leaf|sz|leaf",
};
// The tree with the key lines DumpTree shows between the values.
const Lines kExportedTree = {
    "|Text|sz|hello", "||sz|default", "|Number|dword|26", "|Bytes|3|00 01 fe ff",
    "|List|7|61 00 00 00 62 00 00 00 00 00", "Sub", "Sub\\Deeper", "Sub\\Deeper|Leaf|sz|leaf",
};

class ExportCommandTest : public RegCmdsTest {
protected:
    void SetUp() override
    {
        RegCmdsTest::SetUp();
        BuildTree(HKEY_CURRENT_USER, u"Software\\Export", kExported);
    }

    // What the writer makes of the scope, written to a file of the test's own.
    std::string Expected(HKEY root, const WCHAR* subKey)
    {
        std::u16string path = DevicePath(files_.Path() + "/expected.reg");
        EXPECT_TRUE(WriteRegFile(path.c_str(), root, subKey));
        return ReadHostFile(files_.Path() + "/expected.reg");
    }

    std::string Exported() { return ReadHostFile(Docs("exports.reg")); }

    TempDir files_;
};

TEST_F(ExportCommandTest, TheSelectedKeyIsAskedAboutWrittenAndReadsBackTheSame)
{
    Select({"HKEY_CURRENT_USER", "Software", "Export"});
    std::string askTitle, keyChoice, saveTitle, name, type;
    UINT checked = 0;
    ReadTitle(&askTitle);
    ReadItem(IDC_EXPORT_KEY, &keyChoice);
    Then([&] { checked = IsDlgButtonChecked(GetActiveWindow(), IDC_EXPORT_KEY); });
    Then("tap-text \"OK\"");
    ReadTitle(&saveTitle);
    ReadItem(kNameBox, &name);
    ReadItem(kTypeButton, &type);
    Then("tap-text \"ok\"");
    ExportCommand(host_->Window(), host_->Tree());

    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    EXPECT_EQ(askTitle, "Confirm export key");
    EXPECT_EQ(keyChoice, "HKEY_CURRENT_USER\\Software\\Export");
    EXPECT_EQ(checked, UINT(BST_CHECKED));
    EXPECT_EQ(saveTitle, "Save registry file");
    EXPECT_EQ(name, "exports.reg");
    EXPECT_EQ(type, "Registry Files (*.reg)");
    ASSERT_EQ(boxes_.Lines(), std::vector<std::string>{kFinished});
    EXPECT_EQ(boxes_.Boxes()[0].owner, host_->Window());

    std::string bytes = Exported();
    EXPECT_EQ(bytes.rfind("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Export]\r\n", 0), 0u) << bytes;
    EXPECT_EQ(bytes, Expected(HKEY_CURRENT_USER, u"Software\\Export"));
    // Read back into a registry without the key, the file gives it again.
    ASSERT_EQ(DeleteSubKey(HKEY_CURRENT_USER, u"Software\\Export"), ERROR_SUCCESS);
    boxes_.Clear();
    std::u16string file = DocsPath("exports.reg");
    EXPECT_TRUE(ApplyRegFile(file.c_str()));
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Export"), kExportedTree);
}

TEST_F(ExportCommandTest, TheScopeIsTheSelectedKeyOrTheWholeRegistryAsChosen)
{
    struct Case {
        const char* what;
        std::vector<std::string> selected;  // labels below the device item
        std::vector<std::string> steps;     // in DlgExport; none: it must not open
        std::string shownKey;
        HKEY root;
        const WCHAR* subKey;
    } cases[] = {
        {"the device item", {}, {}, "", nullptr, u""},
        {"a root", {"HKEY_LOCAL_MACHINE"}, {"tap-text \"OK\""}, "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE, u""},
        {"all chosen for a key", {"HKEY_CURRENT_USER", "Software", "Export", "Sub"},
         {"tap-text \"Exports all registries\"", "tap-text \"OK\""}, "HKEY_CURRENT_USER\\Software\\Export\\Sub",
         nullptr, u""},
        {"a key deep down", {"HKEY_CURRENT_USER", "Software", "Export", "Sub", "Deeper"}, {"key Return"},
         "HKEY_CURRENT_USER\\Software\\Export\\Sub\\Deeper", HKEY_CURRENT_USER, u"Software\\Export\\Sub\\Deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->Tree().Rebuild();
        if (!c.selected.empty())
            Select(c.selected);
        boxes_.Clear();
        device::SetScript("");
        std::string firstTitle, keyChoice;
        ReadTitle(&firstTitle);
        if (!c.steps.empty()) {
            ReadItem(IDC_EXPORT_KEY, &keyChoice);
            for (const std::string& step : c.steps)
                Then(step);
        }
        Then("tap-text \"ok\"");
        boxes_.Answer(IDYES);  // replacing the export of the case before
        ExportCommand(host_->Window(), host_->Tree());
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
        EXPECT_EQ(firstTitle, c.steps.empty() ? "Save registry file" : "Confirm export key");
        EXPECT_EQ(keyChoice, c.shownKey);
        EXPECT_EQ(boxes_.Lines().back(), kFinished);
        EXPECT_EQ(Exported(), Expected(c.root, c.subKey));
    }

    // The whole registry read back gives a deleted key again.
    std::string whole = Expected(nullptr, u"");
    EXPECT_NE(whole.find("[HKEY_CLASSES_ROOT]"), std::string::npos);
    EXPECT_NE(whole.find("[HKEY_USERS]"), std::string::npos);
    ASSERT_EQ(DeleteSubKey(HKEY_CURRENT_USER, u"Software\\Export"), ERROR_SUCCESS);
    std::u16string file = DevicePath(files_.Path() + "/expected.reg");
    EXPECT_TRUE(ApplyRegFile(file.c_str()));
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Export"), kExportedTree);
}

TEST_F(ExportCommandTest, CancelAtEachStepWritesNothingAndSaysNothing)
{
    struct Case {
        const char* what;
        std::vector<std::string> selected;
        std::vector<std::string> steps;
    } cases[] = {
        {"Cancel in DlgExport", {"HKEY_CURRENT_USER"}, {"tap-text \"Cancel\""}},
        {"DlgExport closed", {"HKEY_CURRENT_USER"}, {"key Escape"}},
        {"Cancel in the save dialog after DlgExport", {"HKEY_CURRENT_USER"}, {"tap-text \"OK\"", "tap-text \"Cancel\""}},
        {"Cancel in the save dialog", {}, {"tap-text \"Cancel\""}},
        {"the save dialog closed", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_->Tree().Rebuild();
        if (!c.selected.empty())
            Select(c.selected);
        device::SetScript("");
        for (const std::string& step : c.steps)
            Then(step);
        // Runs only if another dialog opens after the last step.
        bool opened = false;
        if (!c.steps.empty())
            Then([&] { opened = true; });
        ExportCommand(host_->Window(), host_->Tree());
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
        EXPECT_FALSE(opened);
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Exported(), "<missing>");
}

TEST_F(ExportCommandTest, AnExistingFileIsReplacedOnlyAfterTheUserSaysYes)
{
    WriteFile(Docs("exports.reg"), "the older export\r\n");
    boxes_.Answer(IDNO);
    device::SetScript("tap-text \"ok\"\ntap-text \"Cancel\"");
    ExportCommand(host_->Window(), host_->Tree());
    EXPECT_EQ(Exported(), "the older export\r\n");
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{
                                  "Save registry file: exports.reg already exists.\nDo you want to replace it?"});

    boxes_.Clear();
    boxes_.Answer(IDYES);
    device::SetScript("tap-text \"ok\"");
    ExportCommand(host_->Window(), host_->Tree());
    EXPECT_EQ(Exported(), Expected(nullptr, u""));
    EXPECT_EQ(boxes_.Lines().size(), 2u);
    EXPECT_EQ(boxes_.Lines().back(), kFinished);
}

TEST_F(ExportCommandTest, AFileThatCannotBeWrittenIsReportedAndNeverAsFinished)
{
    WriteFile(Docs("folder/inside.txt"), "x");
    std::vector<std::string> paths = {
        Docs("nosuch/x.reg"),  // a folder that is not there
        Docs("folder"),        // a folder where the file would be
        "/dev/full",           // a disk with no room left
    };
    // A folder the user may not write to; the superuser writes anyway.
    WriteFile(Docs("locked/old.reg"), "x");
    chmod(Docs("locked").c_str(), 0555);
    if (access(Docs("locked").c_str(), W_OK) != 0)
        paths.push_back(Docs("locked/x.reg"));
    for (const std::string& host : paths) {
        boxes_.Clear();
        std::u16string path = DevicePath(host);
        EXPECT_FALSE(RunExport(host_->Window(), path.c_str(), nullptr, u"")) << host;
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{kMissed}) << host;
        EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_OK | MB_ICONHAND)) << host;
    }
    chmod(Docs("locked").c_str(), 0755);

    // A missing folder typed in the save dialog, which hands it on.
    boxes_.Clear();
    device::SetScript("type \"nosuch\\\\x\"\ntap-text \"ok\"");
    ExportCommand(host_->Window(), host_->Tree());
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{kMissed});
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Export"), kExportedTree);
}

TEST_F(ExportCommandTest, AJapaneseInterfaceHasItsOwnTexts)
{
    StartProgram(true);
    Select({"HKEY_CURRENT_USER", "Software", "Export"});
    std::string askTitle, keyChoice, saveTitle, type;
    ReadTitle(&askTitle);
    ReadItem(IDC_EXPORT_KEY, &keyChoice);
    Then("tap-text \"すべてのﾚｼﾞｽﾄﾘを書き出す\"");
    Then("tap-text \"OK\"");
    ReadTitle(&saveTitle);
    ReadItem(kTypeButton, &type);
    Then("tap-text \"ok\"");
    ExportCommand(host_->Window(), host_->Tree());
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    EXPECT_EQ(askTitle, "書き出すﾚｼﾞｽﾄﾘｷｰの確認");
    EXPECT_EQ(keyChoice, "HKEY_CURRENT_USER\\Software\\Export");
    EXPECT_EQ(saveTitle, "ﾚｼﾞｽﾄﾘﾌｧｲﾙの保存");
    EXPECT_EQ(type, "ﾚｼﾞｽﾄﾘﾌｧｲﾙ (*.reg)");
    EXPECT_EQ(Exported(), Expected(nullptr, u""));

    std::u16string full = DevicePath("/dev/full");
    EXPECT_FALSE(RunExport(host_->Window(), full.c_str(), HKEY_CURRENT_USER, u"Software"));
    EXPECT_EQ(boxes_.Lines(),
              (std::vector<std::string>{"ﾒｯｾｰｼﾞ: ﾚｼﾞｽﾄﾘの書き出しを完了しました", "ｴﾗｰ: ﾚｼﾞｽﾄﾘの書き出しに失敗しました"}));
}

}  // namespace
}  // namespace qev::test
