/*
 * Builds the dialog templates of a two-page sheet in memory, each page once in English and once in
 * Japanese, and registers them by name under a program instance. Registration has to come before a
 * page is added to a sheet by template name.
 */
#include "TestPages.h"

#include <iterator>

#include <qev/resources.h>

namespace qev::test {

namespace {

// A child window with caption and system menu, used as a control in the sheet.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_CONTROL | DS_SETFONT;
constexpr DWORD kButtonStyle = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// Both languages share these items, so a script can tap "Fault" in either; its kPageFault command
// makes the recording page throw.
const DLGITEMTEMPLATEW kFirstItems[] = {
    {WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 4, 4, 120, 10, 0xFFFF, WC_STATIC, u"The first page"},
    {kButtonStyle, 0, 4, 20, 40, 14, kPageFault, WC_BUTTON, u"Fault"},
};
const DLGITEMTEMPLATEW kSecondItems[] = {
    {WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 4, 4, 120, 10, 0xFFFF, WC_STATIC, u"The second page"},
};

// The caption becomes the tab's text, which the device scripts tap, so changing it breaks them.
const DLGTEMPLATEW kFirstE = {kPageStyle, 0, WORD(std::size(kFirstItems)), 0, 0, 134, 136, u"First", 9, u"Tahoma", kFirstItems};
const DLGTEMPLATEW kFirstJ = {kPageStyle, 0, WORD(std::size(kFirstItems)), 0, 0, 134, 136, u"ﾍﾟｰｼﾞ1", 9, u"Tahoma", kFirstItems};
const DLGTEMPLATEW kSecondE = {kPageStyle, 0, WORD(std::size(kSecondItems)), 0, 0, 134, 136, u"Second", 9, u"Tahoma", kSecondItems};
const DLGTEMPLATEW kSecondJ = {kPageStyle, 0, WORD(std::size(kSecondItems)), 0, 0, 134, 136, u"ﾍﾟｰｼﾞ2", 9, u"Tahoma", kSecondItems};

// The tests also rely on PageMissing_E having no entry here.
const QEV_RESOURCE kPages[] = {
    {RT_DIALOG, u"PageFirst_E", &kFirstE, sizeof(kFirstE)},
    {RT_DIALOG, u"PageFirst_J", &kFirstJ, sizeof(kFirstJ)},
    {RT_DIALOG, u"PageSecond_E", &kSecondE, sizeof(kSecondE)},
    {RT_DIALOG, u"PageSecond_J", &kSecondJ, sizeof(kSecondJ)},
};

}  // namespace

void RegisterTestPages(HINSTANCE instance)
{
    QevRegisterResources(instance, kPages, std::size(kPages));
}

}  // namespace qev::test
