/*
 * Edits a 32-bit number through the caller's pointer, shown in hex or decimal. The dialog opens in
 * hex; a base switch reads the text into the number in the old base and writes it back in the new
 * one, and saving reads it in the base of the checked button.
 */
#include "editors/DlgEditDword.h"

#include "resources/EditorDialogs.h"

namespace {

constexpr int kNumberText = 64;  // characters of the edit read, terminator included

}  // namespace

DlgEditDword::~DlgEditDword() = default;

INT_PTR DlgEditDword::Edit(HWND parent, const WCHAR* name, DWORD* value)
{
    m_pValue = value;
    return Run(parent, u"DlgEditDword", name);
}

BOOL DlgEditDword::OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ShowName(hwnd);
    if (m_pValue) {
        ShowNumber(hwnd, u"%X");
        m_bHex = 1;
    }
    CheckRadioButton(hwnd, IDC_BASE_HEX, IDC_BASE_DEC, IDC_BASE_HEX);
    return FValueEditor::OnInitDialog(hwnd, message, wParam, lParam);
}

BOOL DlgEditDword::OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case IDC_BASE_HEX: ChooseBase(hwnd, 1); return TRUE;
    case IDC_BASE_DEC: ChooseBase(hwnd, 0); return TRUE;
    }
    return FValueEditor::OnCommand(hwnd, message, wParam, lParam);
}

bool DlgEditDword::SaveData(HWND hwnd)
{
    ReadNumber(hwnd, IsDlgButtonChecked(hwnd, IDC_BASE_HEX) == BST_CHECKED ? 16 : 10);
    return true;
}

void DlgEditDword::ChooseBase(HWND hwnd, DWORD hex)
{
    if (m_bHex != hex) {
        // The text is still in the old base, the opposite of hex: "1F" is read as 31 before "%d"
        // shows it.
        ReadNumber(hwnd, hex ? 10 : 16);
        ShowNumber(hwnd, hex ? u"%X" : u"%d");
    }
    m_bHex = hex;
}

void DlgEditDword::ReadNumber(HWND hwnd, int base)
{
    WCHAR text[kNumberText];
    GetDlgItemTextW(hwnd, IDC_VALUE_DATA, text, kNumberText);
    // wcstoul accepts a minus sign and wraps, so the "-1" shown for 0xFFFFFFFF reads back as the
    // same number; text without a number gives 0.
    if (m_pValue)
        *m_pValue = DWORD(wcstoul(text, nullptr, base));
}

void DlgEditDword::ShowNumber(HWND hwnd, const WCHAR* format)
{
    if (!m_pValue)
        return;
    WCHAR text[kNumberText];
    // "%d" shows the numbers from 0x80000000 up as negative.
    swprintf(text, kNumberText, format, int(*m_pValue));
    SetDlgItemTextW(hwnd, IDC_VALUE_DATA, text);
}
