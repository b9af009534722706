// Trees as the device script sees them: the labels on the screen for
// tap-text, and every item with its level, state and place for the
// window-tree dump.
#include "controls/treeview.h"
#include "user/content.h"

namespace qev::controls::tree {

namespace {

// Gives the item's label in screen coordinates. An item without a row, such as one under a
// collapsed parent, returns false and leaves *rect untouched.
bool ScreenRect(Tree& tree, Item& item, RECT* rect)
{
    if (RowOf(tree, item) < 0)
        return false;
    *rect = LabelRect(tree, item);
    POINT corner{rect->left, rect->top};
    // Only the corner is converted; the rectangle then moves by the same distance and keeps its
    // size. With the client origin at (100, 50), a corner at (40, 20) becomes (140, 70), an offset
    // of 100 and 50.
    ClientToScreen(tree.hwnd, &corner);
    OffsetRect(rect, corner.x - rect->left, corner.y - rect->top);
    return true;
}

// Recurses through all children, collapsed ones included; TextOf may notify the parent window to
// get a callback label.
void DescribeItems(Tree& tree, const Item& parent, user::JsonWriter& json)
{
    json.Key("items");
    json.BeginArray();
    for (Item* item : parent.children) {
        json.BeginObject();
        json.Key("text");
        json.String(TextOf(tree, *item));
        json.Key("level");
        json.Number(item->level);
        json.Key("selected");
        json.Bool(item == tree.caret);
        json.Key("expanded");
        json.Bool((item->state & TVIS_EXPANDED) != 0);
        RECT r;
        if (ScreenRect(tree, *item, &r)) {
            json.Key("rect");
            json.BeginArray();
            // Written as left, top, width, height: edges 40, 20, 100, 36 give 40, 20, 60, 16.
            for (LONG v : {r.left, r.top, r.right - r.left, r.bottom - r.top})
                json.Number(v);
            json.EndArray();
        }
        // A leaf gets no "items" key, while the root call writes one even for an empty tree.
        if (!item->children.empty())
            DescribeItems(tree, *item, json);
        json.EndObject();
    }
    json.EndArray();
}

class TreeContent : public user::ContentProvider {
public:
    // The labels of the rows inside the client area.
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        Tree* tree = TreeOf(hwnd);
        if (!tree)
            return;
        int top = TopRow(*tree), shown = VisibleCount(*tree);
        for (int row = top; row < top + shown && row < int(tree->rows.size()); ++row) {
            Item& item = *tree->rows[std::size_t(row)];
            RECT r;
            if (ScreenRect(*tree, item, &r))
                out.push_back(user::VisibleItem{TextOf(*tree, item), r});
        }
    }
    void Describe(HWND hwnd, user::JsonWriter& json) override
    {
        Tree* tree = TreeOf(hwnd);
        if (!tree)
            return;
        EnsureRows(*tree);
        DescribeItems(*tree, tree->root, json);
    }
};

}  // namespace

void RegisterTreeContent()
{
    // Never deleted, so the registered pointer stays valid until the process ends.
    static TreeContent& content = *new TreeContent;
    user::RegisterContentProvider(WC_TREEVIEWW, &content);
}

}  // namespace qev::controls::tree
