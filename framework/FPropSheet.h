// A property sheet run modally in the Pocket PC manner: the object collects
// the handles of its pages in tab order and hands them to the platform,
// whose sheet callback gives it its title and the Cancel/OK menu bar.
#pragma once

#include <windows.h>
#include <prsht.h>

#include "framework/FWindowHandle.h"

class FPropSheet : public FWindowHandle {
public:
    FPropSheet() = default;
    ~FPropSheet() override;

    // Kept for its slot: no procedure routes messages to a sheet object.
    virtual LRESULT DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Appends a page; a sheet holds at most MAXPROPPAGES and quietly drops
    // any further ones.
    void AddPage(HPROPSHEETPAGE page);
    // Runs the sheet full-screen with the pages added so far: the
    // platform's sheet result (1 after OK, 0 after Cancel, -1 when the
    // sheet could not be shown).
    INT_PTR DoModal(HWND parent, DWORD flags, const WCHAR* caption);

    int PageCount() const { return m_nPages; }
    HPROPSHEETPAGE Page(int index) const;

protected:
    int m_nPages = 0;
    HPROPSHEETPAGE m_hPages[MAXPROPPAGES] = {};
};

// What the sheet callback hands out, set by DoModal: the title above the
// pages, and the text under the tabs (none in this program). One sheet
// runs at a time, so one pair serves them all.
extern const WCHAR* SheetTitle;
extern const WCHAR* SheetLinkText;

// The platform's callback for every sheet of the program.
int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM lParam);
