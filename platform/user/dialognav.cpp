// Keyboard navigation in dialogs: Tab and Shift+Tab among the WS_TABSTOP
// controls, the arrow keys within a group, Enter to the default button,
// Escape to Cancel and the "&" mnemonics of the controls' texts, as
// IsDialogMessageW does before a message is dispatched.
#include <algorithm>
#include <vector>

#include "crt/casefold.h"
#include "user/dialog.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// A control keyboard navigation may land on: visible and enabled itself
// (its dialog may not be shown yet).
bool Navigable(HWND hwnd)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LONG StyleOf(HWND hwnd)
{
    return GetWindowLongW(hwnd, GWL_STYLE);
}

// The dialog's controls in tab order: its children in z-order, with the
// controls of a child that is a control parent (a page) in its place.
void Controls(HWND parent, std::vector<HWND>* out)
{
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && Navigable(child))
            Controls(child, out);
        else
            out->push_back(child);
    }
}

// The control a search starts from: hCtl itself when it is one of the
// dialog's controls, else the control of the dialog that contains it.
HWND ControlOf(HWND dialog, HWND hwnd, const std::vector<HWND>& controls)
{
    for (HWND w = hwnd; w && w != dialog; w = GetParent(w)) {
        if (std::find(controls.begin(), controls.end(), w) != controls.end())
            return w;
    }
    return nullptr;
}

// The index of the group's first control (the last WS_GROUP at or before
// `at`) and one past its last.
std::pair<size_t, size_t> GroupAround(const std::vector<HWND>& controls, size_t at)
{
    size_t first = at;
    while (first > 0 && !(StyleOf(controls[first]) & WS_GROUP))
        --first;
    size_t end = at + 1;
    while (end < controls.size() && !(StyleOf(controls[end]) & WS_GROUP))
        ++end;
    return {first, end};
}

void ClickDefault(HWND dialog)
{
    HWND focus = GetFocus();
    if (focus && IsChild(dialog, focus)) {
        LRESULT code = SendMessageW(focus, WM_GETDLGCODE, 0, 0);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            if (IsWindowEnabled(focus))
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                             reinterpret_cast<LPARAM>(focus));
            return;
        }
    }
    LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    WORD id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : WORD(IDOK);
    HWND button = GetDlgItem(dialog, id);
    if (!button || IsWindowEnabled(button))
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void Cancel(HWND dialog)
{
    HWND button = GetDlgItem(dialog, IDCANCEL);
    if (!button || IsWindowEnabled(button))
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void MoveInGroup(HWND dialog, HWND focus, bool previous)
{
    HWND next = GetNextDlgGroupItem(dialog, focus, previous ? TRUE : FALSE);
    if (!next || next == focus)
        return;
    SetDialogFocus(dialog, next);
    if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        SendMessageW(next, BM_CLICK, 0, 0);
}

// The character a control's text marks with "&" ("&&" is a plain "&").
WCHAR MnemonicOf(HWND control)
{
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS)
        return 0;  // an edit's text is its content, not a label
    WCHAR text[128];
    int n = GetWindowTextW(control, text, 128);
    for (int i = 0; i + 1 < n; ++i) {
        if (text[i] == u'&' && text[i + 1] == u'&')
            ++i;
        else if (text[i] == u'&')
            return WCHAR(crt::FoldCase(text[i + 1]));
    }
    return 0;
}

// A mnemonic goes to its control: a label hands the focus to the control
// after it, a button is clicked.
bool Mnemonic(HWND dialog, WCHAR ch)
{
    std::vector<HWND> controls;
    Controls(dialog, &controls);
    WCHAR wanted = WCHAR(crt::FoldCase(ch));
    for (HWND control : controls) {
        if (!Navigable(control) || MnemonicOf(control) != wanted)
            continue;
        LRESULT code = SendMessageW(control, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            if (HWND next = GetNextDlgTabItem(dialog, control, FALSE))
                SetDialogFocus(dialog, next);
        } else if (code & DLGC_BUTTON) {
            SetFocus(control);
            SendMessageW(control, BM_CLICK, 0, 0);
        } else {
            SetDialogFocus(dialog, control);
        }
        return true;
    }
    return false;
}

// Handles a key for the dialog; false when the control keeps it.
bool DialogKey(HWND dialog, const MSG& msg)
{
    HWND focus = msg.hwnd;
    LRESULT code = SendMessageW(focus, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (code & DLGC_WANTALLKEYS)
        return false;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB)
            return false;
        SendMessageW(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS)
            return false;
        MoveInGroup(dialog, focus, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
        return true;
    case VK_RETURN: ClickDefault(dialog); return true;
    case VK_ESCAPE: Cancel(dialog); return true;
    }
    return false;
}

}  // namespace

void SetDialogFocus(HWND dialog, HWND control)
{
    (void)dialog;
    if (SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageW(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

}  // namespace qev::user

using namespace qev::user;

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!Find(hDlg))
        return nullptr;
    std::vector<HWND> controls;
    Controls(hDlg, &controls);
    if (controls.empty())
        return nullptr;
    size_t count = controls.size();
    HWND from = hCtl ? ControlOf(hDlg, hCtl, controls) : nullptr;
    size_t start;
    if (from)
        start = size_t(std::find(controls.begin(), controls.end(), from) - controls.begin());
    else
        start = bPrevious ? 0 : count - 1;  // so that the first step lands on the first (or last) control
    for (size_t step = 1; step <= count; ++step) {
        size_t i = bPrevious ? (start + count - step % count) % count : (start + step) % count;
        HWND candidate = controls[i];
        if ((StyleOf(candidate) & WS_TABSTOP) && Navigable(candidate))
            return candidate;
    }
    return from;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    if (!Find(hDlg))
        return nullptr;
    std::vector<HWND> controls;
    Controls(hDlg, &controls);
    HWND from = hCtl ? ControlOf(hDlg, hCtl, controls) : nullptr;
    if (!from)
        return controls.empty() ? nullptr : controls.front();
    size_t at = size_t(std::find(controls.begin(), controls.end(), from) - controls.begin());
    auto [first, end] = GroupAround(controls, at);
    size_t size = end - first;
    for (size_t step = 1; step < size; ++step) {
        size_t offset = bPrevious ? (at - first + size - step) % size : (at - first + step) % size;
        HWND candidate = controls[first + offset];
        if (Navigable(candidate))
            return candidate;
    }
    return from;
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !Peek(hDlg) || !lpMsg->hwnd)
        return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd))
        return FALSE;
    if (lpMsg->message == WM_KEYDOWN && DialogKey(hDlg, *lpMsg))
        return TRUE;
    // Alt and a letter, or a letter that the focused control does not take.
    bool charForDialog = lpMsg->message == WM_CHAR &&
                         !(SendMessageW(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg)) &
                           (DLGC_WANTCHARS | DLGC_WANTALLKEYS));
    if ((lpMsg->message == WM_SYSCHAR || charForDialog) && Mnemonic(hDlg, WCHAR(lpMsg->wParam)))
        return TRUE;
    TranslateMessage(lpMsg);
    DispatchMessageW(lpMsg);
    return TRUE;
}
