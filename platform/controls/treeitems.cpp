// Tree view items: their handles, insertion (sorted without regard to
// case when asked), deletion with its notifications, and the item fields
// of TVM_GETITEMW and TVM_SETITEMW.
#include <algorithm>
#include <cstdint>

#include "controls/controls.h"
#include "controls/treeview.h"
#include "crt/casefold.h"
#include "crt/handletable.h"

namespace qev::controls::tree {

namespace {

// The handle table of every tree's items: a slot index + 1 in the low 20
// bits and the slot's generation above them, so that a handle never
// reaches an item that replaced a deleted one, and never looks like TVI_.
constexpr std::uintptr_t kIndexBits = 20;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t(1) << kIndexBits) - 1;
// Eleven bits, which with the 20 index bits keep a handle below bit 31; FindItem turns away
// anything above that.
constexpr std::uintptr_t kGenerationMask = 0x7FF;

struct ItemEncoding {
    using Handle = HTREEITEM;
    static constexpr std::size_t kFirstSlot = 0;
    static constexpr std::size_t kMaxSlots = kIndexMask;  // slot + 1 fits the index bits
    static constexpr std::uint32_t kMaxGeneration = kGenerationMask;
    static constexpr std::size_t kSlotsBeforeReuse = 0;
    static constexpr bool kReuseOldestFirst = false;
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned)
    {
        return (std::uintptr_t(generation) << kIndexBits) | (slot + 1);
    }
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
    {
        if ((value >> 31) != 0 || (value & kIndexMask) == 0)
            return false;
        slot = (value & kIndexMask) - 1;
        generation = std::uint32_t(value >> kIndexBits) & kGenerationMask;
        kind = 0;
        return true;
    }
    static void Refuse() {}  // tree messages answer a bad item with FALSE or NULL
};

using ItemTable = crt::HandleTable<std::unique_ptr<Item>, ItemEncoding>;

ItemTable& Table()
{
    static ItemTable& items = *new ItemTable;
    return items;
}

Item* NewItem(HWND owner)
{
    auto item = std::make_unique<Item>();
    Item* made = item.get();
    made->owner = owner;
    HTREEITEM handle = Table().Insert(std::move(item));
    if (!handle)
        return nullptr;  // the table was full and did not keep the item
    made->handle = handle;
    return made;
}

void FreeItem(Item* item)
{
    Table().Remove(item->handle);
}

// Labels compare as the documented control sorts them: without regard to case.
int Compare(std::u16string_view a, std::u16string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        char16_t x = crt::FoldCase(a[i]), y = crt::FoldCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one label begins the other, the shorter comes first: "tree" before "Trees".
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A callback label counts as empty, even when TextOf has left an answer in item.text, so the order
// does not hang on what the program last said.
std::u16string_view SortKey(const Item& item)
{
    return item.textCallback ? std::u16string_view() : std::u16string_view(item.text);
}

// Where TVI_SORT puts a label: after the last sibling that does not sort
// after it. Siblings kept in order are bisected; others are walked.
std::size_t SortedPosition(const Item& parent, std::u16string_view text)
{
    const std::vector<Item*>& c = parent.children;
    if (parent.childrenSorted) {
        // An equal label goes after those already there: "B" among "a", "b", "b", "c" gets
        // position 3.
        auto at = std::upper_bound(c.begin(), c.end(), text,
                                   [](std::u16string_view t, const Item* s) { return Compare(t, SortKey(*s)) < 0; });
        return std::size_t(at - c.begin());
    }
    // Without order the first sibling that sorts after the label decides: "b" goes before "d" in
    // "d", "a", at position 0.
    for (std::size_t i = 0; i < c.size(); ++i)
        if (Compare(text, SortKey(*c[i])) < 0)
            return i;
    return c.size();
}

// Where an insertion goes among the parent's children; false for an
// insert-after handle that is not one of them.
bool Position(Tree& tree, Item& parent, HTREEITEM after, std::u16string_view text, std::size_t* at)
{
    if (after == TVI_LAST || after == nullptr) {
        *at = parent.children.size();
    } else if (after == TVI_FIRST) {
        *at = 0;
    } else if (after == TVI_SORT) {
        *at = SortedPosition(parent, text);
    } else {
        // A handle that is stale, from another tree or under another parent makes the insertion
        // fail.
        Item* sibling = FindItem(tree, after);
        if (!sibling || sibling->parent != &parent)
            return false;
        *at = IndexOf(*sibling) + 1;
    }
    return true;
}

// The callback value is a marker, not a string, so it is compared and not read. A null text gives
// an empty label.
void StoreText(Item& item, const WCHAR* text)
{
    item.textCallback = text == LPSTR_TEXTCALLBACKW;
    item.text = (text && !item.textCallback) ? text : u"";
    item.textWidth = -1;
}

// The callback value is negative and has to be tested before the sign. Auto is not set here;
// Insert and Unlink bring it back.
void StoreChildren(Item& item, int children)
{
    item.childrenMode = children == I_CHILDRENCALLBACK ? ChildrenMode::Callback
                        : children > 0                 ? ChildrenMode::Some
                                                       : ChildrenMode::None;
}

// The images, item data and children count of an insertion or TVM_SETITEMW.
void StoreFields(Item& item, const TVITEMW& tvi)
{
    // Fields outside the mask keep their values. I_IMAGECALLBACK is stored as it is and answered
    // later by ImageOf.
    if (tvi.mask & TVIF_IMAGE)
        item.image = tvi.iImage;
    if (tvi.mask & TVIF_SELECTEDIMAGE)
        item.selectedImage = tvi.iSelectedImage;
    if (tvi.mask & TVIF_PARAM)
        item.param = tvi.lParam;
    if (tvi.mask & TVIF_CHILDREN)
        StoreChildren(item, tvi.cChildren);
}

void Unlink(Tree& tree, Item& item)
{
    Item& parent = *item.parent;
    // IndexOf renumbers the siblings first if their indices are out of date, so the right entry is
    // erased.
    std::size_t at = IndexOf(item);
    parent.children.erase(parent.children.begin() + std::ptrdiff_t(at));
    // Only the siblings after it move; deleting from the end moves none.
    if (at < parent.children.size())
        parent.indicesValid = false;
    // A parent without children left shows no button and is not expanded.
    if (parent.children.empty() && &parent != &tree.root) {
        // With Auto, HasButton goes by the real children, of which there are now none.
        parent.childrenMode = ChildrenMode::Auto;
        parent.state &= ~UINT(TVIS_EXPANDED);
    }
}

// Deletes the item's subtree, children first, each after its notification.
void DeleteSubtree(Tree& tree, Item* item)
{
    // Taking the last child each time leaves the other indices valid, so a long list is not
    // renumbered for every deletion.
    while (!item->children.empty())
        DeleteSubtree(tree, item->children.back());
    // Sent while the item is still linked and its handle still works, so the program can read it
    // while it is told.
    NotifyTree(tree, TVN_DELETEITEMW, 0, item, nullptr);
    // These clear the pointers the tree keeps to the item before it is freed. The edited item is
    // not among them, because Delete and DeleteAll drop the edit beforehand.
    if (tree.editCandidate == item)
        tree.editCandidate = nullptr;
    if (tree.dropHilite == item)
        tree.dropHilite = nullptr;
    if (tree.caret == item)
        tree.caret = nullptr;
    if (tree.top == item)
        tree.top = nullptr;
    // Has to come before FreeItem, as it reads the item's parent and index.
    Unlink(tree, *item);
    --tree.count;
    FreeItem(item);
}

// The item to select when the selected one goes with `gone`: its next
// sibling, else the previous one, else its parent.
Item* Successor(const Tree& tree, Item& gone)
{
    // Of A, B and C, deleting B selects C and deleting C selects B. An only child gives way to its
    // parent, and a lone top-level item to null.
    if (Item* next = NextSibling(gone))
        return next;
    if (Item* previous = PreviousSibling(gone))
        return previous;
    return ParentItem(tree, gone);
}

}  // namespace

Tree::~Tree()
{
    // Sends no notifications; it only returns the items' slots to the shared table.
    FreeAll(*this);
}

// The root is a holder for the top-level items, not an item the program knows, so it is given as
// null.
Item* ParentItem(const Tree& tree, const Item& item)
{
    return item.parent == &tree.root ? nullptr : item.parent;
}

Item* FindItem(const Tree& tree, HTREEITEM handle)
{
    std::unique_ptr<Item>* held = Table().Peek(handle);
    Item* item = held ? held->get() : nullptr;
    return item && item->owner == tree.hwnd ? item : nullptr;
}

// Null has two meanings, told apart by `ok`: true for the root, false for a handle that names no
// item of this tree.
Item* ParentOf(const Tree& tree, HTREEITEM handle, bool* ok)
{
    *ok = true;
    if (!handle || handle == TVI_ROOT)
        return nullptr;
    Item* item = FindItem(tree, handle);
    *ok = item != nullptr;
    return item;
}

// Indices are renumbered only when asked for, so a run of insertions in the middle costs one pass
// at the next call instead of one each.
std::size_t IndexOf(Item& item)
{
    Item* parent = item.parent;
    if (parent && !parent->indicesValid) {
        for (std::size_t i = 0; i < parent->children.size(); ++i)
            parent->children[i]->index = i;
        parent->indicesValid = true;
    }
    return item.index;
}

Item* NextSibling(Item& item)
{
    const std::vector<Item*>& siblings = item.parent->children;
    std::size_t i = IndexOf(item) + 1;
    return i < siblings.size() ? siblings[i] : nullptr;
}

Item* PreviousSibling(Item& item)
{
    std::size_t i = IndexOf(item);
    return i > 0 ? item.parent->children[i - 1] : nullptr;
}

// An item is not its own ancestor, and a null item has none.
bool IsAncestor(const Item* ancestor, const Item* item)
{
    for (const Item* p = item ? item->parent : nullptr; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

Item* Insert(Tree& tree, const TVINSERTSTRUCTW& insert)
{
    bool ok;
    Item* parentItem = ParentOf(tree, insert.hParent, &ok);
    if (!ok)
        return nullptr;
    Item& parent = parentItem ? *parentItem : tree.root;
    const TVITEMW& tvi = insert.item;
    std::u16string_view text = (tvi.mask & TVIF_TEXT) && tvi.pszText && tvi.pszText != LPSTR_TEXTCALLBACKW
                                   ? std::u16string_view(tvi.pszText)
                                   : std::u16string_view();
    std::size_t at;
    // All that depends on the program's handles is checked before an item is made, so a refused
    // insertion uses up no slot.
    if (!Position(tree, parent, insert.hInsertAfter, text, &at))
        return nullptr;
    Item* item = NewItem(tree.hwnd);
    if (!item)
        return nullptr;
    item->parent = &parent;
    item->level = parentItem ? parentItem->level + 1 : 0;
    if (tvi.mask & TVIF_TEXT)
        StoreText(*item, tvi.pszText);
    StoreFields(*item, tvi);
    // The selection is kept by tree.caret and Select, so an insertion cannot claim it through the
    // state.
    if (tvi.mask & TVIF_STATE)
        item->state = tvi.state & tvi.stateMask & ~UINT(TVIS_SELECTED | TVIS_EXPANDEDONCE);
    std::vector<Item*>& c = parent.children;
    // While the order holds, comparing with the two neighbours is enough, and it has to be done
    // before the insertion moves them. Adding "b" last after "a", "c" ends the order, and TVI_SORT
    // walks the siblings from then on.
    if (parent.childrenSorted && ((at > 0 && Compare(SortKey(*c[at - 1]), text) > 0) ||
                                  (at < c.size() && Compare(text, SortKey(*c[at])) > 0)))
        parent.childrenSorted = false;
    // An item added at the end moves no sibling, so its index can be set directly and the others
    // stay valid.
    if (at == c.size()) {
        item->index = at;
    } else {
        parent.indicesValid = false;
    }
    c.insert(c.begin() + std::ptrdiff_t(at), item);
    ++tree.count;
    // Under a collapsed parent only the parent's first child changes what shows.
    bool shows = !parentItem || (parentItem->state & TVIS_EXPANDED) || c.size() == 1 ||
                 parentItem->childrenMode != ChildrenMode::Auto;
    // Has to follow `shows`, which reads the old mode. From here the real children decide about
    // the button.
    if (parentItem)
        parentItem->childrenMode = ChildrenMode::Auto;
    // Filling a collapsed branch skips this work after its first child.
    if (shows)
        Changed(tree);
    return item;
}

void Delete(Tree& tree, Item* item)
{
    // Done first, so that the edit does not keep a pointer into the subtree.
    if (tree.editing.item && (tree.editing.item == item || IsAncestor(item, tree.editing.item)))
        DropEdit(tree);
    if (tree.caret && (tree.caret == item || IsAncestor(item, tree.caret))) {
        HTREEITEM handle = item->handle;
        // The selection moves out of the subtree while all of its items still exist. This runs
        // program code, hence the lookup by handle after it.
        Select(tree, Successor(tree, *item), TVC_UNKNOWN);
        if (!(item = FindItem(tree, handle)))
            return;  // the parent deleted it while told of the selection
        if (tree.caret == item || IsAncestor(item, tree.caret))
            tree.caret = nullptr;  // the program refused; the item goes all the same
    }
    DeleteSubtree(tree, item);
    Changed(tree);
}

void DeleteAll(Tree& tree)
{
    DropEdit(tree);
    // The selection is dropped without a notification, though each item still gets its own for the
    // deletion.
    tree.caret = nullptr;
    while (!tree.root.children.empty())
        DeleteSubtree(tree, tree.root.children.back());
    // An empty list is in order, so TVI_SORT can bisect again.
    tree.root.childrenSorted = true;
    tree.top = nullptr;
    tree.xOffset = 0;
    Changed(tree);
}

void FreeAll(Tree& tree)
{
    std::vector<Item*> pending(tree.root.children.begin(), tree.root.children.end());
    while (!pending.empty()) {
        Item* item = pending.back();
        pending.pop_back();
        // The children are put on the list before their parent is freed, as its own list goes with
        // it. Nothing is unlinked one by one; the root's list is cleared at the end.
        pending.insert(pending.end(), item->children.begin(), item->children.end());
        FreeItem(item);
    }
    tree.root.children.clear();
    tree.count = 0;
    tree.caret = tree.dropHilite = tree.top = tree.editCandidate = nullptr;
}

bool HasButton(Tree& tree, Item& item)
{
    switch (item.childrenMode) {
    case ChildrenMode::Auto: return !item.children.empty();
    case ChildrenMode::None: return false;
    case ChildrenMode::Some: return true;
    case ChildrenMode::Callback: break;
    }
    // The answer is not stored, so the program is asked at each call.
    NMTVDISPINFOW info{};
    FillItem(info.item, &item);
    info.item.mask = TVIF_CHILDREN;
    Notify(tree, TVN_GETDISPINFOW, info.hdr);
    return info.item.cChildren != 0;
}

// Returns the item's own string, which the next call for a callback label replaces; a caller that
// needs it longer copies it, as EditLabel does.
const std::u16string& TextOf(Tree& tree, Item& item)
{
    if (!item.textCallback)
        return item.text;
    constexpr int kCapacity = 260;
    WCHAR buffer[kCapacity] = {};
    NMTVDISPINFOW info{};
    FillItem(info.item, &item);
    info.item.mask = TVIF_TEXT;
    info.item.pszText = buffer;
    info.item.cchTextMax = kCapacity;
    Notify(tree, TVN_GETDISPINFOW, info.hdr);
    // Ends the text even if the program filled the whole buffer.
    buffer[kCapacity - 1] = 0;
    // The program may point pszText at a string of its own instead of filling the buffer; null
    // counts as empty.
    const WCHAR* text = info.item.pszText ? info.item.pszText : u"";
    // The answer is kept for this drawing; TVIF_DI_SETITEM keeps it for good.
    item.text = text;
    item.textWidth = -1;
    if (info.item.mask & TVIF_DI_SETITEM)
        item.textCallback = false;
    return item.text;
}

int ImageOf(Tree& tree, Item& item, bool selected)
{
    int image = selected ? item.selectedImage : item.image;
    if (image != I_IMAGECALLBACK)
        return image;
    NMTVDISPINFOW info{};
    FillItem(info.item, &item);
    info.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
    Notify(tree, TVN_GETDISPINFOW, info.hdr);
    // The answer serves this call alone unless TVIF_DI_SETITEM is set; then it replaces
    // I_IMAGECALLBACK and the program is not asked again.
    image = selected ? info.item.iSelectedImage : info.item.iImage;
    if (info.item.mask & TVIF_DI_SETITEM)
        (selected ? item.selectedImage : item.image) = image;
    return image;
}

bool GetItem(Tree& tree, TVITEMW& tvi)
{
    Item* item = FindItem(tree, tvi.hItem);
    if (!item)
        return false;
    if (tvi.mask & TVIF_TEXT) {
        if (!tvi.pszText || tvi.cchTextMax <= 0)
            return true;
        CopyTextOut(TextOf(tree, *item), tvi.pszText, tvi.cchTextMax);
    }
    // Images are handed back as stored, so I_IMAGECALLBACK is not resolved here, whereas a
    // callback text is asked for.
    if (tvi.mask & TVIF_IMAGE)
        tvi.iImage = item->image;
    if (tvi.mask & TVIF_SELECTEDIMAGE)
        tvi.iSelectedImage = item->selectedImage;
    if (tvi.mask & TVIF_PARAM)
        tvi.lParam = item->param;
    // The whole state is returned, whatever stateMask holds.
    if (tvi.mask & TVIF_STATE)
        tvi.state = item->state;
    if (tvi.mask & TVIF_CHILDREN)
        tvi.cChildren = item->childrenMode == ChildrenMode::Callback ? I_CHILDRENCALLBACK
                        : item->childrenMode == ChildrenMode::Auto   ? (item->children.empty() ? 0 : 1)
                        : item->childrenMode == ChildrenMode::Some   ? 1
                                                                     : 0;
    return true;
}

bool SetItem(Tree& tree, const TVITEMW& tvi)
{
    Item* item = FindItem(tree, tvi.hItem);
    if (!item)
        return false;
    if (tvi.mask & TVIF_TEXT) {
        StoreText(*item, tvi.pszText);
        // The new label may break the order; no comparison is made, the siblings just count as
        // unsorted.
        item->parent->childrenSorted = false;
    }
    StoreFields(*item, tvi);
    if (tvi.mask & TVIF_STATE) {
        // The selection belongs to TVM_SELECTITEM; the rest is the program's.
        UINT mask = tvi.stateMask & ~UINT(TVIS_SELECTED);
        // Bits outside the mask stay: an expanded item given TVIS_BOLD with a mask of TVIS_BOLD is
        // then both expanded and bold.
        item->state = (item->state & ~mask) | (tvi.state & mask);
    }
    Changed(tree);
    return true;
}

}  // namespace qev::controls::tree
