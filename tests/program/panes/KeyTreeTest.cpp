// The key tree in a plain window on a fresh device: the device item and the
// four roots, the device's label, subkeys read on first expansion in sorted
// order, the keys the items name, and a rebuild after outside changes.
#include <optional>
#include <string>
#include <vector>

#include <qev/resources.h>
#include <qev/script.h>

#include "PaneHost.h"
#include "app/AppValues.h"
#include "registry/KeyPaths.h"

namespace qev::test {
namespace {

using Labels = std::vector<std::string>;

// The key directly under HKEY_CLASSES_ROOT whose DisplayName value can replace the built-in label
// of the device item.
const WCHAR kDeviceClass[] = u"{000214A0-0000-0000-C000-000000000046}";

// Reads everything about an item except its text, which ItemLabel supplies. A failed read is
// recorded as a test failure but does not stop the test, and the caller then sees the fields as
// they were initialised here.
TVITEMW ItemOf(HWND tree, HTREEITEM item)
{
    TVITEMW tvi{};
    tvi.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    tvi.hItem = item;
    // The control returns only the state bits named in the mask, so all are requested; otherwise
    // Expanded could read a bit that was never filled in.
    tvi.stateMask = 0xFFFFFFFF;
    EXPECT_TRUE(TreeView_GetItem(tree, &tvi));
    return tvi;
}

bool Expanded(HWND tree, HTREEITEM item)
{
    return (ItemOf(tree, item).state & TVIS_EXPANDED) != 0;
}

// A key item carries a pointer to its FKeyNode in lParam. The device item carries 0 there, so this
// returns null for it.
const FKeyNode* NodeOf(HWND tree, HTREEITEM item)
{
    return reinterpret_cast<const FKeyNode*>(ItemOf(tree, item).lParam);
}

class KeyTreeTest : public PaneTest {
protected:
    HWND Tree() { return host_->Tree().Handle(); }
    HTREEITEM Device() { return TreeView_GetRoot(Tree()); }
    HTREEITEM Root(const std::string& name) { return FindChild(Tree(), Device(), name); }

    // Empty until a test calls emplace, so that the registry, the language and the resources can
    // be prepared before the tree is built. The helpers above dereference it and must not be
    // called earlier. Loops reset it to build a new tree for each case.
    std::optional<PaneHost> host_;
};

TEST_F(KeyTreeTest, TheDeviceItemHoldsTheFourRoots)
{
    host_.emplace();
    HWND tree = Tree();
    EXPECT_EQ(GetDlgCtrlID(tree), 12000);
    // Visibility is masked off, so the comparison covers the remaining style bits exactly: an
    // added or a lost style fails the test.
    EXPECT_EQ(DWORD(GetWindowLongW(tree, GWL_STYLE)) & ~WS_VISIBLE, 0x4001002Bu);
    EXPECT_EQ(GetWindowLongW(tree, GWL_EXSTYLE), 0);

    HTREEITEM device = Device();
    EXPECT_EQ(TreeView_GetNextSibling(tree, device), nullptr) << "the device item is the only top item";
    EXPECT_EQ(ItemLabel(tree, device), "My Device");
    TVITEMW item = ItemOf(tree, device);
    EXPECT_EQ(item.iImage, DeviceImage);
    EXPECT_EQ(item.iSelectedImage, DeviceImage);
    EXPECT_EQ(item.lParam, 0);
    EXPECT_TRUE(Expanded(tree, device));
    EXPECT_EQ(TreeView_GetSelection(tree), device);

    EXPECT_EQ(ChildLabels(tree, device),
              (Labels{"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"}));
    int index = 0;
    // Siblings come in display order, so index pairs each root item with the entry of RootKeys at
    // the same position. The tree must therefore list the roots in the order of that table.
    for (HTREEITEM root = TreeView_GetChild(tree, device); root; root = TreeView_GetNextSibling(tree, root)) {
        TVITEMW key = ItemOf(tree, root);
        EXPECT_EQ(key.iImage, ClosedKeyImage);
        EXPECT_EQ(key.iSelectedImage, OpenKeyImage);
        const FKeyNode* node = NodeOf(tree, root);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Root(), RootKeys[index].handle);
        EXPECT_EQ(std::u16string(node->Name()), RootKeys[index].name);
        // A node's path is relative to its root key, so a root item has an empty one; its name is
        // held separately.
        EXPECT_EQ(std::u16string(node->Path()), u"");
        // Each root of the seeded registry has subkeys: one unread marker.
        EXPECT_EQ(ChildLabels(tree, root), Labels{""});
        EXPECT_FALSE(Expanded(tree, root));
        ++index;
    }

    // Both outputs start with leftover values. With the device item selected no key is named, and
    // the checks prove that GetSelectedKey clears both outputs besides returning false.
    HKEY root = HKEY_LOCAL_MACHINE;
    WCHAR path[KeyTextSize] = u"stale";
    EXPECT_FALSE(host_->Tree().GetSelectedKey(&root, path));
    EXPECT_EQ(root, nullptr);
    EXPECT_EQ(std::u16string(path), u"");
}

TEST_F(KeyTreeTest, TheDeviceLabelComesFromTheDeviceClassOrTheLanguage)
{
    struct Case {
        bool japanese;
        const char16_t* displayName;  // null: no such value
        const char* label;
    };
    // A DisplayName with text wins in either language. A missing one falls back to the language's
    // own label, and the last case shows that an empty string counts as missing.
    const Case cases[] = {
        {false, nullptr, "My Device"},
        {true, nullptr, "ﾏｲ ﾃﾞﾊﾞｲｽ"},
        {false, u"Pocket PC 2002", "Pocket PC 2002"},
        {true, u"ﾎﾟｹｯﾄ PC", "ﾎﾟｹｯﾄ PC"},
        {false, u"", "My Device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes the value a previous case wrote, so a case with a null displayName really runs
        // without one. The result is ignored because the key may not exist.
        RegDeleteKeyW(HKEY_CLASSES_ROOT, kDeviceClass);
        if (c.displayName)
            PutString(HKEY_CLASSES_ROOT, kDeviceClass, u"DisplayName", c.displayName);
        // The language has to be set before the host is built, since the label is checked straight
        // after construction.
        IsJapanese = c.japanese;
        host_.emplace();
        EXPECT_EQ(ItemLabel(Tree(), Device()), c.label);
        host_.reset();
    }

    // A value of another type is no name: its bytes would read as text.
    const DWORD bell = 7;
    // Each value holds bytes that could pass for UTF-16 text. The number 7 would read as one
    // control character, u"A" with size 2 is stored without its terminator, and u"Name\0" is 12
    // bytes: four letters and two terminators of two bytes each.
    struct Other {
        bool japanese;
        DWORD type;
        const void* data;
        DWORD size;
        const char* label;
    } others[] = {
        {false, REG_DWORD, &bell, sizeof bell, "My Device"},
        {false, REG_BINARY, u"A", 2, "My Device"},
        {true, REG_MULTI_SZ, u"Name\0", 12, "ﾏｲ ﾃﾞﾊﾞｲｽ"},
    };
    for (const Other& c : others) {
        SCOPED_TRACE(c.type);
        RegDeleteKeyW(HKEY_CLASSES_ROOT, kDeviceClass);
        PutValue(HKEY_CLASSES_ROOT, kDeviceClass, u"DisplayName", c.type, c.data, c.size);
        IsJapanese = c.japanese;
        host_.emplace();
        EXPECT_EQ(ItemLabel(Tree(), Device()), c.label);
        host_.reset();
    }
    EXPECT_TRUE(boxes_.Lines().empty());
}

TEST_F(KeyTreeTest, ARootWithoutSubkeysHasNoButton)
{
    // Has to happen before the tree is built, because building it decides which roots get an
    // unread marker. HKEY_LOCAL_MACHINE, left untouched, serves as the contrast below.
    ASSERT_EQ(RegDeleteKeyW(HKEY_USERS, u".Default"), ERROR_SUCCESS);
    host_.emplace();
    HTREEITEM users = Root("HKEY_USERS");
    EXPECT_EQ(TreeView_GetChild(Tree(), users), nullptr);
    EXPECT_EQ(ItemOf(Tree(), users).cChildren, 0);
    EXPECT_EQ(ItemOf(Tree(), Root("HKEY_LOCAL_MACHINE")).cChildren, 1);
}

TEST_F(KeyTreeTest, ExpandingReadsTheSubkeysOnceInSortedOrder)
{
    host_.emplace();
    HWND tree = Tree();
    HTREEITEM machine = Root("HKEY_LOCAL_MACHINE");
    // Expanding replaces the single child with the empty label by the real subkeys. Each new item
    // gets such a marker of its own if its key has subkeys, which is how Comm and Ident differ
    // below.
    TreeView_Expand(tree, machine, TVE_EXPAND);
    // The registry holds them as Ident, Comm, Drivers, Init, Loader, Software.
    EXPECT_EQ(ChildLabels(tree, machine), (Labels{"Comm", "Drivers", "Ident", "Init", "Loader", "Software"}));
    EXPECT_TRUE(Expanded(tree, machine));
    EXPECT_EQ(ChildLabels(tree, FindChild(tree, machine, "Comm")), Labels{""}) << "Comm has subkeys";
    EXPECT_EQ(TreeView_GetChild(tree, FindChild(tree, machine, "Ident")), nullptr) << "Ident has none";
    const FKeyNode* comm = NodeOf(tree, FindChild(tree, machine, "Comm"));
    EXPECT_EQ(comm->Root(), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(std::u16string(comm->Path()), u"Comm");

    // Collapsing keeps the items; expanding again reads nothing.
    PutKey(HKEY_LOCAL_MACHINE, u"Added");
    TreeView_Expand(tree, machine, TVE_COLLAPSE);
    EXPECT_FALSE(Expanded(tree, machine));
    TreeView_Expand(tree, machine, TVE_EXPAND);
    // "Added" is in the registry by now but missing from this list, which proves that the second
    // expansion did not read the key again.
    EXPECT_EQ(ChildLabels(tree, machine), (Labels{"Comm", "Drivers", "Ident", "Init", "Loader", "Software"}));

    // The device item's own expansion finds labelled children and reads
    // nothing either.
    host_->Tree().ExpandKey(Device());
    // A second read would show up here as more or fewer than the four root items.
    EXPECT_EQ(ChildLabels(tree, Device()).size(), 4u);
}

TEST_F(KeyTreeTest, EachKeyItemNamesItsRootAndPath)
{
    struct Case {
        Labels labels;
        HKEY root;
        const char16_t* path;
        const char16_t* fullName;
    };
    // The labels include the root, whereas the expected path leaves it out: "HKEY_USERS" and
    // ".Default" give the path ".Default". The first case has no path at all, and its full name
    // then ends without a backslash.
    const Case cases[] = {
        {{"HKEY_CURRENT_USER"}, HKEY_CURRENT_USER, u"", u"HKEY_CURRENT_USER"},
        {{"HKEY_CURRENT_USER", "ControlPanel"}, HKEY_CURRENT_USER, u"ControlPanel", u"HKEY_CURRENT_USER\\ControlPanel"},
        {{"HKEY_CURRENT_USER", "ControlPanel", "Sounds", "Alarm1"}, HKEY_CURRENT_USER, u"ControlPanel\\Sounds\\Alarm1",
         u"HKEY_CURRENT_USER\\ControlPanel\\Sounds\\Alarm1"},
        {{"HKEY_LOCAL_MACHINE", "Software", "Microsoft", "Internet Explorer", "Main"}, HKEY_LOCAL_MACHINE,
         u"Software\\Microsoft\\Internet Explorer\\Main",
         u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Internet Explorer\\Main"},
        {{"HKEY_USERS", ".Default"}, HKEY_USERS, u".Default", u"HKEY_USERS\\.Default"},
    };
    host_.emplace();
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.path));
        // Deeper items do not exist until their parents have been expanded, so the path is opened
        // level by level; a label that is not found gives null.
        HTREEITEM item = ExpandPath(Tree(), c.labels);
        ASSERT_NE(item, nullptr);
        TreeView_SelectItem(Tree(), item);
        HKEY root = nullptr;
        WCHAR path[KeyTextSize];
        ASSERT_TRUE(host_->Tree().GetSelectedKey(&root, path));
        EXPECT_EQ(root, c.root);
        EXPECT_EQ(std::u16string(path), c.path);
        WCHAR fullName[KeyTextSize];
        FormatKeyName(fullName, KeyTextSize, root, path);
        EXPECT_EQ(std::u16string(fullName), c.fullName);
    }
}

TEST_F(KeyTreeTest, ChildKeyPathJoinsWithOneBackslash)
{
    struct Case {
        const char16_t* parent;
        const char16_t* name;
        const char16_t* path;  // null: does not fit
    };
    // "Software", a backslash and 250 characters fill the 259 a path holds.
    const std::u16string fits(250, u'x');
    // One character too many: 8 for "Software", 1 for the backslash and 251 make 260, against the
    // limit of 259.
    const std::u16string tooLong(251, u'x');
    const std::u16string fitted = u"Software\\" + fits;
    // An empty parent adds no separator. A parent that already ends in a backslash still gets one,
    // so "A\" and "B" give two in a row: the join does not inspect the parent's last character.
    const Case cases[] = {
        {u"", u"Software", u"Software"},
        {u"Software", u"Qev", u"Software\\Qev"},
        {u"A\\B", u"C", u"A\\B\\C"},
        {u"A\\", u"B", u"A\\\\B"},
        {u"Software", fits.c_str(), fitted.c_str()},
        {u"Software", tooLong.c_str(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.name).substr(0, 20));
        // The old text shows that a path that does not fit leaves the buffer empty, neither
        // untouched nor holding a truncated path that could name a different key.
        WCHAR out[KeyTextSize] = u"stale";
        EXPECT_EQ(FKeyTree::ChildKeyPath(out, KeyTextSize, c.parent, c.name), c.path != nullptr);
        EXPECT_EQ(std::u16string(out), c.path ? c.path : u"");
    }
}

TEST_F(KeyTreeTest, KeysDeletedFromOutsideExpandToNothing)
{
    PutKey(HKEY_CURRENT_USER, u"Emptied\\Inner");
    PutKey(HKEY_CURRENT_USER, u"Gone\\Inner");
    host_.emplace();
    HWND tree = Tree();
    HTREEITEM user = Root("HKEY_CURRENT_USER");
    // The items must be in the tree before their keys change, so that each still carries a marker
    // for a subkey that no longer exists.
    TreeView_Expand(tree, user, TVE_EXPAND);
    HTREEITEM emptied = FindChild(tree, user, "Emptied");
    HTREEITEM gone = FindChild(tree, user, "Gone");
    EXPECT_EQ(ItemOf(tree, emptied).cChildren, 1);

    // Two different situations follow: "Emptied" still exists but has lost its subkey, while
    // "Gone" no longer exists itself. Both must end up as items without children.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Emptied\\Inner"), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Gone"), ERROR_SUCCESS);
    for (HTREEITEM item : {emptied, gone}) {
        TreeView_Expand(tree, item, TVE_EXPAND);
        EXPECT_EQ(TreeView_GetChild(tree, item), nullptr);
        EXPECT_EQ(ItemOf(tree, item).cChildren, 0) << "the button is gone";
        EXPECT_FALSE(Expanded(tree, item));
    }

    // The deleted key's item still names it; its values are simply none.
    TreeView_SelectItem(tree, gone);
    HKEY root;
    WCHAR path[KeyTextSize];
    ASSERT_TRUE(host_->Tree().GetSelectedKey(&root, path));
    EXPECT_EQ(std::u16string(path), u"Gone");
    // Showing a key that no longer exists gives an empty list and no message box, as the last two
    // checks confirm.
    host_->List().SetKey(root, path);
    EXPECT_TRUE(ListRows(host_->List().Handle()).empty());
    EXPECT_TRUE(boxes_.Lines().empty());
}

TEST_F(KeyTreeTest, TheStylusShowsTheTappedKeyInTheList)
{
    host_.emplace();
    HWND list = host_->List().Handle();
    // The tap finds its target by the text on the screen, so the branch has to be open before
    // "Ident" can be tapped.
    TreeView_Expand(Tree(), Root("HKEY_LOCAL_MACHINE"), TVE_EXPAND);
    ASSERT_TRUE(device::RunCommand("tap-text \"Ident\""));
    device::PumpMessages();
    EXPECT_EQ(ListRows(list), (std::vector<Labels>{{"Name", "\"PocketPC\""},
                                                   {"Desc", "\"Pocket PC\""},
                                                   {"OrigName", "\"PocketPC\""}}));
    WCHAR path[KeyTextSize];
    EXPECT_EQ(host_->List().GetKey(path), HKEY_LOCAL_MACHINE);
    EXPECT_EQ(std::u16string(path), u"Ident");

    ASSERT_TRUE(device::RunCommand("tap-text \"My Device\""));
    device::PumpMessages();
    EXPECT_TRUE(ListRows(list).empty());
    // path still holds "Ident" from the check above, so the next comparison also proves that
    // GetKey empties the buffer when the list shows no key.
    EXPECT_EQ(host_->List().GetKey(path), nullptr);
    EXPECT_EQ(std::u16string(path), u"");
}

TEST_F(KeyTreeTest, RebuildShowsTheRegistryAfresh)
{
    host_.emplace();
    HWND tree = Tree();
    // Builds up state that the rebuild must discard: open branches under two roots and a selection
    // below one of them.
    HTREEITEM ident = ExpandPath(tree, {"HKEY_LOCAL_MACHINE", "Ident"});
    TreeView_SelectItem(tree, ident);
    ExpandPath(tree, {"HKEY_CURRENT_USER", "ControlPanel"});
    PutKey(HKEY_LOCAL_MACHINE, u"Added\\Below");
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"Loader"), ERROR_SUCCESS);

    host_->Tree().Rebuild();
    device::PumpMessages();
    // Every key collapsed and unread, the device item selected again.
    EXPECT_EQ(TreeView_GetSelection(tree), Device());
    EXPECT_TRUE(Expanded(tree, Device()));
    for (HTREEITEM root = TreeView_GetChild(tree, Device()); root; root = TreeView_GetNextSibling(tree, root)) {
        EXPECT_FALSE(Expanded(tree, root));
        // The marker is back under each root, so the next expansion reads the registry again
        // instead of showing the children from before.
        EXPECT_EQ(ChildLabels(tree, root), Labels{""});
    }
    HKEY root;
    WCHAR path[KeyTextSize];
    EXPECT_FALSE(host_->Tree().GetSelectedKey(&root, path));

    HTREEITEM machine = Root("HKEY_LOCAL_MACHINE");
    TreeView_Expand(tree, machine, TVE_EXPAND);
    // "Added" has appeared and "Loader" is gone, so both outside changes were picked up.
    EXPECT_EQ(ChildLabels(tree, machine), (Labels{"Added", "Comm", "Drivers", "Ident", "Init", "Software"}));
    EXPECT_EQ(ChildLabels(tree, FindChild(tree, machine, "Added")), Labels{""});
}

TEST_F(KeyTreeTest, TheImageListHoldsTheThreeIcons)
{
    host_.emplace();
    HIMAGELIST images = TreeView_GetImageList(Tree(), TVSIL_NORMAL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 3);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
    EXPECT_TRUE(boxes_.Lines().empty());
}

TEST_F(KeyTreeTest, MissingIconsAreReportedAndLeftOut)
{
    // Resources registered during SetUp would still be found, so they are cleared before the
    // program is started again without icons. The host comes last because creating the panes is
    // what loads the icons.
    QevClearResources();
    StartPaneProgram(false, false);
    host_.emplace();
    // The comparison includes the order, so each missing icon is reported once and in a fixed
    // sequence.
    EXPECT_EQ(boxes_.Lines(), (Labels{"Debug: ICON [133]", "Debug: ICON [130]", "Debug: ICON [131]", "Debug: ICON [1001]",
                                      "Debug: ICON [1002]", "Debug: ICON [1003]"}));
    // A missing icon adds no blank entry in its place, so the count is zero.
    EXPECT_EQ(ImageList_GetImageCount(TreeView_GetImageList(Tree(), TVSIL_NORMAL)), 0);
    // The tree works without its pictures.
    EXPECT_EQ(ChildLabels(Tree(), Device()).size(), 4u);
}

}  // namespace
}  // namespace qev::test
