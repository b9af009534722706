// The debugging trace on standard error: messages sent, posted, dispatched
// and left unanswered by a control, registry calls with their results, and
// device-script steps; silent unless asked for.
#include <TestDevice.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <commctrl.h>
#include <qev/script.h>

#include "crt/trace.h"
#include "user/trace.h"

namespace qev::test {
namespace {

// A newline at the end adds no empty entry, so the size of the result is the number of lines
// written.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Lower-case hex without padding, as the trace prints handles. The longest result is 0x, sixteen
// digits and the terminator, 19 bytes of the 24.
std::string Hex(const void* handle)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(handle)));
    return buffer;
}

class TraceTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // Cleared before the base set-up, so that a value in the environment the tests run in
        // cannot switch channels on.
        unsetenv("QEV_DEBUG");
        DeviceTest::SetUp();
    }
    // Starts the device again with default options apart from the trace. The tests call it before
    // they make windows or capture standard error, so the lines they check come from the exercised
    // calls alone.
    void StartTracing(const std::string& channels)
    {
        device::Options options;
        options.trace = channels;
        StartDevice(options);
    }
    // A top-level window of a program class with a Button child, id 12.
    void MakeWindows()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = u"TracePlain";
        RegisterClassW(&wc);
        top_ = CreateWindowExW(0, u"TracePlain", u"Top", WS_OVERLAPPED, 0, 30, 100, 100, nullptr, nullptr,
                               wc.hInstance, nullptr);
        // For a child window the menu argument carries the control's id, which the trace shows as
        // #12.
        button_ = CreateWindowExW(0, u"Button", u"B", WS_CHILD | BS_CHECKBOX, 0, 0, 50, 20, top_, HMENU(12),
                                  nullptr, nullptr);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(top_ && button_);
    }
    // Sends, posts and dispatches, and asks the button what it cannot answer.
    void Exercise()
    {
        SendMessageW(button_, BM_SETCHECK, BST_CHECKED, 0);
        // A posted message waits in the queue until PumpMessages delivers it, so this one call
        // yields two trace lines, posted and dispatched.
        PostMessageW(top_, WM_USER + 5, 2, 3);
        device::PumpMessages();
        // The button has no answer for this number, so it is traced once as sent and again as
        // unhandled.
        SendMessageW(button_, WM_USER + 77, 0, 0);
    }
    // Creates, writes, reads a missing value and closes a key twice.
    HKEY ExerciseRegistry()
    {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Trace", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        DWORD data = 7;
        EXPECT_EQ(RegSetValueExW(key, u"Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data),
                  ERROR_SUCCESS);
        // This missing value and the second close below fail on purpose, so that the trace has
        // results other than 0 to show.
        EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
        EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
        // The key is already closed; callers use its value only to build the expected text.
        return key;
    }

    // Both are null until MakeWindows runs. Their handle values are part of the expected lines.
    HWND top_ = nullptr;
    HWND button_ = nullptr;
};

// Looks for whole lines in any order and lets extra ones pass, so tests that must rule out other
// output also count lines.
void ExpectLines(const std::vector<std::string>& lines, const std::vector<std::string>& expected)
{
    for (const std::string& line : expected)
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << "missing: " << line;
}

// Counts lines, not occurrences: a line that holds the part twice counts once.
size_t CountContaining(const std::vector<std::string>& lines, const std::string& part)
{
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.find(part) != std::string::npos; }));
}

TEST_F(TraceTest, NothingIsWrittenUnlessAsked)
{
    MakeWindows();
    testing::internal::CaptureStderr();
    Exercise();
    ExerciseRegistry();
    // The script channel has to stay silent too, so a command runs beside the messages and
    // registry calls.
    EXPECT_TRUE(device::RunCommand("wait 5"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(TraceTest, MessagesShowTheWindowTheirNameAndParameters)
{
    StartTracing("+msg");
    MakeWindows();
    testing::internal::CaptureStderr();
    Exercise();
    std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    // The child's id follows its class name; the top-level window has none to show.
    std::string button = Hex(button_) + " Button #12 ", top = Hex(top_) + " TracePlain ";
    ExpectLines(lines, {
                           "qev:msg: sent " + button + "BM_SETCHECK wParam=0x1 lParam=0x0",
                           "qev:msg: posted " + top + "WM_USER+5 wParam=0x2 lParam=0x3",
                           "qev:msg: dispatched " + top + "WM_USER+5 wParam=0x2 lParam=0x3",
                           "qev:msg: sent " + button + "WM_USER+77 wParam=0x0 lParam=0x0",
                           "qev:msg: unhandled " + button + "WM_USER+77 wParam=0x0 lParam=0x0",
                       });
    // Only what the control left unanswered is marked, never the program's own.
    EXPECT_EQ(CountContaining(lines, "unhandled"), 1u);
    // Only the channel that was asked for may write.
    EXPECT_EQ(CountContaining(lines, "qev:reg"), 0u);
}

TEST_F(TraceTest, RegistryCallsShowTheirKeyNameAndResult)
{
    StartTracing("+reg");
    testing::internal::CaptureStderr();
    HKEY key = ExerciseRegistry();
    std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    // The results are the raw error codes: 2 is ERROR_FILE_NOT_FOUND for the missing value and 6
    // is ERROR_INVALID_HANDLE for the second close. Type 4 is REG_DWORD.
    ExpectLines(lines, {
                           "qev:reg: RegCreateKeyExW(HKEY_CURRENT_USER, \"Software\\Trace\" -> " + Hex(key) + ") = 0",
                           "qev:reg: RegSetValueExW(" + Hex(key) + ", \"Count\", type 4, 4 bytes) = 0",
                           "qev:reg: RegQueryValueExW(" + Hex(key) + ", \"Missing\") = 2",
                           "qev:reg: RegCloseKey(" + Hex(key) + ") = 0",
                           "qev:reg: RegCloseKey(" + Hex(key) + ") = 6",
                       });
    // ExpectLines would let extra lines pass; the count makes it one line per call.
    EXPECT_EQ(lines.size(), 5u);
}

TEST_F(TraceTest, ScriptStepsShowTheirLineAndFailures)
{
    StartTracing("+script,+reg");
    MakeWindows();
    testing::internal::CaptureStderr();
    device::SetScript("# a comment\nwait 10");
    // The quit message makes GetMessageW return 0, which is what ends the loop below.
    device::AddScriptStep([] { PostQuitMessage(0); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    // A command run directly has no line number and is traced as "now". This unknown one is also
    // the single failure counted below.
    EXPECT_FALSE(device::RunCommand("frobnicate"));
    std::vector<std::string> lines = Lines(testing::internal::GetCapturedStderr());
    ExpectLines(lines, {
                           "qev:script: line 2: wait 10",
                           "qev:script: line 3: (a step of the test)",
                           "qev:script: now: frobnicate",
                       });
    EXPECT_EQ(CountContaining(lines, "qev:script: failed: "), 1u);
    EXPECT_EQ(CountContaining(lines, "qev:msg"), 0u);
}

TEST_F(TraceTest, QevDebugNamesChannelsToTurnOnAndOff)
{
    // Items are separated by commas and apply from left to right: +all,-msg turns three channels
    // on and then one off, leaving registry and script. A bare name works like one with a plus,
    // and empty items are skipped. An unknown name draws a complaint, but the items after it still
    // count.
    struct Case {
        const char* spec;
        unsigned channels;
        bool complains;
    } cases[] = {
        {"", 0, false},
        {"+msg", crt::kTraceMsg, false},
        {"+msg,+reg", crt::kTraceMsg | crt::kTraceReg, false},
        {"+script", crt::kTraceScript, false},
        {"reg", crt::kTraceReg, false},
        {"+all,-msg", crt::kTraceReg | crt::kTraceScript, false},
        {"+reg,,+msg,", crt::kTraceMsg | crt::kTraceReg, false},
        {"+bogus,+reg", crt::kTraceReg, true},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // Each call replaces the whole set: +script after +msg,+reg leaves only the script channel
        // on.
        crt::SetTraceChannels(c.spec);
        std::string complaint = testing::internal::GetCapturedStderr();
        EXPECT_EQ(crt::traceChannels, c.channels) << c.spec;
        EXPECT_EQ(!complaint.empty(), c.complains) << c.spec << ": " << complaint;
    }
    // The channels are global to the process, so they are switched off again for whatever runs
    // next.
    crt::SetTraceChannels("");
}

TEST_F(TraceTest, MessageNamesAreReadForTheWindowsClass)
{
    // Numbers from WM_USER up mean different things to different classes. TB_GETSTATE is
    // WM_USER+18: a toolbar gets the toolbar's name for it, while a program's own class gets the
    // plain offset. List view messages have a range of their own and are named for any class. From
    // WM_APP the offset is counted from there, and 0xC123, in the range of registered messages,
    // stays a bare number.
    struct Case {
        UINT message;
        const char16_t* className;
        const char* name;
    } cases[] = {
        {WM_PAINT, u"Anything", "WM_PAINT"},
        {TVM_EXPAND, u"SysTreeView32", "TVM_EXPAND"},
        {LVM_GETITEMCOUNT, u"Anything", "LVM_GETITEMCOUNT"},
        {TB_GETSTATE, TOOLBARCLASSNAMEW, "TB_GETSTATE"},
        {SB_SETTEXTW, STATUSCLASSNAMEW, "SB_SETTEXTW"},
        {RB_GETBARHEIGHT, REBARCLASSNAMEW, "RB_GETBARHEIGHT"},
        {DM_GETDEFID, u"Dialog", "DM_GETDEFID"},
        {SBM_SETSCROLLINFO, u"ScrollBar", "SBM_SETSCROLLINFO"},
        {TB_GETSTATE, u"TracePlain", "WM_USER+18"},
        {WM_USER, u"TracePlain", "WM_USER"},
        {WM_DESTROYCLIPBOARD, u"TracePlain", "WM_DESTROYCLIPBOARD"},
        {WM_APP + 3, u"TracePlain", "WM_APP+3"},
        {0xC123, u"TracePlain", "0xc123"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(user::MessageNameOf(c.message, c.className), c.name) << c.name;
    EXPECT_EQ(user::NotificationNameOf(TVN_SELCHANGEDW), "TVN_SELCHANGEDW");
    // Notification codes are negative numbers kept in an unsigned type, so an unknown one is shown
    // signed instead of as a huge value.
    EXPECT_EQ(user::NotificationNameOf(UINT(-12345)), "-12345");
}

}  // namespace
}  // namespace qev::test
