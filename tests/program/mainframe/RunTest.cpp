// The whole user interface in-process, driven by a device script: the main
// window shown until it is closed, and the run's exit code.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <qev/script.h>

#include "FrameHost.h"
#include "app/AppValues.h"
#include "app/RunUserInterface.h"
#include "gdi/gdi.h"
#include "mainframe/ViewSettings.h"

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

namespace qev::test {
namespace {

class RunTest : public FrameTest {
protected:
    int StartWithoutFile()
    {
        std::u16string line;
        return WinMain(GetModuleHandleW(nullptr), nullptr, line.data(), SW_SHOWNORMAL);
    }

    // The main window's handle as the script sees it while the run goes on.
    static HWND MainWindow() { return FindWindowW(u"Qevlorn", nullptr); }
};

TEST_F(RunTest, CtrlQEndsTheRunWithZeroAfterTheSettingsAreStored)
{
    // The window is up when the script starts; Vertical switched from the
    // menu bar is stored when Ctrl+Q has ended the run.
    bool shown = false;
    device::SetScript("");
    device::AddScriptStep([&] { shown = MainWindow() && IsWindowVisible(MainWindow()); });
    for (const char* command : {"tap-text \"View\"", "tap-text \"Vertical\"", "key ctrl+q"})
        device::AddScriptStep(Do(command));
    device::AddScriptStep([] { ADD_FAILURE() << "the run went on after Ctrl+Q"; });
    EXPECT_EQ(StartWithoutFile(), 0);
    EXPECT_TRUE(shown);
    EXPECT_EQ(device::ScriptStatus(), 0);
    EXPECT_EQ(device::TakeUnrunScriptSteps(), std::vector<std::string>{"line 5: (a step of the test)"});
    EXPECT_EQ(MainWindow(), nullptr);
    device::Idle();
    EXPECT_EQ(StoredSetting(u"Vertical"), 0);
    EXPECT_EQ(StoredSetting(u"Pos"), 40);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(RunTest, TheDeviceClosingTheWindowEndsTheRunWithZero)
{
    StoreSetting(u"Pos", 60);
    std::string status;
    device::SetScript("tap-text \"HKEY_CURRENT_USER\"\n");
    device::AddScriptStep([&] {
        WCHAR text[100] = u"";
        HWND bar = GetDlgItem(MainWindow(), 12600);
        SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        status = U8(text);
    });
    EXPECT_EQ(StartWithoutFile(), 0);
    EXPECT_EQ(status, "HKEY_CURRENT_USER");
    EXPECT_EQ(MainWindow(), nullptr);
    device::Idle();
    EXPECT_EQ(StoredSetting(u"Vertical"), 1);
    EXPECT_EQ(StoredSetting(u"Pos"), 60);
}

// On a 240 x 320 screen the list shows a few rows; the stylus reaches the
// rest through the list's scroll bar, which neither touches the selection
// (Cut stays enabled) nor opens a popup when held.
TEST_F(RunTest, TheStylusScrollsTheValueListByItsBarAndKeepsTheSelection)
{
    HKEY root = HKEY_CURRENT_USER;
    for (int i = 0; i < 30; ++i) {
        DWORD data = DWORD(i);
        std::u16string name = U16("v" + std::string(i < 10 ? "0" : "") + std::to_string(i));
        RegSetValueExW(root, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    }
    auto list = [] { return GetDlgItem(MainWindow(), 11000); };
    auto cutEnabled = [] {
        HWND toolbar = GetDlgItem(GetDlgItem(MainWindow(), 13200), 13301);
        return (SendMessageW(toolbar, TB_GETSTATE, 40204, 0) & TBSTATE_ENABLED) != 0;
    };
    auto selected = [&] { return int(SendMessageW(list(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); };
    auto top = [&] { return int(SendMessageW(list(), LVM_GETTOPINDEX, 0, 0)); };
    // The vertical bar beside the client area, from its bottom (the
    // columns are wider than the list, so the horizontal bar is below it).
    auto bar = [&](int fromBottom) {
        RECT client;
        GetClientRect(list(), &client);
        POINT corner{client.right, client.bottom};
        ClientToScreen(list(), &corner);
        int thickness = GetSystemMetrics(SM_CXVSCROLL);
        return std::to_string(corner.x + thickness / 2) + " " + std::to_string(corner.y - fromBottom);
    };
    const int arrow = GetSystemMetrics(SM_CYVSCROLL) / 2, track = GetSystemMetrics(SM_CYVSCROLL) + 3;
    // The column header's pixels, hashed: the bars redraw themselves alone,
    // never the list's client area over its header.
    auto headerPixel = [&] {
        RECT r, client;
        GetWindowRect(reinterpret_cast<HWND>(SendMessageW(list(), LVM_GETHEADER, 0, 0)), &r);
        GetClientRect(list(), &client);
        POINT corner{client.right, 0};
        ClientToScreen(list(), &corner);  // the header shows up to the vertical bar
        std::uint32_t hash = 2166136261u;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = std::max(0, int(r.left)); x < std::min(corner.x, r.right); ++x)
                hash = (hash ^ qev::gdi::Screen().At(x, y)) * 16777619u;
        }
        return hash;
    };
    struct Seen {
        int top, selected;
        bool cut;
        bool popup;
        std::uint32_t header;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        bool popup = device::WindowTreeJson().find("\"entries\"") != std::string::npos;
        seen.push_back(Seen{top(), selected(), cutEnabled(), popup, headerPixel()});
    };
    device::SetScript("tap-text \"HKEY_CURRENT_USER\"\ntap-text \"v01\"\n");
    device::AddScriptStep(look);
    device::AddScriptStep([&] { device::RunCommand("tap " + bar(arrow)); });
    device::AddScriptStep(look);
    device::AddScriptStep([&] { device::RunCommand("tap " + bar(track)); });
    device::AddScriptStep(look);
    device::AddScriptStep([&] { device::RunCommand("hold " + bar(arrow)); });
    device::AddScriptStep(look);
    device::AddScriptStep(Do("key ctrl+q"));
    EXPECT_EQ(StartWithoutFile(), 0);
    ASSERT_EQ(seen.size(), 4u);
    const int page = seen[2].top - seen[1].top;
    EXPECT_GT(page, 1);
    EXPECT_EQ(seen[0].top, 0);
    EXPECT_EQ(seen[1].top, 1);
    EXPECT_GT(seen[3].top, seen[2].top);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.header, seen[0].header) << s.top;
        EXPECT_EQ(s.selected, 1) << s.top;
        EXPECT_TRUE(s.cut) << s.top;
        EXPECT_FALSE(s.popup) << s.top;
    }
}

// After a message box on the screen or an editor the keys work at once:
// the pane that had the focus has it again.
TEST_F(RunTest, TheFocusComesBackToThePaneAfterABox)
{
    device::SetMessageBoxHandler({});  // the screen's own boxes
    for (const char16_t* name : {u"v1", u"v2", u"v3"})
        RegSetValueExW(HKEY_CURRENT_USER, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(u"x"), 4);
    auto list = [] { return GetDlgItem(MainWindow(), 11000); };
    auto tree = [] { return GetDlgItem(MainWindow(), 12000); };
    auto selected = [&] { return int(SendMessageW(list(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); };
    std::vector<std::pair<bool, int>> seen;  // the list has the focus, its selected row
    auto look = [&] { seen.emplace_back(GetFocus() == list(), selected()); };
    std::vector<bool> treeFocused;
    device::SetScript("tap-text \"HKEY_CURRENT_USER\"\ntap-text \"v1\"\ntap-text \"Edit\"\ntap-text \"Delete\"\ntap-text \"No\"\n");
    device::AddScriptStep(look);
    device::AddScriptStep(Do("key Down"));
    device::AddScriptStep(look);
    // An editor closed: the list again.
    bool editorOpen = false;
    device::AddScriptStep(Do("double-tap-text \"v2\""));
    device::AddScriptStep([&] { editorOpen = GetActiveWindow() != MainWindow(); });
    device::AddScriptStep(Do("key Escape"));
    device::AddScriptStep(Do("key Down"));
    device::AddScriptStep(look);
    // The tree's turn: a box from it gives the focus back to the tree.
    device::AddScriptStep(Do("tap-text \"HKEY_CURRENT_USER\""));
    device::AddScriptStep(Do("tap-text \"Edit\""));
    device::AddScriptStep(Do("tap-text \"Delete\""));
    device::AddScriptStep(Do("tap-text \"Yes\""));
    device::AddScriptStep(Do("tap-text \"OK\""));  // a root key cannot go
    device::AddScriptStep([&] { treeFocused.push_back(GetFocus() == tree()); });
    device::AddScriptStep(Do("key ctrl+q"));
    EXPECT_EQ(StartWithoutFile(), 0);
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{true, 0}, {true, 1}, {true, 2}}));
    EXPECT_TRUE(editorOpen);
    EXPECT_EQ(treeFocused, std::vector<bool>{true});
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

class NoAcceleratorsTest : public RunTest {
protected:
    NoAcceleratorsTest() { resources_.accelerators = false; }
};

class NoIconsTest : public RunTest {
protected:
    NoIconsTest() { resources_.icons = false; }
};

TEST_F(NoAcceleratorsTest, AMissingAcceleratorTableIsReportedOnceAndTheRunGoesOn)
{
    device::SetScript("key ctrl+q\ntap-text \"HKEY_CURRENT_USER\"\n");
    bool open = false;
    device::AddScriptStep([&] { open = MainWindow() != nullptr; });
    EXPECT_EQ(RunUserInterface(SW_SHOWNORMAL), 0);
    EXPECT_TRUE(open) << "Ctrl+Q without accelerators closed the window";
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Debug: IDR_ACCELERATOR_MAIN"});
}

TEST_F(NoIconsTest, AMissingProgramIconIsReportedAndTheWindowStillComes)
{
    bool open = false;
    device::SetScript("");
    device::AddScriptStep([&] { open = MainWindow() != nullptr; });
    EXPECT_EQ(RunUserInterface(SW_SHOWNORMAL), 0);
    EXPECT_TRUE(open);
    std::vector<std::string> lines = boxes_.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Fatal: RT_GROUP_ICON[100]");
}

}  // namespace
}  // namespace qev::test
