// The editor of multi-string values: one string a line.
#pragma once

#include "editors/FLinesEditor.h"

class DlgEditMStr : public FLinesEditor {
public:
    DlgEditMStr() = default;
    ~DlgEditMStr() override = default;

    // Edits the strings in the first *size bytes of a buffer of capacity
    // bytes: 1 for OK, with the data and *size as the user left them, 2
    // for Cancel.
    INT_PTR Edit(HWND parent, const WCHAR* name, WCHAR* data, DWORD* size, DWORD capacity);

protected:
    void Fill(HWND edit, const BYTE* data, DWORD size) override;
    bool Parse(HWND dialog, HWND edit, std::vector<BYTE>* data) override;
};
