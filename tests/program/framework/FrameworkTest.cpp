// The window and dialog framework on the headless device: binding, the
// Pocket PC dialog (Done button, Cancel/OK menu bar, header line), the
// commands that end a dialog, a missing template, and faults contained.
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <aygshell.h>
#include <qev/script.h>

#include <TestDevice.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "framework/DrawLines.h"
#include "framework/FDialog.h"
#include "framework/FWindow.h"
#include "framework/Procs.h"
#include "framework/WindowMaps.h"
#include "gdi/gdi.h"

namespace qev::test {
namespace {

// Gives each test a headless device and a program started in English. Tests that need Japanese
// switch the language themselves.
class FrameworkTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The order matters: the defaults are restored first so that ChooseScreen can override
        // them, and the program starts last because it reads the resolution from the device's
        // screen.
        UseHeadlessScreen();
        ChooseScreen();
        DeviceTest::SetUp();
        StartTestProgram(false);
    }

    // Called between clearing the screen settings and starting the device, the point where a
    // derived fixture can set its own. Doing nothing keeps the default screen.
    virtual void ChooseScreen() {}

    // Runs the test dialog with the script; the script's end closes it.
    INT_PTR Run(FDialog& dialog, const std::string& script)
    {
        // DoModal does not return until the dialog ends, so the script has to be in place before
        // it.
        device::SetScript(script);
        return dialog.DoModal(nullptr, LanguageTemplateName(u"DlgTest").c_str());
    }

    // A window class of the program, served by the framework's WndProc.
    static ATOM RegisterFrameworkClass(const WCHAR* name)
    {
        // The fields not set stay zero, so the class has no background brush, cursor or menu. Each
        // test passes a class name of its own, as a name can be registered only once for a module.
        WNDCLASSW wc{};
        wc.lpfnWndProc = WndProc;
        wc.hInstance = AppInstance;
        wc.lpszClassName = name;
        return RegisterClassW(&wc);
    }
};

class FrameworkVgaTest : public FrameworkTest {
protected:
    void ChooseScreen() override
    {
        // Twice the default 240 by 320 at twice 96 DPI, so the expected pixel positions double as
        // well.
        setenv("QEV_DEVICE_SCREEN", "480x640", 1);
        setenv("QEV_DEVICE_DPI", "192", 1);
    }
};

// A dialog that remembers its window and faults on command 30.
class FaultingDialog : public FDialog {
public:
    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kFaultButton)
            throw std::runtime_error("handler fault");
        // The other commands keep the base behaviour, which lets a test end this dialog with
        // "Twenty" after the fault.
        return FDialog::OnCommand(hwnd, message, wParam, lParam);
    }
};

TEST_F(FrameworkTest, MissingTemplateShowsOneFatalBoxAndFails)
{
    FDialog dialog;
    INT_PTR result = dialog.DoModal(nullptr, u"DlgMissing_E");
    EXPECT_NE(result, IDOK);
    EXPECT_NE(result, IDCANCEL);
    // The failure value differs from both button results, so a caller can tell a dialog that never
    // opened from one that was cancelled.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Fatal: DIALOG[DlgMissing_E]"});
    EXPECT_EQ(boxes_.Boxes()[0].type, UINT(MB_OK | MB_ICONHAND));
}

TEST_F(FrameworkTest, TemplateNamesFollowTheLanguageAndIgnoreCase)
{
    EXPECT_EQ(LanguageTemplateName(u"DlgEditBin"), u"DlgEditBin_E");
    // Set directly, without a restart of the program. It does not leak into the next test, because
    // SetUp sets the language to English again.
    IsJapanese = true;
    EXPECT_EQ(LanguageTemplateName(u"DlgEditBin"), u"DlgEditBin_J");
    FDialog dialog;
    device::SetScript("tap-text \"Twenty\"\n");
    // The lower-case name has to find the template registered as "DlgTest_J". The result 20 is the
    // id of the tapped command.
    EXPECT_EQ(dialog.DoModal(nullptr, u"dlgtest_j"), 20);
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The ways out of a dialog and the result each gives.
TEST_F(FrameworkTest, EndingCommands)
{
    // The tap at 225, 13 lands near the right edge of the 240 wide screen, halfway down the 26
    // pixel navigation bar. Command 21 does not end the dialog, so its script needs a Cancel after
    // it.
    struct Case {
        const char* script;
        INT_PTR result;
    } cases[] = {
        {"tap 225 13\n", IDOK},                      // the navigation bar's Done button
        {"tap-text \"Cancel\"\n", IDCANCEL},         // the menu bar's Cancel
        {"tap-text \"OK\"\n", IDOK},                 // the menu bar's OK
        {"tap-text \"Twenty\"\n", 20},               // a command the dialog does not handle
        {"tap-text \"TwentyOne\"\ntap-text \"Cancel\"\n", IDCANCEL},  // 21 does nothing
        {"key Escape\n", IDCANCEL},
        {"", IDCANCEL},                              // the device closes the dialog
    };
    for (const Case& c : cases) {
        FDialog dialog;
        EXPECT_EQ(Run(dialog, c.script), c.result) << c.script;
        // The object keeps its handle value after the dialog has ended, but the window behind it
        // is gone. A non-null Handle therefore does not mean a live window.
        EXPECT_EQ(dialog.Handle() != nullptr, true);
        EXPECT_FALSE(IsWindow(dialog.Handle()));
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_TRUE(DialogMap::Entries().empty());
}

TEST_F(FrameworkTest, DialogIsFullScreenWithMenuBarAndBoundWhileItRuns)
{
    FDialog dialog;
    bool checked = false;
    device::SetScript("");
    // The step runs inside DoModal's message loop, the only time the window and its binding exist.
    device::AddScriptStep([&] {
        HWND hwnd = dialog.Handle();
        ASSERT_TRUE(IsWindow(hwnd));
        EXPECT_EQ(DialogMap::Find(hwnd), &dialog);
        RECT r;
        GetWindowRect(hwnd, &r);
        EXPECT_EQ(r.left, 0);
        // The dialog starts below the 26 pixel navigation bar and reaches the bottom of the 320
        // pixel screen.
        EXPECT_EQ(r.top, 26);
        EXPECT_EQ(r.right, 240);
        EXPECT_EQ(r.bottom, 320);
        EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
        std::string tree = device::WindowTreeJson();
        EXPECT_NE(tree.find("\"class\": \"menu_worker\""), std::string::npos) << tree;
        // Command 2 is IDCANCEL and command 1 is IDOK, so both menu bar buttons must be present
        // and enabled.
        EXPECT_NE(tree.find("{\"command\": 2, \"enabled\": true"), std::string::npos) << tree;
        EXPECT_NE(tree.find("{\"command\": 1, \"enabled\": true"), std::string::npos) << tree;
        checked = true;
    });
    dialog.DoModal(nullptr, u"DlgTest_E");
    // A failed ASSERT leaves only the step, not the test. The flag shows that the step ran through
    // to its end.
    EXPECT_TRUE(checked);
}

TEST_F(FrameworkTest, JapaneseMenuBarTooltips)
{
    // A second start over the one made by SetUp, this time in Japanese, so that Run picks the "_J"
    // template and the menu bar carries Japanese texts.
    StartTestProgram(true);
    FDialog dialog;
    EXPECT_EQ(Run(dialog, "tap-text \"ｷｬﾝｾﾙ\"\n"), IDCANCEL);
}

TEST_F(FrameworkTest, EditTakesTypedTextAndTheSoftKeyboard)
{
    FDialog dialog;
    std::u16string text;
    bool sipUp = false;
    device::SetScript("type \"ab\"\n");
    device::AddScriptStep([&] {
        SIPINFO info{};
        info.cbSize = sizeof(SIPINFO);
        ASSERT_TRUE(SipGetInfo(&info));
        sipUp = (info.fdwFlags & SIPF_ON) != 0;
        // The key "q" of the panel's second row, second key after Tab's two widths.
        int unit = (info.rcSipRect.right - info.rcSipRect.left) / 16;
        int row = (info.rcSipRect.bottom - info.rcSipRect.top) / 4;
        device::RunCommand("tap " + std::to_string(info.rcSipRect.left + 2 * unit + unit / 2) + " " +
                           std::to_string(info.rcSipRect.top + row + row / 2));
    });
    // Reading the text is a step of its own, so the tap's key press can reach the edit first.
    device::AddScriptStep([&] {
        WCHAR buffer[32];
        GetDlgItemTextW(dialog.Handle(), kTestEdit, buffer, 32);
        text = buffer;
    });
    dialog.DoModal(nullptr, u"DlgTest_E");
    EXPECT_TRUE(sipUp);
    EXPECT_EQ(text, u"abq");
}

// The header line and the caption, on the screen's pixels.
void ExpectHeader(int scale, int navBar)
{
    // The line lies 23 pixels below the navigation bar at 96 DPI, at y 49, and 46 below it at 192
    // DPI, at y 98. The white pixels checked above and below show that it is thin.
    int lineY = navBar + 23 * scale;
    int width = int(gdi::Screen().width);
    for (int x : {width / 2, width - 1 - 4 * scale})
        EXPECT_NE(gdi::Screen().At(x, lineY) & 0xFFFFFF, 0xFFFFFFu) << "line at x " << x;
    EXPECT_EQ(gdi::Screen().At(width / 2, lineY - 2 * scale) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(gdi::Screen().At(width / 2, lineY + 2 * scale) & 0xFFFFFF, 0xFFFFFFu);
    // The caption's blue pixels lie inside its rectangle.
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
    // The scan stops short of the line so that the line's own pixels are not counted as caption.
    for (int y = navBar; y < lineY - 1; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned p = gdi::Screen().At(x, y) & 0xFFFFFF;
            int r = int(p >> 16), b = int(p & 0xFF);
            // White, grey and black have equal red and blue and fall out. The margin of 40 keeps
            // faintly tinted edge pixels from stretching the measured box.
            if (b - r > 40) {
                top = std::min(top, y - navBar);
                bottom = std::max(bottom, y - navBar);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    // With no blue pixel found bottom is still -1, and the other bounds would mean nothing.
    ASSERT_GE(bottom, 0) << "no caption drawn";
    EXPECT_GE(top, 6 * scale);
    EXPECT_LT(bottom, 20 * scale);
    EXPECT_GE(left, 4 * scale);
    EXPECT_LT(right, width - 4 * scale);
}

TEST_F(FrameworkTest, HeaderLineAndCaptionAt96Dpi)
{
    FDialog dialog;
    device::SetScript("");
    // The pixels are read while the dialog is up, since it is gone from the screen once DoModal
    // returns.
    device::AddScriptStep([] { ExpectHeader(1, 26); });
    dialog.DoModal(nullptr, u"DlgTest_E");
}

TEST_F(FrameworkVgaTest, HeaderLineAndCaptionAt192Dpi)
{
    // Makes sure the device took up the chosen resolution, without which the doubled positions
    // would not apply.
    ASSERT_EQ(DpiY, 192);
    FDialog dialog;
    device::SetScript("");
    device::AddScriptStep([] { ExpectHeader(2, 52); });
    dialog.DoModal(nullptr, u"DlgTest_E");
}

// The rows (or columns) a line drawn with DrawLines covers on a bitmap.
std::vector<int> Covered(const POINT (&points)[2], UINT flags, bool rows)
{
    constexpr int kSide = 40;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, kSide, kSide);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, kSide, kSide};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_TRUE(DrawLines(dc, points, 2, flags));
    std::vector<int> covered;
    for (int i = 0; i < kSide; ++i) {
        // A horizontal line is found by walking down the middle column and a vertical one by
        // walking along the middle row, so the result lists the line's thickness and place.
        COLORREF c = rows ? GetPixel(dc, kSide / 2, i) : GetPixel(dc, i, kSide / 2);
        if (c != RGB(255, 255, 255))
            covered.push_back(i);
    }
    // A bitmap has to be out of its context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return covered;
}

std::vector<int> Shifted(std::vector<int> v, int by)
{
    for (int& i : v)
        i += by;
    return v;
}

TEST_F(FrameworkVgaTest, DrawLinesShiftsSegmentsByHalfTheBorder)
{
    // Half of a two pixel border is one whole pixel, the shift the cases below expect.
    ASSERT_EQ(GetSystemMetrics(SM_CXBORDER), 2);
    const POINT horizontal[2] = {{0, 20}, {40, 20}};
    const POINT vertical[2] = {{20, 0}, {20, 40}};
    // The lines drawn without flags are the baseline, so the cases check only the movement. If the
    // baseline covers rows 19 and 20, flag 0x40 has to give 20 and 21.
    std::vector<int> rows = Covered(horizontal, 0, true);
    std::vector<int> columns = Covered(vertical, 0, false);
    ASSERT_FALSE(rows.empty());
    // 0x40 moves only the horizontal segment and 0x10 only the vertical one, while 0x80 and 0x20
    // move neither. Combined flags act independently: 0x50 moves both.
    struct Case {
        UINT flags;
        int rowShift;     // of the horizontal segment
        int columnShift;  // of the vertical one
    } cases[] = {{0x40, 1, 0}, {0x80, 0, 0}, {0x10, 0, 1}, {0x20, 0, 0}, {0x50, 1, 1}, {0x60, 1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Covered(horizontal, c.flags, true), Shifted(rows, c.rowShift)) << std::hex << c.flags;
        EXPECT_EQ(Covered(vertical, c.flags, false), Shifted(columns, c.columnShift)) << std::hex << c.flags;
    }
    // A handle that is no device context makes the call return false.
    EXPECT_FALSE(DrawLines(reinterpret_cast<HDC>(0x5555), horizontal, 2, 0x40));
}

TEST_F(FrameworkTest, FaultInDialogHandlerIsReportedAndTheDialogKeepsWorking)
{
    for (bool japanese : {false, true}) {
        StartTestProgram(japanese);
        // The comparison covers the whole list of boxes, so the English round's box must not
        // remain for the Japanese one.
        boxes_.Clear();
        FaultingDialog dialog;
        // The result 20 can come only from the second tap, so the dialog went on taking commands
        // after the exception.
        EXPECT_EQ(Run(dialog, "tap-text \"Fault\"\ntap-text \"Twenty\"\n"), 20);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{japanese ? "致命的なｴﾗｰ: DlgProc" : "Fatal: DlgProc"});
    }
}

// A main-window object whose handler faults on WM_USER.
class FaultingWindow : public FWindow {
public:
    int created = 0;
    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Only counted, then passed on to the base class like the messages not handled here.
        if (message == WM_CREATE)
            ++created;
        if (message == WM_USER)
            throw std::runtime_error("window fault");
        if (message == WM_USER + 1)
            return 7;
        return FWindow::WindowProc(hwnd, message, wParam, lParam);
    }
};

TEST_F(FrameworkTest, WindowsBindAtCreateAndContainFaults)
{
    ASSERT_TRUE(RegisterFrameworkClass(u"FrameworkTestWindow"));
    FaultingWindow window;
    // The object travels as the creation parameter. The WM_CREATE count of 1 shows that WndProc
    // bound it to the window before this call returned.
    HWND hwnd = CreateWindowExW(0, u"FrameworkTestWindow", u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, AppInstance, &window);
    ASSERT_TRUE(hwnd);
    EXPECT_EQ(window.created, 1);
    EXPECT_EQ(window.Handle(), hwnd);
    EXPECT_EQ(WindowMap::Find(hwnd), &window);
    // The exception does not pass through SendMessageW. The sender gets 0 and the user one box,
    // and the next message shows that the window still answers.
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Fatal: WndProc"});
    EXPECT_EQ(SendMessageW(hwnd, WM_USER + 1, 0, 0), 7);
    DestroyWindow(hwnd);
    EXPECT_EQ(WindowMap::Find(hwnd), nullptr);
}

TEST_F(FrameworkTest, AnOwnedWindowGoesWithItsObject)
{
    ASSERT_TRUE(RegisterFrameworkClass(u"FrameworkOwnedWindow"));
    HWND hwnd = nullptr;
    {
        FaultingWindow window;
        hwnd = CreateWindowExW(0, u"FrameworkOwnedWindow", u"Owned", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, AppInstance, &window);
        ASSERT_TRUE(hwnd);
        // Ownership is what makes the object's destructor destroy the window. The inner block ends
        // the object's life before the checks, which also look for a binding left in the map.
        window.SetOwnedHandle(hwnd);
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(WindowMap::Entries().empty());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(FrameworkTest, MapsFindTheMostRecentBinding)
{
    FWindow first, second;
    // A made-up handle is enough, as the map only compares it. SetHandle does not take ownership,
    // so no window is destroyed for it.
    HWND shared = reinterpret_cast<HWND>(0x1234);
    first.SetHandle(shared);
    second.SetHandle(shared);
    WindowMap::Insert(&first);
    WindowMap::Insert(&second);
    // Inserting an object again makes it the most recent one. It leaves no second entry either,
    // since a single Remove is enough for Find to return the other object.
    WindowMap::Insert(&first);
    EXPECT_EQ(WindowMap::Find(shared), &first);
    WindowMap::Remove(&first);
    EXPECT_EQ(WindowMap::Find(shared), &second);
    WindowMap::Remove(&second);
    EXPECT_TRUE(WindowMap::Entries().empty());
}

}  // namespace
}  // namespace qev::test
