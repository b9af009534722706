// The panes in a plain top-level window of the test, created and fed the
// way the main frame creates them and routes their notifications to them:
// the tree above the list, the tree filled, and a selection made with the
// stylus or the keys shown in the list at once.
#pragma once

#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include <TestDevice.h>

#include "panes/FKeyTree.h"
#include "panes/FValueList.h"

namespace qev::test {

class PaneHost {
public:
    PaneHost();
    ~PaneHost();
    PaneHost(const PaneHost&) = delete;
    PaneHost& operator=(const PaneHost&) = delete;

    HWND Window() const { return window_; }
    FKeyTree& Tree() { return tree_; }
    FValueList& List() { return list_; }

    // Notifications the panes sent to the host, by code.
    int Count(UINT code) const;

private:
    static LRESULT CALLBACK HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR* header);
    // What the frame does on a selection by the user: the list shows the
    // selected key, or nothing for the device item.
    void ShowSelectedKey();

    HWND window_ = nullptr;
    FKeyTree tree_;
    FValueList list_;
    std::vector<UINT> notifications_;
};

// The test program's start for the panes: instance, language, resolution
// and the program's resources, with its icons unless told otherwise.
void StartPaneProgram(bool japanese, bool icons = true);

// A fresh headless device with the program started in English.
class PaneTest : public DeviceTest {
protected:
    void SetUp() override;
};

// Creates the key with the keys above it, from outside the panes.
void PutKey(HKEY root, const std::u16string& path);
// Writes a value, creating its key.
void PutValue(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type, const void* data,
              DWORD size);
void PutString(HKEY root, const std::u16string& path, const std::u16string& name, const std::u16string& text);

// The labels of an item's children in the order the tree shows them.
std::vector<std::string> ChildLabels(HWND tree, HTREEITEM parent);
// The child of parent with the label, or null.
HTREEITEM FindChild(HWND tree, HTREEITEM parent, const std::string& label);
std::string ItemLabel(HWND tree, HTREEITEM item);
// The item at the end of a path of labels below the device item, each
// level expanded on the way as the stylus would; null when one is missing.
HTREEITEM ExpandPath(HWND tree, const std::vector<std::string>& labels);

// The rectangle of a tree item's label, in the tree's client pixels.
RECT ItemLabelRect(HWND tree, HTREEITEM item);

// The list's rows, each its cells' texts.
std::vector<std::vector<std::string>> ListRows(HWND list);
// The part of a row (LVIR_ICON, LVIR_LABEL) in the list's client pixels.
RECT RowPartRect(HWND list, int row, int part);
// A row's image in the small-icon list.
int RowImage(HWND list, int row);
// The indexes of the selected rows.
std::vector<int> SelectedRows(HWND list);

}  // namespace qev::test
