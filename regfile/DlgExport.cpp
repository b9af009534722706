/*
 * Asks how much to export: Run stores the key's name before the modal loop starts, because
 * OnInitDialog shows it, and returns what OnCommand passes to EndDialog.
 */
#include "regfile/DlgExport.h"

#include "resources/RegFileDialogs.h"

DlgExport::~DlgExport() = default;

INT_PTR DlgExport::Run(HWND parent, const WCHAR* fullKeyName)
{
    m_keyName = fullKeyName ? fullKeyName : u"";
    return DoModal(parent, LanguageTemplateName(u"DlgExport").c_str());
}

BOOL DlgExport::OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CheckRadioButton(hwnd, IDC_EXPORT_KEY, IDC_EXPORT_ALL, IDC_EXPORT_KEY);
    SetDlgItemTextW(hwnd, IDC_EXPORT_KEY, m_keyName.c_str());
    return FDialog::OnInitDialog(hwnd, message, wParam, lParam);
}

BOOL DlgExport::OnCommand(HWND hwnd, UINT, WPARAM wParam, LPARAM lParam)
{
    // A control's command carries its notification code in the high word,
    // so only its clicks (code 0) are OK or Cancel.
    UINT id = lParam ? UINT(wParam) : LOWORD(wParam);
    // A click on OK gives 1 and ends the dialog; its BN_SETFOCUS (6) gives 0x00060001 and matches
    // nothing, while an accelerator's high word is dropped.
    switch (id) {
    case IDOK: {
        bool all = SendDlgItemMessageW(hwnd, IDC_EXPORT_ALL, BM_GETCHECK, 0, 0) == BST_CHECKED;
        EndDialog(hwnd, all ? ExportWholeRegistry : ExportSelectedKey);
        return TRUE;
    }
    case IDCANCEL: EndDialog(hwnd, IDCANCEL); return TRUE;
    }
    return FALSE;
}
