// The file dialog's window as its two files share it: the ids of its
// controls, the state behind one run, and the view that shows the state.
// Internal to platform/commdlg.
#pragma once

#include <string>
#include <vector>

#include "commdlg/commdlg.h"

namespace qev::commdlg {

enum : WORD {
    kNameLabel = 1090,
    kNameEdit = 1152,
    kFolderLabel = 1091,
    kFolderButton = 1137,
    kTypeLabel = 1089,
    kTypeButton = 1136,
    kFileList = 1120,
};

// One row of the list: a folder to go into or a file to choose.
struct Row {
    std::u16string name;
    bool folder = false;
    ULONGLONG size = 0;  // bytes, files only
};

struct DialogState {
    Request* request = nullptr;                // what was asked; its folder and filter follow the user
    std::u16string* chosen = nullptr;          // out: the full path of the chosen file
    std::vector<std::u16string> typedPatterns; // a pattern typed in the Name box, shown until the type changes
    std::vector<Row> rows;                     // the list's rows, in order
};

// Places the controls across the dialog's client area, the list above
// the menu bar.
void LayOut(HWND dialog);
// Lists the shown folder (its subfolders, then the files the filter or a
// typed pattern matches) and names the folder and the type on their buttons.
void ShowFolder(HWND dialog, DialogState& state);
// The popups of the Folder and Type buttons; true when the user chose
// another folder or type (already shown).
bool ChooseFolder(HWND dialog, DialogState& state);
bool ChooseType(HWND dialog, DialogState& state);
// The row of the list at an index, nullptr outside it.
const Row* RowAt(const DialogState& state, int index);

}  // namespace qev::commdlg
