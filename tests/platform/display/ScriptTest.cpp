// The device script in-process: message boxes on the headless screen
// answered by the script, failing commands, the window tree, holds on the
// virtual clock, and the end of the script closing the program's windows.
#include <TestDevice.h>

#include <cstdlib>

#include <qev/script.h>

namespace qev::test {
namespace {

// Runs device scripts inside the test process and checks what the program's windows see of them.
// SetUp leaves a device on the headless display with one visible owner window. A test then either
// queues steps with SetScript and AddScriptStep, which run while MessageBoxW or a GetMessageW loop
// is pumping, or runs one command directly with RunCommand and pumps the messages itself. Results
// come back through return values, ScriptStatus and ScriptError, and through window procedures
// that some tests put in place of the owner's.
class ScriptTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // Both variables are settled before the base SetUp runs, so that what it starts cannot
        // pick up a script or another display from the surrounding shell.
        setenv("QEV_DEVICE_DISPLAY", "headless", 1);
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        device::SetMessageBoxHandler({});  // the screen's own boxes
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        // A class background given as a system colour is the colour's index plus one, which keeps
        // index 0 apart from a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = u"Plain";
        RegisterClassW(&wc);
        // Size and place are left to the window manager. Later tests touch 100 100 and expect this
        // window to get it, so it has to cover that point.
        owner_ = CreateWindowExW(0, u"Plain", u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    }
    HWND owner_ = nullptr;
};

TEST_F(ScriptTest, TheScriptAnswersMessageBoxesOnTheScreen)
{
    // The same kinds of box are answered by text and by key. MB_DEFBUTTON2 makes No the default,
    // so Return alone gives IDNO; in the OK/Cancel box Tab first moves the focus from OK to
    // Cancel.
    struct Case {
        const char* script;
        UINT type;
        int answer;
    } cases[] = {
        {"tap-text \"Yes\"", MB_YESNO, IDYES},
        {"tap-text \"No\"", MB_YESNO | MB_ICONQUESTION, IDNO},
        {"key Return", MB_YESNO | MB_DEFBUTTON2, IDNO},
        {"key Tab\nkey Return", MB_OKCANCEL, IDCANCEL},
        {"key Escape", MB_OKCANCEL, IDCANCEL},
        {"tap-text \"OK\"", MB_OK | MB_ICONHAND, IDOK},
    };
    for (const Case& c : cases) {
        device::SetScript(c.script);
        EXPECT_EQ(MessageBoxW(owner_, u"Question?\nSecond line", u"Caption", c.type), c.answer) << c.script;
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
        // The box disables its owner while it is up. It must be enabled and active again
        // afterwards, also because the next case uses the same owner.
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(GetActiveWindow(), owner_);
    }
}

TEST_F(ScriptTest, AJapaneseDeviceLabelsTheButtonsInJapanese)
{
    StartDevice("ja_JP.UTF-8");
    device::SetMessageBoxHandler({});
    device::SetScript("tap-text \"いいえ\"");
    EXPECT_EQ(MessageBoxW(nullptr, u"ﾚｼﾞｽﾄﾘﾌｧｲﾙをｲﾝﾎﾟｰﾄしますか?", u"確認", MB_YESNO), IDNO);
    // IDNO alone would prove little, as a Yes/No box left unanswered is declined as well. The zero
    // status shows that a button with the Japanese label was really found and tapped.
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

TEST_F(ScriptTest, AKeyHeldDuringATapShowsInTheKeyState)
{
    // Static because a lambda that serves as a window procedure must convert to a plain function
    // pointer and so cannot capture locals.
    static SHORT altDuringTap = 0;
    SetWindowLongPtrW(owner_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_LBUTTONDOWN)
            altDuringTap = GetAsyncKeyState(VK_MENU);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }));
    ASSERT_TRUE(device::RunCommand("keydown alt"));
    ASSERT_TRUE(device::RunCommand("tap 100 100"));
    // Alt is released only after this pump, so it is still held whenever the stylus message is
    // handled.
    device::PumpMessages();
    // A key that is down sets the top bit of the SHORT, which makes the value negative.
    EXPECT_LT(altDuringTap, 0);
    ASSERT_TRUE(device::RunCommand("keyup alt"));
    EXPECT_EQ(GetAsyncKeyState(VK_MENU), 0);
}

TEST_F(ScriptTest, TheOwnerIsDisabledWhileTheBoxIsUpAndTheTreeShowsTheBox)
{
    bool disabled = false;
    std::string tree;
    device::SetScript("");
    // The step holds references to the locals above. That works because it runs inside the
    // MessageBoxW call below, while they still exist.
    device::AddScriptStep([&] {
        disabled = !IsWindowEnabled(owner_);
        tree = device::WindowTreeJson();
    });
    std::string rest = "tap-text \"OK\"";
    // Queued second, so that the box is closed only after the first step has looked at it.
    device::AddScriptStep([&] { device::RunCommand(rest); });
    EXPECT_EQ(MessageBoxW(owner_, u"Saved.", u"Message", MB_OK | MB_ICONASTERISK), IDOK);
    EXPECT_TRUE(disabled);
    EXPECT_NE(tree.find("\"class\": \"Dialog\", \"id\": 0, \"text\": \"Message\""), std::string::npos) << tree;
    EXPECT_NE(tree.find("\"text\": \"Saved.\""), std::string::npos);
    EXPECT_NE(tree.find("\"class\": \"Plain\", \"id\": 0, \"text\": \"Owner\""), std::string::npos);
    EXPECT_NE(tree.find("\"enabled\": false"), std::string::npos);
}

// A box shown while the wait cursor is up is not drawn over: the cursor
// hides until the box closes and then comes back.
TEST_F(ScriptTest, ABoxHidesTheWaitCursorUntilItCloses)
{
    HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    SetCursor(wait);
    ShowCursor(TRUE);
    // Starts as the wait cursor, so the null check below fails if the step never ran.
    HCURSOR during = wait;
    device::SetScript("");
    device::AddScriptStep([&] { during = GetCursor(); });
    device::AddScriptStep([] { device::RunCommand("tap-text \"OK\""); });
    EXPECT_EQ(MessageBoxW(owner_, u"syntax error", u"Error", MB_OK | MB_ICONHAND), IDOK);
    EXPECT_EQ(during, nullptr);
    EXPECT_EQ(GetCursor(), wait);
    // Balances the ShowCursor(TRUE) above, since the display count outlasts a single call.
    ShowCursor(FALSE);
}

TEST_F(ScriptTest, AFailedCommandEndsTheScriptWithStatusThree)
{
    device::SetScript("# a comment\n\ntap-text \"Missing\"\ntap-text \"Yes\"\n");
    // Nothing answers the box; the end of the script closes it unanswered,
    // which declines, whatever its default button.
    EXPECT_EQ(MessageBoxW(owner_, u"Go on?", u"Cofirm", MB_YESNO), IDNO);
    EXPECT_EQ(device::ScriptStatus(), 3);
    EXPECT_EQ(device::ScriptError(), "device script, line 3: nothing visible shows \"Missing\"");
    std::string error;
    // Points are screen pixels: the 240 x 320 screen has none outside 0..239 x 0..319.
    for (const char* bad : {"tap 1", "key hyper+x", "type Unquoted", "frobnicate", "wait soon", "tap-text \"open",
                            "tap 9999 9999", "tap -1 10", "hold 240 10", "double-tap 10 320", "down 10 -5",
                            "move 100000 0", "up 0 4294967296"}) {
        // The last coordinate, 4294967296, is 2 to the power 32: cut to 32 bits it would become 0
        // and pass for a point on the screen.
        EXPECT_FALSE(device::RunCommand(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    // The corners are inside: 239 and 319 are the last column and row. The down is followed by an
    // up, so the stylus is not left on the screen.
    for (const char* good : {"tap 0 0", "down 239 319", "up 239 319"})
        EXPECT_TRUE(device::RunCommand(good, &error)) << good << ": " << error;
    device::SetScript("");  // the failed script was the point, not a fault of this test
}

// Steps that never ran are told, whether still waiting or replaced by a
// later script, so a test whose dialog never opened cannot pass unseen.
TEST_F(ScriptTest, StepsThatNeverRanAreReported)
{
    device::SetScript("tap-text \"Yes\"");
    EXPECT_EQ(MessageBoxW(owner_, u"Go on?", u"Confirm", MB_YESNO), IDYES);
    EXPECT_EQ(device::UnrunScriptSteps(), std::vector<std::string>{});
    // No message loop runs from here on, so these steps stay queued. The added step has no text of
    // its own and takes the number after the script's four lines, 5.
    device::SetScript("# waits for a dialog\ntap 1 1\n\nwait 5");
    device::AddScriptStep([] {});
    const std::vector<std::string> waiting = {"line 2: tap 1 1", "line 4: wait 5", "line 5: (a step of the test)"};
    EXPECT_EQ(device::UnrunScriptSteps(), waiting);
    // Replacing the script keeps the steps that were still waiting in the report, ahead of the new
    // script's own.
    device::SetScript("key Return");
    std::vector<std::string> all = waiting;
    all.push_back("line 1: key Return");
    EXPECT_EQ(device::UnrunScriptSteps(), all);
    // Taking the list also empties it, which the next check confirms.
    EXPECT_EQ(device::TakeUnrunScriptSteps(), all);
    EXPECT_EQ(device::UnrunScriptSteps(), std::vector<std::string>{});
}

TEST_F(ScriptTest, TheNthVisibleTextInReadingOrderIsTapped)
{
    int pressed = 0;
    WNDCLASSW wc{};
    // A tapped control sends its id to its parent as WM_USER, and the owner's procedure stores it
    // in `pressed` through the pointer kept in GWL_USERDATA.
    wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_LBUTTONDOWN)
            SendMessageW(GetParent(hwnd), WM_USER, WPARAM(GetDlgCtrlID(hwnd)), 0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    };
    wc.lpszClassName = u"Tappable";
    RegisterClassW(&wc);
    SetWindowLongPtrW(owner_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&pressed));
    SetWindowLongW(owner_, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_USER)
            *reinterpret_cast<int*>(GetWindowLongPtrW(hwnd, GWL_USERDATA)) = int(wParam);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    })));
    // Two "&Go" controls: the lower one created first.
    CreateWindowExW(0, u"Tappable", u"&Go", WS_CHILD | WS_VISIBLE, 10, 100, 40, 20, owner_, reinterpret_cast<HMENU>(2),
                    nullptr, nullptr);
    // At y 10 this one stands above the control at y 100, so it is the first match although it was
    // created second.
    CreateWindowExW(0, u"Tappable", u"&Go", WS_CHILD | WS_VISIBLE, 10, 10, 40, 20, owner_, reinterpret_cast<HMENU>(1),
                    nullptr, nullptr);
    HWND hidden = CreateWindowExW(0, u"Tappable", u"Go", WS_CHILD, 100, 10, 40, 20, owner_, reinterpret_cast<HMENU>(3),
                                  nullptr, nullptr);
    device::PumpMessages();
    // The text is given without the ampersand: "Go" matches a control named "&Go".
    ASSERT_TRUE(device::RunCommand("tap-text \"Go\""));
    device::PumpMessages();
    EXPECT_EQ(pressed, 1);
    ASSERT_TRUE(device::RunCommand("tap-text \"Go\" 2"));
    device::PumpMessages();
    EXPECT_EQ(pressed, 2);
    std::string error;
    EXPECT_FALSE(device::RunCommand("tap-text \"Go\" 3", &error)) << "the hidden one does not count";
    ShowWindow(hidden, SW_SHOW);
    // Only the existence of a third match is checked. The newly shown control shares the top row
    // with control 1.
    EXPECT_TRUE(device::RunCommand("tap-text \"Go\" 3"));
}

TEST_F(ScriptTest, HoldKeepsTheStylusDownForSixHundredMilliseconds)
{
    std::vector<std::pair<UINT, DWORD>> seen;
    static std::vector<std::pair<UINT, DWORD>>* log = nullptr;
    log = &seen;
    SetWindowLongPtrW(owner_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)
            log->emplace_back(message, DWORD(GetMessageTime()));
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }));
    device::SetScript("hold 100 100");
    MSG msg;
    // The size test comes first, so the loop does not wait for another message once both are
    // logged.
    while (seen.size() < 2 && GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, UINT(WM_LBUTTONDOWN));
    EXPECT_EQ(seen[1].first, UINT(WM_LBUTTONUP));
    // The times come from the virtual clock, so the difference can be exact instead of a range.
    EXPECT_EQ(seen[1].second - seen[0].second, 600u);
}

TEST_F(ScriptTest, WhenTheScriptRunsOutTheProgramsWindowsAreAskedToClose)
{
    device::SetScript("wait 10");
    MSG msg;
    int guard = 0;
    // IsWindow is asked before GetMessageW, so nothing waits for a message once the window is
    // gone. The guard ends the loop after 99 messages if it never closes.
    while (IsWindow(owner_) && ++guard < 100 && GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    EXPECT_FALSE(IsWindow(owner_));  // DefWindowProcW destroyed it on WM_CLOSE
}

TEST_F(ScriptTest, ShotWritesThePngOfTheScreen)
{
    std::string path = DeviceDir() + "/screen.png";
    device::PumpMessages();
    ASSERT_TRUE(device::RunCommand("shot " + path));
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_TRUE(file);
    unsigned char header[8] = {};
    EXPECT_EQ(std::fread(header, 1, 8, file), 8u);
    std::fclose(file);
    // A PNG file starts with a byte that is not a letter, followed by "PNG", so the letters begin
    // at index 1.
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    EXPECT_FALSE(device::RunCommand("shot /nonexistent-folder/x.png"));
}

}  // namespace
}  // namespace qev::test
