// The framework's holder objects: what they own and release, the font
// record FFont::Create fills, the hook dialog and its procedure.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <TestDevice.h>

#include "framework/FControl.h"
#include "framework/FFont.h"
#include "framework/FHookDialog.h"
#include "framework/FWindow.h"
#include "framework/Procs.h"

namespace qev::test {
namespace {

class ObjectsTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The device settings are in the environment before the base class's SetUp runs.
        setenv("QEV_DEVICE_DISPLAY", "headless", 1);
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
    }

    // A bare popup of a system class, so no class has to be registered and the framework's own
    // procedure is not involved. The caller decides who destroys it.
    static HWND Window()
    {
        return CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
};

TEST_F(ObjectsTest, OnlyAnOwningObjectDestroysItsWindow)
{
    HWND wrapped = Window(), owned = Window();
    {
        // The constructor only borrows the handle, while SetOwnedHandle hands it over. Both
        // objects die at the end of this block, and only the owned window may go with them.
        FControl control(wrapped);
        EXPECT_EQ(control.Handle(), wrapped);
        EXPECT_FALSE(control.Owned());
        FWindow window;
        EXPECT_EQ(window.Handle(), nullptr);
        EXPECT_FALSE(window.Owned());
        window.SetOwnedHandle(owned);
        EXPECT_TRUE(window.Owned());
    }
    EXPECT_TRUE(IsWindow(wrapped));
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(ObjectsTest, FontCreateFillsTheRecordAndOwnsTheFont)
{
    // Kept outside the block so that the handle can still be queried after the FFont is gone.
    HFONT font = nullptr;
    {
        FFont f;
        EXPECT_EQ(f.Handle(), nullptr);
        EXPECT_FALSE(f.Owned());
        // A null face name is accepted. The negative height asks for a character height of 12,
        // without the internal leading, and reaches the font record unchanged.
        ASSERT_TRUE(f.Create(-12, FW_NORMAL, 0, nullptr));
        EXPECT_TRUE(f.Owned());
        font = f.Font();
        LOGFONTW log{};
        ASSERT_EQ(GetObjectW(font, sizeof(log), &log), int(sizeof(log)));
        EXPECT_EQ(log.lfHeight, -12);
        EXPECT_EQ(log.lfWeight, FW_NORMAL);
        EXPECT_EQ(log.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(log.lfPitchAndFamily, 0);
        EXPECT_EQ(log.lfWidth, 0);
        EXPECT_EQ(log.lfItalic, 0);
        FFont named;
        ASSERT_TRUE(named.Create(-20, FW_BOLD, FIXED_PITCH, u"Tahoma"));
        ASSERT_EQ(GetObjectW(named.Font(), sizeof(log), &log), int(sizeof(log)));
        EXPECT_EQ(std::u16string(log.lfFaceName), u"Tahoma");
        EXPECT_EQ(log.lfPitchAndFamily, FIXED_PITCH);
    }
    EXPECT_EQ(GetObjectType(font), 0u);  // deleted with its object
}

// A hook object that records what reaches its handlers.
class RecordingHook : public FHookDialog {
public:
    int inits = 0, commands = 0, notifies = 0;
    // The comma counts the call first and then returns 0.
    BOOL OnInitDialog(HWND, UINT, WPARAM, LPARAM) override { return ++inits, 0; }
    BOOL OnCommand(HWND, UINT, WPARAM wParam, LPARAM) override
    {
        // Thrown before the count, so a faulting command does not show in commands.
        if (LOWORD(wParam) == 9)
            throw std::runtime_error("hook fault");
        return ++commands, 0;
    }
    BOOL OnNotify(HWND, UINT, WPARAM, LPARAM) override { return ++notifies, 0; }
};

TEST_F(ObjectsTest, HookProcServesTheOneHookObject)
{
    HWND hwnd = Window();
    EXPECT_EQ(HookProc(hwnd, WM_INITDIALOG, 0, 0), 0u);  // no hook object yet
    {
        RecordingHook hook;
        EXPECT_EQ(FHookDialog::Current(), &hook);
        // All four messages return 0, and WM_PAINT reaches none of the counted handlers. The 1
        // passed as wParam keeps WM_COMMAND away from the faulting command 9.
        for (UINT message : {UINT(WM_INITDIALOG), UINT(WM_COMMAND), UINT(WM_NOTIFY), UINT(WM_PAINT)})
            EXPECT_EQ(HookProc(hwnd, message, 1, 0), 0u);
        EXPECT_EQ(hook.Handle(), hwnd);
        EXPECT_EQ(hook.inits, 1);
        EXPECT_EQ(hook.commands, 1);
        EXPECT_EQ(hook.notifies, 1);
        // A direct call bypasses HookProc and counts another command, so it has to follow the
        // check for 1.
        EXPECT_EQ(hook.DialogProc(hwnd, WM_COMMAND, 1, 0), 0);
        // The fault ends in HookProc, which reports it under its own name and returns 0 to the
        // caller.
        EXPECT_EQ(HookProc(hwnd, WM_COMMAND, 9, 0), 0u);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Fatal: HookProc"});
        // The newest hook object becomes the current one. It is destroyed before the older one,
        // and after both none is current.
        RecordingHook newer;
        EXPECT_EQ(FHookDialog::Current(), &newer);
    }
    EXPECT_EQ(FHookDialog::Current(), nullptr);
}

}  // namespace
}  // namespace qev::test
