// The whole user interface in-process, driven by a device script: the main
// window shown until it is closed, and the run's exit code.
#include <string>
#include <vector>

#include <qev/script.h>

#include "FrameHost.h"
#include "app/AppValues.h"
#include "app/RunUserInterface.h"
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
