// The file-name dialogs driven as a user would: rows tapped, names typed,
// the type and folder chosen, OK and Cancel; what the record reports
// back, the questions asked, and the calls that fail before any dialog.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <commctrl.h>
#include <sipapi.h>
#include <qev/script.h>

#include <TestDevice.h>

namespace qev::test {
namespace {

// Pairs of label and pattern, each ended by a zero. The last written zero and the literal's own
// terminator together make the empty string that closes the list. Positions count from 1, so 1 is
// *.reg, 2 is *.txt and 3 is *.*, which is what nFilterIndex is checked against.
const WCHAR kFilter[] = u"Registry Files (*.reg)\0*.reg\0Text Files (*.txt)\0*.txt\0All Files (*.*)\0*.*\0";
constexpr DWORD kImportFlags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
constexpr DWORD kExportFlags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;

// The first child of a window with the class, searched depth first.
HWND ChildOfClass(HWND parent, const std::u16string& cls)
{
    // A child's whole subtree is searched before its next sibling, so a match nested deep in the
    // first child wins over a direct child further on.
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR name[64] = {};
        GetClassNameW(child, name, 64);
        // An exact, case-sensitive comparison of the full class name.
        if (cls == name)
            return child;
        if (HWND found = ChildOfClass(child, cls))
            return found;
    }
    return nullptr;
}

std::string TextOf(HWND hwnd)
{
    // Zero-filled, so a window without text, or a call that fails, gives an empty string.
    WCHAR text[MAX_PATH] = {};
    GetWindowTextW(hwnd, text, MAX_PATH);
    return U8(text);
}

// The first cells of the dialog's list, top to bottom.
std::vector<std::string> ListedNames()
{
    // The list is looked up in whichever window is active, so this gives the dialog's rows only
    // when called from a script step that runs while the dialog is open.
    HWND list = ChildOfClass(GetActiveWindow(), u"SysListView32");
    std::vector<std::string> names;
    int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR text[MAX_PATH] = {};
        // Zero-initialised, which leaves iSubItem at 0, the first column. The row is passed in
        // wParam, not in the structure.
        LVITEMW item{};
        item.pszText = text;
        item.cchTextMax = MAX_PATH;
        SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        names.push_back(U8(text));
    }
    return names;
}

using Names = std::vector<std::string>;

// The dialog calls do not return until the dialog closes, so a test queues its steps first, then
// makes the call, and the steps run while the dialog is up. What they see is stored in locals of
// the test and checked after the call. Record() points the structure at file_ and initialDir_ of
// the fixture, so a second Record() wipes the buffer that an earlier record still refers to.
class FileDialogTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // Done before the base set-up, so that a script named in the environment does not mix with
        // the steps queued here.
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        docs_ = DeviceDir() + "/docs";
        WriteFile(docs_ + "/b.reg", std::string(2000, 'x'));
        // Each name serves a case: notes.txt and plain do not match *.reg, .hidden.reg matches but
        // has to stay out of the list, and sub/c.reg brings the folder sub into being.
        for (const char* name : {"a.reg", "notes.txt", "plain", ".hidden.reg", "sub/c.reg"})
            WriteFile(docs_ + "/" + name, "REGEDIT4\n");
        device::SetScript("");
    }

    // The next step of the script: a command, or checks in C++.
    static void Then(const std::string& command)
    {
        // The command is captured by value because the step runs long after Then() has returned. A
        // command that fails is recorded as a test failure with its text, and the later steps
        // still run.
        device::AddScriptStep([command] {
            std::string error;
            EXPECT_TRUE(device::RunCommand(command, &error)) << command << ": " << error;
        });
    }
    // A string literal cannot be called, so it selects the overload above, while a lambda selects
    // this one. Lambdas that capture the test's locals by reference are fine as long as the dialog
    // call is made in the same scope.
    static void Then(std::function<void()> check) { device::AddScriptStep(std::move(check)); }
    // A tap into the Name box, as a user goes back to typing.
    static void TapNameBox()
    {
        // The position is worked out inside the step, since the dialog and its control 1152, the
        // Name box, do not exist yet when the step is queued.
        Then([] {
            RECT r{};
            GetWindowRect(GetDlgItem(GetActiveWindow(), 1152), &r);
            EXPECT_TRUE(device::RunCommand("tap " + std::to_string((r.left + r.right) / 2) + " " +
                                           std::to_string((r.top + r.bottom) / 2)));
        });
    }

    // The record as Qev's Import and Export commands fill it, in docs.
    OPENFILENAMEW Record(DWORD flags, const WCHAR* preset = u"")
    {
        // The fill also supplies the terminator: copy() writes none, and it is held to MAX_PATH -
        // 1 characters so that the last zero survives.
        std::fill(std::begin(file_), std::end(file_), u'\0');
        std::u16string(preset).copy(file_, MAX_PATH - 1);
        // Kept in a member because the record holds a bare pointer to the characters, which must
        // outlive this function.
        initialDir_ = Docs("");
        OPENFILENAMEW record{};
        record.lStructSize = sizeof(record);
        record.lpstrFilter = kFilter;
        record.lpstrFile = file_;
        record.nMaxFile = MAX_PATH;
        record.lpstrInitialDir = initialDir_.c_str();
        record.lpstrDefExt = u"reg";
        record.Flags = flags;
        return record;
    }

    // An empty name gives the folder itself, without a trailing separator.
    std::u16string Docs(const std::string& name) const { return DevicePath(name.empty() ? docs_ : docs_ + "/" + name); }
    std::string Chosen() const { return U8(file_); }

    std::string docs_;
    std::u16string initialDir_;
    WCHAR file_[MAX_PATH];
};

// In an open dialog the tap on a row is enough to choose the file; no OK follows in the script.
// Title, type and rows are read in a step before that tap, while the dialog still exists.
TEST_F(FileDialogTest, TappingAFileOpensItFromAListOfFoldersThenMatchingFiles)
{
    OPENFILENAMEW record = Record(kImportFlags);
    record.lpstrTitle = u"Open registry file";
    WCHAR fileTitle[4] = u"old";  // the name alone, cut to fit
    record.lpstrFileTitle = fileTitle;
    record.nMaxFileTitle = 4;
    std::string title, type;
    Names names;
    Then([&] {
        title = TextOf(GetActiveWindow());
        type = TextOf(GetDlgItem(GetActiveWindow(), 1136));
        names = ListedNames();
    });
    Then("tap-text \"b.reg\"");
    ASSERT_TRUE(GetOpenFileNameW(&record));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(title, "Open registry file");
    EXPECT_EQ(type, "Registry Files (*.reg)");
    // The folder comes first and is listed although it does not match *.reg.
    EXPECT_EQ(names, (Names{"sub", "a.reg", "b.reg"}));  // no text file, nothing hidden
    std::u16string expected = Docs("b.reg");
    EXPECT_EQ(Chosen(), U8(expected));
    // Both offsets are counted from the start of the full path. The name "b.reg" has 5 characters,
    // so it starts at size - 5, and "reg" starts at size - 3, just after the dot.
    EXPECT_EQ(record.nFileOffset, expected.size() - 5);
    EXPECT_EQ(record.nFileExtension, expected.size() - 3);
    // Record() leaves the index at 0, and the dialog reports the type it actually used, the first
    // pair.
    EXPECT_EQ(record.nFilterIndex, 1u);
    EXPECT_FALSE(record.Flags & OFN_EXTENSIONDIFFERENT);
    EXPECT_EQ(U8(fileTitle), "b.r");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The list is measured twice, with the input panel down and then raised, and its bottom edge has
// to follow whichever of the menu bar and the panel is above it.
TEST_F(FileDialogTest, TheListKeepsClearOfTheMenuBarAndTheInputPanel)
{
    OPENFILENAMEW record = Record(kImportFlags);
    RECT dialog{}, down{}, up{}, bar{}, sip{};
    auto list = [] { return ChildOfClass(GetActiveWindow(), u"SysListView32"); };
    Then([&] {
        GetWindowRect(GetActiveWindow(), &dialog);
        GetWindowRect(list(), &down);
        GetWindowRect(FindWindowW(u"menu_worker", nullptr), &bar);
    });
    Then("tap-text \"Input Panel\"");
    Then([&] {
        GetWindowRect(list(), &up);
        SIPINFO info{};
        info.cbSize = sizeof(info);
        SipGetInfo(&info);
        sip = info.rcSipRect;
    });
    // The script chooses nothing. When it runs out the device closes the dialog, and the call
    // returns FALSE as for Cancel.
    EXPECT_FALSE(GetOpenFileNameW(&record));
    EXPECT_EQ(dialog.top, 26);  // right below the navigation bar
    EXPECT_EQ(dialog.bottom, 320);
    EXPECT_EQ(down.bottom, bar.top);
    // Makes sure the panel really has a height before the list's bottom edge is compared with its
    // top.
    EXPECT_GT(sip.bottom, sip.top);
    EXPECT_EQ(up.bottom, sip.top);
    EXPECT_LT(up.bottom, down.bottom);
    EXPECT_EQ(up.top, down.top);
}

TEST_F(FileDialogTest, ATypedNameIsTakenFromTheFolderWithTheDefaultExtension)
{
    struct Case {
        bool save;
        // Escaped twice, once for C++ and once for the script: sub\\\\deep in the source is
        // sub\\deep in the script and sub\deep in the Name box.
        std::string typed;
        std::string chosen;  // under docs; empty: the dialog stays open
        WORD extension;      // characters from the end where the extension starts, 0 for none
        bool different;
    } cases[] = {
        {true, "new", "new.reg", 3, false},
        {true, "new.txt", "new.txt", 3, true},
        {true, "new.", "new.", 0, true},         // a trailing dot asks for no extension
        {true, "sub\\\\deep", "sub/deep.reg", 3, false},
        {true, "sub\\\\..\\\\up", "up.reg", 3, false},
        {true, "  spaced  ", "spaced.reg", 3, false},
        {false, "a", "a.reg", 3, false},
        {false, "plain", "plain", 0, true},      // the bare name is the file there is
    };
    for (const Case& c : cases) {
        // A save starts with exports.reg in the Name box, so these cases also show that typed text
        // replaces the preset instead of being added to it.
        OPENFILENAMEW record = Record(c.save ? kExportFlags : kImportFlags, c.save ? u"exports.reg" : u"");
        device::SetScript("type \"" + c.typed + "\"\ntap-text \"ok\"");
        BOOL ok = c.save ? GetSaveFileNameW(&record) : GetOpenFileNameW(&record);
        ASSERT_TRUE(ok) << c.typed;
        std::u16string expected = DevicePath(docs_ + "/" + c.chosen);
        EXPECT_EQ(Chosen(), U8(expected)) << c.typed;
        WORD end = WORD(expected.size());
        // There are three outcomes. With "new.reg" the offset is end - 3; with "new.", which ends
        // in a dot, it is 0; with "plain", which has no dot, it is end, the position of the
        // terminating zero.
        EXPECT_EQ(record.nFileExtension, c.extension ? end - c.extension : (c.chosen.back() == '.' ? 0 : end))
            << c.typed;
        EXPECT_EQ(bool(record.Flags & OFN_EXTENSIONDIFFERENT), c.different) << c.typed;
    }
    // None of the saved names exists beforehand, and the dialog creates no file, so
    // OFN_OVERWRITEPROMPT has nothing to ask about.
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The list is captured after each change of filter. The button's label is the type in force, so
// every later tap has to use the label left by the previous choice.
TEST_F(FileDialogTest, TheTypeChosenOrAPatternTypedChangesTheList)
{
    OPENFILENAMEW record = Record(kImportFlags);
    Names text, all, typed;
    Then("tap-text \"Registry Files (*.reg)\"");  // the Type button opens its popup
    Then("tap-text \"Text Files (*.txt)\"");
    Then([&] { text = ListedNames(); });
    Then("tap-text \"Text Files (*.txt)\"");
    Then("tap-text \"All Files (*.*)\"");
    Then([&] { all = ListedNames(); });
    TapNameBox();  // the Type button kept the focus
    // Two patterns parted by a semicolon, the space after it not counting: *.txt finds notes.txt
    // and p* finds plain. Folders stay listed.
    Then("type \"*.txt; p*\"");
    // With a pattern in the Name box, Return lists the matches and leaves the dialog open.
    Then("key Return");
    Then([&] { typed = ListedNames(); });
    Then("tap-text \"notes.txt\"");
    ASSERT_TRUE(GetOpenFileNameW(&record));
    EXPECT_EQ(text, (Names{"sub", "notes.txt"}));
    EXPECT_EQ(all, (Names{"sub", "a.reg", "b.reg", "notes.txt", "plain"}));
    EXPECT_EQ(typed, (Names{"sub", "notes.txt", "plain"}));
    EXPECT_EQ(Chosen(), U8(Docs("notes.txt")));
    EXPECT_EQ(record.nFilterIndex, 3u);  // the type last chosen
    EXPECT_TRUE(record.Flags & OFN_EXTENSIONDIFFERENT);
}

// The same folder is entered three times, by a tap on its row, by its typed name and from the
// keyboard, with a return to docs through the Folder button in between. The final tap on c.reg can
// succeed only if the keyboard steps did enter sub.
TEST_F(FileDialogTest, FoldersAreGoneIntoByTapByNameAndByTheFolderButton)
{
    OPENFILENAMEW record = Record(kImportFlags);
    Names inSub, back, named;
    std::string folder;
    Then("tap-text \"sub\"");
    Then([&] {
        inSub = ListedNames();
        folder = TextOf(GetDlgItem(GetActiveWindow(), 1137));
    });
    Then("tap-text \"sub\"");   // the Folder button: the folders from the root down
    Then("tap-text \"docs\"");
    Then([&] { back = ListedNames(); });
    TapNameBox();
    Then("type \"sub\"");
    // OK on the name of a folder goes into it and does not end the dialog.
    Then("tap-text \"ok\"");
    Then([&] { named = ListedNames(); });
    Then("tap-text \"sub\"");
    Then("tap-text \"docs\"");
    // From the keyboard: Tab on to the list, the first row, Return.
    for (const char* key : {"key Tab", "key Tab", "key Down", "key Return"})
        Then(key);
    Then("tap-text \"c.reg\"");
    ASSERT_TRUE(GetOpenFileNameW(&record));
    EXPECT_EQ(inSub, Names{"c.reg"});
    EXPECT_EQ(named, Names{"c.reg"});
    EXPECT_EQ(folder, "sub");
    EXPECT_EQ(back, (Names{"sub", "a.reg", "b.reg"}));
    EXPECT_EQ(Chosen(), U8(Docs("sub/c.reg")));
}

TEST_F(FileDialogTest, ATooSmallBufferFailsWithTheSizeItNeeds)
{
    std::u16string path = Docs("a.reg");
    // One character too few and an exact fit: path.size() has no room for the terminating zero,
    // path.size() + 1 has.
    for (DWORD capacity : {DWORD(path.size()), DWORD(path.size() + 1)}) {
        OPENFILENAMEW record = Record(kImportFlags);
        record.nMaxFile = capacity;
        device::SetScript("tap-text \"a.reg\"");
        BOOL ok = GetOpenFileNameW(&record);
        if (capacity > path.size()) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(CommDlgExtendedError(), 0u);
            EXPECT_EQ(Chosen(), U8(path));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
            // On this failure the buffer holds no path. Its first character carries the size
            // needed, the terminating zero included.
            EXPECT_EQ(file_[0], WCHAR(path.size() + 1));
        }
    }
}

TEST_F(FileDialogTest, CancelReturnsFalseWithoutAnErrorAndLeavesTheBuffer)
{
    for (const char* script : {"tap-text \"Cancel\"", "key Escape", ""}) {  // "": the script ends, the device closes it
        OPENFILENAMEW record = Record(kExportFlags, u"exports.reg");
        device::SetScript(script);
        EXPECT_FALSE(GetSaveFileNameW(&record)) << script;
        EXPECT_EQ(CommDlgExtendedError(), 0u) << script;
        // The preset comes back as it was, without the folder put in front of it.
        EXPECT_EQ(Chosen(), "exports.reg") << script;
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    }
}

TEST_F(FileDialogTest, SavingOverAFileAsksAndNoKeepsTheDialogOpen)
{
    OPENFILENAMEW record = Record(kExportFlags, u"exports.reg");
    record.lpstrTitle = u"Save registry file";
    // Answers are used in the order queued. No meets the first OK and leaves the dialog open, so
    // the second OK in the script has a dialog to act on and is answered by Yes.
    boxes_.Answer(IDNO);
    boxes_.Answer(IDYES);
    device::SetScript("type \"a\"\ntap-text \"ok\"\ntap-text \"ok\"");
    ASSERT_TRUE(GetSaveFileNameW(&record));
    EXPECT_EQ(Chosen(), U8(Docs("a.reg")));
    const std::string question = "Save registry file: a.reg already exists.\nDo you want to replace it?";
    EXPECT_EQ(boxes_.Lines(), (std::vector<std::string>{question, question}));
    // The second button, No, is the default, so a careless Return does not replace the file.
    EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));

    // A tapped file is named in the Name box, and asked about on OK.
    boxes_.Clear();
    boxes_.Answer(IDYES);
    record = Record(kExportFlags, u"exports.reg");
    std::string named;
    // Unlike in the open dialog, a tap on a file only fills in the name here, and the dialog waits
    // for OK.
    device::SetScript("tap-text \"b.reg\"");
    Then([&] { named = TextOf(GetDlgItem(GetActiveWindow(), 1152)); });
    Then("tap-text \"ok\"");
    ASSERT_TRUE(GetSaveFileNameW(&record));
    EXPECT_EQ(named, "b.reg");
    EXPECT_EQ(Chosen(), U8(Docs("b.reg")));
    EXPECT_EQ(boxes_.Lines().size(), 1u);

    // Without the flag nobody is asked; a new name is not asked about either.
    boxes_.Clear();
    // First b.reg, which exists, is saved without the prompt flag; then the preset exports.reg,
    // which does not exist, is saved with it. The path checked at the end is that of the second
    // run.
    for (DWORD flags : {DWORD(OFN_HIDEREADONLY), kExportFlags}) {
        record = Record(flags, u"exports.reg");
        device::SetScript(flags == kExportFlags ? "tap-text \"ok\"" : "type \"b.reg\"\ntap-text \"ok\"");
        ASSERT_TRUE(GetSaveFileNameW(&record));
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_EQ(Chosen(), U8(Docs("exports.reg")));
}

TEST_F(FileDialogTest, AMissingFolderOrFileIsRefusedAsTheFlagsAsk)
{
    OPENFILENAMEW record = Record(kImportFlags);
    // Each refusal leaves the dialog open, so one script can try three bad names in a row before
    // it cancels.
    device::SetScript("type \"nosuch\\\\x.reg\"\ntap-text \"ok\"\n"
                      "type \"missing\"\ntap-text \"ok\"\n"
                      "type \"bad|name\"\ntap-text \"ok\"\n"
                      "tap-text \"Cancel\"");
    EXPECT_FALSE(GetOpenFileNameW(&record));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // The record sets no title, so the boxes begin with the dialog's default, "Open". They quote
    // the name as typed: "missing", without the default extension.
    EXPECT_EQ(boxes_.Lines(), (std::vector<std::string>{
                                  "Open: nosuch\\x.reg\nThe folder does not exist.\nCheck the path and try again.",
                                  "Open: missing\nFile not found.\nCheck the file name and try again.",
                                  "Open: bad|name\nThe file name is not valid.",
                              }));

    // A save dialog without OFN_PATHMUSTEXIST hands the path on; with it, it refuses.
    boxes_.Clear();
    record = Record(OFN_HIDEREADONLY, u"exports.reg");
    device::SetScript("type \"nosuch\\\\x\"\ntap-text \"ok\"");
    ASSERT_TRUE(GetSaveFileNameW(&record));
    EXPECT_EQ(Chosen(), U8(Docs("nosuch/x.reg")));
    record = Record(OFN_PATHMUSTEXIST, u"exports.reg");
    device::SetScript("type \"nosuch\\\\x\"\ntap-text \"ok\"\ntap-text \"Cancel\"");
    EXPECT_FALSE(GetSaveFileNameW(&record));
    EXPECT_EQ(boxes_.Lines().size(), 1u);

    // OFN_CREATEPROMPT asks about a file that is not there; No keeps the dialog open.
    boxes_.Clear();
    boxes_.Answer(IDNO);
    boxes_.Answer(IDYES);
    record = Record(OFN_PATHMUSTEXIST | OFN_CREATEPROMPT);
    device::SetScript("type \"fresh\"\ntap-text \"ok\"\ntap-text \"ok\"");
    ASSERT_TRUE(GetOpenFileNameW(&record));
    EXPECT_EQ(Chosen(), U8(Docs("fresh.reg")));
    // The question shows "fresh" as typed, while the path handed back has the default extension,
    // fresh.reg.
    const std::string question = "Open: fresh\nThis file does not exist.\nDo you want to create it?";
    EXPECT_EQ(boxes_.Lines(), (std::vector<std::string>{question, question}));
}

// The folder in a preset path goes before lpstrInitialDir, and My Documents is used when neither
// names a folder that exists. Of a preset path, only the last part appears in the Name box.
TEST_F(FileDialogTest, TheStartFolderComesFromThePresetPathTheRecordOrMyDocuments)
{
    // The one file in this folder, so a list of just mine.reg shows where the dialog started.
    WriteFile(DeviceDir() + "/My Documents/mine.reg", "REGEDIT4\n");
    struct Case {
        std::u16string initialDir;
        std::u16string preset;
        Names listed;
        std::string name;
    } cases[] = {
        {Docs(""), u"", {"sub", "a.reg", "b.reg"}, ""},
        {Docs("nosuch"), u"", {"mine.reg"}, ""},
        {u"", u"", {"mine.reg"}, ""},
        {u"", Docs("sub/c.reg"), {"c.reg"}, "c.reg"},
        {Docs(""), DevicePath(DeviceDir() + "/My Documents/x.reg"), {"mine.reg"}, "x.reg"},
        {Docs(""), u"*.txt", {"sub", "notes.txt"}, "*.txt"},  // a preset pattern lists its matches
    };
    for (const Case& c : cases) {
        OPENFILENAMEW record = Record(kExportFlags, c.preset.c_str());
        // An empty string in the table stands for a record without a start folder.
        record.lpstrInitialDir = c.initialDir.empty() ? nullptr : c.initialDir.c_str();
        Names listed;
        std::string name;
        device::SetScript("");
        Then([&] {
            listed = ListedNames();
            name = TextOf(GetDlgItem(GetActiveWindow(), 1152));
        });
        EXPECT_FALSE(GetSaveFileNameW(&record));
        EXPECT_EQ(listed, c.listed) << U8(c.initialDir) << " " << U8(c.preset);
        EXPECT_EQ(name, c.name) << U8(c.preset);
    }
}

TEST_F(FileDialogTest, ABadRecordFailsBeforeAnyDialog)
{
    struct Case {
        const char* what;
        // Breaks one field of an otherwise good record, so the error can come from that field
        // alone.
        std::function<void(OPENFILENAMEW&)> spoil;
        DWORD error;
    } cases[] = {
        {"size", [](OPENFILENAMEW& r) { r.lStructSize = 12; }, CDERR_STRUCTSIZE},
        {"no buffer", [](OPENFILENAMEW& r) { r.lpstrFile = nullptr; }, CDERR_INITIALIZATION},
        {"no room", [](OPENFILENAMEW& r) { r.nMaxFile = 0; }, CDERR_INITIALIZATION},
        {"bad preset", [](OPENFILENAMEW& r) { r.lpstrFile[0] = u'<'; }, FNERR_INVALIDFILENAME},
    };
    bool shown = false;
    for (const Case& c : cases) {
        OPENFILENAMEW record = Record(kImportFlags);
        c.spoil(record);
        device::SetScript("");
        Then([&] { shown = true; });
        EXPECT_FALSE(GetOpenFileNameW(&record)) << c.what;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.what;
        // The queued step is still there after the call, so no dialog ran to take it.
        EXPECT_EQ(device::TakeUnrunScriptSteps(), std::vector<std::string>{"line 1: (a step of the test)"}) << c.what;
    }
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
    EXPECT_FALSE(shown);
    // The device's own record size is taken as well.
    OPENFILENAMEW record = Record(kImportFlags);
    record.lStructSize = 76;
    device::SetScript("tap-text \"a.reg\"");
    EXPECT_TRUE(GetOpenFileNameW(&record));
}

TEST_F(FileDialogTest, AJapaneseDeviceShowsItsOwnTexts)
{
    // Restarts the device in the other locale before the dialog is opened. The record gives no
    // title, so the one checked is the dialog's own.
    StartDevice("ja_JP.UTF-8");
    OPENFILENAMEW record = Record(kImportFlags);
    std::string title, label;
    device::SetScript("");
    Then([&] {
        title = TextOf(GetActiveWindow());
        label = TextOf(GetDlgItem(GetActiveWindow(), 1090));
    });
    Then("tap-text \"キャンセル\"");
    EXPECT_FALSE(GetOpenFileNameW(&record));
    EXPECT_EQ(title, "開く");
    EXPECT_EQ(label, "名前:");
    // The status also covers the tap: it would not be 0 if no button with the Japanese text had
    // been found.
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

}  // namespace
}  // namespace qev::test
