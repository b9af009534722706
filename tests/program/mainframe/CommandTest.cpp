// The main window's commands: each reaching its handler from the menu bar,
// the toolbar, the accelerators and the panes' popup menus; the enabling
// of the commands by the value selection and the clipboard; Refresh.
#include <map>
#include <string>
#include <vector>

#include <aygshell.h>
#include <qev/script.h>

#include "FrameHost.h"
#include "PaneHost.h"
#include "app/AppValues.h"
#include "resources/Commands.h"

namespace qev::test {
namespace {

// GetMenuState returns -1 for a command the menu doesn't have, which has the MF_GRAYED bit set, so
// a missing command counts as grayed.
bool Grayed(HMENU menu, UINT command)
{
    return (GetMenuState(menu, command, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// The fixture asks the menu bar and the toolbar separately about a command and expects the same
// answer, so a state updated in just one of them fails the test.
class CommandTest : public FrameTest {
protected:
    // The frame open on HKEY_CURRENT_USER\Work with the values Alpha, Beta
    // and Gamma, the key tapped so that the list shows them.
    void OpenOnWork()
    {
        for (const char16_t* name : {u"Alpha", u"Beta", u"Gamma"})
            PutString(HKEY_CURRENT_USER, u"Work", name, name);
        // A second key beside Work, for the tests that hold or tap a key whose values the list
        // doesn't show.
        PutKey(HKEY_CURRENT_USER, u"Other");
        ASSERT_TRUE(OpenFrame());
        TapKey(Tree(), {"HKEY_CURRENT_USER", "Work"});
        ASSERT_EQ(StatusText(), "HKEY_CURRENT_USER\\Work");
    }

    HWND Toolbar() const { return frame_->Toolbar().Handle(); }
    bool ButtonEnabled(UINT command) const { return SendMessageW(Toolbar(), TB_ISBUTTONENABLED, command, 0) != 0; }
    // The toolbar button's centre as a screen point.
    std::string ButtonPoint(UINT command) const
    {
        // TB_GETRECT finds the button by its command and gives its rectangle in the toolbar's own
        // coordinates, which ScreenPoint then converts.
        RECT rect{};
        SendMessageW(Toolbar(), TB_GETRECT, command, reinterpret_cast<LPARAM>(&rect));
        return ScreenPoint(Toolbar(), (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    // A point of the list's background, below its rows.
    std::string ListBackground() const
    {
        // Eight pixels above the bottom edge, which is background only while the list is short
        // enough to leave that strip free.
        RECT client;
        GetClientRect(List(), &client);
        return ScreenPoint(List(), 20, client.bottom - 8);
    }
    // The member hides the function of the same name, so the call has to be qualified.
    void SelectRows(std::initializer_list<int> rows) { qev::test::SelectRows(List(), rows); }
    // Whether the value commands are on in the menu and on the toolbar;
    // a mix fails the test.
    bool ValueCommandsOn()
    {
        // Modify in the menu sets the expected state; Rename, Cut and Copy must agree with it, and
        // so must the toolbar buttons of Cut and Copy.
        HMENU menu = Frame().Menu().Handle();
        bool on = !Grayed(menu, IDM_EDIT_MODIFY);
        for (UINT command : {IDM_EDIT_RENAME, IDM_EDIT_CUT, IDM_EDIT_COPY})
            EXPECT_EQ(!Grayed(menu, command), on) << command;
        for (UINT command : {IDM_EDIT_CUT, IDM_EDIT_COPY})
            EXPECT_EQ(ButtonEnabled(command), on) << command;
        // Delete has to stay on even without a selected value, since it also applies to a key of
        // the tree.
        EXPECT_FALSE(Grayed(menu, IDM_EDIT_DELETE));
        EXPECT_TRUE(ButtonEnabled(IDM_EDIT_DELETE));
        return on;
    }
    bool PasteOn()
    {
        bool on = !Grayed(Frame().Menu().Handle(), IDM_EDIT_PASTE);
        EXPECT_EQ(ButtonEnabled(IDM_EDIT_PASTE), on);
        return on;
    }
    std::vector<std::string> ClipNames()
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < Frame().Clipboard().Count(); ++i)
            names.push_back(U8(Frame().Clipboard().Entry(i).Name()));
        return names;
    }
};

TEST_F(CommandTest, MenuToolbarAndAcceleratorsReachTheHandlers)
{
    OpenOnWork();
    // Select All from the menu bar, Copy by its key, Paste on the toolbar.
    RunSteps(Frame(), {{Do("tap-text \"Edit\""), Do("tap-text \"Select All\""), Do("key ctrl+c"),
                       Do("tap " + ButtonPoint(IDM_EDIT_PASTE))}});
    // The paste added three copies below the three originals, so row 3 is the first copy. The
    // clipboard still holds the original names and the kind stays a copy.
    EXPECT_EQ(GetFocus(), List());
    EXPECT_EQ(ClipNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Frame().Clipboard().Kind(), ClipCopy);
    EXPECT_EQ(ListRows(List()).size(), 6u);
    EXPECT_EQ(ListRows(List())[3][0], "Copy of Alpha");

    // The other keys of the same commands.
    SelectRows({0});
    // A cut only fills the clipboard. Its row stays in the list, which is why six rows are still
    // there to select and count further down.
    RunSteps(Frame(), {{Do("key ctrl+x")}});
    EXPECT_EQ(ClipNames(), (std::vector<std::string>{"Alpha"}));
    EXPECT_EQ(Frame().Clipboard().Kind(), ClipCut);
    SelectRows({1});
    RunSteps(Frame(), {{Do("key ctrl+Insert")}});
    EXPECT_EQ(ClipNames(), (std::vector<std::string>{"Beta"}));
    SelectRows({2});
    // Gamma is cut first, then Select All runs, so the clipboard holds one name while six rows are
    // selected.
    RunSteps(Frame(), {{Do("key shift+Delete"), Do("key ctrl+a")}});
    EXPECT_EQ(ClipNames(), (std::vector<std::string>{"Gamma"}));
    EXPECT_EQ(SelectedRows(List()).size(), 6u);
    RunSteps(Frame(), {{Do("key shift+Insert")}});  // a Cut from the shown key stays where it is
    EXPECT_EQ(ListRows(List()).size(), 6u);

    // F1 opens the About sheet over the frame; Refresh on the toolbar.
    HWND sheetOwner = nullptr;
    // The owner is read while the sheet is the active window, because the sheet is gone after OK.
    // Refresh then leaves the tree on its top item and the status line empty.
    RunSteps(Frame(), {{Do("key F1"), [&] { sheetOwner = GetWindow(GetActiveWindow(), GW_OWNER); },
                       Do("tap-text \"OK\""), Do("tap " + ButtonPoint(IDM_VIEW_REFRESH))}});
    EXPECT_EQ(sheetOwner, Window());
    EXPECT_EQ(TreeView_GetSelection(Tree()), TreeView_GetRoot(Tree()));
    EXPECT_EQ(StatusText(), "");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(CommandTest, OptionsImportAndExportOpenTheirDialogsOverTheFrame)
{
    ASSERT_TRUE(OpenFrame());
    std::vector<std::string> titles;
    // Records an empty title when the frame itself is still active, which means that no dialog
    // opened. That is what the check of the third title rules out.
    auto title = [&] {
        HWND active = GetActiveWindow();
        titles.push_back(active != Window() ? WindowText(active) : "");
    };
    RunSteps(Frame(), {{Do("tap-text \"View\""), Do("tap-text \"Options...\""), title, Do("tap-text \"OK\""),
                       Do("tap-text \"File\""), Do("tap-text \"Import Registry ...\""), title, Do("key Escape"),
                       Do("tap-text \"File\""), Do("tap-text \"Export Registry ...\""), title, Do("key Escape")}});
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "Options");
    EXPECT_EQ(titles[1], "Open registry file");
    EXPECT_NE(titles[2], "");
    EXPECT_TRUE(boxes_.Boxes().empty());
    // A modal dialog disables its owner, so the frame must be enabled again once the last one has
    // closed.
    EXPECT_TRUE(IsWindowEnabled(Window()));
}

TEST_F(CommandTest, ValueCommandsFollowTheSelectionAndPasteTheClipboard)
{
    OpenOnWork();
    // Tapping the key selected its first row.
    EXPECT_TRUE(ValueCommandsOn());
    // Nothing has been copied yet, so Paste is off although a value is selected.
    EXPECT_FALSE(PasteOn());
    SelectRows({});
    EXPECT_FALSE(ValueCommandsOn());
    SelectRows({0, 2});
    EXPECT_TRUE(ValueCommandsOn());
    // Clears the selected state of one row at a time. With rows 0 and 2 selected, the commands
    // must stay on after row 0 is cleared and go off when row 2 follows.
    LVITEMW off{};
    off.stateMask = LVIS_SELECTED;
    SendMessageW(List(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&off));
    EXPECT_TRUE(ValueCommandsOn());
    SendMessageW(List(), LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&off));
    EXPECT_FALSE(ValueCommandsOn());

    // Copy of a selection turns Paste on, Copy of none off again.
    SelectRows({1});
    SendMessageW(Window(), WM_COMMAND, IDM_EDIT_COPY, 0);
    EXPECT_TRUE(PasteOn());
    SelectRows({});
    // With no value selected, Copy is grayed in the menu, so the command is sent to the window
    // directly. It empties the clipboard instead of leaving Beta there.
    SendMessageW(Window(), WM_COMMAND, IDM_EDIT_COPY, 0);
    EXPECT_FALSE(PasteOn());
    EXPECT_TRUE(Frame().Clipboard().IsEmpty());

    // A list emptied by the device item leaves nothing to act on.
    SelectRows({0});
    // Row 0 is selected just before, so the commands must go off because the list was emptied.
    TapKey(Tree(), {});
    EXPECT_FALSE(ValueCommandsOn());
}

TEST_F(CommandTest, TapAndHoldOpensThePanesPopupsInEitherLanguage)
{
    struct Case {
        bool japanese;
        const char* copy;
        const char* del;
    };
    for (const Case& c : {Case{false, "Copy", "Delete"}, Case{true, "コピー", "削除"}}) {
        SCOPED_TRACE(c.japanese ? "Japanese" : "English");
        // Each language begins with a restarted device and a newly opened frame, so the clipboard
        // is empty again when the first popup is read.
        RestartDevice("", c.japanese);
        OpenOnWork();
        // The background popup grays Paste while the clipboard is empty.
        std::map<UINT, bool> background, row, afterCopy;
        const std::string beta = RowPoint(List(), 1);
        // The order matters: the background popup is read first with nothing to paste, then Copy
        // is chosen on Beta's row, and then the background popup is read again. The entries are
        // collected while each popup is open, before Escape or the tap closes it.
        RunSteps(Frame(), {Hold(ListBackground()),
                           {[&] { background = PopupEntries(); }, Do("key Escape")},
                           Hold(beta),
                           {[&] { row = PopupEntries(); }, Do(std::string("tap-text \"") + c.copy + "\"")},
                           Hold(ListBackground()),
                           {[&] { afterCopy = PopupEntries(); }, Do("key Escape")}});
        // Maps each command to whether it is enabled. Comparing the whole map also catches an
        // entry too many or one that is missing.
        EXPECT_EQ(background, (std::map<UINT, bool>{{IDM_EDIT_PASTE, false},
                                                    {IDM_NEW_STRING, true},
                                                    {IDM_NEW_DWORD, true},
                                                    {IDM_NEW_BINARY, true},
                                                    {IDM_NEW_MULTISTRING, true}}));
        EXPECT_EQ(row, (std::map<UINT, bool>{{IDM_EDIT_MODIFY, true},
                                             {IDM_EDIT_DELETE, true},
                                             {IDM_EDIT_RENAME, true},
                                             {IDM_EDIT_CUT, true},
                                             {IDM_EDIT_COPY, true}}));
        EXPECT_EQ(ClipNames(), (std::vector<std::string>{"Beta"}));
        // A missing entry reads as false here, so this checks both that Paste is offered and that
        // it is on.
        EXPECT_TRUE(afterCopy[IDM_EDIT_PASTE]);

        // Holding a key selects it without reloading the list and offers
        // the key commands; Delete there asks about the key.
        std::map<UINT, bool> key;
        // The answer has to be ready before Delete asks its question. No keeps the key, and the
        // caption checked below shows that the question was about a key.
        boxes_.Answer(IDNO);
        const std::string other = ItemPoint(Tree(), ExpandPath(Tree(), {"HKEY_CURRENT_USER", "Other"}));
        RunSteps(Frame(), {Hold(other),
                           {[&] { key = PopupEntries(); }, Do(std::string("tap-text \"") + c.del + "\"")}});
        EXPECT_EQ(key, (std::map<UINT, bool>{{IDM_EDIT_DELETE, true}, {IDM_EDIT_RENAME, true}}));
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_EQ(U8(boxes_.Boxes()[0].caption), c.japanese ? "ｷｰの削除の確認" : "Confirm Key Delete");
        // The next round expects to count exactly one box again.
        boxes_.Clear();
        CloseFrame();
    }
}

TEST_F(CommandTest, AKeyHeldKeepsTheListAndTheTreeBackgroundOffersNewKey)
{
    OpenOnWork();
    std::map<UINT, bool> background;
    RECT client;
    GetClientRect(Tree(), &client);
    const std::string other = ItemPoint(Tree(), ExpandPath(Tree(), {"HKEY_CURRENT_USER", "Other"}));
    RunSteps(Frame(), {Hold(other), {Do("key Escape")}});
    // The hold moves the tree's selection to Other, but the status line and the three rows still
    // belong to Work.
    EXPECT_EQ(ItemLabel(Tree(), TreeView_GetSelection(Tree())), "Other");
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Work");
    EXPECT_EQ(ListRows(List()).size(), 3u);

    // The background is below the last item: the roots alone leave room.
    TreeView_Expand(Tree(), ExpandPath(Tree(), {"HKEY_CURRENT_USER"}), TVE_COLLAPSE);
    RECT last = ItemLabelRect(Tree(), ExpandPath(Tree(), {"HKEY_USERS"}));
    // Makes sure the point held next, four pixels below the last label, is inside the tree's
    // window.
    ASSERT_LT(last.bottom + 4, client.bottom);
    RunSteps(Frame(), {Hold(ScreenPoint(Tree(), client.right - 4, last.bottom + 4)),
                       {[&] { background = PopupEntries(); }, Do("key Escape")}});
    EXPECT_EQ(background, (std::map<UINT, bool>{{IDM_NEW_KEY, true}}));
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Work");
}

TEST_F(CommandTest, AHoldAnywhereOnAKeysRowOffersTheKeyCommands)
{
    OpenOnWork();
    HTREEITEM other = ExpandPath(Tree(), {"HKEY_CURRENT_USER", "Other"});
    // The label's rectangle gives the height of the row and the place of the icon to its left. The
    // four points differ only in x, from the indent at 2 to four pixels from the right edge.
    RECT label = ItemLabelRect(Tree(), other);
    RECT client;
    GetClientRect(Tree(), &client);
    const int middle = (label.top + label.bottom) / 2;
    struct Case {
        const char* where;
        int x;
    } cases[] = {{"label", (label.left + label.right) / 2}, {"indent", 2}, {"icon", label.left - 8},
                 {"right of the label", client.right - 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Moves the selection back to Work, so that finding Other selected below is due to this
        // round's hold and not to the one before.
        TapKey(Tree(), {"HKEY_CURRENT_USER", "Work"});
        std::map<UINT, bool> entries;
        RunSteps(Frame(), {Hold(ScreenPoint(Tree(), c.x, middle)), {[&] { entries = PopupEntries(); }, Do("key Escape")}});
        EXPECT_EQ(entries, (std::map<UINT, bool>{{IDM_EDIT_DELETE, true}, {IDM_EDIT_RENAME, true}}));
        EXPECT_EQ(ItemLabel(Tree(), TreeView_GetSelection(Tree())), "Other");
        EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Work");
    }
}

TEST_F(CommandTest, OnlyATapWithAltHeldOpensAPopup)
{
    OpenOnWork();
    struct Case {
        std::string target;
        bool alt;
    };
    // Beta is a row of the list and Other a key of the tree, so both panes are tried with and
    // without Alt.
    for (const Case& c : {Case{"Beta", false}, Case{"Beta", true}, Case{"Other", false}, Case{"Other", true}}) {
        SCOPED_TRACE(c.target + (c.alt ? " with Alt" : ""));
        bool shown = false;
        // Apart in time, so that no two taps make a double tap.
        RunSteps(Frame(), {{Do("wait 1000"), Do(c.alt ? "keydown alt" : "wait 0"), Do("tap-text \"" + c.target + "\""),
                            [&] { shown = !PopupEntries().empty(); },
                            [&] {
                                // Escape is pressed only if a popup is open; otherwise the key
                                // would go to the frame. Alt is released after that, so it is down
                                // for the whole tap and up again for the next round.
                                if (shown)
                                    device::RunCommand("key Escape");
                            },
                            Do(c.alt ? "keyup alt" : "wait 0")}});
        EXPECT_EQ(shown, c.alt);
    }
}

TEST_F(CommandTest, TabAndLeftMoveTheFocusBetweenThePanes)
{
    OpenOnWork();
    std::vector<HWND> focus;
    auto record = [&] { focus.push_back(GetFocus()); };
    // OpenOnWork tapped a key, so the focus starts in the tree. Tab goes to the list, Left returns
    // from the list to the tree, and the two further Tabs go to the list and back.
    RunSteps(Frame(), {{Do("key Tab"), record, Do("key Left"), record, Do("key Tab"), record, Do("key Tab"), record}});
    EXPECT_EQ(focus, (std::vector<HWND>{List(), Tree(), List(), Tree()}));
    // Tab in the tree is the frame's: the tree's selection stays.
    EXPECT_EQ(ItemLabel(Tree(), TreeView_GetSelection(Tree())), "Work");
}

TEST_F(CommandTest, RefreshCollapsesTheTreeAndEmptiesTheList)
{
    OpenOnWork();
    // Added after the tree has expanded HKEY_CURRENT_USER, so the key can be found at the end only
    // if Refresh makes the tree read the branch again.
    PutKey(HKEY_CURRENT_USER, u"Later");
    RunSteps(Frame(), {{Do("tap-text \"View\""), Do("tap-text \"Refresh\"")}});
    HTREEITEM top = TreeView_GetRoot(Tree());
    EXPECT_EQ(TreeView_GetSelection(Tree()), top);
    // Walks the root keys below the top item and asks for the expanded state of each; a root left
    // open is named in the failure message.
    for (HTREEITEM root = TreeView_GetChild(Tree(), top); root; root = TreeView_GetNextSibling(Tree(), root)) {
        TVITEMW item{};
        item.mask = TVIF_STATE;
        item.hItem = root;
        item.stateMask = TVIS_EXPANDED;
        TreeView_GetItem(Tree(), &item);
        EXPECT_FALSE(item.state & TVIS_EXPANDED) << ItemLabel(Tree(), root);
    }
    EXPECT_TRUE(ListRows(List()).empty());
    EXPECT_EQ(StatusText(), "");
    // Expanding the path again finds the key that was added behind the frame's back.
    EXPECT_NE(ExpandPath(Tree(), {"HKEY_CURRENT_USER", "Later"}), nullptr);
}

}  // namespace
}  // namespace qev::test
