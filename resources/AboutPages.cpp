#include "resources/AboutPages.h"

#include <iterator>

#include <qev/resources.h>

#include "resources/Icons.h"

namespace {

// A child window with caption and system menu, used as a control inside
// the sheet; its caption is the tab's label.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_CONTROL | DS_SETFONT;
constexpr short kPageWidth = 134;
constexpr short kPageHeight = 136;
constexpr WORD kFontPoints = 9;
const WCHAR kFontFace[] = u"Tahoma";

constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kText = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;

// The version page is the same in both languages: its texts come from the
// string table, which has one form.
const DLGITEMTEMPLATEW kVersionItems[] = {
    {WS_VISIBLE | SS_ICON, 0, 2, 2, 20, 20, kNoId, WC_STATIC, MAKEINTRESOURCEW(IDI_PROGRAM)},
    {kText, 0, 28, 4, 100, 10, IDC_ABOUT_NAME, WC_STATIC, u""},
    {kText, 0, 28, 14, 100, 10, IDC_ABOUT_VERSION, WC_STATIC, u""},
    {kText, 0, 4, 24, 130, 20, IDC_ABOUT_MAKER1, WC_STATIC, u""},
    {kText, 0, 4, 44, 130, 10, IDC_ABOUT_MAKER2, WC_STATIC, u""},
    {kText, 0, 4, 54, 130, 10, IDC_ABOUT_MAKER3, WC_STATIC, u""},
};

constexpr DLGTEMPLATEW Page(const WCHAR* tab, const DLGITEMTEMPLATEW* items, WORD count)
{
    return {kPageStyle, 0, count, 0, 0, kPageWidth, kPageHeight, tab, kFontPoints, kFontFace, items};
}

const DLGTEMPLATEW kAboutAppE = Page(u"Version", kVersionItems, WORD(std::size(kVersionItems)));
const DLGTEMPLATEW kAboutAppJ = Page(u"ﾊﾞｰｼﾞｮﾝ", kVersionItems, WORD(std::size(kVersionItems)));
// The memory and battery pages draw everything themselves.
const DLGTEMPLATEW kAboutMemoryE = Page(u"Memory", nullptr, 0);
const DLGTEMPLATEW kAboutMemoryJ = Page(u"ﾒﾓﾘ", nullptr, 0);
const DLGTEMPLATEW kAboutBatteryE = Page(u"Battery", nullptr, 0);
const DLGTEMPLATEW kAboutBatteryJ = Page(u"ﾊﾞｯﾃﾘ", nullptr, 0);

const QEV_RESOURCE kAboutPages[] = {
    {RT_DIALOG, u"FAboutApp_E", &kAboutAppE, sizeof(kAboutAppE)},
    {RT_DIALOG, u"FAboutApp_J", &kAboutAppJ, sizeof(kAboutAppJ)},
    {RT_DIALOG, u"FAboutMemory_E", &kAboutMemoryE, sizeof(kAboutMemoryE)},
    {RT_DIALOG, u"FAboutMemory_J", &kAboutMemoryJ, sizeof(kAboutMemoryJ)},
    {RT_DIALOG, u"FAboutBattery_E", &kAboutBatteryE, sizeof(kAboutBatteryE)},
    {RT_DIALOG, u"FAboutBattery_J", &kAboutBatteryJ, sizeof(kAboutBatteryJ)},
};

}  // namespace

void RegisterAboutPages(HINSTANCE instance)
{
    QevRegisterResources(instance, kAboutPages, std::size(kAboutPages));
}
