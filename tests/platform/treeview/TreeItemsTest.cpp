// Tree view items through the messages a program sends: insertion in every
// position (sorted without regard to case), the TVGN_ codes, item fields,
// deletion and its notifications, expansion (vetoed, first time only,
// callback children), selection and its actions, hit tests.
#include <algorithm>

#include "TreeFixture.h"

namespace qev::test {
namespace {

using Labels = std::vector<std::u16string>;

TEST_F(TreeTest, ItemsGoWhereTheInsertionAsksAndSortWithoutRegardToCase)
{
    HTREEITEM top = Add(TVI_ROOT, u"top");
    struct Case {
        const char* name;
        // A sorted item goes before the first sibling that sorts after it, so equal names queue up
        // behind each other. Inserting b, B, a, b gives b; then b, B; then a, b, B; then a, b, B,
        // b.
        std::vector<const char16_t*> sorted;  // inserted with TVI_SORT in this order
        Labels expected;
    } cases[] = {
        {"case does not matter", {u"beta", u"Alpha", u"gamma", u"alpha2", u"ALPHA"}, {u"Alpha", u"ALPHA", u"alpha2", u"beta", u"gamma"}},
        {"equal names keep their order", {u"b", u"B", u"a", u"b"}, {u"a", u"b", u"B", u"b"}},
        {"prefixes first", {u"Software", u"Soft", u"S", u""}, {u"", u"S", u"Soft", u"Software"}},
        {"registry roots", {u"HKEY_USERS", u"HKEY_CLASSES_ROOT", u"HKEY_LOCAL_MACHINE", u"HKEY_CURRENT_USER"},
         {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE", u"HKEY_USERS"}},
    };
    for (const Case& c : cases) {
        // Each case gets a parent of its own, so labels from the case before cannot mix in.
        HTREEITEM parent = Add(top, u"parent");
        for (const char16_t* text : c.sorted)
            ASSERT_TRUE(Add(parent, text, TVI_SORT)) << c.name;
        EXPECT_EQ(Children(parent), c.expected) << c.name;
    }

    // First, last, after a sibling; sorted insertion among unsorted siblings
    // goes before the first that sorts after it.
    HTREEITEM parent = Add(top, u"mixed");
    HTREEITEM m = Add(parent, u"m");
    Add(parent, u"z", TVI_FIRST);
    Add(parent, u"a");
    Add(parent, u"after m", m);
    Add(parent, u"n", TVI_SORT);
    // Step by step: m; z, m; z, m, a; z, m, after m, a. For n the first sibling that sorts after
    // it is z, at the very front, so n lands there although m comes later.
    EXPECT_EQ(Children(parent), (Labels{u"n", u"z", u"m", u"after m", u"a"}));

    // A stale or foreign handle as parent or predecessor inserts nothing.
    HTREEITEM gone = Add(top, u"gone");
    TreeView_DeleteItem(tree_, gone);
    // Counted after the deletion, so the four refused insertions below must leave the number as it
    // is.
    UINT count = TreeView_GetCount(tree_);
    EXPECT_EQ(Add(gone, u"x"), nullptr);
    EXPECT_EQ(Add(parent, u"x", gone), nullptr);
    EXPECT_EQ(Add(parent, u"x", top), nullptr);  // not a child of parent
    // A made-up number has to be recognised as no item without being followed as a pointer.
    EXPECT_EQ(Add(reinterpret_cast<HTREEITEM>(0x12345), u"x"), nullptr);
    EXPECT_EQ(TreeView_GetCount(tree_), count);
}

TEST_F(TreeTest, NextItemFindsRelativesVisibleRowsTheCaretAndTheDropTarget)
{
    HTREEITEM a = Add(TVI_ROOT, u"a"), b = Add(TVI_ROOT, u"b");
    HTREEITEM a1 = Add(a, u"a1"), a2 = Add(a, u"a2"), a21 = Add(a2, u"a21");
    HTREEITEM b1 = Add(b, u"b1");
    // Only a is opened, so the rows are a, a1, a2 and b, while a21 and b1 stay hidden. The visible
    // codes walk these rows, which is why the row after a2 is b and not its child a21.
    TreeView_Expand(tree_, a, TVE_EXPAND);
    TreeView_SelectItem(tree_, a1);
    struct Case {
        // The relation asked for, starting at from. TVGN_CHILD takes null as well as TVI_ROOT for
        // the top level; codes such as TVGN_CARET are asked without a starting item.
        UINT code;
        HTREEITEM from, expected;
    } cases[] = {
        {TVGN_ROOT, nullptr, a},          {TVGN_NEXT, a, b},           {TVGN_NEXT, b, nullptr},
        {TVGN_PREVIOUS, b, a},            {TVGN_PREVIOUS, a1, nullptr}, {TVGN_PARENT, a21, a2},
        {TVGN_PARENT, a, nullptr},        {TVGN_CHILD, a, a1},         {TVGN_CHILD, a1, nullptr},
        {TVGN_CHILD, TVI_ROOT, a},        {TVGN_CHILD, nullptr, a},    {TVGN_CARET, nullptr, a1},
        {TVGN_FIRSTVISIBLE, nullptr, a},  {TVGN_NEXTVISIBLE, a, a1},   {TVGN_NEXTVISIBLE, a2, b},
        {TVGN_NEXTVISIBLE, b, nullptr},   {TVGN_NEXTVISIBLE, a21, nullptr},  // a2 is collapsed
        {TVGN_PREVIOUSVISIBLE, b, a2},    {TVGN_PREVIOUSVISIBLE, a, nullptr},
        {TVGN_LASTVISIBLE, nullptr, b},   {TVGN_DROPHILITE, nullptr, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Next(c.from, c.code), c.expected) << "code " << c.code << " from " << U8(Text(c.from));
    // The drop target has a state bit of its own, TVIS_DROPHILITED, and is null until one is set.
    TreeView_Select(tree_, b1, TVGN_DROPHILITE);
    EXPECT_EQ(Next(nullptr, TVGN_DROPHILITE), b1);
    EXPECT_TRUE(State(b1) & TVIS_DROPHILITED);
    // An unknown code finds nothing.
    EXPECT_EQ(Next(a, 99), nullptr);
    // The count includes hidden items: a, b, a1, a2, a21 and b1.
    EXPECT_EQ(TreeView_GetCount(tree_), 6u);
}

TEST_F(TreeTest, ItemFieldsReadBackAsSetAndStaleHandlesFail)
{
    HTREEITEM item = Add(TVI_ROOT, u"Software", TVI_LAST, 77);
    // Room for four characters and the terminator, so "Software" reads back as "Soft" and the call
    // still succeeds.
    WCHAR buffer[5] = {};
    TVITEMW tvi{};
    tvi.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    tvi.hItem = item;
    tvi.pszText = buffer;
    tvi.cchTextMax = 5;
    ASSERT_TRUE(TreeView_GetItem(tree_, &tvi));
    EXPECT_EQ(std::u16string(buffer), u"Soft");  // cut to the buffer
    EXPECT_EQ(tvi.iImage, 1);
    EXPECT_EQ(tvi.iSelectedImage, 2);
    EXPECT_EQ(tvi.lParam, 77);
    EXPECT_EQ(tvi.state, 0u);
    EXPECT_EQ(tvi.cChildren, 0);

    TVITEMW set{};
    set.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    set.hItem = item;
    set.pszText = const_cast<LPWSTR>(u"Hardware");
    set.lParam = 5;
    // Asks for both bits, but only the bold one may stick: setting an item's state must not get
    // round the selection's notifications.
    set.state = TVIS_BOLD | TVIS_SELECTED;
    set.stateMask = TVIS_BOLD | TVIS_SELECTED;
    set.cChildren = 1;
    ASSERT_TRUE(TreeView_SetItem(tree_, &set));
    // The later reads leave out TVIF_TEXT and give no buffer room, so tvi can be used again for
    // the other fields alone.
    tvi.cchTextMax = 0;
    tvi.mask = TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    ASSERT_TRUE(TreeView_GetItem(tree_, &tvi));
    EXPECT_EQ(Text(item), u"Hardware");
    EXPECT_EQ(tvi.lParam, 5);
    EXPECT_EQ(tvi.state, UINT(TVIS_BOLD));  // the selection is TVM_SELECTITEM's
    EXPECT_EQ(tvi.cChildren, 1);

    // A child makes the count follow the children again.
    HTREEITEM child = Add(item, u"child");
    TreeView_DeleteItem(tree_, child);
    ASSERT_TRUE(TreeView_GetItem(tree_, &tvi));
    EXPECT_EQ(tvi.cChildren, 0);
    set.mask = TVIF_CHILDREN;
    set.cChildren = I_CHILDRENCALLBACK;
    TreeView_SetItem(tree_, &set);
    ASSERT_TRUE(TreeView_GetItem(tree_, &tvi));
    // No handler is set here to supply a count, so the field reads back as the callback value
    // itself.
    EXPECT_EQ(tvi.cChildren, I_CHILDRENCALLBACK);

    // Stale handles fail.
    TreeView_DeleteItem(tree_, item);
    tvi.hItem = item;
    EXPECT_FALSE(TreeView_GetItem(tree_, &tvi));
    // set still carries the deleted item's handle from above, so this tries to write through it.
    EXPECT_FALSE(TreeView_SetItem(tree_, &set));
    EXPECT_FALSE(TreeView_SelectItem(tree_, item));
    EXPECT_FALSE(TreeView_Expand(tree_, item, TVE_EXPAND));
    EXPECT_FALSE(TreeView_DeleteItem(tree_, item));
}

TEST_F(TreeTest, CallbackTextComesFromTheParent)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    // Stores no text; the tree asks the parent with TVN_GETDISPINFOW when the label is wanted.
    insert.item.pszText = LPSTR_TEXTCALLBACKW;
    insert.item.lParam = 9;
    HTREEITEM item = TreeView_InsertItem(tree_, &insert);
    handler_ = [](NMHDR* header) -> LRESULT {
        if (header->code == TVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
            // The parent knows the item by its lParam, so the tree has to send that along even
            // though the mask asks for text only. Otherwise the label would read "?".
            std::u16string text = info->item.lParam == 9 ? u"Nine" : u"?";
            // Strictly greater, as the terminator is copied too: "Nine" needs a buffer of at least
            // five characters.
            if ((info->item.mask & TVIF_TEXT) && info->item.cchTextMax > int(text.size()))
                std::copy(text.c_str(), text.c_str() + text.size() + 1, info->item.pszText);
        }
        return 0;
    };
    EXPECT_EQ(Text(item), u"Nine");
    std::vector<Note> notes = Take();
    // Nothing was taken since the tree was made, so a single note also shows that the insertion
    // itself did not ask for the text.
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].code, TVN_GETDISPINFOW);
    EXPECT_EQ(notes[0].oldItem, item);
    EXPECT_EQ(notes[0].mask, UINT(TVIF_TEXT));
}

TEST_F(TreeTest, DeletionNotifiesChildrenFirstAndMovesTheSelection)
{
    // The parameters follow the labels, so a deletion note can be matched to its item by number: 1
    // for a, 11 for a1, 111 for a11.
    HTREEITEM a = Add(TVI_ROOT, u"a", TVI_LAST, 1), b = Add(TVI_ROOT, u"b", TVI_LAST, 2);
    HTREEITEM a1 = Add(a, u"a1", TVI_LAST, 11), a2 = Add(a, u"a2", TVI_LAST, 12);
    HTREEITEM a11 = Add(a1, u"a11", TVI_LAST, 111);
    TreeView_SelectItem(tree_, a11);
    // Selecting a11 also expands a and a1 to show it; those notes are dropped here.
    Take();
    ASSERT_TRUE(TreeView_DeleteItem(tree_, a1));
    std::vector<Note> notes = Take();
    // The selection moves to the next sibling before the items go.
    std::vector<std::pair<UINT, HTREEITEM>> expected = {
        {TVN_SELCHANGINGW, a2}, {TVN_SELCHANGEDW, a2}, {TVN_DELETEITEMW, a11}, {TVN_DELETEITEMW, a1}};
    ASSERT_EQ(notes.size(), expected.size());
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].code, expected[i].first) << i;
        // A deletion names its item in itemOld, a selection change names its target in itemNew.
        EXPECT_EQ(notes[i].code == TVN_DELETEITEMW ? notes[i].oldItem : notes[i].newItem, expected[i].second) << i;
    }
    EXPECT_EQ(notes[0].action, UINT(TVC_UNKNOWN));
    EXPECT_EQ(notes[0].oldItem, a11);
    // The parameter still arrives with the deletion, which is the parent's last chance to release
    // what it refers to.
    EXPECT_EQ(notes[2].oldParam, 111);
    EXPECT_EQ(notes[3].oldParam, 11);
    EXPECT_EQ(Caret(), a2);
    // Five items less a1 and its child a11.
    EXPECT_EQ(TreeView_GetCount(tree_), 3u);

    // The last child gone, its parent takes the selection.
    TreeView_DeleteItem(tree_, a2);
    EXPECT_EQ(Caret(), a);
    Take();
    ASSERT_TRUE(TreeView_DeleteAllItems(tree_));
    notes = Take();
    // Only a and b are left. Although a is selected, clearing the tree sends the two deletions and
    // no selection change.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, TVN_DELETEITEMW);
    EXPECT_EQ(notes[1].code, TVN_DELETEITEMW);
    EXPECT_EQ(Caret(), nullptr);
    EXPECT_EQ(TreeView_GetCount(tree_), 0u);
    EXPECT_EQ(Next(nullptr, TVGN_ROOT), nullptr);
    (void)b;

    // Rows shown before a deletion are not looked at again afterwards.
    HTREEITEM shown = Add(TVI_ROOT, u"shown");
    // Asking for a rectangle makes the tree work out its rows. The deletion must drop that row, or
    // the item added next would not start at the top.
    Label(shown);
    TreeView_DeleteItem(tree_, shown);
    HTREEITEM next = Add(TVI_ROOT, u"next");
    EXPECT_EQ(Label(next).top, 0);
    EXPECT_EQ(Next(nullptr, TVGN_FIRSTVISIBLE), next);
}

TEST_F(TreeTest, ExpansionNotifiesTheFirstTimeAndMayBeRefused)
{
    HTREEITEM key = Add(TVI_ROOT, u"key", TVI_LAST, 3);
    // An item without children has nothing to expand and would send no notification.
    Add(key, u"");
    answers_[TVN_ITEMEXPANDINGW] = 1;
    EXPECT_FALSE(TreeView_Expand(tree_, key, TVE_EXPAND));
    EXPECT_EQ(Codes(), std::vector<UINT>{TVN_ITEMEXPANDINGW});
    // A refused expansion must not set TVIS_EXPANDEDONCE either, as the next attempt would then no
    // longer ask the parent.
    EXPECT_EQ(State(key) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);

    answers_.clear();
    EXPECT_TRUE(TreeView_Expand(tree_, key, TVE_EXPAND));
    std::vector<Note> notes = Take();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, TVN_ITEMEXPANDINGW);
    EXPECT_EQ(notes[0].action, UINT(TVE_EXPAND));
    EXPECT_EQ(notes[0].newItem, key);
    EXPECT_EQ(notes[0].newParam, 3);
    EXPECT_EQ(notes[0].newState & TVIS_EXPANDED, 0u);  // not yet
    EXPECT_EQ(notes[1].code, TVN_ITEMEXPANDEDW);
    EXPECT_EQ(notes[1].newState & TVIS_EXPANDED, UINT(TVIS_EXPANDED));
    EXPECT_EQ(State(key) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), UINT(TVIS_EXPANDED | TVIS_EXPANDEDONCE));

    // Once expanded, TVM_EXPAND no longer tells the parent.
    struct Case { UINT code; UINT expanded; } cases[] = {
        {TVE_COLLAPSE, 0}, {TVE_TOGGLE, TVIS_EXPANDED}, {TVE_TOGGLE, 0}, {TVE_EXPAND, TVIS_EXPANDED}};
    for (const Case& c : cases) {
        EXPECT_TRUE(TreeView_Expand(tree_, key, c.code));
        EXPECT_EQ(State(key) & TVIS_EXPANDED, c.expanded) << c.code;
        EXPECT_TRUE(Take().empty()) << c.code;
    }

    // Collapse and reset: the children go and the next expansion is a first one.
    EXPECT_TRUE(TreeView_Expand(tree_, key, TVE_COLLAPSE | TVE_COLLAPSERESET));
    EXPECT_EQ(Codes(), std::vector<UINT>{TVN_DELETEITEMW});
    // The reset clears TVIS_EXPANDEDONCE too, so children added later are announced again when the
    // item is expanded.
    EXPECT_EQ(State(key) & (TVIS_EXPANDED | TVIS_EXPANDEDONCE), 0u);
    EXPECT_EQ(Next(key, TVGN_CHILD), nullptr);
    // Nothing to expand: no notification.
    EXPECT_FALSE(TreeView_Expand(tree_, key, TVE_EXPAND));
    EXPECT_TRUE(Take().empty());
}

TEST_F(TreeTest, ExpansionFillsChildrenOnDemand)
{
    // An expand marker replaced by the real children while expanding, as a
    // registry tree fills itself; and an item whose children the parent
    // announces through TVN_GETDISPINFOW.
    HTREEITEM marked = Add(TVI_ROOT, u"marked");
    // A child with an empty label serves as the marker: it makes the item expandable until the
    // handler puts real children in its place.
    Add(marked, u"");
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPWSTR>(u"callback");
    insert.item.cChildren = I_CHILDRENCALLBACK;
    HTREEITEM callback = TreeView_InsertItem(tree_, &insert);
    HTREEITEM empty = Add(TVI_ROOT, u"empty");
    Add(empty, u"");
    handler_ = [this, marked, callback, empty](NMHDR* header) -> LRESULT {
        if (header->code == TVN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTVDISPINFOW*>(header);
            // Promises one child. Without it the callback item would have nothing to expand, and
            // its TVN_ITEMEXPANDINGW would not come.
            if (info->item.mask & TVIF_CHILDREN)
                info->item.cChildren = 1;
        }
        if (header->code != TVN_ITEMEXPANDINGW)
            return 0;
        HTREEITEM item = reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem;
        // The marker goes before the real children are added, or it would stay among them as an
        // empty label. The callback item has no child at this point, so first is null and nothing
        // is deleted.
        if (HTREEITEM first = Next(item, TVGN_CHILD); first && Text(first).empty())
            TreeView_DeleteItem(tree_, first);
        if (item != empty) {
            // Added in reverse on purpose: TVI_SORT puts Alpha ahead of zeta, the order checked
            // below.
            Add(item, u"zeta", TVI_SORT);
            Add(item, u"Alpha", TVI_SORT);
        }
        (void)marked;
        (void)callback;
        return 0;
    };
    for (HTREEITEM item : {marked, callback}) {
        EXPECT_TRUE(TreeView_Expand(tree_, item, TVE_EXPAND));
        EXPECT_EQ(Children(item), (Labels{u"Alpha", u"zeta"}));
        EXPECT_TRUE(State(item) & TVIS_EXPANDED);
    }
    // A marker with nothing behind it leaves the item without children or button.
    Take();
    TreeView_Expand(tree_, empty, TVE_EXPAND);
    // The deletion stands between the two because the handler removes the marker while the tree is
    // still asking.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_ITEMEXPANDINGW, TVN_DELETEITEMW, TVN_ITEMEXPANDEDW}));
    EXPECT_EQ(Next(empty, TVGN_CHILD), nullptr);
    // TVN_ITEMEXPANDEDW was sent, yet with no child left the item does not count as expanded.
    EXPECT_EQ(State(empty) & TVIS_EXPANDED, 0u);
    RECT r = Label(empty);
    TVHITTESTINFO hit{{r.left - 5, (r.top + r.bottom) / 2}, 0, nullptr};
    TreeView_HitTest(tree_, &hit);
    EXPECT_NE(hit.flags, UINT(TVHT_ONITEMBUTTON));
}

TEST_F(TreeTest, SelectionNotificationsAndVeto)
{
    HTREEITEM a = Add(TVI_ROOT, u"a", TVI_LAST, 1), b = Add(TVI_ROOT, u"b", TVI_LAST, 2);
    HTREEITEM b1 = Add(b, u"b1", TVI_LAST, 21);
    ASSERT_TRUE(TreeView_SelectItem(tree_, a));
    std::vector<Note> notes = Take();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].code, TVN_SELCHANGINGW);
    EXPECT_EQ(notes[0].action, UINT(TVC_UNKNOWN));
    EXPECT_EQ(notes[0].oldItem, nullptr);
    EXPECT_EQ(notes[0].newItem, a);
    EXPECT_EQ(notes[0].caret, nullptr);  // not selected yet while asked
    EXPECT_EQ(notes[1].code, TVN_SELCHANGEDW);
    EXPECT_EQ(notes[1].newParam, 1);
    EXPECT_EQ(notes[1].caret, a);
    EXPECT_TRUE(State(a) & TVIS_SELECTED);

    // The same item again: nothing to tell.
    EXPECT_TRUE(TreeView_SelectItem(tree_, a));
    EXPECT_TRUE(Take().empty());

    answers_[TVN_SELCHANGINGW] = 1;
    // The veto makes the call fail and stops it before TVN_SELCHANGEDW, so a stays selected.
    EXPECT_FALSE(TreeView_SelectItem(tree_, b));
    EXPECT_EQ(Codes(), std::vector<UINT>{TVN_SELCHANGINGW});
    EXPECT_EQ(Caret(), a);

    // Selecting a hidden child expands its parent, which is told.
    answers_.clear();
    ASSERT_TRUE(TreeView_SelectItem(tree_, b1));
    // The selection is settled first; b is expanded afterwards to bring b1 into view.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TVN_SELCHANGINGW, TVN_SELCHANGEDW, TVN_ITEMEXPANDINGW, TVN_ITEMEXPANDEDW}));
    EXPECT_TRUE(State(b) & TVIS_EXPANDED);
    EXPECT_FALSE(State(a) & TVIS_SELECTED);

    // Collapsing the parent of the selection selects the parent.
    TreeView_Expand(tree_, b, TVE_COLLAPSE);
    // b1 was selected and is now hidden, so the selection moves up to b.
    EXPECT_EQ(Caret(), b);
    ASSERT_TRUE(TreeView_SelectItem(tree_, nullptr));
    EXPECT_EQ(Caret(), nullptr);
}

TEST_F(TreeTest, HitTestsNameThePartUnderThePointAndRowsSpanTheTree)
{
    // Images 16 pixels wide give each item an icon just left of its label, which is where the
    // point ten pixels left of the label falls.
    HIMAGELIST images = ImageList_Create(16, 16, ILC_MASK, 4, 4);
    TreeView_SetImageList(tree_, images, TVSIL_NORMAL);
    HTREEITEM a = Add(TVI_ROOT, u"Device");
    HTREEITEM a1 = Add(a, u"HKEY_CURRENT_USER");
    HTREEITEM leaf = Add(a, u"leaf");
    // Gives a1 a child and with it a button; leaf stays without one. Rows 0, 1 and 2 are then a,
    // a1 and leaf.
    Add(a1, u"");
    TreeView_Expand(tree_, a, TVE_EXPAND);
    RECT label = Label(a1);
    int y = (label.top + label.bottom) / 2;
    int indent = int(SendMessageW(tree_, TVM_GETINDENT, 0, 0));
    int height = int(SendMessageW(tree_, TVM_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(tree_, &client);
    struct Case {
        // Row 1 is measured at its middle, y, so y + height lies on leaf. 3 * height + 4 is below
        // the last row but inside the window, hence TVHT_NOWHERE. client.right and client.bottom
        // are the first coordinates outside, hence TVHT_TORIGHT and TVHT_BELOW.
        POINT pt;
        UINT flags;
        HTREEITEM item;
    } cases[] = {
        {{label.left + 2, y}, TVHT_ONITEMLABEL, a1},
        {{label.right + 3, y}, TVHT_ONITEMRIGHT, a1},
        {{label.left - 10, y}, TVHT_ONITEMICON, a1},
        {{indent / 2, y}, TVHT_ONITEMBUTTON, a1},
        {{indent / 2, y + height}, TVHT_ONITEMINDENT, leaf},  // no children, no button
        {{2, height / 2}, TVHT_ONITEMICON, a},                 // the top item has no column
        {{20, 3 * height + 4}, TVHT_NOWHERE, nullptr},
        {{20, -1}, TVHT_ABOVE, nullptr},
        {{20, client.bottom}, TVHT_BELOW, nullptr},
        {{-1, 5}, TVHT_TOLEFT, nullptr},
        {{client.right, 5}, TVHT_TORIGHT, nullptr},
    };
    for (const Case& c : cases) {
        TVHITTESTINFO hit{c.pt, 0, nullptr};
        HTREEITEM found = TreeView_HitTest(tree_, &hit);
        EXPECT_EQ(hit.flags, c.flags) << c.pt.x << "," << c.pt.y;
        if (c.flags != TVHT_ONITEMINDENT || c.item) {
            EXPECT_EQ(found, c.item) << c.pt.x << "," << c.pt.y;
        }
        EXPECT_EQ(hit.hItem, found);
    }
    // The whole row and the label alone; no rectangle for a collapsed-away item.
    RECT row = ItemRectRequest(a1);
    // FALSE asks for the whole row, which spans the client area from 0 to its right edge, however
    // short the label.
    ASSERT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)));
    EXPECT_EQ(row.left, 0);
    EXPECT_EQ(row.right, client.right);
    EXPECT_EQ(row.top, label.top);
    EXPECT_EQ(row.bottom - row.top, height);
    // a1 was never expanded, so its child has no row and the request must fail.
    RECT hidden = ItemRectRequest(Next(a1, TVGN_CHILD));
    EXPECT_FALSE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&hidden)));
    EXPECT_EQ(TreeView_GetImageList(tree_, TVSIL_NORMAL), images);
    ImageList_Destroy(images);
}

}  // namespace
}  // namespace qev::test
