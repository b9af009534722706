// The editor of string values: the text on one line.
#pragma once

#include <windows.h>

#include "editors/FValueEditor.h"

class DlgEditStr : public FValueEditor {
public:
    DlgEditStr() = default;
    ~DlgEditStr() override;

    // Edits the terminated text in a buffer of capacity characters: 1 for
    // OK, with the buffer holding the new text, 2 for Cancel.
    INT_PTR Edit(HWND parent, const WCHAR* name, WCHAR* data, DWORD capacity);

    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The edit's text copied into the buffer; false when it does not fit.
    bool SaveData(HWND hwnd) override;

private:
    WCHAR* m_pszData = nullptr;  // the text, in and out
    DWORD m_cchCapacity = 0;     // the characters the buffer holds, terminator included
};
