// The main window's creation, the value list following the tree, and the
// view settings across two starts.
#include <string>
#include <vector>

#include <aygshell.h>
#include <qev/script.h>

#include "FrameHost.h"
#include "PaneHost.h"
#include "app/AppValues.h"
#include "mainframe/ViewSettings.h"
#include "resources/Commands.h"

namespace qev::test {
namespace {

// GetMenuState answers with all bits set for an id the menu does not hold, so an absent command
// counts as grayed here and as checked in Checked. An expectation of false therefore also shows
// that the command is in the menu.
bool Grayed(HMENU menu, UINT command)
{
    return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

bool Checked(HMENU menu, UINT command)
{
    return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// Walks the bar's direct child windows by sibling order and takes the window text of each. The
// caller compares by index, so this order matters; a bar without children gives an empty list.
std::vector<std::string> MenuBarButtons(HWND menuBar)
{
    std::vector<std::string> texts;
    for (HWND button = GetWindow(menuBar, GW_CHILD); button; button = GetWindow(button, GW_HWNDNEXT))
        texts.push_back(WindowText(button));
    return texts;
}

// Runs the same checks once per language, each on a restarted device with a fresh frame. They
// describe the state right after creation, before any tap or key: the tree has the focus, its root
// is selected, and the list and status bar are empty.
TEST_F(FrameTest, CreationBuildsTheBarsAndBothPanesInEitherLanguage)
{
    struct Case {
        bool japanese;
        std::vector<std::string> buttons;
        std::string device;
    };
    const Case cases[] = {
        {false, {"File", "Edit", "New", "View", "Input Panel"}, "My Device"},
        {true, {"ﾌｧｲﾙ", "編集", "新規", "表示"}, "ﾏｲ ﾃﾞﾊﾞｲｽ"},
    };
    for (const Case& c : cases) {
        RestartDevice("", c.japanese);
        ASSERT_TRUE(OpenFrame());
        SCOPED_TRACE(c.japanese ? "Japanese" : "English");
        EXPECT_EQ(GetParent(Tree()), Window());
        EXPECT_EQ(GetDlgCtrlID(Tree()), 12000);
        EXPECT_EQ(GetDlgCtrlID(List()), 11000);
        EXPECT_TRUE(IsWindowVisible(Tree()));
        EXPECT_TRUE(IsWindowVisible(List()));
        EXPECT_EQ(GetFocus(), Tree());

        HWND menuBar = SHFindMenuBar(Window());
        ASSERT_NE(menuBar, nullptr);
        std::vector<std::string> buttons = MenuBarButtons(menuBar);
        // Compares the first four texts. at() throws when the bar has fewer buttons, so a short
        // bar fails the test instead of being read past its end.
        for (size_t i = 0; i < c.buttons.size() && i < 4; ++i)
            EXPECT_EQ(buttons.at(i), c.buttons[i]);
        HMENU menu = Frame().Menu().Handle();
        ASSERT_NE(menu, nullptr);
        // Menu state while the device item is selected: Delete stays enabled although Cut, Copy,
        // Paste, Rename and Modify are grayed. The toolbar states below have to agree with it.
        for (UINT command : {IDM_EDIT_MODIFY, IDM_EDIT_RENAME, IDM_EDIT_CUT, IDM_EDIT_COPY, IDM_EDIT_PASTE})
            EXPECT_TRUE(Grayed(menu, command)) << command;
        for (UINT command : {IDM_EDIT_DELETE, IDM_FILE_EXIT, IDM_VIEW_REFRESH, IDM_VIEW_VERTICAL})
            EXPECT_FALSE(Grayed(menu, command)) << command;
        EXPECT_TRUE(Checked(menu, IDM_VIEW_VERTICAL));

        HWND toolbar = Frame().Toolbar().Handle();
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(GetParent(toolbar), Frame().Rebar().Handle());
        // The count takes in separators as well as command buttons.
        EXPECT_EQ(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0), 8);
        const struct {
            UINT command;
            bool enabled;
        } states[] = {{IDM_EDIT_CUT, false},    {IDM_EDIT_COPY, false},     {IDM_EDIT_PASTE, false},
                      {IDM_EDIT_DELETE, true},  {IDM_VIEW_REFRESH, true},   {IDM_EDIT_FIND, true}};
        for (const auto& state : states)
            EXPECT_EQ(SendMessageW(toolbar, TB_ISBUTTONENABLED, state.command, 0) != 0, state.enabled) << state.command;
        // Indeterminate is a state bit of its own, which TB_ISBUTTONENABLED does not report, so
        // Find needs this second check.
        EXPECT_EQ(SendMessageW(toolbar, TB_GETSTATE, IDM_EDIT_FIND, 0) & TBSTATE_INDETERMINATE, 0);

        HTREEITEM top = TreeView_GetRoot(Tree());
        EXPECT_EQ(ItemLabel(Tree(), top), c.device);
        EXPECT_EQ(TreeView_GetSelection(Tree()), top);
        EXPECT_EQ(ChildLabels(Tree(), top).size(), 4u);
        EXPECT_TRUE(ListRows(List()).empty());
        EXPECT_EQ(StatusText(), "");
        EXPECT_NE(SendMessageW(Window(), WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_TRUE(boxes_.Boxes().empty());
        CloseFrame();
    }
}

// The clock is never advanced here, so the rows must come from the tap itself and not from the
// delayed reload that key presses use.
TEST_F(FrameTest, ATappedKeyShowsItsValuesAtOnceAndItsNameInTheStatusBar)
{
    PutString(HKEY_CURRENT_USER, u"Software\\Tapped", u"Colour", u"blue");
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Software", "Tapped"});
    EXPECT_EQ(ListRows(List()), (std::vector<std::vector<std::string>>{{"Colour", "\"blue\""}}));
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Software\\Tapped");

    // Back on the device item the list and the status bar are empty.
    TapKey(Tree(), {});
    EXPECT_TRUE(ListRows(List()).empty());
    EXPECT_EQ(StatusText(), "");
}

// Each press restarts the 500 ms wait. Counted from the first press, the five presses fall at 0,
// 400, 800, 1200 and 1600 ms, so the reload is due at 2100 ms and goes straight from A1 to A6. A
// timer that was not restarted would fire at 500 ms, during the second pass of the loop.
TEST_F(FrameTest, KeysReloadTheListOnceHalfASecondAfterTheLastPress)
{
    for (const char16_t* name : {u"A1", u"A2", u"A3", u"A4", u"A5", u"A6"})
        PutString(HKEY_CURRENT_USER, std::u16string(u"Steps\\") + name, u"Here", name);
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), {"HKEY_CURRENT_USER", "Steps", "A1"});
    ASSERT_EQ(StatusText(), "HKEY_CURRENT_USER\\Steps\\A1");

    for (int press = 0; press < 5; ++press) {
        Drive("key Down");
        device::AdvanceClock(400);
        device::PumpMessages();
        EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Steps\\A1") << "after press " << press + 1;
    }
    // The loop ends 400 ms after the last press; 99 more make 499, one short of the delay, and the
    // next single millisecond completes it.
    device::AdvanceClock(99);
    device::PumpMessages();
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Steps\\A1");
    device::AdvanceClock(1);
    device::PumpMessages();
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Steps\\A6");
    EXPECT_EQ(ListRows(List()), (std::vector<std::vector<std::string>>{{"Here", "\"A6\""}}));

    // The timer fired once and is gone: the list is not reloaded again.
    PutString(HKEY_CURRENT_USER, u"Steps\\A6", u"Later", u"x");
    // Four more delays pass. A repeated reload would pick up the value just added and show two
    // rows instead of one.
    device::AdvanceClock(2000);
    device::PumpMessages();
    EXPECT_EQ(ListRows(List()).size(), 1u);
}

TEST_F(FrameTest, ASelectionByTheProgramLeavesTheListAndCancelsAPendingReload)
{
    PutString(HKEY_CURRENT_USER, u"Own\\B1", u"V", u"1");
    PutString(HKEY_CURRENT_USER, u"Own\\B2", u"V", u"2");
    ASSERT_TRUE(OpenFrame());
    HTREEITEM first = TapKey(Tree(), {"HKEY_CURRENT_USER", "Own", "B1"});
    Drive("key Down");  // B2, due in 500 ms
    // Comes while the reload for B2 is still waiting. The 1000 ms that follow are twice the delay,
    // so a reload that survived this selection would have run by then.
    TreeView_SelectItem(Tree(), first);
    device::AdvanceClock(1000);
    device::PumpMessages();
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Own\\B1");
    EXPECT_EQ(ListRows(List()), (std::vector<std::vector<std::string>>{{"V", "\"1\""}}));

    // The same item clears the list and status bar when tapped; selected by the program, it leaves
    // B1 showing.
    TreeView_SelectItem(Tree(), TreeView_GetRoot(Tree()));
    device::PumpMessages();
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Own\\B1");
}

TEST_F(FrameTest, ViewSettingsDefaultByTheScreenAndComeBackAtTheNextStart)
{
    struct Case {
        std::string screen;
        long long vertical;   // stored before the start, -1 for none
        long long pos;
        DWORD wantVertical;   // as the frame reads them
        LONG wantPos;
    };
    // The two settings fall back separately. In the fourth row Vertical is missing, so the wide
    // screen gives 0, while the stored 70 is kept for Pos. The last row shows that a stored 0 is a
    // value and not taken for a missing one.
    const Case cases[] = {
        {"", -1, -1, 1, 40},
        {"320x240", -1, -1, 0, 40},
        {"", -1, 70, 1, 70},         // only Pos: Vertical keeps the screen's default
        {"320x240", -1, 70, 0, 70},
        {"", 0, 25, 0, 25},
        {"320x240", 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + " " + std::to_string(c.vertical) + " " + std::to_string(c.pos));
        RestartDevice(c.screen);
        // Closing the frame writes both settings, so the key is cleared before each case;
        // otherwise a -1 could meet a stored value. What the case does store has to be in place
        // before OpenFrame reads it.
        RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Brackwill\\Qev");
        if (c.vertical >= 0)
            StoreSetting(u"Vertical", DWORD(c.vertical));
        if (c.pos >= 0)
            StoreSetting(u"Pos", DWORD(c.pos));
        ASSERT_TRUE(OpenFrame());
        EXPECT_EQ(ViewSettings.Vertical, c.wantVertical);
        EXPECT_EQ(ViewSettings.Pos, c.wantPos);
        EXPECT_EQ((GetMenuState(Frame().Menu().Handle(), IDM_VIEW_VERTICAL, MF_BYCOMMAND) & MF_CHECKED) != 0,
                  c.wantVertical == 1);
        // Vertical puts the list below the tree, otherwise it stands to the right. The comparisons
        // are strict, so panes whose edges merely touch would fail.
        RECT tree = PlaceInParent(Tree());
        RECT list = PlaceInParent(List());
        if (c.wantVertical == 1)
            EXPECT_GT(list.top, tree.bottom);
        else
            EXPECT_GT(list.left, tree.right);
        // Written at the end even when nothing changed.
        CloseFrame();
        EXPECT_EQ(StoredSetting(u"Vertical"), c.wantVertical);
        EXPECT_EQ(StoredSetting(u"Pos"), c.wantPos);
    }
}

TEST_F(FrameTest, ChangedSettingsAreStoredAndReadBackByTheNextStart)
{
    ASSERT_TRUE(OpenFrame());
    // Toggles Vertical from its default of 1 to 0, while Pos is set directly in the shared
    // settings. CloseFrame has to come before the device stops, because the settings are stored
    // when the frame closes.
    SendMessageW(Window(), WM_COMMAND, IDM_VIEW_VERTICAL, 0);
    ViewSettings.Pos = 55;
    CloseFrame();
    device::Stop();
    StartDevice("C");
    StartMainProgram(false);
    ASSERT_TRUE(OpenFrame());
    EXPECT_EQ(ViewSettings.Vertical, 0u);
    EXPECT_EQ(ViewSettings.Pos, 55);
    EXPECT_FALSE(GetMenuState(Frame().Menu().Handle(), IDM_VIEW_VERTICAL, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(FrameTest, ExitClosesTheWindowAndPostsTheQuitMessage)
{
    ASSERT_TRUE(OpenFrame());
    Drive("tap-text \"My Device\"");
    Drive("key Down");  // a reload pending on timer 1
    SendMessageW(Window(), WM_COMMAND, IDM_FILE_EXIT, 0);
    device::PumpMessages();
    EXPECT_FALSE(IsWindow(Window()));
    MSG message;
    // The quit message is still queued after the pump and is taken out here; its wParam is the
    // exit code.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 0u);
    // The timer died with the window.
    device::AdvanceClock(1000);
    device::PumpMessages();
    EXPECT_EQ(StatusText(), "");
}

// An id the frame does not handle must return 0 and leave the window open.
TEST_F(FrameTest, UnknownCommandsReachTheDefaultProcedureAndHelpAsksForAbout)
{
    ASSERT_TRUE(OpenFrame());
    EXPECT_EQ(SendMessageW(Window(), WM_COMMAND, 40999, 0), 0);
    EXPECT_TRUE(IsWindow(Window()));

    SetActiveWindow(Window());
    SendMessageW(Window(), WM_HELP, 0, 0);
    MSG message;
    // Help posts the About command instead of running it, so it can be taken from the queue before
    // it is dispatched. A wParam equal to the bare id means a notification code of 0, as from a
    // menu.
    ASSERT_TRUE(PeekMessageW(&message, Window(), WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(message.wParam, IDM_HELP_ABOUT);
    EXPECT_EQ(message.lParam, 0);
}

}  // namespace
}  // namespace qev::test
