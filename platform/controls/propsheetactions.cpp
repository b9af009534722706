// What a running property sheet does: moving between pages with
// PSN_KILLACTIVE and PSN_SETACTIVE, OK (PSN_KILLACTIVE, then PSN_APPLY to
// every page made), Cancel (PSN_QUERYCANCEL, then PSN_RESET), and the
// PSM_ messages the pages and the program send it.
#include "controls/propsheet.h"

namespace qev::controls {

namespace {

int IndexOfPage(const Sheet& sheet, HPROPSHEETPAGE handle)
{
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (sheet.pages[i] == handle)
            return int(i);
    }
    return -1;
}

// The page named by a PSM_ message: its handle when given, else its index.
int NamedPage(const Sheet& sheet, WPARAM index, LPARAM handle)
{
    if (handle)
        return IndexOfPage(sheet, reinterpret_cast<HPROPSHEETPAGE>(handle));
    return index < sheet.pages.size() ? int(index) : -1;
}

// Makes the page's window when it has none and puts it in place.
HWND MakePage(Sheet& sheet, int index)
{
    // A page keeps its window once made, so a later visit finds its controls as they were left.
    if (HWND window = PageWindow(sheet, index))
        return window;
    SheetPage* page = FindPage(sheet.pages[size_t(index)]);
    if (!page || !CreatePageWindow(*page, sheet.hwnd))
        return nullptr;
    // The new window has no place yet; the layout moves it into the page area and above the tab
    // control.
    LayoutSheet(sheet);
    return PageWindow(sheet, index);
}

// Makes the page at index the current one. The new page appears before the old one is hidden, so
// the page area is not empty in between.
void ShowOnly(Sheet& sheet, int index)
{
    HWND previous = PageWindow(sheet, sheet.current);
    HWND shown = PageWindow(sheet, index);
    sheet.current = index;
    // When the user tapped the tab, the control has already selected it; it is set only for a
    // change that came from elsewhere. TCM_SETCURSEL sends no TCN_ notifications, so this does not
    // start another page change.
    if (SendMessageW(sheet.tab, TCM_GETCURSEL, 0, 0) != index)
        SendMessageW(sheet.tab, TCM_SETCURSEL, WPARAM(index), 0);
    ShowWindow(shown, SW_SHOW);
    if (!previous || previous == shown)
        return;
    // The focus does not stay behind in a page that is put away.
    HWND focus = GetFocus();
    // Has to precede the hiding, or the keyboard would be left with an invisible control.
    if (focus && (focus == previous || IsChild(previous, focus)))
        SetFocus(sheet.tab);
    ShowWindow(previous, SW_HIDE);
}

// Only marks and hides the sheet, as it runs inside one of the sheet's own messages. The loop in
// RunSheet then sees ended and destroys the window.
void End(Sheet& sheet, INT_PTR result)
{
    sheet.ended = true;
    sheet.result = result;
    ShowWindow(sheet.hwnd, SW_HIDE);
}

// Sends PSN_APPLY to every page made (lParam: whether OK closes the
// sheet), after PSN_KILLACTIVE to the page shown. False when a page
// keeps the sheet open.
bool Apply(Sheet& sheet, bool closing)
{
    // The page shown confirms its input first; if it refuses, no page receives PSN_APPLY.
    if (!LeaveCurrentPage(sheet))
        return false;
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        HWND window = PageWindow(sheet, int(i));
        // A page never shown has no window and nothing the user could have changed, so it is
        // passed over.
        if (!window)
            continue;
        LRESULT answer = NotifyPage(sheet, window, PSN_APPLY, closing ? TRUE : FALSE);
        // A page may destroy the sheet while it answers; going on would send messages to windows
        // that are gone.
        if (!SheetOf(sheet.hwnd))
            return false;
        if (answer == PSNRET_INVALID) {
            // The page that refused is shown, as the user is to correct it.
            if (int(i) != sheet.current)
                ActivatePage(sheet, int(i), 0);
            return false;
        }
        if (answer == PSNRET_INVALID_NOCHANGEPAGE)
            return false;
    }
    sheet.applied = true;
    return true;
}

// The result of a sheet whose changes were kept: 1, or the restart flags. The reboot value
// contains the restart bit, so when both were asked for the OR gives reboot.
INT_PTR Saved(const Sheet& sheet)
{
    return sheet.restart ? sheet.restart : 1;
}

void Ok(Sheet& sheet)
{
    if (Apply(sheet, true) && SheetOf(sheet.hwnd))
        End(sheet, Saved(sheet));
}

void Cancel(Sheet& sheet)
{
    if (HWND current = PageWindow(sheet, sheet.current)) {
        // Only the page shown is asked, and any answer but 0 keeps the sheet open.
        if (NotifyPage(sheet, current, PSN_QUERYCANCEL, 0) || !SheetOf(sheet.hwnd))
            return;
    }
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (HWND window = PageWindow(sheet, int(i)))
            NotifyPage(sheet, window, PSN_RESET, 0);
        if (!SheetOf(sheet.hwnd))
            return;
    }
    // An earlier apply cannot be taken back by Cancel, so the program is still told that something
    // was saved; otherwise the result is 0.
    End(sheet, sheet.applied ? Saved(sheet) : 0);
}

void Help(Sheet& sheet)
{
    if (HWND current = PageWindow(sheet, sheet.current))
        NotifyPage(sheet, current, PSN_HELP, 0);
}

LRESULT PressButton(Sheet& sheet, WPARAM button)
{
    switch (button) {
    case PSBTN_OK: Ok(sheet); break;
    case PSBTN_CANCEL: Cancel(sheet); break;
    case PSBTN_APPLYNOW:
        if (!(sheet.header.dwFlags & PSH_NOAPPLYNOW))
            Apply(sheet, false);
        break;
    case PSBTN_HELP: Help(sheet); break;
    }
    return 0;
}

// Changes the page at a program's request, with the same consent a tap needs. The page already
// shown counts as success and gets no notification; -1 from NamedPage is a failure.
LRESULT SetCurSel(Sheet& sheet, int index)
{
    if (index < 0)
        return FALSE;
    if (index == sheet.current)
        return TRUE;
    if (!LeaveCurrentPage(sheet))
        return FALSE;
    // The direction tells ActivatePage where to look if the page declines: from page 0 to 2 it
    // goes on upwards, from 2 to 0 downwards.
    return ActivatePage(sheet, index, index > sheet.current ? 1 : -1);
}

LRESULT SetCurSelId(Sheet& sheet, LPARAM id)
{
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        SheetPage* page = FindPage(sheet.pages[i]);
        const PROPSHEETPAGEW* record = page ? page->Record() : nullptr;
        // A PSP_DLGINDIRECT record holds a pointer to a template in place of an id, and a template
        // can also be named by a string; neither can match a number, so both are skipped.
        if (record && !(record->dwFlags & PSP_DLGINDIRECT) && IS_INTRESOURCE(record->pszTemplate) &&
            reinterpret_cast<ULONG_PTR>(record->pszTemplate) == ULONG_PTR(id))
            return SetCurSel(sheet, int(i));
    }
    return FALSE;
}

LRESULT AddPage(Sheet& sheet, HPROPSHEETPAGE handle)
{
    SheetPage* page = FindPage(handle);
    // Refuses a handle that is not a live page, a page already in a sheet, and one more than
    // MAXPROPPAGES. Once accepted, the page is released with the sheet; its window is made when it
    // is first shown.
    if (!page || page->sheet || sheet.pages.size() >= MAXPROPPAGES)
        return FALSE;
    page->sheet = sheet.hwnd;
    sheet.pages.push_back(handle);
    AddTab(sheet, sheet.pages.size() - 1);
    return TRUE;
}

// A removed page is destroyed; when it was showing, a neighbour shows.
LRESULT RemovePage(Sheet& sheet, int index)
{
    if (index < 0)
        return FALSE;
    if (index == sheet.current) {
        // The following page is preferred, and the one before it when the last is removed. It is
        // activated before the erase, while indices and tabs still agree.
        int next = index + 1 < int(sheet.pages.size()) ? index + 1 : index - 1;
        if (next >= 0)
            ActivatePage(sheet, next, next > index ? 1 : -1);
        // No neighbour could be shown, so no page is current until another one is activated.
        if (sheet.current == index)
            sheet.current = -1;
    }
    HPROPSHEETPAGE handle = sheet.pages[size_t(index)];
    sheet.pages.erase(sheet.pages.begin() + index);
    SendMessageW(sheet.tab, TCM_DELETEITEM, WPARAM(index), 0);
    // Pages behind the removed one move down. With three pages, removing page 1 while it shows
    // activates page 2, which then becomes index 1.
    if (sheet.current > index)
        --sheet.current;
    ReleasePage(handle);
    return TRUE;
}

// Asks the pages that have a window in tab order and stops at the first answer that is not 0;
// later pages do not see the question.
LRESULT QuerySiblings(Sheet& sheet, WPARAM wParam, LPARAM lParam)
{
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        HWND window = PageWindow(sheet, int(i));
        LRESULT answer = window ? SendMessageW(window, PSM_QUERYSIBLINGS, wParam, lParam) : 0;
        if (answer)
            return answer;
    }
    return 0;
}

// Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+Page Down and Up) move between the
// tabs as taps on them do; everything else is the dialog's keyboard.
LRESULT IsSheetMessage(Sheet& sheet, MSG* msg)
{
    if (!msg)
        return FALSE;
    // The negative key state means Ctrl is held down. The window test leaves keys alone that
    // belong to other windows, since the loop offers every message of the thread.
    if (msg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 &&
        (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR) &&
        (msg->hwnd == sheet.hwnd || IsChild(sheet.hwnd, msg->hwnd))) {
        bool back = msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && GetKeyState(VK_SHIFT) < 0);
        int count = int(sheet.pages.size());
        // TCM_SETCURFOCUS makes the control send TCN_SELCHANGING and TCN_SELCHANGE, so the page
        // can refuse as with a tap. The move wraps around: of three pages, back from 0 gives (0 +
        // 2) % 3 = 2. With a single page the key is still used up.
        if (count > 1)
            SendMessageW(sheet.tab, TCM_SETCURFOCUS, WPARAM((sheet.current + (back ? count - 1 : 1)) % count), 0);
        return TRUE;
    }
    return IsDialogMessageW(sheet.hwnd, msg);
}

bool TabNotification(Sheet& sheet, const NMHDR* hdr, LRESULT* result)
{
    if (!hdr || hdr->hwndFrom != sheet.tab)
        return false;
    if (hdr->code == TCN_SELCHANGING) {
        *result = LeaveCurrentPage(sheet) ? FALSE : TRUE;
        return true;
    }
    if (hdr->code == TCN_SELCHANGE) {
        int index = int(SendMessageW(sheet.tab, TCM_GETCURSEL, 0, 0));
        // The control has already moved to the new tab. When no page could be shown, the selection
        // goes back to the page still on view.
        if (!ActivatePage(sheet, index, index > sheet.current ? 1 : -1) && sheet.current >= 0)
            SendMessageW(sheet.tab, TCM_SETCURSEL, WPARAM(sheet.current), 0);
        return true;
    }
    return false;
}

}  // namespace

LRESULT NotifyPage(const Sheet& sheet, HWND page, UINT code, LPARAM lParam)
{
    PSHNOTIFY notice{};
    notice.hdr = NMHDR{sheet.hwnd, 0, code};
    notice.lParam = lParam;
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// True also when no page is shown, as nobody can object then. A sheet destroyed during the
// notification counts as a refusal, so callers stop there.
bool LeaveCurrentPage(Sheet& sheet)
{
    HWND current = PageWindow(sheet, sheet.current);
    return !current || (!NotifyPage(sheet, current, PSN_KILLACTIVE, 0) && SheetOf(sheet.hwnd));
}

bool ActivatePage(Sheet& sheet, int index, int direction)
{
    int count = int(sheet.pages.size());
    // Ends at either end of the tabs without wrapping. With three pages, going from 2 to 1 and
    // page 1 declining, page 0 is tried; if that declines too, index becomes -1 and the call fails
    // with sheet.current unchanged. Direction 0 counts as forward.
    for (int tries = 0; tries < count && index >= 0 && index < count; ++tries) {
        HWND window = MakePage(sheet, index);
        // Making the page runs its WM_INITDIALOG, which may end in the sheet's destruction, so
        // this is checked before any notification is sent.
        if (!SheetOf(sheet.hwnd))
            return false;
        // A page whose window could not be made is treated like one that declines, and the search
        // moves on.
        LRESULT answer = window ? NotifyPage(sheet, window, PSN_SETACTIVE, 0) : -1;
        if (!SheetOf(sheet.hwnd))
            return false;
        if (window && answer != -1) {
            ShowOnly(sheet, index);
            return true;
        }
        // The page asks to be passed over: the next one in the direction
        // of travel is shown instead.
        index += direction < 0 ? -1 : 1;
    }
    return false;
}

// SheetProc sets the result to 0 beforehand, so a case that leaves it alone answers 0. False hands
// the message to the dialog's default handling, as for commands other than OK and Cancel.
bool SheetMessage(Sheet& sheet, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
            Ok(sheet);
        else if (LOWORD(wParam) == IDCANCEL)
            Cancel(sheet);
        else
            return false;
        return true;
    case WM_NOTIFY: return TabNotification(sheet, reinterpret_cast<const NMHDR*>(lParam), result);
    case WM_HELP: Help(sheet); *result = TRUE; return true;
    case PSM_SETCURSEL: *result = SetCurSel(sheet, NamedPage(sheet, wParam, lParam)); return true;
    case PSM_SETCURSELID: *result = SetCurSelId(sheet, lParam); return true;
    case PSM_REMOVEPAGE: *result = RemovePage(sheet, NamedPage(sheet, wParam, lParam)); return true;
    case PSM_ADDPAGE: *result = AddPage(sheet, reinterpret_cast<HPROPSHEETPAGE>(lParam)); return true;
    case PSM_CHANGED:
    case PSM_UNCHANGED: return true;  // the sheet has no Apply button to enable
    case PSM_RESTARTWINDOWS: sheet.restart |= ID_PSRESTARTWINDOWS; return true;
    case PSM_REBOOTSYSTEM: sheet.restart |= ID_PSREBOOTSYSTEM; return true;
    case PSM_CANCELTOCLOSE: return true;
    case PSM_QUERYSIBLINGS: *result = QuerySiblings(sheet, wParam, lParam); return true;
    case PSM_APPLY: *result = Apply(sheet, false); return true;
    case PSM_SETTITLEW:
        SetWindowTextW(sheet.hwnd,
                       SheetCaption(sheet.header.hInstance, reinterpret_cast<LPCWSTR>(lParam), wParam & PSH_PROPTITLE).c_str());
        return true;
    case PSM_PRESSBUTTON: *result = PressButton(sheet, wParam); return true;
    case PSM_GETTABCONTROL: *result = reinterpret_cast<LRESULT>(sheet.tab); return true;
    case PSM_GETCURRENTPAGEHWND: *result = reinterpret_cast<LRESULT>(PageWindow(sheet, sheet.current)); return true;
    case PSM_ISDIALOGMESSAGE: *result = IsSheetMessage(sheet, reinterpret_cast<MSG*>(lParam)); return true;
    case PSM_SETWIZBUTTONS:
    case PSM_SETFINISHTEXTW: return true;  // a sheet of pages has no wizard buttons
    }
    return false;
}

}  // namespace qev::controls
