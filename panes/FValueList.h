// The value list pane: a report list with the columns Name and Data, one
// row per value of the key the frame hands it, in the registry's order.
// It is also the gateway of every single-value read and write: each finds
// its row by name, opens the pane's key, makes one registry change and
// brings the row up to date, so the list and the registry stay in step
// without a reload.
#pragma once

#include <string>

#include <windows.h>
#include <commctrl.h>

#include "framework/FWindow.h"
#include "registry/FRegKey.h"
#include "panes/FImageList.h"
#include "panes/TextSizes.h"

// Bytes of value data the program reads at once, and the room beyond them:
// the registry layer terminates string data of the full size after it.
constexpr DWORD ValueBufferSize = 8192;
constexpr DWORD ValueBufferSlack = 8;
// The one buffer of value data shared by the value list, Modify and the
// renaming of values.
alignas(WCHAR) extern BYTE ValueBuffer[ValueBufferSize + ValueBufferSlack];

// The images of the list's image list.
constexpr int TextValueImage = 0;
constexpr int MultiValueImage = 1;
constexpr int BinaryValueImage = 2;

class FValueList : public FWindow {
public:
    FValueList() = default;
    ~FValueList() override;

    // Creates the control, hidden and of no size, with its image list and
    // its two columns.
    HWND Create(HWND parent, UINT id);
    // Shows the key (root 0: none) and selects and focuses its first row.
    void SetKey(HKEY root, const WCHAR* path);
    // Lists the values of the shown key again.
    void Reload();
    // Copies the shown key's path (KeyTextSize characters) and returns
    // its root, 0 when no key is shown.
    HKEY GetKey(WCHAR* path) const;
    // Writes the row at the index, or appends one for index -1; returns the
    // row's index.
    int SetRow(int index, const WCHAR* name, DWORD type, const BYTE* data, DWORD size);

    // The listed value's type and data (size: in the capacity, out the
    // size); false when it is not listed or cannot be read.
    bool ReadValue(const WCHAR* name, DWORD* type, BYTE* data, DWORD* size);
    // Writes a listed value and rewrites its row; a failed write is shown.
    bool ModifyValue(const WCHAR* name, DWORD type, const BYTE* data, DWORD size);
    // Writes a value not yet listed and appends its row; -1 on failure.
    int CreateValue(const WCHAR* name, DWORD type, const BYTE* data, DWORD size);
    // Deletes a listed value and its row.
    bool DeleteValue(const WCHAR* name);
    // Gives a listed value another name, its data read through the buffer;
    // the row keeps its place. Refuses an empty name and a name another
    // value has, and never loses the value's data.
    bool RenameValue(const WCHAR* oldName, const WCHAR* newName, BYTE* buffer, DWORD capacity);

    // The selected rows' names in row order: FirstSelected, then
    // NextSelected until it returns false.
    bool FirstSelected(WCHAR* name, DWORD capacity);
    bool NextSelected(WCHAR* name, DWORD capacity);

    // The name of the row that has the focus; false when none has it.
    bool FocusedName(WCHAR* name, DWORD capacity) const;
    // Makes the named value's row the only selected one, focused and
    // scrolled into view; false when it is not listed.
    bool SelectOnly(const WCHAR* name);

    // The row whose label is the name, compared without regard to case; -1.
    int FindRow(const WCHAR* name) const;

    // The end of a label edit: renames the edited row's value to the typed
    // name. The answer keeps the typed label only when the rename worked.
    LRESULT EndLabelEdit(const NMLVDISPINFOW* info);

private:
    // The listed value's row; -1 when the name is not listed or no key is
    // shown.
    int ListedRow(const WCHAR* name) const;
    // ListedRow, with the shown key opened in key (made on the shown root);
    // -1 also when the key cannot be opened.
    int OpenRow(const WCHAR* name, FRegKey& key) const;
    bool GetRowName(int row, WCHAR* name, DWORD capacity) const;

    HKEY m_root = nullptr;  // the key shown: a root, or 0 for none
    std::u16string m_path;  // its path below the root
    int m_cursor = -1;      // the row NextSelected returned last
    FImageList m_images;    // the small icons, owned
};

// The Data column's text of a value: the string in quotes, the DWORD in
// hexadecimal and decimal, or the size of other data.
std::u16string ValueDataText(DWORD type, const BYTE* data, DWORD size);
