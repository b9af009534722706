/*
 * Makes property sheet pages and turns the sheet's notifications into virtual calls. AddToSheet
 * creates the page with the object in its record and appends it to the sheet; once the window
 * exists, DialogProc routes its messages, and OnNotify stores each handler's answer where the
 * sheet looks for it.
 */
#include "framework/FPropPage.h"

#include "app/AppValues.h"
#include "framework/FDialog.h"
#include "framework/FPropSheet.h"
#include "framework/Procs.h"
#include "framework/WindowMaps.h"

namespace {

// The page's answer to its notification, read by the sheet.
void SetResult(HWND hwnd, LRESULT result)
{
    // A dialog procedure's return value says only whether the message was handled; the answer
    // itself goes into this window slot, which is read when the procedure returns TRUE.
    SetWindowLongW(hwnd, DWL_MSGRESULT, LONG(result));
}

}  // namespace

FPropPage::~FPropPage()
{
    // The platform destroys the page itself with its sheet; a page window
    // that outlives its object answers with the defaults.
    m_hPage = nullptr;
    DialogMap::Remove(this);
}

INT_PTR FPropPage::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: return OnNotify(hwnd, message, wParam, lParam);
    case WM_INITDIALOG: return OnInitDialog(hwnd, message, wParam, lParam);
    case WM_COMMAND: return OnCommand(hwnd, message, wParam, lParam);
    }
    return 0;
}

// FALSE for WM_INITDIALOG tells the dialog manager not to set the default keyboard focus; an
// override that wants it returns TRUE.
BOOL FPropPage::OnInitDialog(HWND, UINT, WPARAM, LPARAM) { return 0; }
BOOL FPropPage::OnCommand(HWND, UINT, WPARAM, LPARAM) { return 0; }

BOOL FPropPage::OnNotify(HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header)
        return FALSE;
    switch (header->code) {
    // The handler runs before its answer is stored, so messages it causes on the page cannot
    // overwrite the result. An answer of -1, for example, is stored and TRUE is returned.
    case PSN_SETACTIVE: SetResult(hwnd, OnSetActive()); return TRUE;
    case PSN_KILLACTIVE: SetResult(hwnd, OnKillActive()); return TRUE;
    case PSN_APPLY: SetResult(hwnd, OnApply()); return TRUE;
    // Reset and help carry no answer, so nothing is stored for them.
    case PSN_RESET: OnReset(); return TRUE;
    case PSN_HELP: OnHelp(); return TRUE;
    case PSN_WIZBACK: SetResult(hwnd, OnWizBack()); return TRUE;
    case PSN_WIZNEXT: SetResult(hwnd, OnWizNext()); return TRUE;
    case PSN_WIZFINISH: SetResult(hwnd, OnWizFinish()); return TRUE;
    case PSN_QUERYCANCEL: SetResult(hwnd, OnQueryCancel()); return TRUE;
    }
    return FALSE;
}

LRESULT FPropPage::OnApply() { return PSNRET_NOERROR; }
void FPropPage::OnHelp() {}
BOOL FPropPage::OnKillActive() { return FALSE; }
BOOL FPropPage::OnQueryCancel() { return FALSE; }
void FPropPage::OnReset() {}
LRESULT FPropPage::OnSetActive() { return 0; }
LRESULT FPropPage::OnWizBack() { return 0; }
BOOL FPropPage::OnWizFinish() { return FALSE; }
LRESULT FPropPage::OnWizNext() { return 0; }

HPROPSHEETPAGE FPropPage::AddToSheet(FPropSheet* sheet, const WCHAR* templateName)
{
    FindDialogTemplate(nullptr, templateName);  // a missing template is reported here, before the sheet needs it
    m_pSheet = sheet;
    PROPSHEETPAGE record{};
    record.dwSize = sizeof(record);
    record.dwFlags = PSP_DEFAULT;
    record.hInstance = AppInstance;
    record.pszTemplate = templateName;
    record.hIcon = nullptr;
    record.pszTitle = nullptr;
    record.pfnDlgProc = PageProc;
    // The record comes back as the lParam of WM_INITDIALOG, which is how the window can be matched
    // to this object; the object must therefore outlive the sheet's run.
    record.lParam = reinterpret_cast<LPARAM>(this);
    record.pfnCallback = nullptr;
    record.pcRefParent = nullptr;
    m_hPage = CreatePropertySheetPageW(&record);
    // With a null sheet the page is still made, and the caller has to place the returned handle.
    if (m_hPage && sheet)
        sheet->AddPage(m_hPage);
    return m_hPage;
}
