// Export Registry: the scope from the tree's selection and DlgExport, the
// file from the save dialog, the bytes the writer makes of that scope read
// back by the importer; Cancel at each step, overwriting a file, and files
// that cannot be written.
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qev/script.h>

#include "RegCmdsSupport.h"
#include "RegTree.h"
#include "WriterSupport.h"
#include "regfile/FReplacingFile.h"
#include "regfile/RegFileCommands.h"
#include "regfile/RegImport.h"
#include "regfile/RegWriter.h"
#include "registry/KeyPaths.h"
#include "resources/RegFileDialogs.h"

namespace qev::test {
namespace {

const char kFinished[] = "Message: Registry exporting was finished.";
const char kMissed[] = "Error: Registry exporing was missed.";
const char kNoRoomForTemp[] = "\r\nThe folder can't hold the temporary file: ";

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

    // Every name in My Documents, so that a temporary file left behind shows.
    std::set<std::string> DocsNames() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(docs_))
            names.insert(entry.path().filename().string());
        return names;
    }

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
    EXPECT_EQ(ApplyRegFile(file.c_str()), ImportResult::Clean);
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
    EXPECT_EQ(ApplyRegFile(file.c_str()), ImportResult::Clean);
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
        EXPECT_EQ(device::TakeUnrunScriptSteps().size(), c.steps.empty() ? 0u : 1u);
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

// Writes longer than `bytes` fail as on a full disk (the process's file
// size limit, which holds for the superuser too), while the object lives.
class DiskFullAfter {
public:
    explicit DiskFullAfter(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        rlimit limit = {bytes, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~DiskFullAfter() { setrlimit(RLIMIT_FSIZE, &saved_); }
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    rlimit saved_ = {};
};

TEST_F(ExportCommandTest, AFailedExportLeavesTheOldFileByteForByteAndNoTemporaryFile)
{
    const char kOld[] = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Old]\r\n\"\xff\"=hex:00,ff\r\n\0tail";
    const std::string old(kOld, sizeof kOld - 1);
    struct Case {
        const char* what;
        std::string kept;               // the old file, which must stay as it was
        std::function<void()> prepare;  // the failure, set up once the old file is there
        std::function<void()> undo;
    };
    std::vector<Case> cases = {
        {"a read-only file", Docs("exports.reg"), [&] { chmod(Docs("exports.reg").c_str(), 0444); },
         [&] { chmod(Docs("exports.reg").c_str(), 0644); }},
        {"a folder where the file would be", Docs("exports.reg/inside.reg"), [] {}, [] {}},
    };
    // A folder the user may not write to; the superuser writes anyway.
    chmod(docs_.c_str(), 0555);
    if (access(docs_.c_str(), W_OK) != 0)
        cases.push_back({"a folder that cannot be written", Docs("exports.reg"), [&] { chmod(docs_.c_str(), 0555); },
                         [&] { chmod(docs_.c_str(), 0755); }});
    chmod(docs_.c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Docs("exports.reg"));
        WriteFile(c.kept, old);
        c.prepare();
        std::set<std::string> names = DocsNames();
        boxes_.Clear();
        EXPECT_FALSE(RunExport(host_->Window(), DocsPath("exports.reg").c_str(), nullptr, u""));
        EXPECT_EQ(DocsNames(), names);
        EXPECT_EQ(ReadHostFile(c.kept), old);
        c.undo();
        // A folder that cannot hold the temporary file says why.
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{std::string(c.what) == "a folder that cannot be written"
                                                               ? std::string(kMissed) + kNoRoomForTemp + "access is denied."
                                                               : std::string(kMissed)});
    }

    // The disk fills up in the middle of the export.
    std::filesystem::remove_all(Docs("exports.reg"));
    WriteFile(Docs("exports.reg"), old);
    std::set<std::string> names = DocsNames();
    boxes_.Clear();
    device::Idle();  // the registry has nothing left to write meanwhile
    {
        DiskFullAfter full(old.size() * 2);
        EXPECT_FALSE(RunExport(host_->Window(), DocsPath("exports.reg").c_str(), nullptr, u""));
    }
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{kMissed});
    EXPECT_EQ(Exported(), old);
    EXPECT_EQ(DocsNames(), names);
    EXPECT_GT(Expected(nullptr, u"").size(), old.size() * 2);  // so the limit did cut the export short
}

TEST_F(ExportCommandTest, AReplacedFileHoldsExactlyTheNewExportAndNoTemporaryFileStays)
{
    // A temporary file an earlier run left behind is neither used nor touched.
    WriteFile(Docs("exports.reg"), std::string(100000, 'o'));
    WriteFile(Docs("exports.reg.~1.tmp"), "left behind");
    std::set<std::string> names = DocsNames();
    EXPECT_TRUE(RunExport(host_->Window(), DocsPath("exports.reg").c_str(), HKEY_CURRENT_USER, u"Software\\Export"));
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{kFinished});
    EXPECT_EQ(Exported(), Expected(HKEY_CURRENT_USER, u"Software\\Export"));
    EXPECT_EQ(ReadHostFile(Docs("exports.reg.~1.tmp")), "left behind");
    EXPECT_EQ(DocsNames(), names);

    // A new file is made the same way.
    EXPECT_TRUE(RunExport(host_->Window(), DocsPath("new.reg").c_str(), nullptr, u""));
    names.insert("new.reg");
    EXPECT_EQ(DocsNames(), names);
    EXPECT_EQ(ReadHostFile(Docs("new.reg")), Expected(nullptr, u""));
}

// The export completes without the names the file cannot spell, and its
// one closing box lists them, in the interface's language.
TEST_F(ExportCommandTest, NamesTheFileCannotSpellAreListedInTheClosingBox)
{
    for (bool japanese : {false, true}) {
        StartProgram(japanese);
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Export\\line\nbreak", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        DWORD one = 1;
        RegSetValueExW(key, u"v", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        RegCloseKey(key);
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Export", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        RegSetValueExW(key, u"a\rb", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
        RegCloseKey(key);
        boxes_.Clear();
        EXPECT_TRUE(RunExport(host_->Window(), DocsPath("exports.reg").c_str(), HKEY_CURRENT_USER, u"Software\\Export"));
        std::string names = "HKEY_CURRENT_USER\\Software\\Export \"a\rb\"\r\nHKEY_CURRENT_USER\\Software\\Export\\line\nbreak";
        std::string box = japanese ? "ｴﾗｰ: ﾚｼﾞｽﾄﾘの書き出しを完了しましたが、次の名前はﾃﾞﾊﾞｲｽのｺｰﾄﾞﾍﾟｰｼﾞで書けないため省きました:\r\n"
                                   : "Error: Registry exporting was finished, but these names cannot be written in the "
                                     "device's code page and were left out:\r\n";
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{box + names}) << japanese;
        // The rest is all there.
        ASSERT_EQ(DeleteSubKey(HKEY_CURRENT_USER, u"Software\\Export"), ERROR_SUCCESS);
        EXPECT_EQ(ApplyRegFile(DocsPath("exports.reg").c_str()), ImportResult::Clean);
        EXPECT_EQ(DumpTree(HKEY_CURRENT_USER, u"Software\\Export"), kExportedTree) << japanese;
    }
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

// The new file takes the old one's access rights, and a symbolic link
// stays a link whose target now holds the export.
TEST_F(ExportCommandTest, AReplacedFileKeepsItsModeAndALinkKeepsItsTarget)
{
    const std::string expected = Expected(HKEY_CURRENT_USER, u"Software\\Export");
    for (mode_t mode : {0600, 0640, 0604, 0755}) {
        SCOPED_TRACE(mode);
        WriteFile(Docs("exports.reg"), "old");
        chmod(Docs("exports.reg").c_str(), mode);
        EXPECT_TRUE(RunExport(host_->Window(), DocsPath("exports.reg").c_str(), HKEY_CURRENT_USER, u"Software\\Export"));
        struct stat info;
        ASSERT_EQ(stat(Docs("exports.reg").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(Exported(), expected);
    }

    std::string target = files_.Path() + "/kept elsewhere.reg";
    WriteFile(target, "old");
    chmod(target.c_str(), 0600);
    std::filesystem::create_symlink(target, Docs("link.reg"));
    std::set<std::string> names = DocsNames();
    boxes_.Clear();
    EXPECT_TRUE(RunExport(host_->Window(), DocsPath("link.reg").c_str(), HKEY_CURRENT_USER, u"Software\\Export"));
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{kFinished});
    EXPECT_TRUE(std::filesystem::is_symlink(Docs("link.reg")));
    EXPECT_EQ(std::filesystem::read_symlink(Docs("link.reg")), target);
    EXPECT_EQ(ReadHostFile(target), expected);
    struct stat info;
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0600));
    EXPECT_EQ(DocsNames(), names);
}

// The temporary file is named with the writer's process id and held by
// it while it is written, so no other export takes it for a leftover.
TEST_F(ExportCommandTest, TheTemporaryFileCarriesTheWritersIdAndIsHeldWhileWritten)
{
    WriteFile(Docs("held.reg"), "old");
    const std::set<std::string> names = DocsNames();
    FReplacingFile output(DocsPath("held.reg").c_str());
    ASSERT_NE(output.Open(), nullptr);
    std::string temp = "held.reg.~" + std::to_string(getpid()) + ".tmp";
    EXPECT_TRUE(DocsNames().count(temp));
    SetLastError(0);
    EXPECT_FALSE(DeleteFileW(DocsPath(temp).c_str()));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(output.Commit());
    EXPECT_EQ(DocsNames(), names);
}

// A process id that no process has any more.
pid_t GonePid()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

// An export removes the temporary files of the folder whose writers are
// gone, whichever file they were for, and nothing else.
TEST_F(ExportCommandTest, LeftoversOfWritersThatAreGoneAreRemovedByTheNextExport)
{
    std::string gone = std::to_string(GonePid());
    std::string alive = std::to_string(getppid());
    const std::vector<std::string> removed = {"exports.reg.~" + gone + ".tmp", "other.reg.~" + gone + "-2.tmp"};
    std::set<std::string> kept = DocsNames();
    kept.insert({"exports.reg", "running.reg.~" + alive + ".tmp", "notes.~draft.tmp", "plain.tmp", "x.reg.~.tmp"});
    for (const std::string& name : removed)
        WriteFile(Docs(name), "left behind");
    for (const std::string& name : kept)
        WriteFile(Docs(name), "kept");
    EXPECT_TRUE(RunExport(host_->Window(), DocsPath("exports.reg").c_str(), HKEY_CURRENT_USER, u"Software\\Export"));
    EXPECT_EQ(DocsNames(), kept);
    EXPECT_EQ(Exported(), Expected(HKEY_CURRENT_USER, u"Software\\Export"));
}

// A folder that cannot hold the temporary file (here its name would be
// too long) is told with the reason, and the old file stays as it was.
TEST_F(ExportCommandTest, AFolderThatCannotHoldTheTemporaryFileIsToldWithTheReason)
{
    const std::string name = std::string(246, 'n') + ".reg";  // room for the name, none for ".~PID.tmp"
    const struct {
        bool japanese;
        std::string line;
    } cases[] = {
        {false, std::string(kMissed) + kNoRoomForTemp + "the name is too long."},
        {true, "ｴﾗｰ: ﾚｼﾞｽﾄﾘの書き出しに失敗しました\r\nﾌｫﾙﾀﾞに一時ﾌｧｲﾙを作れません: 名前が長すぎます。"},
    };
    for (const auto& c : cases) {
        StartProgram(c.japanese);
        WriteFile(Docs(name), "old");
        std::set<std::string> names = DocsNames();
        boxes_.Clear();
        EXPECT_FALSE(RunExport(host_->Window(), DocsPath(name).c_str(), nullptr, u""));
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(ReadHostFile(Docs(name)), "old");
        EXPECT_EQ(DocsNames(), names);
    }
}

}  // namespace
}  // namespace qev::test
