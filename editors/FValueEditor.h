// What the four value editors share: the value's name shown read-only,
// the template of the stem in the language of the user interface, and OK
// that keeps the dialog open while the data cannot be saved.
#pragma once

#include <windows.h>

#include "framework/FDialog.h"

class FValueEditor : public FDialog {
public:
    FValueEditor() = default;
    ~FValueEditor() override;

    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Stores the name and runs the template of the stem: 1 for OK, 2 for
    // Cancel.
    INT_PTR Run(HWND parent, const WCHAR* stem, const WCHAR* name);
    // The name, if given, as the text of the name edit.
    void ShowName(HWND hwnd) const;
    // On OK: the edited data stored in the caller's buffer. False, after
    // telling the user why, when it cannot be; the dialog stays open.
    virtual bool SaveData(HWND hwnd) = 0;

private:
    const WCHAR* m_pszName = nullptr;  // the value's name, not owned; may be absent
};
