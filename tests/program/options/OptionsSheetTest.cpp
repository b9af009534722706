// The Options command on the headless device: the sheet over its owner
// with its one page in both languages, Set writing the association at once
// and saying so, OK and Cancel writing nothing, and a registry that
// refuses the writes reported with its error.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <qev/script.h>

#include "OptionsSupport.h"
#include "app/AppValues.h"
#include "framework/FPropSheet.h"
#include "framework/WindowMaps.h"
#include "options/FOptionsSheet.h"
#include "registry/KeyPaths.h"
#include "resources/Icons.h"
#include "resources/OptionsPages.h"

namespace qev::test {
namespace {

// The page window of the sheet that runs, found through its bound object.
HWND ShownPage()
{
    for (FWindowHandle* entry : DialogMap::Entries())
        if (dynamic_cast<PageAssoc*>(entry))
            return entry->Handle();
    return nullptr;
}

// A child of the page: its class, text and place in dialog units.
struct Child {
    std::string cls;
    int id;
    std::string text;
    RECT units;
    bool operator==(const Child& o) const
    {
        return cls == o.cls && id == o.id && text == o.text && EqualRect(&units, &o.units);
    }
};

std::ostream& operator<<(std::ostream& out, const Child& c)
{
    return out << c.cls << " " << c.id << " \"" << c.text << "\" " << c.units.left << "," << c.units.top << ","
               << c.units.right << "," << c.units.bottom;
}

// Pixels of a place given in the page's dialog units: the origin and the
// size each converted, as the dialog's controls are placed.
RECT Pixels(HWND page, int x, int y, int cx, int cy)
{
    RECT r = {x, y, cx, cy};
    MapDialogRect(page, &r);
    return {r.left, r.top, r.left + r.right, r.top + r.bottom};
}

std::vector<Child> Children(HWND page)
{
    std::vector<Child> out;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR cls[32];
        GetClassNameW(child, cls, 32);
        RECT r;
        GetWindowRect(child, &r);
        MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
        out.push_back({U8(cls), GetDlgCtrlID(child) & 0xFFFF, WindowText(child), r});
    }
    return out;
}

class OptionsSheetTest : public OptionsTest {
protected:
    void TearDown() override
    {
        if (owner_)
            DestroyWindow(owner_);
        OptionsTest::TearDown();
    }

    // A plain top-level window in place of the main window.
    HWND Owner()
    {
        if (!owner_)
            owner_ = CreateWindowExW(0, WC_STATIC, u"Owner", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                     AppInstance, nullptr);
        return owner_;
    }

    // Restarts the device in the language with a device registry whose
    // store cannot be opened.
    void BreakTheStore(bool japanese)
    {
        device::Stop();
        for (const char* suffix : {"", "-wal", "-shm"})
            std::remove((DeviceDir() + "/registry.db" + suffix).c_str());
        std::ofstream(DeviceDir() + "/registry.db") << std::string(8192, 'x');
        StartProgram(japanese);
        owner_ = nullptr;
    }

    HWND owner_ = nullptr;
};

TEST_F(OptionsSheetTest, ThePageShowsTheIconTheTextAndSetInBothLanguages)
{
    struct Case {
        bool japanese;
        const char* title;
        const char* tab;
        const char* text;
        const char* set;
    } cases[] = {
        {false, "Options", "Associate", "Press a set button if you want to associate reg files to Qev.", "Set"},
        {true, "ｵﾌﾟｼｮﾝ", "関連付け", "拡張子 .reg のﾌｧｲﾙを Qev に関連付ける場合は設定ﾎﾞﾀﾝを押してください。", "設定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        StartProgram(c.japanese);
        owner_ = nullptr;
        HWND owner = Owner();
        bool checked = false;
        EXPECT_EQ(RunOptions(owner, "", [&] {
            HWND page = ShownPage();
            ASSERT_TRUE(IsWindow(page));
            HWND sheet = GetParent(page);
            EXPECT_EQ(GetWindow(sheet, GW_OWNER), owner);
            EXPECT_EQ(SheetTitle, std::u16string_view(U16(c.title)));
            std::string tree = device::WindowTreeJson();
            for (const char* text : {c.title, c.tab})
                EXPECT_NE(tree.find(std::string("\"") + text + "\""), std::string::npos) << text << "\n" << tree;
            // One page only: a single tab.
            const std::string tab = std::string("\"") + c.tab + "\"";
            EXPECT_EQ(tree.find(tab, tree.find(tab) + 1), std::string::npos);
            const std::vector<Child> expected = {
                {"Static", 0xFFFF, "", Pixels(page, 2, 2, 20, 20)},
                {"Static", 0xFFFF, c.text, Pixels(page, 24, 2, 100, 30)},
                {"Button", IDC_ASSOC_SET, c.set, Pixels(page, 24, 34, 40, 12)},
            };
            EXPECT_EQ(Children(page), expected);
            // The icon is the .reg file icon.
            HWND icon = GetWindow(page, GW_CHILD);
            EXPECT_EQ(GetWindowLongW(icon, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
            HICON shown = reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0));
            EXPECT_NE(shown, nullptr);
            EXPECT_EQ(shown, LoadIconW(AppInstance, MAKEINTRESOURCEW(IDI_REG_FILE)));
            checked = true;
        }), 0);
        EXPECT_TRUE(checked);
        EXPECT_TRUE(DialogMap::Entries().empty());
    }
}

// Icon 101, named by the association, at the shell's large and small sizes.
TEST_F(OptionsSheetTest, TheRegFileIconComesInBothSizes)
{
    for (int side : {32, 16}) {
        HICON icon = static_cast<HICON>(LoadImageW(AppInstance, MAKEINTRESOURCEW(IDI_REG_FILE), IMAGE_ICON, side, side, 0));
        ASSERT_NE(icon, nullptr) << side;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info)) << side;
        BITMAP bitmap{};
        ASSERT_NE(GetObjectW(info.hbmColor, sizeof bitmap, &bitmap), 0) << side;
        EXPECT_EQ(bitmap.bmWidth, side);
        EXPECT_EQ(bitmap.bmHeight, side);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// Leaving the sheet, however it is left, writes nothing when Set was not
// pressed: the whole registry is as it was.
TEST_F(OptionsSheetTest, OkAndCancelWithoutSetWriteNothing)
{
    struct Case {
        bool japanese;
        const char* script;
        INT_PTR result;
    } cases[] = {
        {false, "tap-text \"OK\"", 1},   {false, "tap-text \"Cancel\"", 0}, {false, "key Escape", 0},
        {false, "", 0},                  {true, "tap-text \"OK\"", 1},      {true, "tap-text \"ｷｬﾝｾﾙ\"", 0},
        {false, "tap-text \"Associate\"\ntap-text \"OK\"", 1},
    };
    const Lines before = DumpTree(HKEY_CLASSES_ROOT, u"");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        StartProgram(c.japanese);
        owner_ = nullptr;
        EXPECT_EQ(RunOptions(Owner(), c.script), c.result);
        EXPECT_EQ(DumpTree(HKEY_CLASSES_ROOT, u""), before);
        EXPECT_EQ(AssociationKeys(), Lines{});
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Set writes the association with the running program's path at once and
// says so in a box owned by the page; OK and Cancel after it change
// nothing more, and Set again writes the same entries again.
TEST_F(OptionsSheetTest, SetAssociatesAtOnceAndSaysSo)
{
    struct Case {
        bool japanese;
        const char* script;
        INT_PTR result;
        int boxes;
        const char* line;
    } cases[] = {
        {false, "tap-text \"Set\"\ntap-text \"OK\"", 1, 1, "Message: Associated reg file to Qev"},
        {false, "tap-text \"Set\"\ntap-text \"Cancel\"", 0, 1, "Message: Associated reg file to Qev"},
        {false, "tap-text \"Set\"\nkey Escape", 0, 1, "Message: Associated reg file to Qev"},
        {false, "tap-text \"Set\"\ntap-text \"Set\"\ntap-text \"OK\"", 1, 2, "Message: Associated reg file to Qev"},
        {true, "tap-text \"設定\"\ntap-text \"ｷｬﾝｾﾙ\"", 0, 1, "ﾒｯｾｰｼﾞ: registry ﾌｧｲﾙを Qev に関連付けました"},
    };
    const Lines ours = AssociationFor(ProgramPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        StartProgram(c.japanese);
        owner_ = nullptr;
        // Another program's association is there before.
        DeleteSubKey(HKEY_CLASSES_ROOT, u".reg");
        DeleteSubKey(HKEY_CLASSES_ROOT, u"regfile");
        BuildTree(HKEY_CLASSES_ROOT, u"", {".reg||sz|otherreg", "regfile\\DefaultIcon||sz|other.exe,-1",
                                           "regfile\\Shell\\Open\\Command||sz|other.exe %1"});
        boxes_.Clear();
        HWND page = nullptr;
        EXPECT_EQ(RunOptions(Owner(), c.script, [&] { page = ShownPage(); }), c.result);
        EXPECT_EQ(AssociationKeys(), ours);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>(size_t(c.boxes), c.line));
        ASSERT_NE(page, nullptr);
        for (const device::MessageBoxRequest& box : boxes_.Boxes())
            EXPECT_EQ(box.owner, page);
    }
}

// Commands other than a click of Set are the framework's.
TEST_F(OptionsSheetTest, OnlyAClickOfSetIsHandled)
{
    PageAssoc page;
    const WPARAM others[] = {IDOK, IDCANCEL, MAKEWPARAM(IDC_ASSOC_SET, BN_SETFOCUS), MAKEWPARAM(IDC_ASSOC_SET, 1),
                             IDC_ASSOC_SET + 1};
    for (WPARAM wParam : others)
        EXPECT_FALSE(page.OnCommand(nullptr, WM_COMMAND, wParam, 0)) << wParam;
    EXPECT_EQ(AssociationKeys(), Lines{});
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// A registry that refuses every write: the user learns that nothing was
// associated, with the registry's error, in either language.
TEST_F(OptionsSheetTest, ARegistryThatRefusesTheWritesIsReported)
{
    struct Case {
        bool japanese;
        const char* script;
        const char* line;
    } cases[] = {
        {false, "tap-text \"Set\"\ntap-text \"OK\"", "Error: Can't associate reg file to Qev "},
        {true, "tap-text \"設定\"\ntap-text \"OK\"", "ｴﾗｰ: registry ﾌｧｲﾙを Qev に関連付けできませんでした "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        BreakTheStore(c.japanese);
        HKEY probe = nullptr;
        LONG error = RegCreateKeyExW(HKEY_CLASSES_ROOT, u".reg", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &probe,
                                     nullptr);
        ASSERT_NE(error, ERROR_SUCCESS);
        boxes_.Clear();
        EXPECT_EQ(RunOptions(Owner(), c.script), 1);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{c.line + std::to_string(error)});
    }
}

// The program's file was removed while it ran (a rebuild removes it, the
// kernel then marks the path " (deleted)"): Set writes nothing, since the
// association would name a program that is not there, and says why.
TEST_F(OptionsSheetTest, SetWithTheProgramFileGoneWritesNothingAndSaysSo)
{
    struct Case {
        bool japanese;
        const char* script;
        const char* line;
    } cases[] = {
        {false, "tap-text \"Set\"\ntap-text \"OK\"",
         "Error: Can't find the program file of Qev; the association was not written."},
        {true, "tap-text \"設定\"\ntap-text \"OK\"",
         "ｴﾗｰ: Qevのﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙが見つからないため、関連付けを書き込めませんでした。"},
    };
    TempDir proc;
    std::filesystem::create_directories(proc.Path() + "/self");
    std::filesystem::create_symlink(proc.Path() + "/gone/qev (deleted)", proc.Path() + "/self/exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        StartProgram(c.japanese, proc.Path());
        owner_ = nullptr;
        boxes_.Clear();
        EXPECT_EQ(RunOptions(Owner(), c.script), 1);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{c.line});
        EXPECT_EQ(AssociationKeys(), Lines{});
    }
}

}  // namespace
}  // namespace qev::test
