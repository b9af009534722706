// Import Registry: a file chosen in the open dialog is imported under the
// wait cursor, the outcome reported and the panes refreshed; a broken file
// keeps what came before its fault, a missing one is reported as missed,
// and Cancel does nothing.
#include <string>
#include <vector>

#include <qev/script.h>

#include "RegCmdsSupport.h"
#include "RegTree.h"
#include "app/AppValues.h"
#include "regfile/RegFileCommands.h"
#include "registry/KeyPaths.h"

namespace qev::test {
namespace {

// Runs the import command against a scripted file dialog and compares what is left behind: the
// registry tree, the message boxes and the number of refreshes. ImportCommand opens the dialog and
// takes the file picked there, while RunImport gets a path directly and so reaches files the
// dialog would turn down. A script has to be queued before the command is called, because its
// steps run while the dialog is open; the strings it fills are checked after the command returns.
// Every test also has a key outside the imported one to start from.
const char kFinished[] = "Message: Registry importing was finished.";
const char kMissed[] = "Error: Registry importing was missed.";

// Each line ends in CRLF and the last section is Sub, so a line appended by a test is read as part
// of Sub. The values cover a string, a dword, raw bytes and, through @, a default value.
const std::string kGoodFile =
    "REGEDIT4\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Imported]\r\n"
    "\"Text\"=\"hello\"\r\n"
    "\"Number\"=dword:0000001a\r\n"
    "\"Bytes\"=hex:00,01,fe,ff\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Imported\\Sub]\r\n"
    "@=\"default\"\r\n";

// A line reads key|name|type|data, with an empty key for the top one. The file's dword:0000001a is
// hexadecimal and shows up here as 26; an empty name, as in "Sub||sz|default", is the default
// value.
const Lines kGoodTree = {
    "|Text|sz|hello", "|Number|dword|26", "|Bytes|3|00 01 fe ff", "Sub", "Sub||sz|default",
};

// A key that is there before every import and must come through unchanged.
const Lines kKept = {"|Kept|sz|before", "Child", "Child|Count|dword|7"};

class ImportCommandTest : public RegCmdsTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first, so that the kept key lands in the registry of the fresh
        // device.
        RegCmdsTest::SetUp();
        BuildTree(HKEY_CURRENT_USER, u"Software\\Kept", kKept);
    }
};

TEST_F(ImportCommandTest, AChosenFileIsImportedReportedAndShownAfterTheRefresh)
{
    WriteFile(Docs("good.reg"), kGoodFile);
    // Moves the selection away from the device item; otherwise finding that item selected at the
    // end would prove nothing about the refresh.
    Select({"HKEY_CURRENT_USER", "Software", "Kept"});
    std::string title, type;
    // Title and type are read before the tap on the file, since that tap closes the dialog.
    ReadTitle(&title);
    ReadItem(kTypeButton, &type);
    Then("tap-text \"good.reg\"");
    ImportCommand(host_->Window(), Refresh());

    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    EXPECT_EQ(title, "Open registry file");
    EXPECT_EQ(type, "Registry Files (*.reg)");
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Imported"), kGoodTree);
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Kept"), kKept);
    // Asserted, not just expected: the next lines index the first box, which must exist.
    ASSERT_EQ(boxes_.Lines(), std::vector<std::string>{kFinished});
    EXPECT_EQ(boxes_.Boxes()[0].owner, host_->Window());
    EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_OK | MB_ICONASTERISK));
    // The refreshed tree has the device item selected and shows the new key.
    EXPECT_EQ(refreshes_, 1);
    HWND tree = host_->Tree().Handle();
    EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetRoot(tree));
    EXPECT_TRUE(ExpandPath(tree, {"HKEY_CURRENT_USER", "Software", "Imported", "Sub"}));
}

// The appended "!" makes the reader report a syntax error, which gives a moment during the reading
// at which the cursor can be looked at.
TEST_F(ImportCommandTest, TheWaitCursorIsOnWhileTheFileIsReadAndOffForTheOutcome)
{
    WriteFile(Docs("broken.reg"), kGoodFile + "!\r\n");
    std::vector<std::string> shown;
    device::SetMessageBoxHandler([&](const device::MessageBoxRequest& box) {
        // Loading a system cursor again yields the same shared handle, so comparing handles is
        // enough.
        bool waiting = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
        shown.push_back(U8(box.text) + (waiting ? " (wait)" : ""));
        return IDOK;
    });
    Then("tap-text \"broken.reg\"");
    ImportCommand(host_->Window(), Refresh());
    // The handler refers to the local list, so it is taken off before that list goes out of scope.
    device::SetMessageBoxHandler(nullptr);
    EXPECT_EQ(shown, (std::vector<std::string>{"syntax error (wait)", "Registry importing was finished."}));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_ARROW));
}

// Two kinds of fault behave differently. After a syntax error the reading stops: "Late" before the
// "!" is stored in Sub, "Later" after it is not. A key of an unknown root is reported and its
// value "a" skipped, but the reading goes on and "b" is stored. Both end with the finished
// message, as nothing is rolled back.
TEST_F(ImportCommandTest, ABrokenFileKeepsWhatCameBeforeItsFaultAndStillFinishes)
{
    struct Case {
        const char* what;
        std::string file;
        Lines imported;  // below HKEY_CURRENT_USER\Software\Imported afterwards
        std::vector<std::string> boxes;
    } cases[] = {
        {"a syntax error in the middle", kGoodFile + "\"Late\"=dword:1\r\n!\r\n\"Later\"=dword:2\r\n",
         {"|Text|sz|hello", "|Number|dword|26", "|Bytes|3|00 01 fe ff", "Sub", "Sub||sz|default", "Sub|Late|dword|1"},
         {"Error: syntax error", kFinished}},
        {"a key of no root, and its values",
         "REGEDIT4\r\n\r\n[HKEY_NOWHERE\\x]\r\n\"a\"=dword:1\r\n\r\n"
         "[HKEY_CURRENT_USER\\Software\\Imported]\r\n\"b\"=dword:2\r\n",
         {"|b|dword|2"},
         {"Error: HKEY_NOWHERE\\x -1", kFinished}},
        {"not a registry file", "not a registry file\r\n", {}, {"Error: syntax error", kFinished}},
        {"an empty file", "", {}, {"Error: syntax error", kFinished}},
        {"binary bytes", std::string("\x00\xff\x01[\r\n\x80", 6), {}, {"Error: syntax error", kFinished}},
        {"a header alone", "REGEDIT4\r\n", {}, {kFinished}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the previous case's import; without it, cases expecting an empty list would find
        // old values. The first case has nothing to delete, so the result is ignored.
        DeleteSubKey(HKEY_CURRENT_USER, u"Software\\Imported");
        boxes_.Clear();
        refreshes_ = 0;
        WriteFile(Docs("broken.reg"), c.file);
        device::SetScript("tap-text \"broken.reg\"");
        ImportCommand(host_->Window(), Refresh());
        EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Imported"), c.imported);
        EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Kept"), kKept);
        EXPECT_EQ(boxes_.Lines(), c.boxes);
        EXPECT_EQ(refreshes_, 1);
    }
}

TEST_F(ImportCommandTest, AFileThatCannotBeOpenedIsMissedAndThePanesAreRefreshed)
{
    // Writing a file inside "sub" makes that name a folder, the second path tried below.
    WriteFile(Docs("sub/inside.reg"), kGoodFile);
    for (const std::string& host : {Docs("vanished.reg"), Docs("sub"), std::string()}) {
        boxes_.Clear();
        refreshes_ = 0;
        // The empty path is passed on as it is, without being turned into a device path.
        std::u16string path = host.empty() ? u"" : DevicePath(host);
        EXPECT_FALSE(RunImport(host_->Window(), path.c_str(), Refresh())) << host;
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{kMissed}) << host;
        EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_OK | MB_ICONHAND));
        EXPECT_EQ(refreshes_, 1) << host;
    }
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Imported"), Lines{});
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Kept"), kKept);
}

TEST_F(ImportCommandTest, CancelInTheFileDialogDoesNothing)
{
    // Neither the boxes nor the refresh count are reset in this test, so the checks after the loop
    // cover all its runs, and the last refresh check covers the typed name as well.
    WriteFile(Docs("good.reg"), kGoodFile);
    for (const char* script : {"tap-text \"Cancel\"", "key Escape", ""}) {
        device::SetScript(script);
        ImportCommand(host_->Window(), Refresh());
        EXPECT_EQ(device::ScriptStatus(), 0) << script << ": " << device::ScriptError();
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
    // A name typed for a file that is not there keeps the dialog open.
    device::SetScript("type \"goodx\"\ntap-text \"ok\"\ntap-text \"Cancel\"");
    ImportCommand(host_->Window(), Refresh());
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{
                                  "Open registry file: goodx\nFile not found.\nCheck the file name and try again."});
    EXPECT_EQ(refreshes_, 0);
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Imported"), Lines{});
}

TEST_F(ImportCommandTest, AJapaneseInterfaceHasItsOwnTexts)
{
    // Restarting brings a fresh device, so the file is written after it and the window is asked
    // for again.
    StartProgram(true);
    WriteFile(Docs("good.reg"), kGoodFile);
    std::string title, type;
    ReadTitle(&title);
    ReadItem(kTypeButton, &type);
    Then("tap-text \"good.reg\"");
    ImportCommand(host_->Window(), Refresh());
    EXPECT_EQ(title, "ﾚｼﾞｽﾄﾘﾌｧｲﾙを開く");
    EXPECT_EQ(type, "ﾚｼﾞｽﾄﾘﾌｧｲﾙ (*.reg)");
    EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Imported"), kGoodTree);

    // The other types of the filter list, in the dialog's Type popup.
    std::vector<std::string> types;
    // Tapping the current type opens the popup and the next tap picks from it; the same pair of
    // steps follows from the text type to the last one.
    Then("tap-text \"ﾚｼﾞｽﾄﾘﾌｧｲﾙ (*.reg)\"");
    Then("tap-text \"ﾃｷｽﾄﾌｧｲﾙ (*.txt)\"");
    // The pointer into the vector stays valid because no further element is added before the
    // script has run.
    ReadItem(kTypeButton, &types.emplace_back());
    Then("tap-text \"ﾃｷｽﾄﾌｧｲﾙ (*.txt)\"");
    Then("tap-text \"All Files (*.*)\"");
    Then("tap-text \"キャンセル\"");
    ImportCommand(host_->Window(), Refresh());
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    EXPECT_EQ(types, std::vector<std::string>{"ﾃｷｽﾄﾌｧｲﾙ (*.txt)"});

    std::u16string missing = DocsPath("missing.reg");
    EXPECT_FALSE(RunImport(host_->Window(), missing.c_str(), Refresh()));
    // Two boxes for three calls: the cancelled dialog in between adds none.
    EXPECT_EQ(boxes_.Lines(),
              (std::vector<std::string>{"ﾒｯｾｰｼﾞ: ﾚｼﾞｽﾄﾘの読み込みを完了しました", "ｴﾗｰ: ﾚｼﾞｽﾄﾘの読み込みに失敗しました"}));
}

}  // namespace
}  // namespace qev::test
