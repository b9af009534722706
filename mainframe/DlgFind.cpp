/*
 * Runs the modal Find dialog over settings that belong to the caller. OnInitDialog copies them
 * into the controls, and OK sends the controls back through SaveSettings. A refusal there leaves
 * the dialog open, so Ask returns IDOK only once m_settings has been replaced, and Cancel leaves
 * it untouched.
 */
#include "mainframe/DlgFind.h"

#include "panes/TextSizes.h"
#include "resources/FindDialogs.h"

namespace {

bool Checked(HWND hwnd, int id)
{
    return IsDlgButtonChecked(hwnd, id) == BST_CHECKED;
}

void Check(HWND hwnd, int id, bool checked)
{
    CheckDlgButton(hwnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

DlgFind::~DlgFind() = default;

INT_PTR DlgFind::Ask(HWND parent)
{
    return DoModal(parent, LanguageTemplateName(u"DlgFind").c_str());
}

BOOL DlgFind::OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    FDialog::OnInitDialog(hwnd, message, wParam, lParam);
    HWND edit = GetDlgItem(hwnd, IDC_FIND_TEXT);
    // Names are what is searched, and no name is longer than the buffers.
    ::SendMessageW(edit, EM_LIMITTEXT, KeyTextSize - 1, 0);
    SetWindowTextW(edit, m_settings.text.c_str());
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    Check(hwnd, IDC_FIND_KEYS, m_settings.keys);
    Check(hwnd, IDC_FIND_VALUES, m_settings.values);
    Check(hwnd, IDC_FIND_DATA, m_settings.data);
    Check(hwnd, IDC_FIND_WHOLE, m_settings.whole);
    SetFocus(edit);
    return FALSE;  // the focus is set
}

BOOL DlgFind::OnCommand(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    switch (LOWORD(wParam)) {
    case IDOK:
        if (SaveSettings(hwnd))
            EndDialog(hwnd, IDOK);
        return TRUE;
    case IDCANCEL:
        EndDialog(hwnd, IDCANCEL);
        return TRUE;
    }
    return FALSE;
}

bool DlgFind::SaveSettings(HWND hwnd)
{
    WCHAR text[KeyTextSize] = u"";
    GetDlgItemTextW(hwnd, IDC_FIND_TEXT, text, KeyTextSize);
    bool keys = Checked(hwnd, IDC_FIND_KEYS);
    bool values = Checked(hwnd, IDC_FIND_VALUES);
    bool data = Checked(hwnd, IDC_FIND_DATA);
    // This test comes before the assignment, so a refused OK changes nothing. The whole-string box
    // doesn't count as a place to look: a text with only that box checked is refused.
    if (!text[0] || (!keys && !values && !data))
        return false;
    // The values go in by position, and a swapped pair of flags would still compile.
    m_settings = {text, keys, values, data, Checked(hwnd, IDC_FIND_WHOLE)};
    return true;
}
