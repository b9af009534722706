/*
 * Runs a value editor's modal dialog and ends it on OK only once the derived class's SaveData has
 * succeeded.
 */
#include "editors/FValueEditor.h"

#include "resources/EditorDialogs.h"

FValueEditor::~FValueEditor() = default;

INT_PTR FValueEditor::Run(HWND parent, const WCHAR* stem, const WCHAR* name)
{
    // Only the pointer is kept, so the name must stay valid until DoModal returns.
    m_pszName = name;
    return DoModal(parent, LanguageTemplateName(stem).c_str());
}

void FValueEditor::ShowName(HWND hwnd) const
{
    if (m_pszName)
        SetDlgItemTextW(hwnd, IDC_VALUE_NAME, m_pszName);
}

BOOL FValueEditor::OnCommand(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        if (SaveData(hwnd))
            EndDialog(hwnd, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}
