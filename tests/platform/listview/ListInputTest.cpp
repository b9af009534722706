// The list view under the stylus and the keys: selection (single, Shift
// and Ctrl ranges, LVS_SINGLESEL), clicks, double taps, tap-and-hold and
// the right button, navigation keys after LVN_KEYDOWN, and the paths of
// in-place label editing.
#include "ListFixture.h"

namespace qev::test {
namespace {

// The codes come by value, so the caller's list stays whole; each match goes and the rest keep
// their order. The double-tap test drops LVN_ITEMCHANGING this way and compares one code for each
// change.
std::vector<UINT> Without(std::vector<UINT> codes, UINT code)
{
    codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
    return codes;
}

// The whole note lists are compared, not just the codes, so the order of state changes and the old
// and new states in them are part of what is pinned.
TEST_F(ListTest, ATapSelectsTheRowAloneAndClicks)
{
    MakeList();
    AddRows({u"a", u"b", u"c"});
    TapRow(1);
    std::vector<Note> notes = Take();
    // The list had no focus, so NM_SETFOCUS leads. Selection and focus then arrive in one change,
    // from 0 to S | F, and the click comes last, when a parent that reads the selection finds it
    // settled.
    std::vector<Note> expected = {Code(NM_SETFOCUS), Changing(1, 0, S | F), Changed(1, 0, S | F), Code(NM_CLICK, 1)};
    EXPECT_EQ(notes, expected);
    TapRow(2);
    // Two steps nest here. Row 1 first drops its selection (S | F to F). Then row 2 asks to
    // change, and before its LVN_ITEMCHANGED row 1 gives up the focus (F to 0), so that two rows
    // never hold it at once. There is no NM_SETFOCUS, as the list has the focus already.
    EXPECT_EQ(Take(), (std::vector<Note>{Changing(1, S | F, F), Changed(1, S | F, F), Changing(2, 0, S | F),
                                         Changing(1, F, 0), Changed(1, F, 0), Changed(2, 0, S | F),
                                         Code(NM_CLICK, 2)}));
    // A tap below the rows clears the selection; the focus stays.
    Run("tap " + At(50, 140));
    EXPECT_EQ(Take(), (std::vector<Note>{Changing(2, S | F, F), Changed(2, S | F, F), Code(NM_CLICK, -1)}));
    EXPECT_EQ(State(2), F);
}

TEST_F(ListTest, ShiftAndCtrlExtendTheSelection)
{
    // Each step starts from the selection and the mark the step before it left, so the order of
    // the tables matters.
    struct Step {
        const char* keys;  // held during the tap
        int row;
        std::vector<int> selected;
        int focused;
    };
    // The plain tap puts the mark on row 1. Shift on 3 selects 1 to 3, and Shift on 0 replaces
    // that range by 0 to 1 rather than adding to it. Ctrl then changes row 3 alone and keeps 0 and
    // 1. The focus follows the tapped row even when Ctrl deselects it.
    const Step multi[] = {
        {"", 1, {1}, 1},
        {"shift", 3, {1, 2, 3}, 3},
        {"shift", 0, {0, 1}, 0},       // the range runs from the mark, row 1
        {"ctrl", 3, {0, 1, 3}, 3},
        {"ctrl", 0, {1, 3}, 0},        // Ctrl takes a selected row out
        {"", 2, {2}, 2},
    };
    // With LVS_SINGLESEL the held keys change nothing: each tap leaves just its own row selected.
    const Step single[] = {
        {"", 1, {1}, 1},
        {"shift", 3, {3}, 3},
        {"ctrl", 0, {0}, 0},
    };
    for (bool singleSel : {false, true}) {
        MakeList(LVS_REPORT | (singleSel ? LVS_SINGLESEL : 0));
        AddRows({u"a", u"b", u"c", u"d"});
        // The two arrays differ in length and so in type; as vectors they can be the two sides of
        // one conditional, and the loop keeps the chosen copy alive.
        for (const Step& step : singleSel ? std::vector<Step>(std::begin(single), std::end(single))
                                          : std::vector<Step>(std::begin(multi), std::end(multi))) {
            // An empty string stands for a plain tap, with no key pressed and so none to release
            // afterwards.
            if (*step.keys)
                Run(std::string("keydown ") + step.keys);
            TapRow(step.row);
            if (*step.keys)
                Run(std::string("keyup ") + step.keys);
            EXPECT_EQ(Selected(), step.selected) << step.keys << " " << step.row << " single " << singleSel;
            EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), step.focused);
        }
        // The next pass makes its list at the same place with another style, so this one goes
        // first.
        DestroyWindow(list_);
    }
}

TEST_F(ListTest, DoubleTapHoldAndTheRightButton)
{
    MakeList();
    AddRows({u"a", u"b"});
    TapRow(0, "double-tap");
    // The first tap gives NM_CLICK and the second NM_DBLCLK. One LVN_ITEMCHANGED is enough for
    // both, since the second tap finds the row selected and focused already.
    EXPECT_EQ(Without(TakeCodes(), LVN_ITEMCHANGING),
              (std::vector<UINT>{NM_SETFOCUS, LVN_ITEMCHANGED, NM_CLICK, NM_DBLCLK}));
    // Tap-and-hold is the context menu's gesture: NM_RCLICK and no click.
    TapRow(1, "hold");
    std::vector<Note> notes = Take();
    // back() on an empty vector is undefined, so the test stops here if the hold brought no notes.
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.back(), Code(NM_RCLICK, 1));
    for (const Note& n : notes)
        EXPECT_NE(n.code, NM_CLICK);
    EXPECT_EQ(Selected(), std::vector<int>{1});
    RunScript("hold " + At(50, 140));
    EXPECT_EQ(Take().back(), Code(NM_RCLICK, -1));
    // The right button selects a row outside the selection, then asks.
    POINT pt = RowCentre(0);
    POINT screen = pt;
    ClientToScreen(list_, &screen);
    // Mouse messages carry client coordinates, x in the low word and y in the high one.
    LPARAM at = MAKELPARAM(pt.x, pt.y);
    SendMessageW(list_, WM_RBUTTONDOWN, 0, at);
    SendMessageW(list_, WM_RBUTTONUP, 0, at);
    EXPECT_EQ(Take().back(), Code(NM_RCLICK, 0));
    EXPECT_EQ(Selected(), std::vector<int>{0});
}

// The scroll bars are the window's own: the stylus on them scrolls the
// rows and is never a tap, a hold or a drag on the list, so the selection
// stays as it was and the parent hears nothing.
TEST_F(ListTest, TheStylusOnTheScrollBarScrollsAndLeavesTheSelection)
{
    MakeList(LVS_REPORT, 0, 0, 200, 120);
    std::vector<std::u16string> rows;
    for (int i = 0; i < 30; ++i)
        rows.push_back(U16(std::to_string(i)));
    AddRows(rows);
    TapRow(2);
    ASSERT_EQ(Selected(), std::vector<int>{2});
    const int page = int(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 2);
    RECT r;
    GetWindowRect(list_, &r);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const std::string x = std::to_string(r.right - bar / 2);
    auto y = [](int at) { return std::to_string(at); };
    const std::string downArrow = x + " " + y(r.bottom - bar / 2);
    const std::string upArrow = x + " " + y(r.top + bar / 2);
    struct Step {
        std::string script;
        int top;  // LVM_GETTOPINDEX after it
    };
    const Step steps[] = {
        {"tap " + downArrow, 1},
        {"double-tap " + downArrow, 3},
        {"tap " + upArrow, 2},
        {"tap " + x + " " + y(r.bottom - bar - 2), 2 + page},  // the track below the thumb
        {"hold " + x + " " + y(r.bottom - bar - 2), 30 - page},  // paging repeats to the end
        {"down " + x + " " + y(r.bottom - bar - 2) + "\nmove " + x + " " + y(r.top) + "\nup " + x + " " + y(r.top),
         0},  // the thumb dragged to the top
        // 600 ms held: a line at once, then after 300 ms and every 100 ms.
        {"hold " + downArrow, 5},
    };
    Take();
    for (const Step& step : steps) {
        RunScript(step.script);
        EXPECT_EQ(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0), step.top) << step.script;
        EXPECT_EQ(Selected(), std::vector<int>{2}) << step.script;
        EXPECT_EQ(TakeCodes(), std::vector<UINT>{}) << step.script;
    }
}

// The list is low and has 20 rows, so that paging and End have to scroll. No row has the focus at
// the start.
TEST_F(ListTest, KeysMoveTheFocusAndSelection)
{
    MakeList(LVS_REPORT, 0, 0, 200, 100);
    std::vector<std::u16string> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(u"row " + U16(std::to_string(i)));
    AddRows(rows);
    SetFocus(list_);
    // How many rows fit depends on the font, so the list is asked and the paging steps are written
    // in terms of the answer.
    int page = int(SendMessageW(list_, LVM_GETCOUNTPERPAGE, 0, 0));
    ASSERT_GT(page, 2);
    struct Step {
        const char* key;
        int focused;
        std::vector<int> selected;
    };
    std::vector<int> toThree = {0, 1, 2, 3};
    // The first Down finds no focused row and lands on row 0, not 1; Up on row 0 stays there. For
    // a page of 5, PageDown goes from 0 to 4, the last row in view, then a page less one row
    // further to 8, and PageUp returns to 4.
    const Step steps[] = {
        {"Down", 0, {0}},
        {"Down", 1, {1}},
        {"Up", 0, {0}},
        {"Up", 0, {0}},
        {"shift+Down", 1, {0, 1}},
        {"shift+Down", 2, {0, 1, 2}},
        {"ctrl+Down", 3, {0, 1, 2}},      // the focus moves alone
        {"ctrl+Space", 3, toThree},
        {"Space", 3, {3}},
        {"End", 19, {19}},
        {"Home", 0, {0}},
        {"PageDown", page - 1, {page - 1}},    // first to the page's last row
        {"PageDown", 2 * page - 2, {2 * page - 2}},
        {"PageUp", 2 * page - 2 - (page - 1), {2 * page - 2 - (page - 1)}},
    };
    for (const Step& step : steps) {
        // What earlier steps left is dropped, so that front() below is the first note of this key.
        Take();
        Run(std::string("key ") + step.key);
        std::vector<Note> notes = Take();
        ASSERT_FALSE(notes.empty()) << step.key;
        EXPECT_EQ(notes.front().code, LVN_KEYDOWN) << "LVN_KEYDOWN comes first: " << step.key;
        EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), step.focused) << step.key;
        EXPECT_EQ(Selected(), step.selected) << step.key;
        // The focused row is in view.
        int top = int(SendMessageW(list_, LVM_GETTOPINDEX, 0, 0));
        EXPECT_LE(top, step.focused) << step.key;
        EXPECT_LT(step.focused, top + page) << step.key;
    }
    // The loop below allows no code but LVN_KEYDOWN, so the list must not select anything for
    // Ctrl+A itself. The last note is the one checked for 'A', because the press of Ctrl may
    // report before it.
    Take();
    Run("key ctrl+a");
    std::vector<Note> notes = Take();
    ASSERT_FALSE(notes.empty());
    for (const Note& n : notes)
        EXPECT_EQ(n.code, LVN_KEYDOWN) << "Ctrl+A is the program's";
    EXPECT_EQ(notes.back().key, 'A');
    // The selection is still the row that PageUp left, for a page of 5 row 4.
    EXPECT_EQ(Selected(), std::vector<int>{2 * page - 2 - (page - 1)});
}

// The letters typed without a pause form one search text, so the steps depend on each other: "c"
// finds cherry, and "r" right after it makes "cr", which moves on to cranberry.
TEST_F(ListTest, TypingSelectsTheRowThatStartsWithTheText)
{
    MakeList();
    AddRows({u"apple", u"Banana", u"blueberry", u"cherry", u"cranberry"});
    SetFocus(list_);
    struct Step {
        const char* typed;
        DWORD pause;  // ms before typing
        int focused;
    } steps[] = {
        {"b", 0, 1},     // case does not matter
        {"b", 0, 2},     // the same letter again steps on
        {"b", 0, 1},     // and wraps
        {"c", 2000, 3},  // after a pause a new search
        {"r", 0, 4},     // "cr"
        {"x", 0, 4},     // "crx" matches nothing: the row stays
        {"A", 2000, 0},
    };
    for (const Step& step : steps) {
        // The clock of the device is moved instead of sleeping. A pause of 0 keeps the search
        // going, and 2000 ms ends it, so "A" is looked for alone and not as "crxa".
        device::AdvanceClock(step.pause);
        Run(std::string("type \"") + step.typed + "\"");
        EXPECT_EQ(Selected(), std::vector<int>{step.focused}) << step.typed;
        EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), step.focused) << step.typed;
    }
}

TEST_F(ListTest, LabelEditingEndsByReturnEscapeOrLosingFocus)
{
    MakeList(LVS_REPORT | LVS_EDITLABELS);
    AddRows({u"one", u"two"});
    SetFocus(list_);
    // The label stored at the end depends on two things: whether the edit ended with a text, and
    // whether the parent answered TRUE to it. Either one missing leaves "one".
    struct Path {
        const char* ending;  // the script command that ends the edit, or "" to move the focus away
        LRESULT answer;      // the parent's answer to the end
        bool hasText;
        const char16_t* label;
    } paths[] = {
        {"key Return", TRUE, true, u"onex"},
        {"key Escape", TRUE, false, u"one"},
        {"key Return", FALSE, true, u"one"},  // the parent declines the text
        {"", TRUE, true, u"onex"},
    };
    for (const Path& path : paths) {
        // An accepted edit leaves "onex" in the row, so each path puts "one" back before it
        // starts.
        LVITEMW reset{};
        reset.pszText = const_cast<WCHAR*>(u"one");
        SendMessageW(list_, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&reset));
        // The last path moves the focus to the parent; the list takes it back here, before the
        // notes of the setup are dropped.
        SetFocus(list_);
        Take();
        // The answer has to be in place before the edit ends, since the list asks for it during
        // the notification.
        Answer(LVN_ENDLABELEDITW, path.answer);
        HWND edit = reinterpret_cast<HWND>(SendMessageW(list_, LVM_EDITLABELW, 0, 0));
        ASSERT_TRUE(edit);
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0)), edit);
        EXPECT_EQ(GetFocus(), edit);
        // End puts the caret behind the text, so that the typed x is appended and gives "onex"
        // instead of replacing what the edit had selected.
        Run("key End");
        Run("type \"x\"");
        if (*path.ending)
            Run(path.ending);
        else
            SetFocus(parent_);
        // Whatever the ending left in the queue is handled before the notes are read.
        device::PumpMessages();
        std::vector<Note> notes;
        // Focus and state notes may come in between and are not the subject here, so just the
        // start and the end of the edit are kept.
        for (const Note& n : Take()) {
            if (n.code == LVN_BEGINLABELEDITW || n.code == LVN_ENDLABELEDITW)
                notes.push_back(n);
        }
        ASSERT_EQ(notes.size(), 2u) << path.ending;
        EXPECT_EQ(notes[0].text, u"one");
        // Escape still sends LVN_ENDLABELEDITW, but with an item that has no text. That is how a
        // parent tells a cancelled edit from one that ended with a text.
        EXPECT_EQ(notes[1].hasText, path.hasText) << path.ending;
        if (path.hasText) {
            EXPECT_EQ(notes[1].text, u"onex");
        }
        EXPECT_EQ(Text(0), path.label) << path.ending << " answer " << path.answer;
        // Both views must agree that the edit is over: the window is gone, and the list no longer
        // hands out its handle.
        EXPECT_FALSE(IsWindow(edit));
        EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);
    }
    // The parent may refuse to start an edit.
    Answer(LVN_BEGINLABELEDITW, TRUE);
    // TRUE to LVN_BEGINLABELEDITW means no, the reverse of LVN_ENDLABELEDITW, where TRUE accepts.
    // The message then returns no window.
    EXPECT_EQ(SendMessageW(list_, LVM_EDITLABELW, 1, 0), 0);
    EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list_, LVM_EDITLABELW, 5, 0), 0);
}

TEST_F(ListTest, ASecondTapOnTheFocusedLabelEditsItAfterTheDoubleTapTime)
{
    MakeList(LVS_REPORT | LVS_EDITLABELS);
    AddRows({u"one", u"two"});
    TapRow(1);
    device::AdvanceClock(1000);  // the second tap is no double tap
    TapRow(1);
    EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0) << "not before the double-tap time";
    // The script wait lets the program run on past the double-tap time, and the edit opens during
    // it.
    RunScript("wait 600");
    HWND edit = reinterpret_cast<HWND>(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0));
    ASSERT_TRUE(edit);
    // Escape closes the edit, so that the checks below start with none open.
    Run("key Escape");
    // A double tap is no edit, nor is the first tap on a row.
    device::AdvanceClock(1000);
    // Row 1 has the focus already, so the first of these two taps could begin an edit; the second
    // must call it off.
    TapRow(1, "double-tap");
    RunScript("wait 600");
    EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);
    // Without LVS_EDITLABELS nothing edits.
    SetWindowLongW(list_, GWL_STYLE, GetWindowLongW(list_, GWL_STYLE) & ~LVS_EDITLABELS);
    // This is the same slow second tap that opened an edit above, so the missing style is what
    // makes the difference.
    device::AdvanceClock(1000);
    TapRow(1);
    RunScript("wait 600");
    EXPECT_EQ(SendMessageW(list_, LVM_GETEDITCONTROL, 0, 0), 0);
}

TEST_F(ListTest, FocusNotificationsAndTheScriptsView)
{
    MakeList();
    SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    AddRow(u"Value", u"\"text\"");
    AddRow(u"Other", u"0000001A (26)");
    // The insertions have left notes; they go, so that the focus pair stands alone below.
    Take();
    SetFocus(list_);
    SetFocus(parent_);
    EXPECT_EQ(TakeCodes(), (std::vector<UINT>{NM_SETFOCUS, NM_KILLFOCUS}));
    // tap-text finds any cell of a row that shows.
    Run("tap-text \"0000001A (26)\"");
    EXPECT_EQ(Selected(), std::vector<int>{1});
    // The text is in the other row, so the selection has to move from row 1 to row 0, the state
    // that the tree is checked for below.
    Run("tap-text \"Value\"");
    EXPECT_EQ(Selected(), std::vector<int>{0});
    std::string tree = device::WindowTreeJson();
    // The tree is searched for pieces, which leaves the rest of its text free to change.
    EXPECT_NE(tree.find("\"columns\": [{\"text\": \"Name\", \"width\": 100, \"format\": \"left\", \"order\": 0}, "
                        "{\"text\": \"Data\", \"width\": 80, \"format\": \"left\", \"order\": 1}]"),
              std::string::npos)
        << tree;
    // The quotes of the cell's own text appear escaped in the JSON. The 180 is the two columns
    // together, 100 + 80, and the piece ends before the rectangle's last number, so that one is
    // not pinned.
    EXPECT_NE(tree.find("{\"cells\": [\"Value\", \"\\\"text\\\"\"], \"selected\": true, \"focused\": true, \"rect\": [0, 44, 180, "),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("{\"cells\": [\"Other\", \"0000001A (26)\"], \"selected\": false, \"focused\": false"),
              std::string::npos)
        << tree;
}

}  // namespace
}  // namespace qev::test
