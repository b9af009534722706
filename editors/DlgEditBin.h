// The editor of binary values: the data as a hex dump of eight bytes a
// line, read back token by token.
#pragma once

#include "editors/FLinesEditor.h"

class DlgEditBin : public FLinesEditor {
public:
    DlgEditBin() = default;
    ~DlgEditBin() override = default;

    // Edits size bytes of data in a buffer of capacity bytes: 1 for OK,
    // with the data and *size as the user left them, 2 for Cancel.
    INT_PTR Edit(HWND parent, const WCHAR* name, BYTE* data, DWORD* size, DWORD capacity);

protected:
    void Fill(HWND edit, const BYTE* data, DWORD size) override;
    bool Parse(HWND dialog, HWND edit, std::vector<BYTE>* data) override;
};
