// The Export command's question: the selected key, named by its full key
// name, or the whole registry.
#pragma once

#include <string>

#include <windows.h>

#include "framework/FDialog.h"

// The dialog's answers besides Cancel (2).
constexpr INT_PTR ExportSelectedKey = 1;
constexpr INT_PTR ExportWholeRegistry = 20;

class DlgExport : public FDialog {
public:
    DlgExport() = default;
    ~DlgExport() override;

    // Asks about the key of that full name, owned by the parent window:
    // ExportSelectedKey, ExportWholeRegistry or IDCANCEL.
    INT_PTR Run(HWND parent, const WCHAR* fullKeyName);

    // Checks the first radio button and gives it the key's name.
    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // OK answers by the checked radio button, Cancel with IDCANCEL; every
    // other command is left alone.
    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    std::u16string m_keyName;  // the full name of the selected key
};
