// Property sheet pages: CreatePropertySheetPageW keeps its own copy of the
// program's record behind a handle that is never reused, with the page's
// template and tab label resolved at once, so that a missing template
// fails here; the page's window is made only when a sheet first needs it.
#include <cstring>
#include <memory>
#include <unordered_map>

#include "controls/propsheet.h"

namespace qev::controls {

namespace {

// Records larger than this are refused: no program data goes with a page
// that needs more.
constexpr DWORD kMaxRecordSize = 64 * 1024;
constexpr ULONG_PTR kFirstHandle = 0x50530000;

struct PageTable {
    std::unordered_map<ULONG_PTR, std::unique_ptr<SheetPage>> pages;
    ULONG_PTR next = kFirstHandle;
};

PageTable& Pages()
{
    static PageTable& table = *new PageTable;
    return table;
}

bool ResolveTemplate(const PROPSHEETPAGEW& record, DLGTEMPLATEW* out)
{
    const DLGTEMPLATEW* found = nullptr;
    if (record.dwFlags & PSP_DLGINDIRECT) {
        found = record.pResource;
    } else if (record.pszTemplate) {
        HRSRC info = FindResourceW(record.hInstance, record.pszTemplate, RT_DIALOG);
        found = info ? static_cast<const DLGTEMPLATEW*>(LockResource(LoadResource(record.hInstance, info))) : nullptr;
    }
    if (!found || (found->cdit && !found->items))
        return false;
    *out = *found;
    return true;
}

std::u16string TitleOf(const PROPSHEETPAGEW& record, const DLGTEMPLATEW& tmpl)
{
    if (!(record.dwFlags & PSP_USETITLE) || !record.pszTitle)
        return tmpl.title ? tmpl.title : u"";
    if (!IS_INTRESOURCE(record.pszTitle))
        return record.pszTitle;
    WCHAR text[MAX_PATH] = {};
    LoadStringW(record.hInstance, UINT(reinterpret_cast<ULONG_PTR>(record.pszTitle)), text, MAX_PATH);
    return text;
}

}  // namespace

SheetPage* FindPage(HPROPSHEETPAGE handle)
{
    auto& pages = Pages().pages;
    auto it = pages.find(reinterpret_cast<ULONG_PTR>(handle));
    return it != pages.end() ? it->second.get() : nullptr;
}

bool CreatePageWindow(SheetPage& page, HWND sheet)
{
    PROPSHEETPAGEW* record = page.Record();
    if ((record->dwFlags & PSP_USECALLBACK) && record->pfnCallback &&
        !record->pfnCallback(nullptr, PSPCB_CREATE, record))
        return false;
    // A page is a control of the sheet: no frame, no caption (its tab
    // shows that), hidden until the sheet shows it.
    DLGTEMPLATEW tmpl = page.tmpl;
    tmpl.style = (tmpl.style | WS_CHILD | DS_CONTROL) &
                 ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE | WS_DISABLED | DS_MODALFRAME);
    tmpl.dwExtendedStyle &= ~(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE);
    tmpl.title = nullptr;
    HWND focus = GetFocus();
    page.window = CreateDialogIndirectParamW(record->hInstance, &tmpl, sheet, record->pfnDlgProc,
                                             reinterpret_cast<LPARAM>(record));
    // A page made hidden takes no focus from its WM_INITDIALOG: the
    // focus stays where the user had it.
    HWND now = GetFocus();
    if (page.window && now != focus && (now == page.window || IsChild(page.window, now)) && IsWindow(focus))
        SetFocus(focus);
    return page.window != nullptr;
}

void ReleasePage(HPROPSHEETPAGE handle)
{
    auto& pages = Pages().pages;
    auto it = pages.find(reinterpret_cast<ULONG_PTR>(handle));
    if (it == pages.end())
        return;
    std::unique_ptr<SheetPage> page = std::move(it->second);
    pages.erase(it);
    if (page->window && IsWindow(page->window))
        DestroyWindow(page->window);
    PROPSHEETPAGEW* record = page->Record();
    if ((record->dwFlags & PSP_USECALLBACK) && record->pfnCallback)
        record->pfnCallback(nullptr, PSPCB_RELEASE, record);
    if ((record->dwFlags & PSP_USEREFPARENT) && record->pcRefParent && *record->pcRefParent > 0)
        --*record->pcRefParent;
}

}  // namespace qev::controls

using namespace qev::controls;

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW lppsp)
{
    if (!lppsp || lppsp->dwSize < sizeof(PROPSHEETPAGEW) || lppsp->dwSize > kMaxRecordSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto page = std::make_unique<SheetPage>();
    page->storage.resize((lppsp->dwSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
    std::memcpy(page->storage.data(), lppsp, lppsp->dwSize);
    const PROPSHEETPAGEW& record = *page->Record();
    if (!ResolveTemplate(record, &page->tmpl)) {
        SetLastError((record.dwFlags & PSP_DLGINDIRECT) ? ERROR_INVALID_PARAMETER : ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    page->title = TitleOf(record, page->tmpl);
    if ((record.dwFlags & PSP_USEREFPARENT) && record.pcRefParent)
        ++*record.pcRefParent;
    PageTable& table = Pages();
    ULONG_PTR value = table.next++;
    table.pages[value] = std::move(page);
    return reinterpret_cast<HPROPSHEETPAGE>(value);
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage)
{
    SheetPage* page = FindPage(hPSPage);
    if (!page) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A running sheet destroys its pages itself, when it ends or when one
    // is removed from it.
    if (page->sheet && IsWindow(page->sheet)) {
        SetLastError(ERROR_BUSY);
        return FALSE;
    }
    ReleasePage(hPSPage);
    return TRUE;
}
