// The tree view's keys and stylus: moving the selection, expanding and
// collapsing, taps on buttons and labels, double taps, and tap-and-hold
// as the Pocket PC shell recognises it, reported as NM_RCLICK.
#include <algorithm>

#include <aygshell.h>

#include "controls/controls.h"
#include "controls/treeview.h"

namespace qev::controls::tree {

namespace {

constexpr UINT_PTR kEditTimer = 1;   // a tap on the selected label waits for a double tap
constexpr UINT kEditDelay = 500;     // ms: the device's double-tap time
constexpr DWORD kSearchTime = 1000;  // ms after which typing starts a new search

void SelectRow(Tree& tree, int row)
{
    EnsureRows(tree);
    if (tree.rows.empty())
        return;
    row = std::max(0, std::min(row, int(tree.rows.size()) - 1));
    Select(tree, tree.rows[std::size_t(row)], TVC_BYKEYBOARD);
}

int CaretRow(Tree& tree)
{
    EnsureRows(tree);
    return tree.caret ? RowOf(tree, *tree.caret) : -1;
}

void ExpandAll(Tree& tree, Item& item)
{
    HWND hwnd = tree.hwnd;
    HTREEITEM handle = item.handle;
    Expand(tree, item, TVE_EXPAND, true, TVC_BYKEYBOARD);
    Item* expanded = IsWindow(hwnd) ? FindItem(tree, handle) : nullptr;
    if (!expanded)
        return;
    std::vector<HTREEITEM> children;
    for (Item* child : expanded->children)
        children.push_back(child->handle);
    for (HTREEITEM child : children)
        if (Item* c = IsWindow(hwnd) ? FindItem(tree, child) : nullptr)
            ExpandAll(tree, *c);
}

void Left(Tree& tree)
{
    Item* caret = tree.caret;
    if (!caret)
        return;
    if ((caret->state & TVIS_EXPANDED) && !caret->children.empty())
        Expand(tree, *caret, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
    else if (Item* parent = ParentItem(tree, *caret))
        Select(tree, parent, TVC_BYKEYBOARD);
}

void Right(Tree& tree)
{
    Item* caret = tree.caret;
    if (!caret)
        return;
    if (!(caret->state & TVIS_EXPANDED))
        Expand(tree, *caret, TVE_EXPAND, true, TVC_BYKEYBOARD);
    else if (!caret->children.empty())
        Select(tree, caret->children.front(), TVC_BYKEYBOARD);
}

LRESULT Notify(Tree& tree, UINT code)
{
    NMHDR header{};
    return Notify(tree, code, header);
}

bool StartsWith(const std::u16string& label, const std::u16string& typed)
{
    return label.size() >= typed.size() && _wcsnicmp(label.c_str(), typed.c_str(), typed.size()) == 0;
}

// The first shown item after `from` (or from `from` itself) whose label
// starts with the text, going round to the top.
Item* FindShown(Tree& tree, const std::u16string& text, int from, bool skipFrom)
{
    EnsureRows(tree);
    int count = int(tree.rows.size());
    for (int step = skipFrom ? 1 : 0; step <= count; ++step) {
        Item* item = tree.rows[std::size_t(((from + step) % count + count) % count)];
        if (StartsWith(TextOf(tree, *item), text))
            return item;
    }
    return nullptr;
}

// Typing selects the next shown item whose label starts with what was
// typed; the same letter again steps through such items.
void Search(Tree& tree, WCHAR ch)
{
    EnsureRows(tree);
    if (tree.rows.empty())
        return;
    DWORD now = DWORD(GetMessageTime());
    if (now - tree.typedAt > kSearchTime)
        tree.typed.clear();
    tree.typedAt = now;
    tree.typed += ch;
    int from = std::max(CaretRow(tree), 0);
    Item* found = FindShown(tree, tree.typed, from, tree.typed.size() == 1 && tree.caret);
    if (!found && tree.typed.find_first_not_of(ch) == std::u16string::npos) {
        tree.typed.assign(1, ch);
        found = FindShown(tree, tree.typed, from, tree.caret != nullptr);
    }
    if (found)
        Select(tree, found, TVC_BYKEYBOARD);
}

// After a press held still: the shell's tap-and-hold, or nothing.
bool Held(Tree& tree, POINT pt)
{
    SHRGINFO info{};
    info.cbSize = sizeof info;
    info.hwndClient = tree.hwnd;
    info.ptDown = pt;
    info.dwFlags = SHRG_RETURNCMD;
    return SHRecognizeGesture(&info) == GN_CONTEXTMENU;
}

// What a press or double press is on; true when that settled it (a button
// toggled its item).
bool Press(Tree& tree, LPARAM lParam, Item** item, UINT* flags)
{
    HWND hwnd = tree.hwnd;
    KillTimer(hwnd, kEditTimer);
    tree.editCandidate = nullptr;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return true;
    *item = HitTest(tree, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, flags);
    if (*item && (*flags & TVHT_ONITEMBUTTON)) {
        Expand(tree, **item, TVE_TOGGLE, true, TVC_BYMOUSE);
        return true;
    }
    return false;
}

}  // namespace

LRESULT KeyDown(Tree& tree, WPARAM key)
{
    HWND hwnd = tree.hwnd;
    NMTVKEYDOWN info{};
    info.wVKey = WORD(key);
    Notify(tree, TVN_KEYDOWN, info.hdr);
    // The answer only matters to incremental search; the keys act regardless.
    if (!IsWindow(hwnd))
        return 0;
    int row = CaretRow(tree), page = std::max(VisibleCount(tree) - 1, 1);
    switch (key) {
    case VK_UP: SelectRow(tree, row < 0 ? 0 : row - 1); break;
    case VK_DOWN: SelectRow(tree, row + 1); break;
    case VK_HOME: SelectRow(tree, 0); break;
    case VK_END: SelectRow(tree, int(tree.rows.size()) - 1); break;
    case VK_PRIOR: SelectRow(tree, row - page); break;
    case VK_NEXT: SelectRow(tree, row < 0 ? 0 : row + page); break;
    case VK_LEFT: Left(tree); break;
    case VK_RIGHT: Right(tree); break;
    case VK_BACK:
        if (Item* parent = tree.caret ? ParentItem(tree, *tree.caret) : nullptr)
            Select(tree, parent, TVC_BYKEYBOARD);
        break;
    case VK_RETURN: Notify(tree, NM_RETURN); break;
    case VK_ADD: return Char(tree, u'+');
    case VK_SUBTRACT: return Char(tree, u'-');
    case VK_MULTIPLY: return Char(tree, u'*');
    }
    return 0;
}

LRESULT Char(Tree& tree, WCHAR ch)
{
    Item* caret = tree.caret;
    bool expandKey = ch == u'+' || ch == u'-' || ch == u'*';
    if (!expandKey) {
        if (ch >= u' ')
            Search(tree, ch);
        return 0;
    }
    if (!caret)
        return 0;
    if (ch == u'+')
        Expand(tree, *caret, TVE_EXPAND, true, TVC_BYKEYBOARD);
    else if (ch == u'-')
        Expand(tree, *caret, TVE_COLLAPSE, true, TVC_BYKEYBOARD);
    else if (ch == u'*')
        ExpandAll(tree, *caret);
    return 0;
}

LRESULT StylusDown(Tree& tree, LPARAM lParam)
{
    HWND hwnd = tree.hwnd;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    bool hadFocus = GetFocus() == hwnd;  // a tap that only brings the focus edits nothing
    UINT flags;
    Item* item;
    if (Press(tree, lParam, &item, &flags))
        return 0;
    HTREEITEM handle = item ? item->handle : nullptr;
    if (Held(tree, pt)) {
        if (IsWindow(hwnd))
            Notify(tree, NM_RCLICK);
        return 0;
    }
    // NM_CLICK comes first, while the old item is still selected.
    if (!IsWindow(hwnd) || Notify(tree, NM_CLICK) || !IsWindow(hwnd))
        return 0;
    item = handle ? FindItem(tree, handle) : nullptr;
    bool full = (GetWindowLongW(hwnd, GWL_STYLE) & TVS_FULLROWSELECT) != 0;
    if (!item || !((flags & TVHT_ONITEM) || (full && (flags & (TVHT_ONITEMRIGHT | TVHT_ONITEMINDENT)))))
        return 0;
    bool wasSelected = item == tree.caret;
    Select(tree, item, TVC_BYMOUSE);
    if (wasSelected && hadFocus && (flags & TVHT_ONITEMLABEL) && (GetWindowLongW(hwnd, GWL_STYLE) & TVS_EDITLABELS)) {
        tree.editCandidate = item;
        SetTimer(hwnd, kEditTimer, kEditDelay, nullptr);
    }
    return 0;
}

LRESULT StylusDouble(Tree& tree, LPARAM lParam)
{
    HWND hwnd = tree.hwnd;
    UINT flags;
    Item* item;
    if (Press(tree, lParam, &item, &flags))
        return 0;
    HTREEITEM handle = item ? item->handle : nullptr;
    if (Notify(tree, NM_DBLCLK) || !IsWindow(hwnd))
        return 0;
    item = handle ? FindItem(tree, handle) : nullptr;
    if (item && (flags & TVHT_ONITEM))
        Expand(tree, *item, TVE_TOGGLE, true, TVC_BYMOUSE);
    return 0;
}

LRESULT RightButton(Tree& tree)
{
    HWND hwnd = tree.hwnd;
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    if (IsWindow(hwnd))
        Notify(tree, NM_RCLICK);
    return 0;
}

void EditTimer(Tree& tree)
{
    KillTimer(tree.hwnd, kEditTimer);
    Item* item = tree.editCandidate;
    tree.editCandidate = nullptr;
    if (item && item == tree.caret)
        EditLabel(tree, item);
}

}  // namespace qev::controls::tree
