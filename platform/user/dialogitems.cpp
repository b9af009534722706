// The controls of a dialog by their ids: texts, numbers, messages and the
// check state of buttons.
#include <cwchar>
#include <string>

#include "user/user.h"

namespace {

// Works on controls through their ids: the control is looked up first, then handled with ordinary
// window text calls or button messages, and no state is kept here. A missing control makes the
// calls answer FALSE or 0. The number functions are built on the text functions, so a number
// exists in the control just as decimal text and is parsed again on every read.
constexpr int kNumberDigits = 16;

}  // namespace

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString)
{
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SetWindowTextW(item, lpString) : FALSE;
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax)
{
    // Emptied before the lookup, so a missing control still leaves the caller a terminated string.
    if (lpString && cchMax > 0)
        lpString[0] = 0;
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? UINT(GetWindowTextW(item, lpString, cchMax)) : 0;
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    std::u16string text = bSigned && INT(uValue) < 0 ? u"-" : u"";
    // Widened to 64 bits before negating, so the smallest INT gives 2147483648 without overflow;
    // 0xFFFFFFFB read as signed is -5 and gives 5.
    unsigned long long magnitude = bSigned && INT(uValue) < 0 ? 0ull - (long long)INT(uValue) : uValue;
    std::u16string digits;
    // Runs at least once, so 0 is written as one digit.
    do {
        digits.insert(digits.begin(), WCHAR(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    text += digits;
    return SetDlgItemTextW(hDlg, nIDDlgItem, text.c_str());
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated)
        *lpTranslated = FALSE;
    WCHAR text[kNumberDigits + 2];
    if (!GetDlgItemTextW(hDlg, nIDDlgItem, text, ARRAYSIZE(text)))
        return 0;
    const WCHAR* p = text;
    while (*p == u' ')
        ++p;
    bool negative = bSigned && *p == u'-';
    if (negative || *p == u'+')
        ++p;
    if (*p < u'0' || *p > u'9')
        return 0;
    unsigned long long value = 0;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + unsigned(*p - u'0');
        // Checked after each digit, so value stays small however long the text is. Signed input
        // may reach 0x80000000 here because the sign is weighed below: -2147483648 passes,
        // 2147483648 does not.
        if (value > (bSigned ? 0x80000000ull : 0xFFFFFFFFull))
            return 0;
    }
    while (*p == u' ')
        ++p;
    if (*p || (bSigned && !negative && value > 0x7FFFFFFFull))
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    return negative ? UINT(0u - UINT(value)) : UINT(value);
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(hDlg, nIDDlgItem);
    return item ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    if (!IsWindow(hDlg))
        return FALSE;
    for (HWND child = GetWindow(hDlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        int id = GetDlgCtrlID(child);
        // Both ends of the range belong to the group.
        if (id >= nIDFirstButton && id <= nIDLastButton)
            SendMessageW(child, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND item = GetDlgItem(hDlg, nIDButton);
    if (!item)
        return FALSE;
    SendMessageW(item, BM_SETCHECK, uCheck, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND item = GetDlgItem(hDlg, nIDButton);
    return item ? UINT(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}
