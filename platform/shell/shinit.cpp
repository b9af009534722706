// Pocket PC dialog initialisation: the Done button in the navigation bar,
// the full-screen size and the input panel's state.
#include <aygshell.h>

#include "shell/shell.h"

using namespace qev::shell;

namespace {

// Dialogs of the shell have no frame of their own: the navigation bar
// shows their title.
void DropFrame(HWND dialog)
{
    LONG style = GetWindowLongW(dialog, GWL_STYLE);
    SetWindowLongW(dialog, GWL_STYLE, style & ~(WS_CAPTION | WS_THICKFRAME));
    LONG exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
    SetWindowLongW(dialog, GWL_EXSTYLE, exStyle & ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE));
}

RECT DialogArea(DWORD flags)
{
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (flags & SHIDIF_SIZEDLG)
        work.bottom = SipUp() ? SipRect().top : work.bottom - MenuBarHeight();
    return work;
}

}  // namespace

BOOL SHInitDialog(PSHINITDLGINFO pshidi)
{
    if (!pshidi || !IsWindow(pshidi->hDlg) || !(pshidi->dwMask & SHIDIM_FLAGS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND dialog = pshidi->hDlg;
    DWORD flags = pshidi->dwFlags;
    LONG exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
    bool addsDone = (flags & SHIDIF_DONEBUTTON) && !(exStyle & LONG(WS_EX_CAPTIONOKBTN));
    if (addsDone)
        SetWindowLongW(dialog, GWL_EXSTYLE, exStyle | LONG(WS_EX_CAPTIONOKBTN));
    if (flags & SHIDIF_SIPDOWN)
        SipShowIM(SIPF_OFF);
    if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
        DropFrame(dialog);
        RECT r = DialogArea(flags);
        SetWindowPos(dialog, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    } else if (addsDone) {
        // The changed frame reaches the navigation bar, which then draws the button.
        SetWindowPos(dialog, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return TRUE;
}

BOOL SHSipPreference(HWND hwnd, SIPSTATE st)
{
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (st == SIP_UP || st == SIP_INPUTDIALOG)
        ShowSip(true);
    else if (st == SIP_DOWN || st == SIP_FORCEDOWN)
        ShowSip(false);
    return TRUE;
}
