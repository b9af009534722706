// The editor of DWORD values: the number in hexadecimal or in decimal.
#pragma once

#include <windows.h>

#include "editors/FValueEditor.h"

class DlgEditDword : public FValueEditor {
public:
    DlgEditDword() = default;
    ~DlgEditDword() override;

    // Edits the number: 1 for OK, with the number as the user left it, 2
    // for Cancel (a base switch may have rewritten the number already).
    INT_PTR Edit(HWND parent, const WCHAR* name, DWORD* value);

    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // The text read in the base of the checked button.
    bool SaveData(HWND hwnd) override;

private:
    // The base chosen: the text read in the base it was shown in and
    // shown again in the new one; nothing changes when it already was.
    void ChooseBase(HWND hwnd, DWORD hex);
    // The edit's text read in the base and stored in the number.
    void ReadNumber(HWND hwnd, int base);
    // The number shown in the edit with the format.
    void ShowNumber(HWND hwnd, const WCHAR* format);

    DWORD* m_pValue = nullptr;  // the number, in and out
    DWORD m_bHex = 0;           // 1 while the edit shows hexadecimal, 0 for decimal
};
