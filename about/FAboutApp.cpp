#include "about/FAboutApp.h"

#include "app/AppValues.h"
#include "resources/AboutPages.h"
#include "resources/StringTable.h"

namespace {

// Each text of the page and the string-table entry it shows.
struct PageText {
    UINT string;
    int control;
};

constexpr PageText kTexts[] = {
    {IDS_APP_NAME, IDC_ABOUT_NAME},       {IDS_ABOUT_VERSION, IDC_ABOUT_VERSION},
    {IDS_ABOUT_MAKER1, IDC_ABOUT_MAKER1}, {IDS_ABOUT_MAKER2, IDC_ABOUT_MAKER2},
    {IDS_ABOUT_MAKER3, IDC_ABOUT_MAKER3},
};

}  // namespace

BOOL FAboutApp::OnInitDialog(HWND hwnd, UINT, WPARAM, LPARAM)
{
    // An entry that cannot be loaded leaves its text empty.
    for (const PageText& text : kTexts) {
        WCHAR buffer[260];
        if (LoadStringW(AppInstance, text.string, buffer, ARRAYSIZE(buffer)) > 0)
            SetDlgItemTextW(hwnd, text.control, buffer);
    }
    return TRUE;
}
