/*
 * Edits one terminated string in place in the caller's buffer. Edit stores the buffer and its
 * capacity for the handlers, the dialog opens with the text, and saving writes it back only if it
 * fits with its terminator.
 */
#include "editors/DlgEditStr.h"

#include "editors/EditLines.h"
#include "resources/EditorDialogs.h"

DlgEditStr::~DlgEditStr() = default;

INT_PTR DlgEditStr::Edit(HWND parent, const WCHAR* name, WCHAR* data, DWORD capacity)
{
    // A buffer of no characters counts as none, so m_cchCapacity - 1 cannot wrap below zero.
    m_pszData = capacity > 0 ? data : nullptr;
    m_cchCapacity = capacity;
    return Run(parent, u"DlgEditStr", name);
}

BOOL DlgEditStr::OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ShowName(hwnd);
    if (m_pszData) {
        SetDlgItemTextW(hwnd, IDC_VALUE_DATA, m_pszData);
        // Typing stops where the buffer ends.
        SendDlgItemMessageW(hwnd, IDC_VALUE_DATA, EM_LIMITTEXT, m_cchCapacity - 1, 0);
    }
    return FValueEditor::OnInitDialog(hwnd, message, wParam, lParam);
}

bool DlgEditStr::SaveData(HWND hwnd)
{
    if (!m_pszData)
        return true;
    HWND edit = GetDlgItem(hwnd, IDC_VALUE_DATA);
    DWORD length = DWORD(GetWindowTextLengthW(edit));
    // The length leaves out the terminator, so 10 characters need a capacity of 11.
    if (length >= m_cchCapacity) {
        RefuseTooLong(hwnd, m_cchCapacity * sizeof(WCHAR));
        return false;
    }
    GetWindowTextW(edit, m_pszData, int(m_cchCapacity));
    return true;
}
