// The Pocket PC shell: dialog initialisation and the navigation bar's OK
// button, the menu bar, the input panel and its soft keyboard, the
// SIPPREF control, and tap-and-hold.
#include <cstdlib>
#include <string>
#include <vector>

#include <aygshell.h>
#include <qev/script.h>

#include <TestDevice.h>

#include "MessageLog.h"

namespace qev::test {
namespace {

// Drives the shell API on a headless device and checks what reaches a logging window, which serves
// as dialog, menu bar owner and parent of controls. A test acts through API calls or stylus
// commands, lets the pending messages run, and then reads the message log, the window rectangles
// or the input panel's state. The log is shared by the windows that write to it, so tests clear it
// just before the step whose messages they count. Soft keyboard taps are placed from the panel's
// current rectangle.
class ShellTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // Both variables are settled before the base class sets up, so a script or display from
        // the caller's environment has no say in what it starts.
        setenv("QEV_DEVICE_DISPLAY", "headless", 1);
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        MessageLog::RegisterLoggingClass();
        MessageLog::Current() = MessageLog{};
        window_ = CreateWindowExW(0, u"TestWindow", u"Window", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(window_);
        // The messages of the window's creation are delivered and then dropped, so that a test
        // starts with an empty log.
        device::PumpMessages();
        MessageLog::Current().Clear();
    }

    // A failed ASSERT here leaves only this helper: the calling test is marked as failed but runs
    // on.
    void Run(const std::string& command)
    {
        ASSERT_TRUE(device::RunCommand(command)) << command;
        PumpLogged();
    }
    void Tap(POINT pt) { Run("tap " + std::to_string(pt.x) + " " + std::to_string(pt.y)); }

    // Answers copies, in the order logged, and only of messages sent to window_ itself; entries of
    // other windows in the same log are left out.
    std::vector<LoggedMsg> Received(UINT message) const
    {
        std::vector<LoggedMsg> found;
        for (const LoggedMsg& entry : MessageLog::Current().Entries()) {
            if (entry.hwnd == window_ && entry.message == message)
                found.push_back(entry);
        }
        return found;
    }

    static SIPINFO Sip()
    {
        SIPINFO info{};
        info.cbSize = sizeof(info);
        EXPECT_TRUE(SipGetInfo(&info));
        return info;
    }

    // The centre of the key in a row of the soft keyboard, by its first
    // unit and width in sixteenths of the row.
    static POINT SipKey(int row, int unit, int units = 1)
    {
        // The panel has four rows of equal height. On one from 0 to 240 across and 214 to 294
        // down, row 2, unit 8 gives x = 120 + 7 = 127 and y = 214 + 40 + 10 = 264; a key three
        // units wide at unit 0 gives x = 22.
        RECT r = Sip().rcSipRect;
        int width = r.right - r.left, height = (r.bottom - r.top) / 4;
        return POINT{r.left + width * unit / 16 + width * units / 32, r.top + row * height + height / 2};
    }

    HWND window_ = nullptr;
};

TEST_F(ShellTest, InitDialogSizesTheDialogAndAddsTheOkButton)
{
    // On the 240 by 320 screen the top 26 pixels stay free for the navigation bar. SHIDIF_SIZEDLG
    // also keeps the bottom 26 for the menu bar, ending at 294, or ends at the panel's top, 214,
    // while that is up.
    struct Case {
        DWORD flags;
        bool sipUp;
        RECT rect;
    } cases[] = {
        {SHIDIF_SIZEDLGFULLSCREEN, false, {0, 26, 240, 320}},
        {SHIDIF_FULLSCREENNOMENUBAR, false, {0, 26, 240, 320}},
        {SHIDIF_SIZEDLG, false, {0, 26, 240, 294}},
        {SHIDIF_SIZEDLG, true, {0, 26, 240, 214}},
    };
    for (const Case& c : cases) {
        // The panel's state carries over from case to case, so each one sets it. The last leaves
        // it up, which gives SHIDIF_SIPDOWN below something to lower.
        SipShowIM(c.sipUp ? SIPF_ON : SIPF_OFF);
        SHINITDLGINFO info{SHIDIM_FLAGS, window_, c.flags | SHIDIF_DONEBUTTON};
        ASSERT_TRUE(SHInitDialog(&info));
        RECT r;
        GetWindowRect(window_, &r);
        EXPECT_EQ(r.left, c.rect.left);
        EXPECT_EQ(r.top, c.rect.top);
        EXPECT_EQ(r.right, c.rect.right);
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.flags << " " << c.sipUp;
    }
    SHINITDLGINFO down{SHIDIM_FLAGS, window_, SHIDIF_SIPDOWN};
    SHInitDialog(&down);
    EXPECT_FALSE(Sip().fdwFlags & SIPF_ON);
    // The button added by the calls in the loop stays, although the last call did not ask for it.
    EXPECT_TRUE(GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
    // Without SHIDIM_FLAGS in the mask the call is refused, whatever the flags say.
    SHINITDLGINFO bad{0, window_, SHIDIF_DONEBUTTON};
    EXPECT_FALSE(SHInitDialog(&bad));
    EXPECT_FALSE(SHInitDialog(nullptr));
}

TEST_F(ShellTest, NavigationBarOkButtonSendsIdok)
{
    SHINITDLGINFO info{SHIDIM_FLAGS, window_, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    ASSERT_TRUE(SHInitDialog(&info));
    device::PumpMessages();
    MessageLog::Current().Clear();
    // The point is halfway down the 26 pixel bar and 15 pixels from the right edge of the screen.
    Tap(POINT{225, 13});
    auto commands = Received(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(LOWORD(commands[0].wParam), IDOK);
    // Without the button, the bar's right end does nothing.
    SetWindowLongW(window_, GWL_EXSTYLE, GetWindowLongW(window_, GWL_EXSTYLE) & ~LONG(WS_EX_CAPTIONOKBTN));
    MessageLog::Current().Clear();
    Tap(POINT{225, 13});
    EXPECT_TRUE(Received(WM_COMMAND).empty());
}

TEST_F(ShellTest, MenuBarButtonsCommandTheirOwner)
{
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = window_;
    info.nToolBarId = 99;  // no such resource
    EXPECT_FALSE(SHCreateMenuBar(&info));
    // The same structure, still with the unknown resource id, now succeeds because an empty bar
    // needs no resource.
    info.dwFlags = SHCMBF_EMPTYBAR;
    ASSERT_TRUE(SHCreateMenuBar(&info));
    HWND bar = info.hwndMB;
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 294);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    TBBUTTON buttons[2] = {{0, 2, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
                           {1, 1, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 1}};
    EXPECT_TRUE(SendMessageW(bar, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons)));
    // The texts go by button position, so "Cancel" belongs to command 2 and "OK" to command 1.
    // Tapping OK and then Cancel must therefore log 1 and then 2.
    const WCHAR* tips[2] = {u"Cancel", u"OK"};
    SendMessageW(bar, TB_SETTOOLTIPS, 2, reinterpret_cast<LPARAM>(tips));
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);
    TBBUTTON got{};
    // TB_GETBUTTON takes a position, here the second button, whereas TB_ENABLEBUTTON and
    // TB_GETSTATE below take a command id. Both happen to be 1 for the OK button.
    EXPECT_TRUE(SendMessageW(bar, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.idCommand, 1);
    device::PumpMessages();
    MessageLog::Current().Clear();
    Run("tap-text \"OK\"");
    Run("tap-text \"Cancel\"");
    auto commands = Received(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(LOWORD(commands[0].wParam), 1);
    EXPECT_EQ(LOWORD(commands[1].wParam), 2);
    EXPECT_EQ(GetActiveWindow(), window_);  // the bar never takes the activation
    SendMessageW(bar, TB_ENABLEBUTTON, 1, FALSE);
    EXPECT_FALSE(SendMessageW(bar, TB_ISBUTTONENABLED, 1, 0));
    // TBSTATE_ENABLED was the button's only state bit, so nothing is left once it is disabled.
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 1, 0), 0);
    MessageLog::Current().Clear();
    Run("tap-text \"OK\"");
    EXPECT_TRUE(Received(WM_COMMAND).empty());
    std::string tree = device::WindowTreeJson();
    EXPECT_NE(tree.find("\"buttons\": [{\"command\": 2, \"enabled\": true, \"state\": 4}, {\"command\": 1, "
                        "\"enabled\": false, \"state\": 0}]"),
              std::string::npos)
        << tree;
    DestroyWindow(window_);
    EXPECT_FALSE(IsWindow(bar));  // the bar belongs to its owner
}

TEST_F(ShellTest, InputPanelStateAndItsAnnouncement)
{
    SIPINFO info{};
    info.cbSize = 3;
    EXPECT_FALSE(SipGetInfo(&info));
    EXPECT_EQ(SipStatus(), DWORD(SIP_STATUS_AVAILABLE));
    info = Sip();
    EXPECT_EQ(info.fdwFlags, DWORD(SIPF_DOCKED));
    EXPECT_EQ(info.rcSipRect.bottom, 294);
    EXPECT_EQ(info.rcSipRect.top, 214);
    EXPECT_EQ(info.rcVisibleDesktop.top, 26);
    EXPECT_EQ(info.rcVisibleDesktop.bottom, 294);
    // The panel starts down, so on, on, off makes a change, no change and a change: one
    // announcement, none, and one.
    for (DWORD flag : {DWORD(SIPF_ON), DWORD(SIPF_ON), DWORD(SIPF_OFF)}) {
        MessageLog::Current().Clear();
        // Read before SipShowIM, since afterwards the old state is gone.
        bool changes = bool(Sip().fdwFlags & SIPF_ON) != (flag == SIPF_ON);
        EXPECT_TRUE(SipShowIM(flag));
        auto announced = Received(WM_SETTINGCHANGE);
        EXPECT_EQ(announced.size(), changes ? 1u : 0u);
        if (!announced.empty()) {
            EXPECT_EQ(announced[0].wParam, WPARAM(SPI_SETSIPINFO));
        }
        EXPECT_EQ(bool(Sip().fdwFlags & SIPF_ON), flag == SIPF_ON);
    }
    EXPECT_EQ(Sip().rcVisibleDesktop.bottom, 294);
    SipShowIM(SIPF_ON);
    // The visible desktop now ends where the panel begins.
    EXPECT_EQ(Sip().rcVisibleDesktop.bottom, 214);
    EXPECT_FALSE(SipShowIM(7));
}

TEST_F(ShellTest, SoftKeyboardTypesIntoTheFocusedControl)
{
    HWND edit = CreateWindowExW(0, WC_EDIT, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, window_,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
    // The keys go to whatever has the focus, so the edit control gets it before the first tap.
    SetFocus(edit);
    SipShowIM(SIPF_ON);
    device::PumpMessages();
    Tap(SipKey(2, 8));     // h
    Tap(SipKey(1, 9));     // i
    Tap(SipKey(2, 0, 3));  // Shift
    Tap(SipKey(2, 3));     // A
    Tap(SipKey(0, 0));     // 1
    // Back takes away the 1 typed just before, which is why the expected text has no digit.
    Tap(SipKey(0, 12, 4)); // Back
    Tap(SipKey(3, 10, 6)); // space
    WCHAR text[16];
    GetWindowTextW(edit, text, 16);
    EXPECT_EQ(std::u16string(text), u"hiA ");
    // Tapping the panel must move neither the focus nor the activation, or later keys would miss
    // the edit control.
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(GetActiveWindow(), window_);
}

TEST_F(ShellTest, SipPrefRaisesThePanelWhileAnEditHasTheFocus)
{
    const DLGITEMTEMPLATEW items[] = {
        {WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 4, 4, 80, 12, 1, WC_EDIT, u""},
        {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_READONLY, 0, 4, 20, 80, 12, 2, WC_EDIT, u""},
        {WS_VISIBLE | WS_TABSTOP, 0, 4, 36, 40, 14, 3, WC_BUTTON, u"Button"},
        {0, 0, -10, -10, 5, 5, 0xFFFF, WC_SIPPREF, u""},
    };
    const DLGTEMPLATEW tmpl = {WS_POPUP | WS_VISIBLE, 0, 4, 0, 0, 120, 80, u"Pref", 0, nullptr, items};
    // A dialog fails as a whole when the class of one of its controls is not registered, and
    // SHInitExtraControls is what registers WC_SIPPREF.
    EXPECT_EQ(CreateDialogIndirectParamW(nullptr, &tmpl, nullptr, nullptr, 0), nullptr);  // no class yet
    ASSERT_TRUE(SHInitExtraControls());
    HWND dialog = CreateDialogIndirectParamW(nullptr, &tmpl, nullptr, nullptr, 0);
    ASSERT_TRUE(dialog);
    // Control 1 is a plain edit, 2 a read-only one and 3 a button. Going back to 1 in between
    // raises the panel again, so that the read-only edit is seen to lower it.
    struct Step {
        int focus;
        bool up;
    } steps[] = {{1, true}, {3, false}, {1, true}, {2, false}};
    for (const Step& step : steps) {
        SetFocus(GetDlgItem(dialog, step.focus));
        device::PumpMessages();
        EXPECT_EQ(bool(Sip().fdwFlags & SIPF_ON), step.up) << step.focus;
    }
    // The last step left the panel down; it has to be up for the dialog's end to lower it.
    SetFocus(GetDlgItem(dialog, 1));
    device::PumpMessages();
    DestroyWindow(dialog);
    EXPECT_FALSE(Sip().fdwFlags & SIPF_ON);  // the panel it raised goes down with the dialog
}

// A window that asks for tap-and-hold on every stylus press.
DWORD gesture = 0xFFFF;
// Counted only after SHRecognizeGesture has returned, so a value above zero means that gesture
// holds its answer.
int gestures = 0;
LRESULT CALLBACK GestureProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        SHRGINFO info{sizeof(SHRGINFO), hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, SHRG_NOTIFYPARENT};
        gesture = SHRecognizeGesture(&info);
        ++gestures;
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

TEST_F(ShellTest, TapAndHoldIsRecognisedAfterTheHoldTime)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = GestureProc;
    wc.lpszClassName = u"GestureWindow";
    ASSERT_TRUE(RegisterClassW(&wc));
    // For a child window the menu argument is its id, and this 5 comes back as wParam of
    // WM_NOTIFY.
    ASSERT_TRUE(CreateWindowExW(0, u"GestureWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, window_,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr));
    // Only the stylus held in place is a context menu gesture. The tap lifts too early, and the
    // last case moves 40 pixels right and 34 down before it lifts.
    struct Case {
        const char* script;
        DWORD result;
        bool notified;
    } cases[] = {
        {"hold 50 76\n", GN_CONTEXTMENU, true},
        {"tap 50 76\n", 0, false},
        {"down 50 76\nmove 90 110\nup 90 110\n", 0, false},
    };
    for (const Case& c : cases) {
        // Reset before the script is set, so that the loop below cannot end on the previous case's
        // gesture.
        gestures = 0;
        gesture = 0xFFFF;
        MessageLog::Current().Clear();
        device::SetScript(c.script);
        MSG msg;
        // Until the gesture is decided and the script's last event is in.
        while ((gestures == 0 || !device::UnrunScriptSteps().empty()) && GetMessageW(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        EXPECT_EQ(gesture, c.result) << c.script;
        auto notes = Received(WM_NOTIFY);
        EXPECT_EQ(notes.size(), c.notified ? 1u : 0u) << c.script;
        if (!notes.empty()) {
            EXPECT_EQ(notes[0].wParam, WPARAM(5));  // from the control's id
        }
        device::PumpMessages();
    }
}

}  // namespace
}  // namespace qev::test
