// The tree view's state as its files share it: items with their handles,
// the rows the expanded items show, and the functions of each part.
// Internal to platform/controls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <commctrl.h>

namespace qev::controls::tree {

// Whether an item shows a button: from its children, as the program said,
// or as the parent answers TVN_GETDISPINFOW.
enum class ChildrenMode { Auto, None, Some, Callback };

struct Item {
    HTREEITEM handle = nullptr;
    HWND owner = nullptr;            // the tree holding it
    Item* parent = nullptr;          // the tree's root for top-level items
    std::vector<Item*> children;     // in order
    std::size_t index = 0;           // position among the parent's children, while indicesValid
    std::u16string text;
    bool textCallback = false;       // LPSTR_TEXTCALLBACKW: the parent supplies the text
    int image = 0, selectedImage = 0;
    UINT state = 0;                  // TVIS_ flags
    LPARAM param = 0;
    ChildrenMode childrenMode = ChildrenMode::Auto;
    bool indicesValid = true;        // children[i]->index == i
    bool childrenSorted = true;      // children in ascending order, so sorted insertion may bisect
    int level = 0;
    int row = -1;                    // the row it shows on, while rowsStamp is the tree's
    unsigned rowsStamp = 0;
    int textWidth = -1;              // measured label width, -1 until measured
};

struct Editing {
    HWND edit = nullptr;             // the label edit, while one is open
    Item* item = nullptr;
    WNDPROC editProc = nullptr;      // the edit's own procedure, under ours
    bool ending = false;             // TVN_ENDLABELEDITW is on its way
};

struct Tree {
    HWND hwnd = nullptr;
    Item root;                       // the invisible parent of the top-level items
    std::size_t count = 0;           // items, TVM_GETCOUNT
    Item* caret = nullptr;           // the selected item
    Item* dropHilite = nullptr;
    Item* top = nullptr;             // the first item shown at the top of the client area
    int topRow = 0;                  // its row, and the row kept when it goes
    std::vector<Item*> rows;         // the items in the expanded chain, top to bottom
    bool rowsValid = true;
    unsigned rowsStamp = 1;          // moves on with every new set of rows, so old rows need no clearing
    int xOffset = 0;                 // horizontal scroll, pixels
    HIMAGELIST images = nullptr;     // TVSIL_NORMAL
    HIMAGELIST stateImages = nullptr;
    HFONT font = nullptr;            // nullptr: the device's GUI font
    int itemHeight = 0;              // pixels, from the font and the images
    int indent = 0;
    int dpi = 96;                    // the screen's, for the sizes of lines and buttons
    bool redraw = true;              // WM_SETREDRAW
    bool focused = false;
    bool scrollbarsValid = false;
    Editing editing;
    Item* editCandidate = nullptr;   // tapped while selected: the label edit waits for the double-tap time
    std::u16string typed;            // incremental search: the characters typed so far
    DWORD typedAt = 0;               // and when the last of them came

    ~Tree();
};

// Items and their handles (treeitems.cpp).
Item* FindItem(const Tree& tree, HTREEITEM handle);     // nullptr for stale and foreign handles
Item* ParentOf(const Tree& tree, HTREEITEM handle, bool* ok);  // TVI_ROOT and nullptr: the root
Item* ParentItem(const Tree& tree, const Item& item);   // nullptr for top-level items
Item* Insert(Tree& tree, const TVINSERTSTRUCTW& insert);
void Delete(Tree& tree, Item* item);                    // with TVN_DELETEITEMW for each
void DeleteAll(Tree& tree);
void FreeAll(Tree& tree);                               // without notifications
std::size_t IndexOf(Item& item);
Item* NextSibling(Item& item);
Item* PreviousSibling(Item& item);
bool HasButton(Tree& tree, Item& item);
const std::u16string& TextOf(Tree& tree, Item& item);   // asks the parent for callback text
int ImageOf(Tree& tree, Item& item, bool selected);
bool GetItem(Tree& tree, TVITEMW& tvi);
bool SetItem(Tree& tree, const TVITEMW& tvi);
bool IsAncestor(const Item* ancestor, const Item* item);

// The window's state and the parent's notifications (treeview.cpp).
Tree* TreeOf(HWND hwnd);                                // nullptr for any other window
LRESULT Notify(Tree& tree, UINT code, NMHDR& header);
LRESULT NotifyTree(Tree& tree, UINT code, UINT action, Item* oldItem, Item* newItem);
void FillItem(TVITEMW& tvi, const Item* item);
bool Select(Tree& tree, Item* item, UINT action);
bool Expand(Tree& tree, Item& item, UINT code, bool notify, UINT cause);
void Changed(Tree& tree);                               // rows and scroll bars out of date, repaint

// Rows, geometry and scrolling (treelayout.cpp).
void Measure(Tree& tree);                               // item height and indent
HFONT FontOf(const Tree& tree);                         // the font set, else the device's GUI font
void EnsureRows(Tree& tree);
// The item's row, -1 when it is collapsed away; call EnsureRows first.
inline int RowOf(const Tree& tree, const Item& item)
{
    return item.rowsStamp == tree.rowsStamp ? item.row : -1;
}
int ClientHeight(const Tree& tree);
int ClientWidth(const Tree& tree);
int TopRow(Tree& tree);
int VisibleCount(Tree& tree);                           // rows wholly inside the client area
void SetTopRow(Tree& tree, int row);
bool EnsureVisible(Tree& tree, Item& item);
int IndentColumns(const Tree& tree, const Item& item);  // columns of lines and buttons left of the image
int LabelLeft(Tree& tree, const Item& item);            // client x of the image or label column
int TextWidth(Tree& tree, Item& item);
RECT LabelRect(Tree& tree, Item& item);                 // client coordinates; needs the item's row
bool ItemRect(Tree& tree, Item& item, bool textOnly, RECT* rect);
Item* HitTest(Tree& tree, POINT pt, UINT* flags);
void UpdateScrollBars(Tree& tree);
LRESULT Scroll(Tree& tree, int code, bool vertical);
int Scaled(const Tree& tree, int pixelsAt96);

// Painting (treepaint.cpp).
void Paint(Tree& tree);

// Label editing (treeedit.cpp).
HWND EditLabel(Tree& tree, Item* item);
void EndEdit(Tree& tree, bool cancel);
void DropEdit(Tree& tree);                              // closes the edit without notifications

// Keys and the stylus (treeinput.cpp).
LRESULT KeyDown(Tree& tree, WPARAM key);
LRESULT Char(Tree& tree, WCHAR ch);
LRESULT StylusDown(Tree& tree, LPARAM lParam);
LRESULT StylusDouble(Tree& tree, LPARAM lParam);
LRESULT RightButton(Tree& tree);
void EditTimer(Tree& tree);

// The device script's view of trees (treecontent.cpp).
void RegisterTreeContent();

}  // namespace qev::controls::tree
