// The queue: sent against posted, the order GetMessageW takes its sources
// in, timers on the virtual clock, accelerators, broadcasts, subclassing,
// and faults that leave a window procedure.
#include "UserTest.h"

#include <stdexcept>

#include <qev/script.h>

namespace qev::test {
namespace {

class MessagesTest : public UserTest {};

TEST_F(MessagesTest, SentMessagesRunAtOncePostedOnesWhenTheQueueIsRead)
{
    HWND hwnd = MakeWindow(u"W", WS_OVERLAPPED, 0, 30, 50, 50);
    Log().Clear();
    PostMessageW(hwnd, WM_USER, 1, 0);
    SendMessageW(hwnd, WM_USER + 1, 2, 0);
    PostMessageW(hwnd, WM_USER + 2, 3, 0);
    ExpectSequence(Log(), {{WM_USER + 1, Sent}}, "before the queue is read");
    PumpLogged();
    // The log was not cleared in between, so the sent message still leads, although WM_USER was
    // posted before it.
    ExpectSequence(Log(), {{WM_USER + 1, Sent}, {WM_USER, Posted}, {WM_USER + 2, Posted}}, "after");
}

TEST_F(MessagesTest, GetMessageTakesPostedThenQuitThenInputThenPaintThenTimers)
{
    HWND hwnd = MakeWindow(u"W", WS_VISIBLE, 0, 30, 100, 100);
    // Empties the queue of what showing the window put there, so that only the sources set up
    // below are counted.
    PumpLogged();
    Log().Ignore(WM_NCHITTEST);
    Log().Clear();
    // The sources are filled in an order unlike the expected one, with the timer first and the
    // quit last, so arrival order alone could not give the right result.
    SetTimer(hwnd, 5, 10, nullptr);
    device::AdvanceClock(20);
    InvalidateRect(hwnd, nullptr, TRUE);
    ASSERT_TRUE(device::RunCommand("tap 10 40"));
    PostMessageW(hwnd, WM_USER, 0, 0);
    PostQuitMessage(9);
    std::vector<UINT> order;
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT, which ends the loop before the push: order holds WM_USER
    // alone and msg keeps the quit. The limit of six stops the loop should the quit not come.
    for (int i = 0; i < 6 && GetMessageW(&msg, nullptr, 0, 0); ++i) {
        order.push_back(msg.message);
        DispatchMessageW(&msg);
    }
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], UINT(WM_USER));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 9u);
    order.clear();
    // The first loop used up the quit, so the tap, the paint and the timer remain. WM_PAINT has to
    // be dispatched, because it keeps coming until the default procedure validates the window.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        DispatchMessageW(&msg);
        if (msg.message == WM_TIMER)
            break;
    }
    std::vector<UINT> expected = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PAINT, WM_TIMER};
    EXPECT_EQ(order, expected);
}

TEST_F(MessagesTest, TimersFireOnTheVirtualClockAndOnlyWhenDue)
{
    HWND hwnd = MakeWindow(u"W", WS_OVERLAPPED, 0, 30, 50, 50);
    Log().Clear();
    EXPECT_EQ(SetTimer(hwnd, 1, 500, nullptr), 1u);
    DWORD start = GetTickCount();
    EXPECT_EQ(start, device::Clock());
    device::AdvanceClock(499);
    PumpLogged();
    ExpectSequence(Log(), {}, "not yet due");
    // 499 + 1 reaches the 500 ms period exactly, so the timer is due at its period and not after
    // it.
    device::AdvanceClock(1);
    PumpLogged();
    // The WParam flag makes the timer's id, 1, part of the comparison.
    ExpectSequence(Log(), {{WM_TIMER, Posted | WParam, 1}}, "due at 500 ms");
    Log().Clear();
    device::AdvanceClock(1600);  // a late program gets one message, not three
    PumpLogged();
    ExpectSequence(Log(), {{WM_TIMER, Posted | WParam, 1}}, "late");
    EXPECT_TRUE(KillTimer(hwnd, 1));
    EXPECT_FALSE(KillTimer(hwnd, 1));
    Log().Clear();
    device::AdvanceClock(5000);
    PumpLogged();
    ExpectSequence(Log(), {}, "killed");
    // 499 + 1 + 1600 + 5000 = 7100: only AdvanceClock moved the time, and pumping added nothing.
    EXPECT_EQ(GetTickCount() - start, 7100u);
}

TEST_F(MessagesTest, GetMessageWaitsForTheNextTimerOnTheVirtualClock)
{
    HWND hwnd = MakeWindow(u"W", WS_OVERLAPPED, 0, 30, 50, 50);
    // The script's wait is far longer than the timer's 250 ms, so the timer comes due first.
    device::SetScript("wait 100000");
    DWORD start = device::Clock();
    SetTimer(hwnd, 3, 250, nullptr);
    MSG msg;
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_TIMER));
    // The test never advances the clock itself; the waiting GetMessageW moves it on by exactly the
    // timer's period.
    EXPECT_EQ(device::Clock() - start, 250u);
    EXPECT_EQ(msg.time - start, 250u);
}

// Shared by both timer procedures and set to 0 before each dispatch, so a count of 1 means one
// call in that step.
int timerProcCalls;

void CALLBACK CountingTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    ++timerProcCalls;
}

// A function apart from CountingTimerProc, so that killing timer 8 leaves this address with no
// timer while the other one still has two.
void CALLBACK OtherTimerProc(HWND, UINT, UINT_PTR, DWORD)
{
    ++timerProcCalls;
}

// A WM_TIMER's lParam is a callback only when this thread registered it with
// SetTimer; anything else posted in that place is dropped, not called.
TEST_F(MessagesTest, DispatchCallsOnlyTimerProceduresThatSetTimerRegistered)
{
    HWND hwnd = MakeWindow(u"W", WS_OVERLAPPED, 0, 30, 50, 50);
    ASSERT_NE(SetTimer(hwnd, 7, 1000, CountingTimerProc), 0u);
    // Without a window the system picks the timer's id, so the returned value is kept for
    // KillTimer at the end.
    UINT_PTR threadTimer = SetTimer(nullptr, 0, 1000, CountingTimerProc);
    ASSERT_NE(threadTimer, 0u);
    ASSERT_NE(SetTimer(hwnd, 8, 1000, OtherTimerProc), 0u);
    ASSERT_TRUE(KillTimer(hwnd, 8));
    struct Case {
        const char* what;
        HWND hwnd;
        LPARAM lParam;
        int procCalls;     // calls of a timer procedure
        size_t windowMsgs;  // WM_TIMERs the window procedure saw
    } cases[] = {
        {"registered procedure", hwnd, reinterpret_cast<LPARAM>(CountingTimerProc), 1, 0},
        {"registered thread-timer procedure", nullptr, reinterpret_cast<LPARAM>(CountingTimerProc), 1, 0},
        {"procedure of a killed timer", hwnd, reinterpret_cast<LPARAM>(OtherTimerProc), 0, 0},
        {"not a procedure", hwnd, LPARAM(0x1234), 0, 0},
        {"no procedure", hwnd, 0, 0, 1},
    };
    // Each case runs twice: dispatched from a message built by hand, then posted and pumped. The
    // clock stands still meanwhile, so the 1000 ms timers add no messages of their own.
    for (const Case& c : cases) {
        timerProcCalls = 0;
        Log().Clear();
        MSG msg{c.hwnd, WM_TIMER, 7, c.lParam, 0, {}};
        EXPECT_EQ(DispatchMessageW(&msg), 0) << c.what;
        EXPECT_EQ(timerProcCalls, c.procCalls) << c.what;
        // A message with a callback in lParam bypasses the window procedure whether or not the
        // callback is run; only lParam 0 reaches the log.
        EXPECT_EQ(Log().Entries().size(), c.windowMsgs) << c.what;
        timerProcCalls = 0;
        Log().Clear();
        ASSERT_TRUE(PostMessageW(c.hwnd, WM_TIMER, 7, c.lParam)) << c.what;
        PumpLogged();
        EXPECT_EQ(timerProcCalls, c.procCalls) << c.what << ", posted";
        EXPECT_EQ(Log().Entries().size(), c.windowMsgs) << c.what << ", posted";
    }
    EXPECT_TRUE(KillTimer(nullptr, threadTimer));
}

TEST_F(MessagesTest, AcceleratorsTurnKeysIntoCommands)
{
    HWND hwnd = MakeWindow(u"W", WS_VISIBLE, 0, 30, 50, 50);
    // Modifiers must match exactly: Ctrl+Q gives 40103 and a plain Q gives nothing.
    ACCEL table[] = {{FVIRTKEY | FCONTROL, 'Q', 40103}, {FVIRTKEY | FSHIFT, VK_DELETE, 40204}, {FVIRTKEY, VK_F1, 40901}};
    HACCEL accel = CreateAcceleratorTableW(table, 3);
    ASSERT_TRUE(accel);
    PumpLogged();
    struct Case {
        const char* key;
        WPARAM command;  // 0: no command
    } cases[] = {{"key ctrl+q", 40103}, {"key q", 0}, {"key shift+Delete", 40204}, {"key Delete", 0}, {"key F1", 40901}};
    for (const Case& c : cases) {
        ASSERT_TRUE(device::RunCommand(c.key)) << c.key;
        std::vector<WPARAM> commands;
        Log().Clear();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A translated key has already been delivered as WM_COMMAND, so it must not be
            // dispatched as a key as well.
            if (TranslateAcceleratorW(hwnd, accel, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        for (const LoggedMsg& m : Log().Entries()) {
            // The command id is the low word of wParam; for an accelerator the high word is 1, so
            // comparing the whole value would fail.
            if (m.message == WM_COMMAND)
                commands.push_back(LOWORD(m.wParam));
        }
        // Stays empty for command 0, so the comparison also catches a command sent twice or one
        // that should not come.
        std::vector<WPARAM> expected;
        if (c.command)
            expected.push_back(c.command);
        EXPECT_EQ(commands, expected) << c.key;
    }
    EXPECT_TRUE(DestroyAcceleratorTable(accel));
    EXPECT_FALSE(DestroyAcceleratorTable(accel));
    // F1 was in the table, so a result of 0 shows that the destroyed handle no longer translates
    // anything.
    MSG msg{hwnd, WM_KEYDOWN, VK_F1, 0, 0, {}};
    EXPECT_EQ(TranslateAcceleratorW(hwnd, accel, &msg), 0);
}

TEST_F(MessagesTest, TranslateMessageMakesCharactersFromKeys)
{
    HWND hwnd = MakeWindow(u"W", WS_VISIBLE, 0, 30, 50, 50);
    // Key messages go to the window with the focus.
    SetFocus(hwnd);
    PumpLogged();
    ASSERT_TRUE(device::RunCommand("key shift+a"));
    ASSERT_TRUE(device::RunCommand("key 7"));
    ASSERT_TRUE(device::RunCommand("key ctrl+c"));
    ASSERT_TRUE(device::RunCommand("type \"ｶﾅ\""));
    Log().Clear();
    // PumpLogged calls TranslateMessage, which posts the WM_CHAR messages that the same loop then
    // dispatches to the log.
    PumpLogged();
    std::u16string chars;
    for (const LoggedMsg& m : Log().Entries()) {
        if (m.message == WM_CHAR)
            chars.push_back(char16_t(m.wParam));
    }
    // Ctrl+C arrives as the control character 3, between the 7 and the typed text.
    EXPECT_EQ(chars, std::u16string(u"A7\x03ｶﾅ"));
}

TEST_F(MessagesTest, SettingChangeGoesToEveryTopLevelWindow)
{
    HWND a = MakeWindow(u"A", WS_OVERLAPPED, 0, 30, 50, 50);
    HWND b = MakeWindow(u"B", WS_OVERLAPPED, 0, 30, 50, 50);
    MakeWindow(u"Child", WS_CHILD, 0, 0, 5, 5, a, 1);
    Log().Clear();
    // A sent broadcast has reached its windows when the call returns, so the log is read without
    // pumping.
    SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
    int seen = 0;
    for (const LoggedMsg& m : Log().Entries()) {
        if (m.message == WM_SETTINGCHANGE) {
            EXPECT_TRUE(m.hwnd == a || m.hwnd == b);
            EXPECT_EQ(m.wParam, WPARAM(SPI_SETSIPINFO));
            ++seen;
        }
    }
    // One message for each of A and B; the child window gets none.
    EXPECT_EQ(seen, 2);
}

// Must be set before a message reaches Subclass, which hands everything but WM_USER + 1 on to it.
WNDPROC savedProc;
int subclassCalls;

LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        ++subclassCalls;
    // Throws before the chaining call, so this message never reaches the log.
    if (message == WM_USER + 1)
        throw std::runtime_error("fault in a window procedure");
    return CallWindowProcW(savedProc, hwnd, message, wParam, lParam);
}

TEST_F(MessagesTest, SubclassingThroughWindowLongsChainsToTheOldProcedure)
{
    HWND hwnd = MakeWindow(u"W", WS_OVERLAPPED, 0, 30, 50, 50);
    // The old procedure comes back as a 32-bit LONG and is widened again, which is why it is
    // called through CallWindowProcW and not directly.
    savedProc = reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(
        SetWindowLongW(hwnd, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(Subclass)))));
    ASSERT_TRUE(savedProc);
    Log().Clear();
    subclassCalls = 0;  // also when the test runs again
    SendMessageW(hwnd, WM_USER, 0, 0);
    EXPECT_EQ(subclassCalls, 1);
    ExpectSequence(Log(), {{WM_USER, Sent}}, "chained to the logging procedure");
    // The 32-bit value read back stands for the same procedure.
    LONG current = GetWindowLongW(hwnd, GWL_WNDPROC);
    EXPECT_EQ(CallWindowProcW(reinterpret_cast<WNDPROC>(static_cast<LONG_PTR>(current)), hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(subclassCalls, 2);
    // The exception travels from the window procedure out through SendMessageW to its caller.
    EXPECT_THROW(SendMessageW(hwnd, WM_USER + 1, 0, 0), std::runtime_error);
    SetWindowLongW(hwnd, GWL_WNDPROC, LONG(reinterpret_cast<LONG_PTR>(savedProc)));
    // Putting the 32-bit value back restores the real procedure: the pointer-sized read gives
    // LoggingProc's full address.
    EXPECT_EQ(GetWindowLongPtrW(hwnd, GWL_WNDPROC), reinterpret_cast<LONG_PTR>(LoggingProc));
    SetWindowLongW(hwnd, GWL_USERDATA, 1234);
    EXPECT_EQ(GetWindowLongW(hwnd, GWL_USERDATA), 1234);
    // The class was registered without extra window bytes, so index 64 is out of range. The error
    // is read right after the call, before another call can change it.
    EXPECT_EQ(GetWindowLongW(hwnd, 64), 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_INDEX));
}

}  // namespace
}  // namespace qev::test
