// Dialogs from templates: the dialog window and its controls laid out in
// dialog units of the template's font, WM_INITDIALOG with the caller's
// parameter and the first focus, the nested modal loop that runs until
// EndDialog, and the default dialog procedure.
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "gdi/gdi.h"
#include "user/dialog.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// Turns a dialog template into a window with controls and runs it. CreateFromTemplate measures the
// font, creates the dialog window, files a Dialog record under its handle, adds the controls and
// sends WM_INITDIALOG. RunModal then pumps messages until EndDialog marks the record, while a
// modeless dialog is left to the caller's loop. DefDlgProcW offers messages to the dialog
// procedure first and falls back to the defaults here. The record is freed in WM_NCDESTROY, so it
// is looked up again after calls that may run program code.
constexpr int kPointsPerInch = 72;
constexpr int kDesignDpi = 96;
// The letters whose average width is a font's horizontal base unit.
const WCHAR kBaseUnitSample[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr int kBaseUnitSampleLength = 52;

std::unordered_map<HWND, std::unique_ptr<Dialog>>& Dialogs()
{
    // The map is deliberately never freed, so no destructor runs on it at process exit. Records
    // are held by pointer and keep their address when the map grows.
    static auto& dialogs = *new std::unordered_map<HWND, std::unique_ptr<Dialog>>;
    return dialogs;
}

// Multiplies in 64 bits and rounds halves away from zero, alike for both signs: 5 * 1 / 2 gives 3
// and -5 * 1 / 2 gives -3. The divisor must be positive.
int Scale(int n, int multiplier, int divisor)
{
    long long product = static_cast<long long>(n) * multiplier;
    long long half = divisor / 2;
    return int(product >= 0 ? (product + half) / divisor : -((-product + half) / divisor));
}

// The messages whose answer is the dialog procedure's own return value
// rather than DWL_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    switch (message) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return true;
    }
    return false;
}

// The font's base units at the design resolution, scaled to the screen's:
// glyphs of a larger size are not exactly wider in proportion, and a
// dialog must keep its share of the screen at every resolution.
SIZE BaseUnitsOf(HFONT font)
{
    HGDIOBJ chosen = font ? font : GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTW log{};
    GetObjectW(chosen, sizeof log, &log);
    int dpi = gdi::ScreenDpi();
    // Brings the height to the design resolution: at 192 dpi, -24 becomes -12. The sign, which
    // tells character height from cell height, survives.
    log.lfHeight = Scale(log.lfHeight, kDesignDpi, dpi);
    HFONT design = CreateFontIndirectW(&log);
    HDC dc = GetDC(nullptr);
    // If the design font can't be created, the original one is measured instead.
    HGDIOBJ old = SelectObject(dc, design ? design : chosen);
    SIZE extent{};
    GetTextExtentPoint32W(dc, kBaseUnitSample, kBaseUnitSampleLength, &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The font must be out of the DC before it is deleted.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    if (design)
        DeleteObject(design);
    // Dividing by 26 gives twice the average width; adding 1 and halving rounds it. An extent of
    // 338 gives 13, then 14, then 7, which becomes 14 on a 192 dpi screen.
    LONG width = (extent.cx / (kBaseUnitSampleLength / 2) + 1) / 2;
    // At least 1 each way, so that a dialog never shrinks to nothing through its units.
    return SIZE{std::max<LONG>(Scale(width, dpi, kDesignDpi), 1),
                std::max<LONG>(Scale(metrics.tmHeight, dpi, kDesignDpi), 1)};
}

HFONT TemplateFont(const DLGTEMPLATEW& tmpl)
{
    // Null tells CreateFromTemplate to use the stock font, which it must not delete.
    if (!(tmpl.style & DS_SETFONT) || tmpl.pointSize == 0)
        return nullptr;
    HDC dc = GetDC(nullptr);
    int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    // Points become pixels, 9 points at 96 dpi giving 12. The negative height asks for that
    // character height instead of the cell height.
    return CreateFontW(-Scale(tmpl.pointSize, dpi, kPointsPerInch), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       tmpl.typeface);
}

const WCHAR* ControlClass(LPCWSTR windowClass)
{
    if (!IS_INTRESOURCE(windowClass))
        return windowClass;
    // Templates may name a standard control by number; these become class names for
    // CreateWindowExW. Other numbers pass through unchanged.
    switch (reinterpret_cast<ULONG_PTR>(windowClass)) {
    case 0x0080: return WC_BUTTON;
    case 0x0081: return WC_EDIT;
    case 0x0082: return WC_STATIC;
    case 0x0084: return WC_SCROLLBAR;
    }
    return windowClass;
}

void EnsureDialogClass()
{
    WNDCLASSW wc{};
    // A class that is already there is left alone, so this can run before each dialog. A failed
    // lookup leaves the structure zeroed, ready to be filled below.
    if (GetClassInfoW(nullptr, WC_DIALOG, &wc))
        return;
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = DefDlgProcW;
    // The extra bytes hold DWL_MSGRESULT, which DefDlgProcW reads back as a message's answer.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_DIALOG;
    RegisterClassW(&wc);
}

// Where the dialog goes on the screen: its template position from the
// owner's client area (or the work area), or centred with DS_CENTER.
RECT DialogRect(const DLGTEMPLATEW& tmpl, SIZE units, HWND parent)
{
    RECT r = DialogUnitsToPixels(units, tmpl.x, tmpl.y, tmpl.cx, tmpl.cy);
    // A child dialog is placed relative to its parent, so it needs no screen origin.
    if (tmpl.style & WS_CHILD)
        return r;
    RECT work = WorkArea();
    POINT origin{work.left, work.top};
    if (parent && !(tmpl.style & DS_ABSALIGN))
        ClientToScreen(parent, &origin);
    if (tmpl.style & DS_CENTER) {
        int w = r.right - r.left, h = r.bottom - r.top;
        // Centring uses the work area and ignores the template's position: 200 pixels in a work
        // area 240 wide starting at 0 begin at 20.
        r.left = work.left + ((work.right - work.left) - w) / 2;
        r.top = work.top + ((work.bottom - work.top) - h) / 2;
        r.right = r.left + w;
        r.bottom = r.top + h;
        return r;
    }
    OffsetRect(&r, origin.x, origin.y);
    return r;
}

// Grows the window so that its client area has the template's size.
void FitFrame(HWND hwnd, const RECT& wanted)
{
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // A client rectangle starts at 0,0, so its right and bottom are its size. A window 200 wide
    // with a client width of 194 has 6 extra and grows to 206.
    int extraW = (window.right - window.left) - client.right;
    int extraH = (window.bottom - window.top) - client.bottom;
    if (extraW == 0 && extraH == 0)
        return;
    SetWindowPos(hwnd, nullptr, 0, 0, (wanted.right - wanted.left) + extraW, (wanted.bottom - wanted.top) + extraH,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool CreateControls(HWND hwnd, const DLGTEMPLATEW& tmpl, const Dialog& dialog, HINSTANCE instance)
{
    // Creation order becomes sibling order, which is also the tab order, so the items must be
    // taken in sequence.
    for (WORD i = 0; i < tmpl.cdit; ++i) {
        const DLGITEMTEMPLATEW& item = tmpl.items[i];
        RECT r = DialogUnitsToPixels(dialog.baseUnits, item.x, item.y, item.cx, item.cy);
        // A numeric title names an icon resource the control shows.
        bool iconTitle = item.title && IS_INTRESOURCE(item.title);
        const WCHAR* title = item.title && !iconTitle ? item.title : u"";
        // WS_EX_NOPARENTNOTIFY spares the dialog procedure a WM_PARENTNOTIFY for each control
        // before its WM_INITDIALOG.
        HWND control = CreateWindowExW(item.dwExtendedStyle | WS_EX_NOPARENTNOTIFY, ControlClass(item.windowClass),
                                       title, item.style | WS_CHILD, r.left, r.top, r.right - r.left,
                                       r.bottom - r.top, hwnd,
                                       reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), instance, nullptr);
        // The controls made so far stay in place; the caller destroys them together with the
        // dialog.
        if (!control)
            return false;
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(dialog.font), FALSE);
        if (iconTitle)
            SendMessageW(control, STM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIconW(instance, item.title)));
    }
    return true;
}

void ForgetDialog(HWND hwnd)
{
    auto& dialogs = Dialogs();
    auto it = dialogs.find(hwnd);
    if (it == dialogs.end())
        return;
    if (it->second->ownsFont)
        DeleteObject(it->second->font);
    // Erasing the entry frees the Dialog, so pointers obtained from DialogOf are invalid from here
    // on.
    dialogs.erase(it);
}

// Builds the dialog and runs its WM_INITDIALOG; nullptr when a window fails.
HWND CreateFromTemplate(HINSTANCE instance, const DLGTEMPLATEW& tmpl, HWND parent, DLGPROC proc, LPARAM param,
                        bool modal)
{
    EnsureDialogClass();
    auto dialog = std::make_unique<Dialog>();
    dialog->proc = proc;
    dialog->modal = modal;
    dialog->font = TemplateFont(tmpl);
    dialog->ownsFont = dialog->font != nullptr;
    if (!dialog->font)
        dialog->font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    dialog->baseUnits = BaseUnitsOf(dialog->font);
    RECT r = DialogRect(tmpl, dialog->baseUnits, parent);
    DWORD exStyle = tmpl.dwExtendedStyle | ((tmpl.style & DS_CONTROL) ? WS_EX_CONTROLPARENT : 0);
    // Created without WS_VISIBLE, so that the dialog does not appear before WM_INITDIALOG has
    // filled it in. RunModal or CreateDialogIndirectParamW shows it.
    HWND hwnd = CreateWindowExW(exStyle, WC_DIALOG, tmpl.title ? tmpl.title : u"", tmpl.style & ~WS_VISIBLE,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, instance, nullptr);
    if (!hwnd) {
        // No record is filed yet, so WM_NCDESTROY could not have released the font.
        if (dialog->ownsFont)
            DeleteObject(dialog->font);
        return nullptr;
    }
    FitFrame(hwnd, r);
    Dialog* record = dialog.get();
    // Filed only after creation and fitting. Messages sent before this find no record and go to
    // DefWindowProcW, so the first one the dialog procedure sees is WM_SETFONT.
    Dialogs()[hwnd] = std::move(dialog);
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(record->font), FALSE);
    // Handlers run by WM_SETFONT may already have destroyed the dialog.
    if (!IsWindow(hwnd) || !CreateControls(hwnd, tmpl, *record, instance)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    LRESULT setFocus = SendMessageW(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hwnd))
        return nullptr;
    // A nonzero answer asks for the default focus. The first control is looked up afresh because
    // WM_INITDIALOG may have disabled or hidden the earlier one.
    if (setFocus && (first = GetNextDlgTabItem(hwnd, nullptr, FALSE)) != nullptr)
        SetDialogFocus(hwnd, first);
    return hwnd;
}

// Disables the owner for the life of a modal dialog; returns the owner.
void DisableOwner(HWND hwnd, Dialog* dialog)
{
    HWND owner = GetWindow(hwnd, GW_OWNER);
    dialog->owner = owner;
    // Remembers whether this dialog did the disabling. An owner that was disabled before, for
    // instance by an outer dialog, stays so afterwards.
    dialog->ownerDisabled = owner && IsWindowEnabled(owner);
    if (dialog->ownerDisabled)
        EnableWindow(owner, FALSE);
}

void EnableOwner(Dialog* dialog)
{
    if (dialog->ownerDisabled && IsWindow(dialog->owner))
        EnableWindow(dialog->owner, TRUE);
    // Clearing the flag lets EndDialog, RunModal and WM_NCDESTROY each call this, with only the
    // first having an effect.
    dialog->ownerDisabled = false;
}

// If WM_INITDIALOG already called EndDialog, the dialog is never shown and the loop body never
// runs, but the result is still returned. A dialog destroyed without EndDialog gives -1.
INT_PTR RunModal(HWND hwnd)
{
    Dialog* dialog = DialogOf(hwnd);
    if (!dialog)
        return -1;
    // Shown first, so the owner is deactivated while its focus is intact
    // and can note it; then the owner is disabled for the dialog's life.
    if (!dialog->ended)
        ShowWindow(hwnd, SW_SHOW);
    // Showing the window runs program code that can destroy it.
    if (!(dialog = DialogOf(hwnd)))
        return -1;
    DisableOwner(hwnd, dialog);
    MSG msg;
    // The record is looked up on each round, since the message just dispatched may have destroyed
    // the dialog.
    while ((dialog = DialogOf(hwnd)) != nullptr && !dialog->ended) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // The quit message ends every loop: pass it on to the outer one.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        // Keyboard navigation gets the first look; a message it has used must not be dispatched
        // again.
        if (!IsDialogMessageW(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    if (!dialog)
        return -1;
    // Result and owner are copied out because DestroyWindow frees the record through WM_NCDESTROY.
    INT_PTR result = dialog->result;
    HWND owner = dialog->owner;
    // Needed even after EndDialog: if that came before DisableOwner, the owner has been disabled
    // since. It precedes the destruction so that activation can pass to the owner.
    EnableOwner(dialog);
    DestroyWindow(hwnd);
    if (owner && IsWindow(owner) && !GetActiveWindow())
        SetActiveWindow(owner);
    return result;
}

HBRUSH DialogColours(HDC dc)
{
    SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    SetBkColor(dc, GetSysColor(COLOR_STATIC));
    return GetSysColorBrush(COLOR_STATIC);
}

LRESULT EraseDialog(HWND hwnd, HDC dc)
{
    // The dialog asks itself for the brush, so the dialog procedure can choose the background by
    // answering WM_CTLCOLORDLG. Without an answer, DialogColours supplies it.
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd)));
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, brush ? brush : GetSysColorBrush(COLOR_STATIC));
    return 1;
}

LRESULT DefaultId(HWND hwnd, Dialog* dialog)
{
    // An id set through DM_SETDEFID wins, with 0 meaning none was set. Otherwise the first child
    // that reports itself as a default push button counts.
    if (dialog->defId)
        return MAKELRESULT(dialog->defId, DC_HASDEFID);
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (SendMessageW(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
            return MAKELRESULT(GetDlgCtrlID(child), DC_HASDEFID);
    }
    return 0;
}

void NextControl(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // With lParam set, wParam is the control itself. Without it, wParam is a direction, nonzero
    // for the previous control and 0 for the next.
    HWND target = lParam ? reinterpret_cast<HWND>(wParam)
                         : GetNextDlgTabItem(hwnd, GetFocus(), wParam ? TRUE : FALSE);
    if (target)
        SetDialogFocus(hwnd, target);
}

// The focus given to a dialog itself goes on to its first control.
void FocusDialog(HWND hwnd)
{
    if (HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE))
        SetDialogFocus(hwnd, first);
}

// A dialog keeps its own control's focus across deactivation: it notes the
// control when it goes inactive and gives the focus back when it returns.
void ActivateDialog(HWND hwnd, Dialog* dialog, WPARAM wParam)
{
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        dialog->savedFocus = focus && IsChild(hwnd, focus) ? focus : nullptr;
        return;
    }
    HWND saved = dialog->savedFocus;
    // While the dialog was inactive the noted control may have been destroyed, hidden or disabled;
    // the first tab control then takes the focus.
    if (saved && IsWindow(saved) && IsChild(hwnd, saved) && IsWindowVisible(saved) && IsWindowEnabled(saved))
        SetFocus(saved);
    else
        FocusDialog(hwnd);
}

LRESULT DefaultDialogMessage(HWND hwnd, Dialog* dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return EraseDialog(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(DialogColours(reinterpret_cast<HDC>(wParam)));
    case WM_SETFONT:
        dialog->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(dialog->font);
    case WM_CLOSE:
        // Closing is turned into a Cancel click and posted, so the dialog procedure decides what
        // happens. Nothing is destroyed here.
        PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case DM_GETDEFID: return DefaultId(hwnd, dialog);
    case DM_SETDEFID: dialog->defId = WORD(wParam); return TRUE;
    case WM_NEXTDLGCTL: NextControl(hwnd, wParam, lParam); return 0;
    case WM_SETFOCUS: FocusDialog(hwnd); return 0;
    case WM_ACTIVATE: ActivateDialog(hwnd, dialog, wParam); return 0;
    case WM_NCDESTROY: {
        // The record goes last, because EnableOwner still needs it. That call covers a dialog
        // destroyed without EndDialog, whose owner would otherwise remain disabled.
        LRESULT result = DefWindowProcW(hwnd, message, wParam, lParam);
        EnableOwner(dialog);
        ForgetDialog(hwnd);
        return result;
    }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

Dialog* DialogOf(HWND hwnd)
{
    auto& dialogs = Dialogs();
    auto it = dialogs.find(hwnd);
    // Both the record and a live window are required, so a stale handle gives null.
    return it != dialogs.end() && Peek(hwnd) ? it->second.get() : nullptr;
}

RECT DialogUnitsToPixels(SIZE baseUnits, int x, int y, int cx, int cy)
{
    constexpr int kHorizontalUnits = 4;  // dialog units per average character width
    constexpr int kVerticalUnits = 8;    // dialog units per character height
    // With base units 6 by 13, 10 units across are 60 / 4 = 15 pixels and 10 down are 130 / 8,
    // rounded to 16. Position and size are rounded separately, so equal sizes come out equal
    // wherever the control stands.
    int left = Scale(x, baseUnits.cx, kHorizontalUnits);
    int top = Scale(y, baseUnits.cy, kVerticalUnits);
    return RECT{left, top, left + Scale(cx, baseUnits.cx, kHorizontalUnits),
                top + Scale(cy, baseUnits.cy, kVerticalUnits)};
}

}  // namespace qev::user

using namespace qev::user;

INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW hDialogTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    EnsureWindowSystem();
    // A template that counts controls must also have an item array, since CreateControls indexes
    // it unchecked.
    if (!hDialogTemplate || (hDialogTemplate->cdit && !hDialogTemplate->items)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (hWndParent && !IsWindow(hWndParent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        // A bad owner handle answers 0, whereas the other failures answer -1.
        return 0;
    }
    HWND hwnd = CreateFromTemplate(hInstance, *hDialogTemplate, hWndParent, lpDialogFunc, dwInitParam, true);
    return hwnd ? RunModal(hwnd) : -1;
}

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                        LPARAM dwInitParam)
{
    HRSRC info = FindResourceW(hInstance, lpTemplateName, RT_DIALOG);
    auto tmpl = info ? static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(hInstance, info))) : nullptr;
    if (!tmpl) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return DialogBoxIndirectParamW(hInstance, tmpl, hWndParent, lpDialogFunc, dwInitParam);
}

HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCDLGTEMPLATEW lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    EnsureWindowSystem();
    if (!lpTemplate || (lpTemplate->cdit && !lpTemplate->items)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HWND hwnd = CreateFromTemplate(hInstance, *lpTemplate, hWndParent, lpDialogFunc, dwInitParam, false);
    // A modeless dialog appears only if its template asks for it; RunModal shows a modal one
    // regardless.
    if (hwnd && (lpTemplate->style & WS_VISIBLE))
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    Dialog* dialog = DialogOf(hDlg);
    if (!dialog) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // This only marks the dialog. RunModal sees the mark when the current message is done and
    // destroys the window then, so the calling procedure can finish its work.
    dialog->ended = true;
    dialog->result = nResult;
    // The owner comes back before the dialog goes, so activation returns to it.
    EnableOwner(dialog);
    // Only a modal dialog is hidden; a modeless one stays until its program destroys it.
    if (dialog->modal && IsWindowVisible(hDlg))
        ShowWindow(hDlg, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Dialog* dialog = DialogOf(hDlg);
    if (!dialog)
        return DefWindowProcW(hDlg, Msg, wParam, lParam);
    INT_PTR handled = dialog->proc ? dialog->proc(hDlg, Msg, wParam, lParam) : 0;
    // The dialog procedure may have destroyed the dialog, and the old pointer with it.
    if (!(dialog = DialogOf(hDlg)))
        return 0;
    // WM_NCDESTROY goes on to the default even when handled, because the record is freed there.
    if (handled && Msg != WM_NCDESTROY) {
        if (AnswersDirectly(Msg))
            return handled;
        // For these messages the procedure's return value only says "handled"; the answer itself
        // is what it stored in the window.
        return GetWindowLongW(hDlg, DWL_MSGRESULT);
    }
    return DefaultDialogMessage(hDlg, dialog, Msg, wParam, lParam);
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    Dialog* dialog = DialogOf(hDlg);
    if (!dialog || !lpRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Edges are scaled, not sizes, so a width can differ by a pixel from DialogUnitsToPixels with
    // a size: at base width 6, edges 1 and 2 map to 2 and 3, but x 1 with cx 1 spans 2 to 4.
    RECT topLeft = DialogUnitsToPixels(dialog->baseUnits, lpRect->left, lpRect->top, 0, 0);
    RECT bottomRight = DialogUnitsToPixels(dialog->baseUnits, lpRect->right, lpRect->bottom, 0, 0);
    *lpRect = RECT{topLeft.left, topLeft.top, bottomRight.left, bottomRight.top};
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    EnsureWindowSystem();
    // Null selects the stock GUI font, so the answer does not depend on a particular dialog. The
    // width goes in the low word, the height in the high word.
    SIZE units = BaseUnitsOf(nullptr);
    return MAKELONG(WORD(units.cx), WORD(units.cy));
}
