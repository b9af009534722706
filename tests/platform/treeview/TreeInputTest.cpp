// The tree view under the stylus and the keys: what a tap, a tap on a
// button, a double tap and tap-and-hold send and in which order, the keys
// that move the selection or expand, focus notifications, and label
// editing from its start to its accepted, refused or cancelled end.
#include <qev/script.h>

#include "TreeFixture.h"

namespace qev::test {
namespace {

using Codes_ = std::vector<UINT>;

class TreeInputTest : public TreeTest {
protected:
    void SetUp() override
    {
        TreeTest::SetUp();
        device_ = Add(TVI_ROOT, u"My Device");
        for (const char16_t* root : {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE"})
            roots_.push_back(Add(device_, root));
        Add(roots_[1], u"Software");
        Add(roots_[1], u"ControlPanel");
        TreeView_Expand(tree_, device_, TVE_EXPAND);
        TreeView_SelectItem(tree_, device_);
        SetFocus(tree_);
        device::PumpMessages();
        Take();
    }
    std::vector<Note> Only(UINT code)
    {
        std::vector<Note> picked;
        for (const Note& note : notes_)
            if (note.code == code)
                picked.push_back(note);
        return picked;
    }
    POINT ButtonOf(HTREEITEM item)
    {
        RECT r = Label(item);
        int indent = int(SendMessageW(tree_, TVM_GETINDENT, 0, 0));
        return POINT{r.left - indent / 2, (r.top + r.bottom) / 2};
    }

    HTREEITEM device_ = nullptr;
    std::vector<HTREEITEM> roots_;
};

TEST_F(TreeInputTest, TapSelectsAfterTellingOfTheClick)
{
    TapItem(roots_[1]);
    std::vector<Note> notes = Take();
    Codes_ codes;
    for (const Note& n : notes)
        codes.push_back(n.code);
    EXPECT_EQ(codes, (Codes_{NM_CLICK, TVN_SELCHANGINGW, TVN_SELCHANGEDW}));
    EXPECT_EQ(notes[0].caret, device_);  // NM_CLICK while the old item is selected
    EXPECT_EQ(notes[2].action, UINT(TVC_BYMOUSE));
    EXPECT_EQ(notes[2].oldItem, device_);
    EXPECT_EQ(notes[2].newItem, roots_[1]);

    // A click the parent handles selects nothing.
    answers_[NM_CLICK] = 1;
    TapItem(roots_[0]);
    EXPECT_EQ(Codes(), Codes_{NM_CLICK});
    EXPECT_EQ(Caret(), roots_[1]);
    answers_.clear();

    // Empty space is a click too, and selects nothing.
    TapAt(POINT{100, 150});
    EXPECT_EQ(Codes(), Codes_{NM_CLICK});
}

TEST_F(TreeInputTest, ButtonsDoubleTapsAndHolds)
{
    // The button toggles at once, without a click or a selection.
    TapAt(ButtonOf(roots_[1]));
    std::vector<Note> notes = Take();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, TVN_ITEMEXPANDINGW);
    EXPECT_EQ(notes[0].action, UINT(TVE_EXPAND));
    EXPECT_EQ(notes[1].code, TVN_ITEMEXPANDEDW);
    EXPECT_TRUE(State(roots_[1]) & TVIS_EXPANDED);
    EXPECT_EQ(Caret(), device_);

    // A double tap on a label: the first tap selects, the second toggles.
    RECT r = Label(roots_[1]);
    TapAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, "double-tap");
    EXPECT_EQ(Codes(), (Codes_{NM_CLICK, TVN_SELCHANGINGW, TVN_SELCHANGEDW, NM_DBLCLK, TVN_ITEMEXPANDINGW,
                               TVN_ITEMEXPANDEDW}));
    EXPECT_FALSE(State(roots_[1]) & TVIS_EXPANDED);
    EXPECT_EQ(Caret(), roots_[1]);

    // Tap-and-hold: the shell's gesture, reported as a right click, no selection.
    Hold(POINT{(r.left + r.right) / 2, r.top - (r.bottom - r.top) / 2});
    EXPECT_EQ(Codes(), Codes_{NM_RCLICK});
    EXPECT_EQ(Caret(), roots_[1]);
}

TEST_F(TreeInputTest, LosingAndGainingTheFocusNotifiesTheParent)
{
    SetFocus(parent_);
    device::PumpMessages();
    EXPECT_EQ(Codes(), Codes_{NM_KILLFOCUS});
    TapItem(device_);
    EXPECT_EQ(Codes(), (Codes_{NM_SETFOCUS, NM_CLICK}));
}

TEST_F(TreeInputTest, KeysMoveTheSelection)
{
    TreeView_Expand(tree_, roots_[1], TVE_EXPAND);
    HTREEITEM control = Next(roots_[1], TVGN_CHILD);
    HTREEITEM software = Next(control, TVGN_NEXT);
    struct Case {
        const char* key;
        HTREEITEM from, to;
    } cases[] = {
        {"Down", device_, roots_[0]},   {"Up", roots_[1], roots_[0]},   {"Up", device_, device_},
        {"End", device_, roots_[2]},    {"Home", software, device_},    {"Left", roots_[0], device_},
        {"Right", roots_[1], control},  {"Back", software, roots_[1]},  {"Down", roots_[2], roots_[2]},
    };
    for (const Case& c : cases) {
        TreeView_SelectItem(tree_, c.from);
        Take();
        Key(c.key);
        EXPECT_EQ(Caret(), c.to) << c.key << " from " << U8(Text(c.from));
        std::vector<Note> notes = Take();
        ASSERT_FALSE(notes.empty());
        EXPECT_EQ(notes[0].code, TVN_KEYDOWN) << c.key;
        if (c.from != c.to) {
            ASSERT_EQ(notes.size(), 3u) << c.key;
            EXPECT_EQ(notes[2].code, TVN_SELCHANGEDW);
            EXPECT_EQ(notes[2].action, UINT(TVC_BYKEYBOARD));
        }
    }
    // Page keys move by the rows that fit, less one.
    Make(kProgramStyle, 200, 3 * int(SendMessageW(tree_, TVM_GETITEMHEIGHT, 0, 0)));
    HTREEITEM top = Add(TVI_ROOT, u"top");
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 10; ++i)
        items.push_back(Add(top, u"item"));
    TreeView_Expand(tree_, top, TVE_EXPAND);
    TreeView_SelectItem(tree_, top);
    SetFocus(tree_);
    EXPECT_EQ(TreeView_GetVisibleCount(tree_), 3u);
    Key("PageDown");
    EXPECT_EQ(Caret(), items[1]);
    Key("PageDown");
    EXPECT_EQ(Caret(), items[3]);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), items[1]);  // scrolled to show it
    Key("PageUp");
    EXPECT_EQ(Caret(), items[1]);
}

TEST_F(TreeInputTest, ArrowPlusMinusAndStarKeysExpandAndCollapse)
{
    TreeView_SelectItem(tree_, roots_[1]);
    Take();
    Key("Right");
    EXPECT_EQ(Codes(), (Codes_{TVN_KEYDOWN, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    Key("Left");
    EXPECT_EQ(Codes(), (Codes_{TVN_KEYDOWN, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_FALSE(State(roots_[1]) & TVIS_EXPANDED);
    Run("type \"+\"");
    EXPECT_TRUE(State(roots_[1]) & TVIS_EXPANDED);
    Run("type \"-\"");
    EXPECT_FALSE(State(roots_[1]) & TVIS_EXPANDED);
    // '*' expands everything below the selection.
    HTREEITEM deep = Add(Next(roots_[1], TVGN_CHILD), u"deep");
    Add(deep, u"deeper");
    Run("type \"*\"");
    EXPECT_TRUE(State(roots_[1]) & TVIS_EXPANDED);
    EXPECT_TRUE(State(deep) & TVIS_EXPANDED);
    // Collapsing the selection's parent by key selects the parent.
    TreeView_SelectItem(tree_, deep);
    TreeView_SelectItem(tree_, roots_[1]);
    Run("type \"-\"");
    EXPECT_EQ(Caret(), roots_[1]);
}

TEST_F(TreeInputTest, TypingSelectsByTheLabelsStart)
{
    struct Case {
        const char* typed;
        DWORD pause;  // ms before typing
        HTREEITEM selected;
    } cases[] = {
        {"hkey_l", 0, roots_[2]},
        {"h", 1100, roots_[0]},   // a new search, from the item after the selection, round the top
        {"h", 0, roots_[1]},      // the same letter steps on
        {"h", 0, roots_[2]},
        {"my", 1100, device_},
        {"x", 1100, device_},     // nothing starts with it: the selection stays
    };
    for (const Case& c : cases) {
        device::AdvanceClock(c.pause);
        Take();
        Run("type \"" + std::string(c.typed) + "\"");
        EXPECT_EQ(Caret(), c.selected) << c.typed;
        for (const Note& note : Take())
            if (note.code == TVN_SELCHANGEDW) {
                EXPECT_EQ(note.action, UINT(TVC_BYKEYBOARD));
            }
    }
}

TEST_F(TreeInputTest, LabelEditAcceptedRefusedAndCancelled)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* end;       // the command that ends the edit
        LRESULT answer;        // to TVN_ENDLABELEDITW
        bool carriesText;
        const char16_t* label;  // afterwards
    } cases[] = {
        {"Enter, accepted", "Renamed", "key Return", 1, true, u"Renamed"},
        {"Enter, refused", "Renamed", "key Return", 0, true, u"HKEY_LOCAL_MACHINE"},
        {"Escape", "Renamed", "key Escape", 1, false, u"HKEY_LOCAL_MACHINE"},
    };
    for (const Case& c : cases) {
        TVITEMW tvi{TVIF_TEXT, roots_[2], 0, 0, const_cast<LPWSTR>(u"HKEY_LOCAL_MACHINE"), 0, 0, 0, 0, 0};
        TreeView_SetItem(tree_, &tvi);
        answers_[TVN_ENDLABELEDITW] = c.answer;
        HWND edit = TreeView_EditLabel(tree_, roots_[2]);
        ASSERT_TRUE(edit) << c.name;
        EXPECT_EQ(TreeView_GetEditControl(tree_), edit);
        EXPECT_EQ(GetFocus(), edit);
        EXPECT_EQ(Caret(), roots_[2]);
        Run("type \"" + std::string(c.typed) + "\"");
        Run(c.end);
        std::vector<Note> ends = Only(TVN_ENDLABELEDITW);
        std::vector<Note> begins = Only(TVN_BEGINLABELEDITW);
        ASSERT_EQ(begins.size(), 1u) << c.name;
        EXPECT_EQ(begins[0].text, u"HKEY_LOCAL_MACHINE");
        ASSERT_EQ(ends.size(), 1u) << c.name;
        EXPECT_EQ(ends[0].hasText, c.carriesText) << c.name;
        if (c.carriesText) {
            EXPECT_EQ(U8(ends[0].text), c.typed) << c.name;
        }
        EXPECT_EQ(ends[0].oldItem, roots_[2]);
        EXPECT_EQ(Text(roots_[2]), c.label) << c.name;
        EXPECT_FALSE(IsWindow(edit)) << c.name;
        EXPECT_EQ(TreeView_GetEditControl(tree_), nullptr);
        EXPECT_EQ(GetFocus(), tree_) << c.name;
        Take();
    }

    // The parent may refuse to start.
    answers_[TVN_BEGINLABELEDITW] = 1;
    EXPECT_EQ(TreeView_EditLabel(tree_, roots_[0]), nullptr);
    EXPECT_EQ(Codes(), (Codes_{TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_BEGINLABELEDITW}));
}

TEST_F(TreeInputTest, LabelEditEndsWhenTheFocusLeaves)
{
    HWND edit = TreeView_EditLabel(tree_, roots_[0]);
    ASSERT_TRUE(edit);
    Run("type \"New\"");
    answers_[TVN_ENDLABELEDITW] = 1;
    SetFocus(parent_);
    device::PumpMessages();
    std::vector<Note> ends = Only(TVN_ENDLABELEDITW);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].text, u"New");
    EXPECT_EQ(Text(roots_[0]), u"New");
    EXPECT_FALSE(IsWindow(edit));
}

TEST_F(TreeInputTest, TheParentMayReplaceTheItemWhileTheEditEnds)
{
    // As a rename does: insert the renamed item, select it, delete the old one.
    HTREEITEM renamed = nullptr;
    handler_ = [&](NMHDR* header) -> LRESULT {
        if (header->code != TVN_ENDLABELEDITW)
            return 0;
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
        renamed = Add(device_, info->item.pszText, TVI_SORT);
        TreeView_SelectItem(tree_, renamed);
        TreeView_DeleteItem(tree_, info->item.hItem);
        return 1;
    };
    ASSERT_TRUE(TreeView_EditLabel(tree_, roots_[1]));
    Run("type \"AAA\"");
    Key("Return");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(Children(device_), (std::vector<std::u16string>{u"AAA", u"HKEY_CLASSES_ROOT", u"HKEY_LOCAL_MACHINE"}));
    EXPECT_EQ(Caret(), renamed);
    EXPECT_EQ(TreeView_GetEditControl(tree_), nullptr);
    EXPECT_EQ(Text(roots_[1]), u"<none>");
}

TEST_F(TreeInputTest, ATapOnTheSelectedLabelStartsAnEditUnlessADoubleTapFollows)
{
    TreeView_SelectItem(tree_, roots_[0]);
    TapItem(roots_[0]);
    EXPECT_EQ(TreeView_GetEditControl(tree_), nullptr);  // not before the double-tap time
    device::AdvanceClock(600);
    device::PumpMessages();
    HWND edit = TreeView_GetEditControl(tree_);
    ASSERT_TRUE(edit);
    EXPECT_EQ(Only(TVN_BEGINLABELEDITW).size(), 1u);
    Key("Escape");
    EXPECT_FALSE(IsWindow(edit));

    // A double tap toggles instead; a tree without TVS_EDITLABELS never edits.
    Take();
    RECT r = Label(roots_[1]);
    TreeView_SelectItem(tree_, roots_[1]);
    TapAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, "double-tap");
    device::AdvanceClock(600);
    device::PumpMessages();
    EXPECT_EQ(TreeView_GetEditControl(tree_), nullptr);
    EXPECT_TRUE(State(roots_[1]) & TVIS_EXPANDED);
    // A tap that brings the focus back only focuses.
    SetFocus(parent_);
    TapItem(roots_[1]);
    device::AdvanceClock(600);
    device::PumpMessages();
    EXPECT_EQ(TreeView_GetEditControl(tree_), nullptr);
    SetWindowLongW(tree_, GWL_STYLE, GetWindowLongW(tree_, GWL_STYLE) & ~TVS_EDITLABELS);
    TapItem(roots_[1]);
    device::AdvanceClock(600);
    device::PumpMessages();
    EXPECT_EQ(TreeView_GetEditControl(tree_), nullptr);
}

}  // namespace
}  // namespace qev::test
