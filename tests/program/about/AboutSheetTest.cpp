// The About sheet on the headless device: its title and tabs in both
// languages, the version page's texts and icon, OK and Cancel that change
// nothing, and a version page whose string entries are missing.
#include <string>
#include <vector>

#include <qev/resources.h>
#include <qev/script.h>

#include "AboutSupport.h"
#include "RegTree.h"
#include "TestDialogs.h"
#include "app/AppValues.h"
#include "framework/WindowMaps.h"
#include "resources/AboutPages.h"
#include "resources/Icons.h"

namespace qev::test {
namespace {

using AboutSheetTest = AboutTest;

// The names of the tabs and the title in the window tree, by their text.
bool TreeShows(const std::string& tree, const std::string& text)
{
    return tree.find("\"text\": \"" + text + "\"") != std::string::npos ||
           tree.find("\"text\":\"" + text + "\"") != std::string::npos;
}

TEST_F(AboutSheetTest, TitleTabsAndVersionTextsInBothLanguages)
{
    const struct {
        bool japanese;
        const char* title;
        std::vector<const char*> tabs;
    } cases[] = {
        {false, "About...", {"Version", "Memory", "Battery"}},
        {true, "ﾊﾞｰｼﾞｮﾝ情報...", {"ﾊﾞｰｼﾞｮﾝ", "ﾒﾓﾘ", "ﾊﾞｯﾃﾘ"}},
    };
    for (const auto& c : cases) {
        if (c.japanese)
            StartJapanese();
        FAboutSheet sheet;
        std::string tree;
        HWND page = nullptr;
        std::vector<std::string> texts;
        Run(sheet, "", [&] {
            page = sheet.m_app.Handle();
            ASSERT_TRUE(IsWindow(page));
            tree = device::WindowTreeJson();
            for (int id = IDC_ABOUT_NAME; id <= IDC_ABOUT_MAKER3; ++id)
                texts.push_back(ItemText(page, id));
            HWND icon = nullptr;
            for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                    icon = child;
            }
            ASSERT_NE(icon, nullptr);
            EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0);
            // The icon stands left of the name, the name above the version.
            RECT iconRect, nameRect, versionRect;
            GetWindowRect(icon, &iconRect);
            GetWindowRect(GetDlgItem(page, IDC_ABOUT_NAME), &nameRect);
            GetWindowRect(GetDlgItem(page, IDC_ABOUT_VERSION), &versionRect);
            EXPECT_LT(iconRect.right, nameRect.left);
            EXPECT_LT(nameRect.top, versionRect.top);
            EXPECT_GT(Painted(page, {0, 0, 20, 20}), 50);
        });
        EXPECT_TRUE(TreeShows(tree, c.title)) << c.title;
        for (const char* tab : c.tabs)
            EXPECT_TRUE(TreeShows(tree, tab)) << tab;
        // The string table has one form for both languages.
        EXPECT_EQ(texts, (std::vector<std::string>{"Qev", "Version 0.83", "A registry editor for Pocket PC devices",
                                                   "Copyright (C) Brackwill", "All rights reserved."}))
            << c.title;
        // The sheet's pages are unbound once it has closed.
        EXPECT_TRUE(DialogMap::Entries().empty());
        EXPECT_FALSE(IsWindow(page));
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// OK and Cancel, after looking at every page, give the sheet's result and
// leave the registry as it was.
TEST_F(AboutSheetTest, OkAndCancelChangeNothing)
{
    const HKEY roots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
    auto dump = [&] {
        std::vector<Lines> all;
        for (HKEY root : roots)
            all.push_back(DumpTree(root, u""));
        return all;
    };
    const std::vector<Lines> before = dump();
    const struct {
        const char* script;
        INT_PTR result;
    } cases[] = {
        {"tap-text \"Memory\"\ntap-text \"Battery\"\ntap-text \"OK\"", 1},
        {"tap-text \"Battery\"\ntap-text \"Cancel\"", 0},
        {"key Escape", 0},
        {"tap-text \"ok\"", 1},
    };
    for (const auto& c : cases) {
        FAboutSheet sheet;
        EXPECT_EQ(Run(sheet, c.script), c.result) << c.script;
    }
    EXPECT_EQ(dump(), before);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The entry point runs the sheet over its owner and returns once it is closed.
TEST_F(AboutSheetTest, ShowAboutSheetRunsTheSheetOverItsOwner)
{
    HWND owner = CreateWindowExW(0, u"Static", u"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                 AppInstance, nullptr);
    ASSERT_NE(owner, nullptr);
    HWND sheetOwner = nullptr;
    bool shown = false;
    device::SetScript("");
    device::AddScriptStep([&] {
        HWND sheet = GetActiveWindow();
        shown = sheet && sheet != owner;
        sheetOwner = GetWindow(sheet, GW_OWNER);
        EXPECT_FALSE(IsWindowEnabled(owner));
    });
    device::AddScriptStep([] { ASSERT_TRUE(device::RunCommand("tap-text \"OK\"")); });
    ShowAboutSheet(owner);
    EXPECT_TRUE(shown);
    EXPECT_EQ(sheetOwner, owner);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// Entries that cannot be loaded leave their texts empty; the page shows
// the others.
TEST_F(AboutSheetTest, MissingStringsLeaveTheirTextsEmpty)
{
    QevClearResources();
    StartTestProgram(false);
    RegisterIcons(AppInstance);
    RegisterAboutPages(AppInstance);
    const QEV_RESOURCE strings[] = {QEV_STRING(102, u"Version 0.83"), QEV_STRING(104, u"")};
    QevRegisterResources(AppInstance, strings, std::size(strings));
    FAboutSheet sheet;
    std::vector<std::string> texts;
    Run(sheet, "", [&] {
        for (int id = IDC_ABOUT_NAME; id <= IDC_ABOUT_MAKER3; ++id)
            texts.push_back(ItemText(sheet.m_app.Handle(), id));
    });
    EXPECT_EQ(texts, (std::vector<std::string>{"", "Version 0.83", "", "", ""}));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// A sheet whose page templates are missing reports each before it runs.
TEST_F(AboutSheetTest, MissingTemplatesAreReported)
{
    QevClearResources();
    StartTestProgram(false);
    FAboutSheet sheet;
    Run(sheet, "");
    EXPECT_EQ(boxes_.Lines(), (std::vector<std::string>{"Fatal: DIALOG[FAboutApp_E]", "Fatal: DIALOG[FAboutMemory_E]",
                                                        "Fatal: DIALOG[FAboutBattery_E]"}));
}

}  // namespace
}  // namespace qev::test
