#include "framework/FPropSheet.h"

#include "app/AppValues.h"
#include "framework/FDialog.h"

const WCHAR* SheetTitle = nullptr;
const WCHAR* SheetLinkText = nullptr;

namespace {

// The sheet flags every sheet of the program runs with: the callback, and
// the whole screen below the navigation bar.
constexpr DWORD kSheetFlags = PSH_USECALLBACK | PSH_MAXIMIZE;
// The common controls of the Pocket PC shell, which lay the sheet out in
// its manner and ask for the title.
constexpr int kPocketPcControls = 0x020C;
// Characters the platform's buffer for a title or link text holds, the
// terminating zero included.
constexpr size_t kCallbackTextSize = 256;

// Copies a text of the callback into the platform's buffer, cut to what it holds.
void CopyCallbackText(LPARAM buffer, const WCHAR* text)
{
    if (!text || !buffer)
        return;
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    wcsncpy(out, text, kCallbackTextSize - 1);
    out[kCallbackTextSize - 1] = 0;
}

}  // namespace

FPropSheet::~FPropSheet() = default;

LRESULT FPropSheet::DialogProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

void FPropSheet::AddPage(HPROPSHEETPAGE page)
{
    if (m_nPages < MAXPROPPAGES)
        m_hPages[m_nPages++] = page;
}

HPROPSHEETPAGE FPropSheet::Page(int index) const
{
    return index >= 0 && index < m_nPages ? m_hPages[index] : nullptr;
}

INT_PTR FPropSheet::DoModal(HWND parent, DWORD flags, const WCHAR* caption)
{
    SheetTitle = caption;
    SheetLinkText = nullptr;
    PROPSHEETHEADER header{};
    header.dwSize = sizeof(header);
    header.dwFlags = flags | kSheetFlags;
    header.hwndParent = parent;
    header.hInstance = AppInstance;
    header.hIcon = nullptr;
    header.pszCaption = caption;
    header.nPages = UINT(m_nPages);
    header.nStartPage = 0;
    header.phpage = m_hPages;
    header.pfnCallback = SheetCallback;
    return PropertySheetW(&header);
}

int CALLBACK SheetCallback(HWND hwnd, UINT message, LPARAM lParam)
{
    switch (message) {
    case PSCB_INITIALIZED: CreateDialogMenuBar(hwnd); return 0;
    case PSCB_GETVERSION: return kPocketPcControls;
    case PSCB_GETTITLE: CopyCallbackText(lParam, SheetTitle); return 0;
    case PSCB_GETLINKTEXT: CopyCallbackText(lParam, SheetLinkText); return 0;
    }
    return 0;
}
