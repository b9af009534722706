// The key tree pane: a tree-view control with one top item for the device,
// the four root keys below it and their subkeys below those, read from the
// registry only when a key is first expanded. Each key item carries the
// FKeyNode that names its key.
#pragma once

#include <memory>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "framework/FWindow.h"
#include "panes/FImageList.h"
#include "panes/FKeyNode.h"
#include "panes/TextSizes.h"

// The images of the tree's image list.
constexpr int DeviceImage = 0;
constexpr int ClosedKeyImage = 1;
constexpr int OpenKeyImage = 2;

class FKeyTree : public FWindow {
public:
    FKeyTree() = default;
    ~FKeyTree() override;

    // Creates the control, hidden and of no size, with its image list.
    HWND Create(HWND parent, UINT id);
    // FillRoots with redrawing off and the wait cursor on.
    void Rebuild();
    // The device item alone at the top, the four roots below it; the device
    // item ends up expanded and selected.
    void FillRoots();
    // Reads the subkeys of a key item that still has its expand marker.
    void ExpandKey(HTREEITEM item);
    // Inserts the node's item under the parent in sorted position; the tree
    // owns the node from now on, also when the insertion fails.
    HTREEITEM InsertKey(HTREEITEM parent, FKeyNode* node);
    // Gives the item an expand marker when its key has a subkey.
    void AddExpandMarker(HKEY root, const WCHAR* path, HTREEITEM item);
    // The selected key's root and path (KeyTextSize characters); false,
    // with root 0 and an empty path, for the device item or no selection.
    bool GetSelectedKey(HKEY* root, WCHAR* path) const;
    // Selects the key's item, reading the keys on the way down that the
    // tree has not read yet, expanding its parents and scrolling it into
    // view; null when the key is not there.
    HTREEITEM ShowKey(HKEY root, const WCHAR* path);
    // The node of a key item; null for the device item, an expand marker
    // or no item.
    const FKeyNode* NodeOf(HTREEITEM item) const;
    // Destroys every node made since the last FillRoots.
    void DeleteNodes();

    // The path of a child key: the name alone below a root, else the parent
    // path, a backslash and the name. False, with out empty, when it does
    // not fit in capacity characters.
    static bool ChildKeyPath(WCHAR* out, DWORD capacity, const WCHAR* parentPath, const WCHAR* name);
    // The device item's label (KeyTextSize characters): the device class's
    // display name, else (also when it is empty) "My Device" in the
    // language of the interface.
    static void GetRootLabel(WCHAR* label);

private:
    // The parent's child item of the key name, made when the tree lacks it
    // (a key created since the parent was read); null when it cannot be.
    HTREEITEM ChildItem(HTREEITEM parent, const FKeyNode& parentNode, const WCHAR* name);
    HTREEITEM InsertItem(HTREEITEM parent, HTREEITEM after, const WCHAR* label, int image, int selectedImage,
                         LPARAM data);

    std::vector<std::unique_ptr<FKeyNode>> m_nodes;  // every node since the last FillRoots, in creation order
    FImageList m_images;                             // the tree's image list, owned
};
