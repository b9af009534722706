// A page of a property sheet: made from a dialog template by AddToSheet,
// bound to its window by PageProc when the platform first makes it, and
// handed the sheet's notifications as calls of the typed handlers below.
#pragma once

#include <windows.h>
#include <prsht.h>

#include "framework/FWindowHandle.h"

class FPropSheet;

class FPropPage : public FWindowHandle {
public:
    FPropPage() = default;
    ~FPropPage() override;

    // WM_NOTIFY, WM_INITDIALOG and WM_COMMAND to their handlers, 0 for the rest.
    virtual INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The sheet's PSN_ notifications to the handlers below.
    virtual BOOL OnNotify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Each answers the sheet as its notification documents; the defaults
    // accept (0) and do nothing.
    virtual LRESULT OnApply();       // PSNRET_NOERROR, or PSNRET_INVALID* to keep the sheet
    virtual void OnHelp();
    virtual BOOL OnKillActive();     // TRUE keeps the page shown
    virtual BOOL OnQueryCancel();    // TRUE keeps the sheet open
    virtual void OnReset();
    virtual LRESULT OnSetActive();   // -1 passes the page over
    virtual LRESULT OnWizBack();
    virtual BOOL OnWizFinish();
    virtual LRESULT OnWizNext();

    // Makes the page from the program's template of that name and appends
    // it to the sheet: the page's handle, or 0 when it could not be made
    // (a missing template is reported in a "Fatal" box).
    HPROPSHEETPAGE AddToSheet(FPropSheet* sheet, const WCHAR* templateName);

    HPROPSHEETPAGE PageHandle() const { return m_hPage; }
    FPropSheet* Sheet() const { return m_pSheet; }

protected:
    HPROPSHEETPAGE m_hPage = nullptr;
    FPropSheet* m_pSheet = nullptr;
};
