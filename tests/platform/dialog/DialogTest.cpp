// The dialog manager: creation from a template in dialog units, the order
// of WM_SETFONT and WM_INITDIALOG, the first focus, keyboard navigation,
// DWL_MSGRESULT, the item helpers and the modal loop.
#include <cstdlib>
#include <string>
#include <vector>

#include <qev/script.h>

#include <TestDevice.h>

#include "MessageLog.h"

namespace qev::test {
namespace {

// Ids of the template's own controls; OK and Cancel use the standard IDOK and IDCANCEL instead.
// The tests find controls and compare the focus by these ids, so each must stay unique within the
// dialog.
constexpr WORD kEdit = 101, kCheck = 102, kRadioA = 103, kRadioB = 104, kRadioC = 105, kDisabled = 106,
               kLabel = 107;

// The order of the entries is the tab order. Only the first radio button carries WS_TABSTOP, and
// the group it opens with WS_GROUP ends at OK, the next entry with that style. Moving an entry or
// changing these styles changes the results of the Tab and arrow key tests.
const DLGITEMTEMPLATEW kItems[] = {
    {WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 4, 4, 80, 12, kEdit, WC_EDIT, u"text"},
    {WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 4, 20, 80, 10, kCheck, WC_BUTTON, u"Check"},
    {WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 4, 32, 60, 10, kRadioA, WC_BUTTON, u"A"},
    {WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 4, 44, 60, 10, kRadioB, WC_BUTTON, u"B"},
    {WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 4, 56, 60, 10, kRadioC, WC_BUTTON, u"C"},
    {WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 0, 4, 70, 40, 14, IDOK, WC_BUTTON, u"OK"},
    {WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 50, 70, 40, 14, IDCANCEL, WC_BUTTON, u"Cancel"},
    {WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON, 0, 96, 70, 40, 14, kDisabled, WC_BUTTON, u"Off"},
    {WS_VISIBLE | SS_LEFT, 0, 4, 90, 60, 10, kLabel, QEV_DLGCLASS_STATIC, u"Label"},
};
// The template points at kItems instead of copying it, so both live as constants for the whole
// run. DS_SETFONT makes the point size and face count, and the 140 by 110 units are the size of
// the client area.
const DLGTEMPLATEW kTemplate = {WS_POPUP | WS_VISIBLE | DS_SETFONT, 0, WORD(std::size(kItems)), 10, 10, 140, 110,
                                u"Dialog", 9, u"Tahoma", kItems};

// What the dialog procedure saw and how it answers.
struct Seen {
    LPARAM initParam = 0;
    HWND initFocus = nullptr;
    // The return value for WM_INITDIALOG: TRUE leaves the first focus to the dialog manager, FALSE
    // keeps what the procedure set.
    BOOL initAnswer = TRUE;
    bool endInInit = false;
    int focusInInit = 0;  // a control the procedure focuses itself
    bool logging = true;
    // The raw wParam of every WM_COMMAND, control id in the low word and notification code in the
    // high word. Focus notifications of the edit land here too, so tests clear or filter the list
    // before they compare it.
    std::vector<WPARAM> commands;
};
// The dialog procedure is a plain function and reaches the running test through this pointer. It
// is used without a check, so it must point at a live object for as long as a test dialog can
// receive messages.
Seen* seen = nullptr;

// Records each message for the tests and answers as the Seen object says. TRUE means handled; the
// final FALSE hands a message on to the dialog manager's default processing, which is how WM_CLOSE
// turns into a Cancel command.
INT_PTR CALLBACK TestDialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Logging comes before the switch, so a message is in the log ahead of those its own handling
    // causes, such as the ones from SetFocus or EndDialog.
    if (seen->logging)
        MessageLog::Current().Add(LoggedMsg{hwnd, message, wParam, lParam, false});
    switch (message) {
    case WM_INITDIALOG:
        seen->initParam = lParam;
        seen->initFocus = reinterpret_cast<HWND>(wParam);
        if (seen->endInInit)
            EndDialog(hwnd, 77);
        // This focus lasts only if the answer is FALSE; after TRUE the dialog manager focuses the
        // first tab stop over it.
        if (seen->focusInInit)
            SetFocus(GetDlgItem(hwnd, seen->focusInInit));
        return seen->initAnswer;
    case WM_COMMAND:
        seen->commands.push_back(wParam);
        // The code is checked as well as the id, so that only a click ends the dialog. BN_CLICKED
        // is 0, which is also the high word of the command that Escape sends.
        if (LOWORD(wParam) == IDCANCEL && HIWORD(wParam) == BN_CLICKED)
            EndDialog(hwnd, IDCANCEL);
        return TRUE;
    case WM_NOTIFY:
        // A dialog procedure's own return value only says whether it handled the message. The
        // result for the sender goes through DWL_MSGRESULT, so SendMessageW returns 42 here and
        // not TRUE.
        SetWindowLongW(hwnd, DWL_MSGRESULT, 42);
        return TRUE;
    case WM_USER:
        SetWindowLongW(hwnd, DWL_MSGRESULT, 42);
        return FALSE;  // not handled: the stored result does not count
    }
    return FALSE;
}

// Gives each test a fresh Seen and an empty log, and destroys the modeless dialog left in dialog_.
// Modal tests leave dialog_ null, since the modal call destroys its own window.
class DialogTest : public DeviceTest {
protected:
    void SetUp() override
    {
        // The environment is set ahead of the base SetUp, so the headless display is already
        // chosen, and no inherited script set, when that runs.
        setenv("QEV_DEVICE_DISPLAY", "headless", 1);
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        seen = &seen_;
        // The whole log object is replaced first and the ignored messages are added to the new
        // one; the other way round they would be registered on the log being thrown away.
        MessageLog::Current() = MessageLog{};
        // Painting, sizing, activation and focus messages come in numbers that depend on the
        // window system. Leaving them out keeps WM_SETFONT, WM_INITDIALOG and WM_COMMAND as the
        // sequence to compare.
        for (UINT ignored : {WM_NCPAINT, WM_ERASEBKGND, WM_PAINT, WM_CTLCOLORSTATIC, WM_CTLCOLORBTN, WM_CTLCOLOREDIT,
                             WM_CTLCOLORDLG, WM_GETDLGCODE, WM_NCHITTEST, WM_SETCURSOR, WM_GETTEXT,
                             WM_GETTEXTLENGTH, WM_GETFONT, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE,
                             WM_SIZE, WM_NCCALCSIZE, WM_SHOWWINDOW, WM_ACTIVATE, WM_NCACTIVATE, WM_SETFOCUS,
                             WM_KILLFOCUS, WM_STYLECHANGING, WM_STYLECHANGED, WM_MOUSEACTIVATE})
            MessageLog::Current().Ignore(ignored);
    }
    void TearDown() override
    {
        // Destroying the dialog still sends messages to TestDialogProc, so it has to happen before
        // seen is cleared. IsWindow covers a null handle and a dialog the test has already
        // destroyed.
        if (IsWindow(dialog_))
            DestroyWindow(dialog_);
        seen = nullptr;
        DeviceTest::TearDown();
    }

    // Creates the modeless dialog from kTemplate and keeps its handle for Item, Key and TearDown.
    // WM_INITDIALOG is sent inside this call, so a test has to set the fields of seen_ beforehand.
    HWND Create(LPARAM param = 0)
    {
        dialog_ = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, TestDialogProc, param);
        return dialog_;
    }
    // Looks only among the direct children of dialog_; a control inside a nested dialog is not
    // found this way.
    HWND Item(int id) const { return GetDlgItem(dialog_, id); }

    // Runs one key through the dialog as a modeless dialog's loop does.
    void Key(const std::string& key)
    {
        // A failed ASSERT returns from this method only and the calling test goes on, so its later
        // checks fail as well.
        ASSERT_TRUE(device::RunCommand("key " + key));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // IsDialogMessageW dispatches the messages it takes, so only those it refuses may go
            // through TranslateMessage and DispatchMessageW. Dispatching both kinds would deliver
            // a key twice.
            if (!IsDialogMessageW(dialog_, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }

    Seen seen_;
    HWND dialog_ = nullptr;
};

TEST_F(DialogTest, CreationSendsTheFontBeforeInitDialog)
{
    ASSERT_TRUE(Create(1234));
    // The font has to come first because the controls are laid out in units of it. The edit's
    // EN_SETFOCUS comes last because the default focus is set only once WM_INITDIALOG has been
    // answered.
    ExpectSequence(MessageLog::Current(),
                   {{WM_SETFONT, Sent},
                    {WM_INITDIALOG, Sent},
                    {WM_COMMAND, Sent | WParam, MAKEWPARAM(kEdit, EN_SETFOCUS)}},
                   "dialog creation");
    EXPECT_EQ(seen_.initParam, 1234);
    EXPECT_EQ(seen_.initFocus, Item(kEdit));
    // TRUE from WM_INITDIALOG: the first tab stop gets the focus with its text selected.
    EXPECT_EQ(GetFocus(), Item(kEdit));
    // Both start with values other than the expected 0 and 4, so a message that goes unanswered
    // cannot pass as a full selection of the four letters of "text".
    DWORD start = 1, end = 0;
    SendMessageW(Item(kEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    EXPECT_TRUE(IsWindowVisible(dialog_));
    auto font = reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0));
    EXPECT_TRUE(font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(Item(kEdit), WM_GETFONT, 0, 0)), font);
}

TEST_F(DialogTest, InitDialogFalseKeepsTheFocusTheProcedureChose)
{
    seen_.initAnswer = FALSE;
    seen_.focusInInit = kCheck;
    ASSERT_TRUE(Create());
    EXPECT_EQ(GetFocus(), Item(kCheck));
}

TEST_F(DialogTest, ControlsAreLaidOutInDialogUnitsOfTheFont)
{
    ASSERT_TRUE(Create());
    // Position and size convert each on its own, as the template gives them.
    RECT place{4, 4, 80, 12};  // the edit's x, y, cx and cy
    // MapDialogRect scales left and right by the horizontal unit and top and bottom by the
    // vertical one, so a width and a height can stand in for the right and bottom edges. Mapping
    // real edges and subtracting could differ by a pixel through rounding.
    ASSERT_TRUE(MapDialogRect(dialog_, &place));
    RECT edit;
    GetWindowRect(Item(kEdit), &edit);
    POINT origin{0, 0};
    ClientToScreen(dialog_, &origin);
    // GetWindowRect answers in screen coordinates. Taking off the screen position of the dialog's
    // client origin gives the edit's place within its parent, which is what the template states.
    OffsetRect(&edit, -origin.x, -origin.y);
    EXPECT_EQ(edit.left, place.left);
    EXPECT_EQ(edit.top, place.top);
    EXPECT_EQ(edit.right - edit.left, place.right);
    EXPECT_EQ(edit.bottom - edit.top, place.bottom);
    // Base units: the font's average character width over 4, its height over 8.
    HDC dc = GetDC(dialog_);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog_, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    ReleaseDC(dialog_, dc);
    // Four units across and eight down map to exactly one base unit each way: 4 * baseX / 4 and 8
    // * baseY / 8. The bottom edge is therefore the font height itself.
    RECT eight{0, 0, 4, 8};
    MapDialogRect(dialog_, &eight);
    EXPECT_EQ(eight.bottom, tm.tmHeight);
    // The average character width depends on how the font is measured, so it is only held between
    // bounds: more than 3 pixels and less than the height.
    EXPECT_GT(eight.right, 3);
    EXPECT_LT(eight.right, tm.tmHeight);
    RECT client;
    GetClientRect(dialog_, &client);
    RECT whole{0, 0, 140, 110};
    MapDialogRect(dialog_, &whole);
    EXPECT_EQ(client.right, whole.right);
    EXPECT_EQ(client.bottom, whole.bottom);
}

// On a VGA screen a dialog keeps the share of the screen it has on the
// design screen: the font is measured at 96 dpi and its units scaled,
// since its glyphs at twice the size are not exactly twice as wide.
TEST_F(DialogTest, DialogUnitsScaleWithTheScreen)
{
    ASSERT_TRUE(Create());
    RECT design{0, 0, 4, 8};  // the base units
    MapDialogRect(dialog_, &design);
    DestroyWindow(dialog_);
    // The screen settings have to be in the environment before StartDevice, which brings the
    // device up again with them.
    setenv("QEV_DEVICE_DPI", "192", 1);
    setenv("QEV_DEVICE_SCREEN", "480x640", 1);
    StartDevice("C");
    // The result is kept and asserted only after the variables are unset. An ASSERT here would
    // leave the test at once, with the larger screen still set for the tests after it.
    bool created = Create();
    RECT vga{0, 0, 4, 8};
    MapDialogRect(dialog_, &vga);
    unsetenv("QEV_DEVICE_DPI");
    unsetenv("QEV_DEVICE_SCREEN");
    ASSERT_TRUE(created);
    // 192 dpi is twice the design's 96, so the base units must be exactly double, with no rounding
    // difference allowed.
    EXPECT_EQ(vga.right, 2 * design.right);
    EXPECT_EQ(vga.bottom, 2 * design.bottom);
}

TEST_F(DialogTest, TabAndShiftTabVisitTheEnabledTabStops)
{
    ASSERT_TRUE(Create());
    // Starts from the edit, focused at creation. Radio buttons B and C are passed over for lack of
    // WS_TABSTOP, the button "Off" because it is disabled and the label because it is no tab stop,
    // so Tab wraps from Cancel to the edit.
    const int forward[] = {kCheck, kRadioA, IDOK, IDCANCEL, kEdit, kCheck};
    for (int id : forward) {
        Key("Tab");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    const int backward[] = {kEdit, IDCANCEL, IDOK, kRadioA};
    for (int id : backward) {
        Key("shift+Tab");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    // Without a starting control the search gives the first tab stop going forward and the last
    // enabled one going back: Cancel, as the disabled button after it does not count.
    EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, FALSE), Item(kEdit));
    EXPECT_EQ(GetNextDlgTabItem(dialog_, nullptr, TRUE), Item(IDCANCEL));
}

TEST_F(DialogTest, ArrowsMoveAndCheckWithinTheRadioGroup)
{
    ASSERT_TRUE(Create());
    SetFocus(Item(kRadioA));
    // The focus wraps at both ends of the group, Down from C to A and Up from A to C, and Right
    // acts as Down does.
    struct Step {
        const char* key;
        int focus;
    } steps[] = {{"Down", kRadioB}, {"Down", kRadioC}, {"Down", kRadioA}, {"Up", kRadioC}, {"Right", kRadioA}};
    for (const Step& step : steps) {
        seen_.commands.clear();
        Key(step.key);
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), step.focus) << step.key;
        for (int id : {kRadioA, kRadioB, kRadioC})
            EXPECT_EQ(IsDlgButtonChecked(dialog_, id), id == step.focus ? BST_CHECKED : BST_UNCHECKED);
        // Comparing the whole list demands one click per key and no other command, from the button
        // reached and not from the one left.
        EXPECT_EQ(seen_.commands, std::vector<WPARAM>{MAKEWPARAM(step.focus, BN_CLICKED)});
    }
    // A checked radio button is its group's tab stop.
    EXPECT_TRUE(GetWindowLongW(Item(kRadioA), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongW(Item(kRadioC), GWL_STYLE) & WS_TABSTOP);
    // Both directions wrap inside the group: after C comes A and not OK, because the WS_GROUP on
    // OK starts another group.
    EXPECT_EQ(GetNextDlgGroupItem(dialog_, Item(kRadioC), FALSE), Item(kRadioA));
    EXPECT_EQ(GetNextDlgGroupItem(dialog_, Item(kRadioA), TRUE), Item(kRadioC));
}

TEST_F(DialogTest, EnterAndEscapeCommandTheDialog)
{
    ASSERT_TRUE(Create());
    struct Case {
        int focus;
        WORD defId;  // 0: none set
        const char* key;
        WORD command;
    } cases[] = {
        {kEdit, 0, "Return", IDOK},        // no default button: IDOK
        {kEdit, kCheck, "Return", kCheck}, // DM_SETDEFID
        {IDCANCEL, 0, "Return", IDCANCEL}, // a focused push button is pressed
        {kEdit, 0, "Escape", IDCANCEL},
    };
    for (const Case& c : cases) {
        seen_.commands.clear();
        // Sent for each case, so an id of 0 also removes the default button that the case before
        // it set.
        SendMessageW(dialog_, DM_SETDEFID, c.defId, 0);
        SetFocus(Item(c.focus));
        Key(c.key);
        std::vector<WPARAM> clicks;
        // Moving the focus into or out of the edit sends commands too, so only those with the code
        // BN_CLICKED are compared.
        for (WPARAM command : seen_.commands) {
            if (HIWORD(command) == BN_CLICKED)
                clicks.push_back(command);
        }
        EXPECT_EQ(clicks, std::vector<WPARAM>{MAKEWPARAM(c.command, BN_CLICKED)}) << c.key;
        if (c.command == IDCANCEL)
            break;  // the test procedure ends the dialog on Cancel
    }
}

TEST_F(DialogTest, MessageResultComesFromDwlMsgResultWhenHandled)
{
    ASSERT_TRUE(Create());
    // Laid out like the NMHDR that a WM_NOTIFY carries: sender, id and code.
    struct { HWND from; UINT_PTR id; UINT code; } header{Item(kEdit), kEdit, 0};
    EXPECT_EQ(SendMessageW(dialog_, WM_NOTIFY, kEdit, reinterpret_cast<LPARAM>(&header)), 42);
    EXPECT_EQ(SendMessageW(dialog_, WM_USER, 0, 0), 0);
    // The template gives no button the default style, so the answer is 0 without DC_HASDEFID. Once
    // an id is set, the low word holds the id and the high word that flag.
    EXPECT_EQ(SendMessageW(dialog_, DM_GETDEFID, 0, 0), 0);
    SendMessageW(dialog_, DM_SETDEFID, IDOK, 0);
    EXPECT_EQ(SendMessageW(dialog_, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
    SetWindowLongW(dialog_, DWL_USER, 99);
    EXPECT_EQ(GetWindowLongW(dialog_, DWL_USER), 99);
}

TEST_F(DialogTest, ItemHelpers)
{
    ASSERT_TRUE(Create());
    EXPECT_TRUE(SetDlgItemTextW(dialog_, kLabel, u"Longer label"));
    // Room for seven characters and the terminator: "Longer label" is cut to "Longer ", and the
    // returned 7 leaves the terminator out.
    WCHAR text[8];
    EXPECT_EQ(GetDlgItemTextW(dialog_, kLabel, text, 8), 7u);
    EXPECT_EQ(std::u16string(text), u"Longer ");
    EXPECT_EQ(GetDlgItemTextW(dialog_, 999, text, 8), 0u);
    // For an unknown control the buffer is emptied, so the text of the call before does not linger
    // in it.
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(SendDlgItemMessageW(dialog_, kEdit, WM_GETTEXTLENGTH, 0, 0), 4);
    EXPECT_EQ(SendDlgItemMessageW(dialog_, 999, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_TRUE(CheckRadioButton(dialog_, kRadioA, kRadioC, kRadioB));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioA), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioB), 1u);
    EXPECT_TRUE(CheckRadioButton(dialog_, kRadioA, kRadioC, kRadioC));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioB), 0u);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadioC), 1u);
    EXPECT_TRUE(CheckDlgButton(dialog_, kCheck, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheck), 1u);
    EXPECT_EQ(GetDlgCtrlID(Item(kCheck)), kCheck);
    // A minus sign is accepted only when signed, anything after the digits spoils the whole
    // number, and an unsigned value may use all 32 bits. A failed conversion gives 0, so only the
    // flag tells it from a real zero.
    struct IntCase {
        const char16_t* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    } ints[] = {{u"42", FALSE, 42, TRUE}, {u"-5", TRUE, UINT(-5), TRUE}, {u"-5", FALSE, 0, FALSE},
                {u"12x", FALSE, 0, FALSE}, {u"4294967295", FALSE, 4294967295u, TRUE}, {u"", FALSE, 0, FALSE}};
    for (const IntCase& c : ints) {
        SetDlgItemTextW(dialog_, kEdit, c.text);
        // Neither TRUE nor FALSE, so the comparison fails if the call does not write the flag.
        BOOL ok = 2;
        EXPECT_EQ(GetDlgItemInt(dialog_, kEdit, &ok, c.isSigned), c.value) << U8(c.text);
        EXPECT_EQ(ok, c.ok) << U8(c.text);
    }
    // The bits of UINT(-17) are 4294967279 when read as unsigned; the TRUE makes the text "-17".
    SetDlgItemInt(dialog_, kEdit, UINT(-17), TRUE);
    GetDlgItemTextW(dialog_, kEdit, text, 8);
    EXPECT_EQ(std::u16string(text), u"-17");
}

TEST_F(DialogTest, ModalLoopDisablesTheOwnerUntilTheEnd)
{
    MessageLog::RegisterLoggingClass();
    HWND owner = CreateWindowExW(0, u"TestWindow", u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    bool ownerDisabled = false, visible = false;
    HWND running = nullptr;
    device::SetScript("");
    // The modal call does not return until the dialog ends, so the step runs inside its loop. It
    // only stores what it sees in locals, which outlive the call, and ends the dialog itself.
    device::AddScriptStep([&] {
        running = GetActiveWindow();
        ownerDisabled = !IsWindowEnabled(owner);
        visible = IsWindowVisible(running);
        EndDialog(running, 55);
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, owner, TestDialogProc, 0), 55);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(visible);
    // By the time the call returns, the owner must be enabled and active again and the dialog
    // gone, without any help from the caller.
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(running));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, ModalResults)
{
    // EndDialog during WM_INITDIALOG: the dialog never shows.
    seen_.endInInit = true;
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, TestDialogProc, 0), 77);
    seen_.endInInit = false;
    // The device closing the dialog: WM_CLOSE becomes the Cancel command.
    device::SetScript("");
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, TestDialogProc, 0), IDCANCEL);
    // Two kinds of failure have different results: -1 when there is no template to build a dialog
    // from, 0 when the owner is not a window.
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, TestDialogProc, 0), -1);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, reinterpret_cast<HWND>(0x7777), TestDialogProc, 0), 0);
    EXPECT_EQ(DialogBoxParamW(nullptr, u"NoSuchDialog", nullptr, TestDialogProc, 0), -1);
    EXPECT_FALSE(EndDialog(reinterpret_cast<HWND>(0x7777), 1));
}

TEST_F(DialogTest, TabEntersTheControlsOfAChildDialog)
{
    const DLGITEMTEMPLATEW outerItems[] = {{WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 4, 4, 60, 12, 1, WC_EDIT, u""}};
    const DLGTEMPLATEW outer = {WS_POPUP | WS_VISIBLE, 0, 1, 0, 0, 140, 100, u"Sheet", 0, nullptr, outerItems};
    const DLGITEMTEMPLATEW pageItems[] = {{WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 4, 4, 60, 12, 11, WC_EDIT, u""},
                                          {WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 4, 20, 60, 12, 12, WC_EDIT, u""}};
    // DS_CONTROL makes the page a part of the outer dialog: it brings WS_EX_CONTROLPARENT, which
    // lets the tab search go down into the page's own controls.
    const DLGTEMPLATEW page = {WS_CHILD | WS_VISIBLE | DS_CONTROL, 0, 2, 0, 20, 140, 60, u"Page", 0, nullptr, pageItems};
    seen_.logging = false;
    dialog_ = CreateDialogIndirectParamW(nullptr, &outer, nullptr, TestDialogProc, 0);
    HWND child = CreateDialogIndirectParamW(nullptr, &page, dialog_, TestDialogProc, 0);
    ASSERT_TRUE(child);
    EXPECT_TRUE(GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    SetFocus(Item(1));
    // From the outer edit 1 the focus enters the page at 11, goes on to 12, leaves for 1 and
    // enters again. Key passes the messages to the outer dialog alone, so one dialog handles the
    // whole round.
    const int order[] = {11, 12, 1, 11};
    for (int id : order) {
        Key("Tab");
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), id);
    }
    Key("shift+Tab");
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), 1);
}

TEST_F(DialogTest, MnemonicsFocusAndClick)
{
    // A single ampersand marks the mnemonic, a double one is a literal ampersand. "&&Not"
    // therefore has none, and N belongs to the label alone even while that button has the focus.
    const DLGITEMTEMPLATEW items[] = {
        {WS_VISIBLE, 0, 4, 4, 40, 10, 1, WC_STATIC, u"&Name:"},
        {WS_VISIBLE | WS_TABSTOP | WS_BORDER, 0, 4, 16, 80, 12, 2, WC_EDIT, u""},
        {WS_VISIBLE | WS_TABSTOP, 0, 4, 32, 40, 14, 3, WC_BUTTON, u"&Apply"},
        {WS_VISIBLE | WS_TABSTOP, 0, 50, 32, 40, 14, 4, WC_BUTTON, u"&&Not"},
    };
    const DLGTEMPLATEW tmpl = {WS_POPUP | WS_VISIBLE, 0, 4, 0, 0, 120, 60, u"Keys", 0, nullptr, items};
    seen_.logging = false;
    dialog_ = CreateDialogIndirectParamW(nullptr, &tmpl, nullptr, TestDialogProc, 0);
    ASSERT_TRUE(dialog_);
    SetFocus(Item(4));
    Key("alt+n");
    EXPECT_EQ(GetFocus(), Item(2));  // the label's mnemonic goes to the control after it
    Key("a");                         // the edit takes the letter as text
    EXPECT_EQ(GetWindowTextLengthW(Item(2)), 1);
    seen_.commands.clear();
    Key("alt+a");
    EXPECT_EQ(GetFocus(), Item(3));
    // The edit's own focus notifications may come before it, so only the last command is compared
    // with the click.
    EXPECT_EQ(seen_.commands.back(), MAKEWPARAM(3, BN_CLICKED));
    Key("n");  // a button does not take letters: they are mnemonics
    EXPECT_EQ(GetFocus(), Item(2));
}

// A dialog keeps its own control's focus: deactivated by another window
// and activated again, the control that had the focus has it again.
TEST_F(DialogTest, ADialogActivatedAgainFocusesItsControlAgain)
{
    ASSERT_TRUE(Create());
    SetFocus(Item(kRadioB));
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Other";
    RegisterClassW(&wc);
    // A visible top-level window is activated as it is created and takes the focus from the radio
    // button.
    HWND other = CreateWindowExW(0, u"Other", u"Other", WS_VISIBLE, 0, 30, 50, 50, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetFocus(), other);
    SetActiveWindow(dialog_);
    EXPECT_EQ(GetFocus(), Item(kRadioB));
    // A control that went away meanwhile: the first tab stop.
    SetActiveWindow(other);
    // The control is destroyed while the other window is active, so the dialog is left remembering
    // a control that no longer exists when it is activated again.
    DestroyWindow(Item(kRadioB));
    SetActiveWindow(dialog_);
    EXPECT_EQ(GetFocus(), Item(kEdit));
    DestroyWindow(other);
}

TEST_F(DialogTest, ANumericTitleIsTheIconOfAStatic)
{
    // IDI_ASTERISK is a resource number held in a pointer and not a string to read. The static
    // must load it as its icon and end up with an empty text.
    const DLGITEMTEMPLATEW items[] = {{WS_VISIBLE | SS_ICON, 0, 4, 4, 20, 20, 1, WC_STATIC, IDI_ASTERISK}};
    const DLGTEMPLATEW tmpl = {WS_POPUP | WS_VISIBLE, 0, 1, 0, 0, 50, 50, u"Icon", 0, nullptr, items};
    seen_.logging = false;
    dialog_ = CreateDialogIndirectParamW(nullptr, &tmpl, nullptr, TestDialogProc, 0);
    ASSERT_TRUE(dialog_);
    EXPECT_TRUE(SendDlgItemMessageW(dialog_, 1, STM_GETICON, 0, 0));
    EXPECT_EQ(GetWindowTextLengthW(Item(1)), 0);
}

TEST_F(DialogTest, AControlThatCannotBeCreatedFailsTheDialog)
{
    const DLGITEMTEMPLATEW items[] = {{WS_VISIBLE, 0, 0, 0, 10, 10, 1, u"NoSuchClass", u""}};
    const DLGTEMPLATEW broken = {WS_POPUP, 0, 1, 0, 0, 50, 50, u"Broken", 0, nullptr, items};
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &broken, nullptr, TestDialogProc, 0), -1);
    // Logging stays on in this test, so the log shows what the procedure received: the dialog has
    // to fail before WM_INITDIALOG is sent.
    for (const LoggedMsg& entry : MessageLog::Current().Entries())
        EXPECT_NE(entry.message, UINT(WM_INITDIALOG));
}

}  // namespace
}  // namespace qev::test
