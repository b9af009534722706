/*
 * Puts the key tree and the value list into one top-level window and lets tests seed the registry,
 * drive the panes and read the controls back through window messages. Notifications arrive at
 * HostProc, which finds the live host through a file-wide pointer; OnNotify records the code and
 * then fills an expanding tree item, passes a newly selected key to the list, or hands it a
 * finished label edit. StartPaneProgram has to run before a host is built, since the window class
 * and window are created with AppInstance.
 */
#include "PaneHost.h"

#include <cstring>
#include <iterator>

#include <qev/script.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "resources/Icons.h"

namespace qev::test {

namespace {

const WCHAR kHostClass[] = u"QevPaneHost";
constexpr UINT kTreeId = 12000;
constexpr UINT kListId = 11000;

// HostProc's way to the host. It is a single pointer, so two hosts must not be alive at once: the
// second would take over the first one's notifications.
PaneHost* current = nullptr;

}  // namespace

void StartPaneProgram(bool japanese, bool icons)
{
    StartTestProgram(japanese);
    if (icons)
        RegisterIcons(AppInstance);
}

void PaneTest::SetUp()
{
    UseHeadlessScreen();
    DeviceTest::SetUp();
    StartPaneProgram(false);
}

void PutKey(HKEY root, const std::u16string& path)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

void PutValue(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type, const void* data,
              DWORD size)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

void PutString(HKEY root, const std::u16string& path, const std::u16string& name, const std::u16string& text)
{
    PutValue(root, path, name, REG_SZ, text.c_str(), DWORD((text.size() + 1) * sizeof(WCHAR)));
}

PaneHost::PaneHost()
{
    current = this;
    WNDCLASSW wc{};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = AppInstance;
    wc.lpszClassName = kHostClass;
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, kHostClass, u"Panes", WS_VISIBLE | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, AppInstance, nullptr);
    tree_.Create(window_, kTreeId);
    MoveWindow(tree_.Handle(), 0, 0, 240, 140, TRUE);
    tree_.ShowWindow(SW_SHOW);
    list_.Create(window_, kListId);
    MoveWindow(list_.Handle(), 0, 140, 240, 128, TRUE);
    list_.ShowWindow(SW_SHOW);
    // Runs after both panes exist, because notifications raised while filling go through OnNotify,
    // which reads both handles.
    tree_.Rebuild();
    SetFocus(tree_.Handle());
    device::PumpMessages();
}

PaneHost::~PaneHost()
{
    // The window goes while current and the pane members are still valid, so a notification sent
    // during destruction finds a live host.
    DestroyWindow(window_);
    current = nullptr;
}

int PaneHost::Count(UINT code) const
{
    int count = 0;
    for (UINT seen : notifications_)
        count += seen == code;
    return count;
}

LRESULT CALLBACK PaneHost::HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && current)
        return current->OnNotify(reinterpret_cast<const NMHDR*>(lParam));
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT PaneHost::OnNotify(const NMHDR* header)
{
    notifications_.push_back(header->code);
    if (header->hwndFrom == tree_.Handle()) {
        const NMTREEVIEWW* view = reinterpret_cast<const NMTREEVIEWW*>(header);
        // This notification comes before the item opens, so the keys added here are there when it
        // does. The zero returned below lets the expansion go on.
        if (header->code == TVN_ITEMEXPANDINGW && view->action == TVE_EXPAND)
            tree_.ExpandKey(view->itemNew.hItem);
        // TVC_UNKNOWN marks a selection made by program code rather than by stylus or key; the
        // list then keeps the key it has.
        if (header->code == TVN_SELCHANGEDW && view->action != TVC_UNKNOWN)
            ShowSelectedKey();
        return 0;
    }
    // The result decides the label: nonzero makes the control take the typed text, zero leaves the
    // old one.
    if (header->hwndFrom == list_.Handle() && header->code == LVN_ENDLABELEDITW)
        return list_.EndLabelEdit(reinterpret_cast<const NMLVDISPINFOW*>(header));
    return 0;
}

void PaneHost::ShowSelectedKey()
{
    HKEY root;
    WCHAR path[KeyTextSize];
    tree_.GetSelectedKey(&root, path);
    list_.SetKey(root, path);
}

std::string ItemLabel(HWND tree, HTREEITEM item)
{
    WCHAR label[KeyTextSize] = u"";
    TVITEMW tvi{};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = label;
    tvi.cchTextMax = KeyTextSize;
    TreeView_GetItem(tree, &tvi);
    return U8(label);
}

std::vector<std::string> ChildLabels(HWND tree, HTREEITEM parent)
{
    std::vector<std::string> labels;
    for (HTREEITEM child = TreeView_GetChild(tree, parent); child; child = TreeView_GetNextSibling(tree, child))
        labels.push_back(ItemLabel(tree, child));
    return labels;
}

HTREEITEM FindChild(HWND tree, HTREEITEM parent, const std::string& label)
{
    for (HTREEITEM child = TreeView_GetChild(tree, parent); child; child = TreeView_GetNextSibling(tree, child)) {
        if (ItemLabel(tree, child) == label)
            return child;
    }
    return nullptr;
}

// Each item is expanded before its children are searched, since OnNotify loads them during the
// expansion. Two labels expand the device item and then the first label's item; the item returned
// is itself left unexpanded. An empty list returns the device item.
HTREEITEM ExpandPath(HWND tree, const std::vector<std::string>& labels)
{
    HTREEITEM item = TreeView_GetRoot(tree);
    for (const std::string& label : labels) {
        TreeView_Expand(tree, item, TVE_EXPAND);
        item = FindChild(tree, item, label);
        if (!item)
            return nullptr;
    }
    return item;
}

RECT ItemLabelRect(HWND tree, HTREEITEM item)
{
    // The message takes the item in the rectangle's first bytes.
    RECT rect{};
    std::memcpy(&rect, &item, sizeof item);
    EXPECT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

std::vector<std::vector<std::string>> ListRows(HWND list)
{
    std::vector<std::vector<std::string>> rows;
    int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 2; ++column) {
            // Starts empty, so a cell the control does not fill reads as empty text; longer text
            // is cut to 4199 characters and a terminator.
            WCHAR text[4200] = u"";
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = text;
            item.cchTextMax = int(std::size(text));
            SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
            cells.push_back(U8(text));
        }
        rows.push_back(cells);
    }
    return rows;
}

RECT RowPartRect(HWND list, int row, int part)
{
    RECT rect{};
    rect.left = part;
    EXPECT_TRUE(SendMessageW(list, LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&rect)));
    return rect;
}

int RowImage(HWND list, int row)
{
    LVITEMW item{};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    // Stays -1 if the control fills nothing in, so a missing row cannot pass for one with image 0.
    item.iImage = -1;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.iImage;
}

std::vector<int> SelectedRows(HWND list)
{
    std::vector<int> rows;
    // The search excludes its start row, so -1 begins at row 0. With rows 0 and 2 selected, row
    // goes from -1 to 0, to 2, and back to -1, which ends the loop.
    for (int row = -1; (row = int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(row), LVNI_SELECTED))) >= 0;)
        rows.push_back(row);
    return rows;
}

}  // namespace qev::test
