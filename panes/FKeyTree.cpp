#include "panes/FKeyTree.h"

#include "app/AppValues.h"
#include "app/WaitCursor.h"
#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"
#include "resources/Icons.h"

namespace {

// Without WS_VISIBLE the tree stays hidden until the main window's layout shows it.
// TVS_SHOWSELALWAYS keeps the selected key marked while the value list has the focus.
constexpr DWORD TreeStyle = WS_CHILD | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS;

// Where the device keeps the label of its own item in the shell.
const WCHAR DeviceClassKey[] = u"{000214A0-0000-0000-C000-000000000046}";
const WCHAR DeviceNameValue[] = u"DisplayName";
const WCHAR DeviceLabelE[] = u"My Device";
const WCHAR DeviceLabelJ[] = u"ﾏｲ ﾃﾞﾊﾞｲｽ";

// The position here becomes the image index, so the order has to match DeviceImage, ClosedKeyImage
// and OpenKeyImage.
const UINT TreeIcons[] = {IDI_DEVICE, IDI_FOLDER_CLOSED, IDI_FOLDER_OPEN};

// Copies a text into a buffer of capacity characters; false, with the
// buffer empty, when it does not fit.
bool CopyText(WCHAR* out, DWORD capacity, const WCHAR* text)
{
    size_t length = wcslen(text);
    if (length >= capacity) {
        out[0] = 0;
        return false;
    }
    wcscpy(out, text);
    return true;
}

}  // namespace

FKeyTree::~FKeyTree()
{
    DeleteNodes();
}

HWND FKeyTree::Create(HWND parent, UINT id)
{
    HWND hwnd = CreateWindowExW(0, WC_TREEVIEWW, u"", TreeStyle, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AppInstance, nullptr);
    SetOwnedHandle(hwnd);
    if (m_images.Create(16, 16, ILC_MASK, 4, 4)) {
        for (UINT icon : TreeIcons)
            m_images.AddIcon(AppInstance, icon, 16, 16);
    }
    TreeView_SetImageList(hwnd, m_images.Handle(), TVSIL_NORMAL);
    return hwnd;
}

void FKeyTree::Rebuild()
{
    SendMessageW(WM_SETREDRAW, FALSE, 0);
    BeginWaitCursor();
    FillRoots();
    EndWaitCursor();
    SendMessageW(WM_SETREDRAW, TRUE, 0);
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

void FKeyTree::FillRoots()
{
    // The items go first, because their lParam points to the nodes that DeleteNodes drops.
    TreeView_DeleteItem(m_hWnd, TVI_ROOT);
    DeleteNodes();

    WCHAR label[KeyTextSize];
    GetRootLabel(label);
    HTREEITEM device = InsertItem(TVI_ROOT, TVI_LAST, label, DeviceImage, DeviceImage, 0);
    for (const RootKeyEntry& entry : RootKeys) {
        HTREEITEM item = InsertKey(device, new FKeyNode(entry.name, entry.handle, u""));
        AddExpandMarker(entry.handle, u"", item);
    }
    TreeView_Expand(m_hWnd, device, TVE_EXPAND);
    // The device item has no node, so GetSelectedKey answers false until a key is selected.
    TreeView_SelectItem(m_hWnd, device);
}

void FKeyTree::ExpandKey(HTREEITEM item)
{
    // A first child with a label means the item is filled already (or is
    // the device item); only the empty expand marker asks for reading.
    HTREEITEM marker = TreeView_GetChild(m_hWnd, item);
    if (!marker)
        return;
    WCHAR label[KeyTextSize] = u"";
    TVITEMW child{};
    child.mask = TVIF_TEXT;
    child.hItem = marker;
    child.pszText = label;
    child.cchTextMax = KeyTextSize;
    TreeView_GetItem(m_hWnd, &child);
    if (label[0])
        return;
    // The marker goes before the key is opened. If opening fails, the item is left without
    // children and the next call returns at the check above.
    TreeView_DeleteItem(m_hWnd, marker);

    const FKeyNode* node = NodeOf(item);
    if (!node)
        return;
    FRegKey key(node->Root());
    if (key.Open(node->Path()) != ERROR_SUCCESS)
        return;

    BeginWaitCursor();
    WCHAR name[KeyTextSize];
    WCHAR path[KeyTextSize];
    for (DWORD index = 0;; ++index) {
        // RegEnumKeyExW replaces length with the length of the name, so the capacity is set again
        // on each pass.
        DWORD length = KeyTextSize;
        if (RegEnumKeyExW(key.Handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        // A key too deep for the path buffers is left out rather than
        // shown under a cut path that names another key.
        if (!ChildKeyPath(path, KeyTextSize, node->Path(), name))
            continue;
        HTREEITEM added = InsertKey(item, new FKeyNode(name, node->Root(), path));
        AddExpandMarker(node->Root(), path, added);
    }
    key.Close();
    EndWaitCursor();
}

HTREEITEM FKeyTree::InsertKey(HTREEITEM parent, FKeyNode* node)
{
    m_nodes.emplace_back(node);
    return InsertItem(parent, TVI_SORT, node->Name(), ClosedKeyImage, OpenKeyImage, reinterpret_cast<LPARAM>(node));
}

// The subkey at index 0 is enough to tell whether the item needs an expand button. The label has
// to stay empty, since ExpandKey takes a labelled first child for a filled item. A key that cannot
// be opened gets no marker.
void FKeyTree::AddExpandMarker(HKEY root, const WCHAR* path, HTREEITEM item)
{
    FRegKey key(root);
    if (key.Open(path) != ERROR_SUCCESS)
        return;
    WCHAR name[KeyTextSize];
    DWORD length = KeyTextSize;
    if (RegEnumKeyExW(key.Handle(), 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
        InsertItem(item, TVI_LAST, u"", 0, 0, 0);
    key.Close();
}

// The path buffer must hold KeyTextSize characters. Both outputs are cleared first and the root is
// set last, so false comes with a null root and an empty path.
bool FKeyTree::GetSelectedKey(HKEY* root, WCHAR* path) const
{
    *root = nullptr;
    path[0] = 0;
    const FKeyNode* node = NodeOf(TreeView_GetSelection(m_hWnd));
    if (!node || !CopyText(path, KeyTextSize, node->Path()))
        return false;
    *root = node->Root();
    return true;
}

HTREEITEM FKeyTree::ShowKey(HKEY root, const WCHAR* path)
{
    HTREEITEM item = nullptr;
    for (HTREEITEM child = TreeView_GetChild(m_hWnd, TreeView_GetRoot(m_hWnd)); child && !item;
         child = TreeView_GetNextSibling(m_hWnd, child)) {
        const FKeyNode* node = NodeOf(child);
        if (node && node->Root() == root)
            item = child;
    }
    const WCHAR* rest = path;
    while (item && *rest) {
        const WCHAR* end = wcschr(rest, u'\\');
        size_t length = end ? size_t(end - rest) : wcslen(rest);
        if (!length || length >= KeyTextSize)
            return nullptr;
        WCHAR name[KeyTextSize];
        wcsncpy(name, rest, length);
        name[length] = 0;
        ExpandKey(item);
        TreeView_Expand(m_hWnd, item, TVE_EXPAND);
        item = ChildItem(item, *NodeOf(item), name);
        rest += length + (end ? 1 : 0);
    }
    if (!item)
        return nullptr;
    TreeView_SelectItem(m_hWnd, item);
    TreeView_EnsureVisible(m_hWnd, item);
    return item;
}

HTREEITEM FKeyTree::ChildItem(HTREEITEM parent, const FKeyNode& parentNode, const WCHAR* name)
{
    for (HTREEITEM child = TreeView_GetChild(m_hWnd, parent); child; child = TreeView_GetNextSibling(m_hWnd, child)) {
        const FKeyNode* node = NodeOf(child);
        if (node && _wcsicmp(node->Name(), name) == 0)
            return child;
    }
    WCHAR path[KeyTextSize];
    if (!ChildKeyPath(path, KeyTextSize, parentNode.Path(), name))
        return nullptr;
    HTREEITEM added = InsertKey(parent, new FKeyNode(name, parentNode.Root(), path));
    if (added)
        AddExpandMarker(parentNode.Root(), path, added);
    return added;
}

const FKeyNode* FKeyTree::NodeOf(HTREEITEM item) const
{
    if (!item || item == TreeView_GetRoot(m_hWnd))
        return nullptr;
    TVITEMW data{};
    data.mask = TVIF_PARAM;
    data.hItem = item;
    if (!TreeView_GetItem(m_hWnd, &data))
        return nullptr;
    return reinterpret_cast<const FKeyNode*>(data.lParam);
}

void FKeyTree::DeleteNodes()
{
    m_nodes.clear();
}

// Joins with a backslash, or takes the name alone when the parent is a root with an empty path.
// "Software" and "Apps" make 8 + 1 + 4 = 13 characters, so a capacity of 13 fails and 14 leaves
// room for the terminating zero.
bool FKeyTree::ChildKeyPath(WCHAR* out, DWORD capacity, const WCHAR* parentPath, const WCHAR* name)
{
    size_t parentLength = wcslen(parentPath);
    size_t length = (parentLength ? parentLength + 1 : 0) + wcslen(name);
    if (length >= capacity) {
        out[0] = 0;
        return false;
    }
    if (parentLength) {
        wcscpy(out, parentPath);
        out[parentLength] = u'\\';
        wcscpy(out + parentLength + 1, name);
    } else {
        wcscpy(out, name);
    }
    return true;
}

void FKeyTree::GetRootLabel(WCHAR* label)
{
    DWORD type = 0;
    DWORD size = (KeyTextSize - 1) * sizeof(WCHAR);
    LONG result = ReadRegValue(HKEY_CLASSES_ROOT, DeviceClassKey, DeviceNameValue, &type, reinterpret_cast<BYTE*>(label),
                               &size);
    // Only a text names the device (the bytes of a number would show as a
    // control character), and an empty one would leave the top item
    // without a label to tap.
    label[result == ERROR_SUCCESS && type == REG_SZ ? size / sizeof(WCHAR) : 0] = 0;
    if (!label[0])
        wcscpy(label, IsJapanese ? DeviceLabelJ : DeviceLabelE);
}

HTREEITEM FKeyTree::InsertItem(HTREEITEM parent, HTREEITEM after, const WCHAR* label, int image, int selectedImage,
                               LPARAM data)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    // The cast only suits the structure's type: the control copies the label, so callers may reuse
    // their buffers.
    insert.item.pszText = const_cast<LPWSTR>(label);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.lParam = data;
    return TreeView_InsertItem(m_hWnd, &insert);
}
