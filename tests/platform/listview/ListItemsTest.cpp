// The list view's items: insertion and reading back, states with their
// LVN_ITEMCHANGING / LVN_ITEMCHANGED pairs and vetoes, deletion and its
// notifications, and the searches.
#include <random>

#include "ListFixture.h"

namespace qev::test {
namespace {

TEST_F(ListTest, InsertedItemsReadBackWithTheirSubitems)
{
    MakeList();
    EXPECT_EQ(AddRow(u"beta", u"\"b\"", 7), 0);
    // AddRow leaves its LVN_INSERTITEM for the test to take. Inserting brings no changing /
    // changed pair.
    EXPECT_EQ(Take(), std::vector<Note>{Code(LVN_INSERTITEM, 0)});
    // One structure serves three insertions; its mask names just the text, so the other fields are
    // not taken from it.
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;  // before beta
    item.pszText = const_cast<WCHAR*>(u"alpha");
    EXPECT_EQ(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
    item.iItem = 99;  // past the end: appended
    item.pszText = const_cast<WCHAR*>(u"gamma");
    // The result is the index the item really got, 2 behind alpha and beta, not the 99 asked for.
    EXPECT_EQ(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 2);
    item.iSubItem = 1;  // subitems are set, not inserted
    EXPECT_EQ(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), -1);
    EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(Text(0), u"alpha");
    EXPECT_EQ(Text(1), u"beta");
    EXPECT_EQ(Text(1, 1), u"\"b\"");
    // A cell that was never set reads as an empty text, not as an error.
    EXPECT_EQ(Text(2, 1), u"");
    // Reading with a small buffer cuts the text and ends it.
    WCHAR small[3] = {u'#', u'#', u'#'};
    LVITEMW get{};
    get.mask = LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE;
    get.iItem = 1;
    get.pszText = small;
    get.cchTextMax = 3;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    EXPECT_EQ(std::u16string(small), u"be");
    // The param was given when beta was row 0; it has moved to row 1 with its item.
    EXPECT_EQ(get.lParam, 7);
    EXPECT_EQ(get.iImage, 0);
    get.iItem = 3;
    // Three items have the indexes 0 to 2, so 3 is the first that fails.
    EXPECT_FALSE(SendMessageW(list_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
    // LVM_SETITEMW changes the label and image with a changing / changed pair.
    Take();
    LVITEMW set{};
    set.mask = LVIF_TEXT | LVIF_IMAGE;
    set.iItem = 2;
    set.pszText = const_cast<WCHAR*>(u"delta");
    set.iImage = 2;
    // Text and image go in one message and make one pair of notes, not one for each field; the
    // mask in the notes names both.
    EXPECT_TRUE(SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
    std::vector<Note> notes = Take();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, LVN_ITEMCHANGING);
    EXPECT_EQ(notes[1].code, LVN_ITEMCHANGED);
    EXPECT_EQ(notes[1].changed, UINT(LVIF_TEXT | LVIF_IMAGE));
    EXPECT_EQ(Text(2), u"delta");
    // The veto holds for labels as well as for states: the message fails, no text is stored, and
    // the answer stays in force for later changes.
    Answer(LVN_ITEMCHANGING, TRUE);
    set.pszText = const_cast<WCHAR*>(u"vetoed");
    EXPECT_FALSE(SendMessageW(list_, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&set)));
    EXPECT_EQ(Text(2), u"delta");
}

TEST_F(ListTest, StateChangesNotifyOldAndNewStatesAndCanBeVetoed)
{
    MakeList();
    AddRows({u"a", u"b", u"c"});
    SetState(list_, 0, S | F, S | F);
    EXPECT_EQ(Take(), (std::vector<Note>{Changing(0, 0, S | F), Changed(0, 0, S | F)}));
    // Focus is one item's: the old focus hears that it lost it before the new one changes.
    SetState(list_, 2, S | F, S | F);
    // Item 2 asks first, then item 0 goes from S | F to S, and last item 2 is told that it
    // changed. Item 0 loses just the focus and stays selected, which is why two are counted below.
    EXPECT_EQ(Take(), (std::vector<Note>{Changing(2, 0, S | F), Changing(0, S | F, S), Changed(0, S | F, S),
                                         Changed(2, 0, S | F)}));
    EXPECT_EQ(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0), 2);
    // Setting what is already set says nothing.
    SetState(list_, 2, S, S);
    EXPECT_EQ(Take(), std::vector<Note>{});
    // A veto keeps the state.
    Answer(LVN_ITEMCHANGING, TRUE);
    // A refused change sends LVN_ITEMCHANGING alone, with no LVN_ITEMCHANGED after it, and the
    // message returns FALSE.
    EXPECT_FALSE(SetState(list_, 1, S, S));
    EXPECT_EQ(Take(), std::vector<Note>{Changing(1, 0, S)});
    EXPECT_EQ(State(1), 0u);
    // Without this the veto would stop the changes below too.
    answers_.clear();
    // Item -1: every item, and only the ones that change hear of it.
    SetState(list_, -1, 0, S);
    // Item 1 was never selected, so it is silent. The mask is S alone, so item 2 goes from S | F
    // to F and keeps the focus.
    EXPECT_EQ(Take(), (std::vector<Note>{Changing(0, S, 0), Changed(0, S, 0), Changing(2, S | F, F),
                                         Changed(2, S | F, F)}));
    EXPECT_EQ(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0), 0);
    SetState(list_, -1, S, S);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(State(2, F), F);
    EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);
}

TEST_F(ListTest, DeletingItemsNotifiesTheirOwner)
{
    MakeList();
    AddRows({u"a", u"b", u"c", u"d"});
    SetState(list_, 1, S | F, S | F);
    Take();
    // A selected item gives up its states first, so the selection's watchers see it go.
    EXPECT_TRUE(SendMessageW(list_, LVM_DELETEITEM, 1, 0));
    // Both states go in one change, and its index is still that of the living item; LVN_DELETEITEM
    // follows.
    EXPECT_EQ(Take(), (std::vector<Note>{Changing(1, S | F, 0), Changed(1, S | F, 0), Code(LVN_DELETEITEM, 1)}));
    EXPECT_EQ(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0), 0);
    // The focus is not passed on to a neighbour: after the deletion no item has it.
    EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), -1);
    EXPECT_EQ(Text(1), u"c");
    // Three items are left, so index 3 is past the end.
    EXPECT_FALSE(SendMessageW(list_, LVM_DELETEITEM, 3, 0));
    // Deleting all: LVN_DELETEALLITEMS, then each item unless the parent declines them.
    EXPECT_TRUE(SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0));
    // The items go from the last to the first, so an index in a note is still the item's place
    // when the parent hears of it.
    EXPECT_EQ(Take(), (std::vector<Note>{Code(LVN_DELETEALLITEMS, -1), Code(LVN_DELETEITEM, 2),
                                         Code(LVN_DELETEITEM, 1), Code(LVN_DELETEITEM, 0)}));
    AddRows({u"x", u"y"});
    // TRUE declines the note for each item, not the deletion: the count is 0 afterwards all the
    // same.
    Answer(LVN_DELETEALLITEMS, TRUE);
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Take(), (std::vector<Note>{Code(LVN_DELETEALLITEMS, -1)}));
    EXPECT_EQ(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0), 0);
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(Take(), std::vector<Note>{}) << "an empty list has nothing to delete";
    // Destroying the list deletes its items too.
    answers_.clear();
    // The answer above has been cleared, so the item gets its own LVN_DELETEITEM again.
    AddRows({u"z"});
    DestroyWindow(list_);
    EXPECT_EQ(Take(), (std::vector<Note>{Code(LVN_DELETEALLITEMS, -1), Code(LVN_DELETEITEM, 0)}));
}

TEST_F(ListTest, FindItemByTextPrefixAndParam)
{
    MakeList();
    AddRow(u"Alpha", u"", 10);
    AddRow(u"alphabet", u"", 20);
    AddRow(u"Beta", u"", 30);
    AddRow(u"ALPHA", u"", 40);
    // A start of -1 begins with row 0; any other start is itself left out. "alpha" from 0 thus
    // skips Alpha, passes alphabet, which is longer, and finds ALPHA in row 3. A search by param
    // has no text, so its pointer is null.
    struct Case {
        UINT flags;
        const char16_t* text;
        LPARAM param;
        int start;
        LRESULT found;
    } cases[] = {
        {LVFI_STRING, u"alpha", 0, -1, 0},        // case does not matter
        {LVFI_STRING, u"alpha", 0, 0, 3},         // the search starts after start
        {LVFI_STRING, u"alph", 0, -1, -1},        // whole labels only
        {LVFI_PARTIAL, u"ALPHAB", 0, -1, 1},
        {LVFI_STRING | LVFI_PARTIAL, u"b", 0, -1, 2},
        {LVFI_STRING, u"alpha", 0, 3, -1},        // nothing after the last
        {LVFI_STRING | LVFI_WRAP, u"alpha", 0, 3, 0},
        {LVFI_PARAM, nullptr, 30, -1, 2},
        {LVFI_PARAM, nullptr, 50, -1, -1},
        {LVFI_STRING, u"", 0, -1, -1},
    };
    for (const Case& c : cases) {
        // A fresh structure for each case keeps a text or param of the last one out of the search.
        LVFINDINFOW find{};
        find.flags = c.flags;
        find.psz = c.text;
        find.lParam = c.param;
        EXPECT_EQ(SendMessageW(list_, LVM_FINDITEMW, WPARAM(c.start), reinterpret_cast<LPARAM>(&find)), c.found)
            << "flags " << c.flags << " start " << c.start << " " << (c.text ? U8(c.text) : "");
    }
}

TEST_F(ListTest, GetNextItemFollowsTheFlags)
{
    MakeList();
    AddRows({u"0", u"1", u"2", u"3", u"4"});
    // The states are spread so that each flag has a different answer: rows 1 and 3 are selected, 3
    // has the focus as well, and 4 is cut.
    SetState(list_, 1, S, S);
    SetState(list_, 3, S | F, S | F);
    SetState(list_, 4, LVIS_CUT, LVIS_CUT);
    // Flags add up: selected and focused together pass over row 1 and find 3. LVNI_ABOVE searches
    // upwards from the start, so with LVNI_SELECTED it goes from 3 past 2 to 1. The start row
    // itself is never the answer.
    struct Case {
        int start;
        UINT flags;
        LRESULT next;
    } cases[] = {
        {-1, LVNI_ALL, 0},
        {2, LVNI_ALL, 3},
        {4, LVNI_ALL, -1},
        {-1, LVNI_SELECTED, 1},
        {1, LVNI_SELECTED, 3},
        {3, LVNI_SELECTED, -1},
        {-1, LVNI_FOCUSED, 3},
        {3, LVNI_FOCUSED, -1},
        {-1, LVNI_SELECTED | LVNI_FOCUSED, 3},
        {-1, LVNI_CUT, 4},
        {3, LVNI_ABOVE, 2},
        {3, LVNI_ABOVE | LVNI_SELECTED, 1},
        {0, LVNI_ABOVE, -1},
        {1, LVNI_BELOW, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(c.start), c.flags), c.next)
            << "start " << c.start << " flags " << c.flags;
}

TEST_F(ListTest, SortItemsOrdersByTheCallerAndKeepsStates)
{
    MakeList();
    AddRow(u"c", u"", 3);
    AddRow(u"a", u"", 1);
    AddRow(u"b", u"", 2);
    SetState(list_, 0, S | F, S | F);
    // The callback gets the params of two items, not their indexes. They are small here, so the
    // difference fits an int.
    auto byParam = [](LPARAM a, LPARAM b, LPARAM) { return int(a - b); };
    // The plus sign turns the lambda into a plain function pointer, which the cast to LPARAM
    // needs; this works because it captures nothing.
    EXPECT_TRUE(SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+byParam)));
    EXPECT_EQ(Text(0), u"a");
    EXPECT_EQ(Text(2), u"c");
    // The item c was selected in row 0 and sorts to row 2. Its selection and focus belong to the
    // item and not to the place, so they go along.
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 2);
}

// The counts the list keeps agree with its items after any mix of changes.
TEST_F(ListTest, SelectionCountAndFocusStayTrueThroughManyChanges)
{
    MakeList();
    // The key steps below go to the window with the focus.
    SetFocus(list_);
    // The seed is fixed, so a failure comes back at the same step in each run.
    std::mt19937 random(1234);
    // Gives 0 to n - 1, and 0 for an n that is not positive.
    auto pick = [&](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
    for (int step = 0; step < 2000; ++step) {
        int count = int(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
        switch (pick(8)) {
        case 0: case 1: {
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_STATE | LVIF_PARAM;
            // The range includes count itself, which appends.
            item.iItem = pick(count + 1);
            item.pszText = const_cast<WCHAR*>(u"row");
            // The values 0 to 3 are the four mixes of LVIS_FOCUSED (1) and LVIS_SELECTED (2), so
            // an item may arrive with the focus and must take it from its holder.
            item.state = UINT(pick(4));
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.lParam = pick(100);
            SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            break;
        }
        // The index can be one past the end; such a deletion has to leave the counts as they are.
        case 2: SendMessageW(list_, LVM_DELETEITEM, WPARAM(pick(count + 1)), 0); break;
        case 3: case 4: {
            LVITEMW item{};
            item.state = UINT(pick(4));
            item.stateMask = UINT(pick(4));
            // The index runs from -1, every item, to the last one. Even focusing every item at
            // once must leave no more than one with the focus.
            SendMessageW(list_, LVM_SETITEMSTATE, WPARAM(pick(count + 1) - 1), reinterpret_cast<LPARAM>(&item));
            break;
        }
        case 5: {
            auto byParam = [](LPARAM a, LPARAM b, LPARAM) { return int(a - b); };
            SendMessageW(list_, LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(+byParam));
            break;
        }
        // Clearing is made rare, one in 50 of these steps, so the list has time to grow.
        case 6: if (pick(50) == 0) SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0); break;
        case 7: Run(pick(2) ? "key Down" : "key shift+Up"); break;
        }
        count = int(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
        // The truth is counted from the state of each item. The -1 is also what LVM_GETNEXTITEM
        // returns when no item has the focus, so both compare directly.
        int selected = 0, focused = 0, focusIndex = -1;
        for (int i = 0; i < count; ++i) {
            UINT state = State(i);
            selected += (state & LVIS_SELECTED) != 0;
            if (state & LVIS_FOCUSED) {
                ++focused;
                focusIndex = i;
            }
        }
        // ASSERT stops at the first step that breaks the agreement, as later steps would just
        // carry the error on.
        ASSERT_EQ(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0), selected) << "step " << step;
        ASSERT_LE(focused, 1) << "step " << step;
        ASSERT_EQ(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), focusIndex) << "step " << step;
    }
}

}  // namespace
}  // namespace qev::test
