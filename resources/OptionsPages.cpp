/*
 * Builds the Options sheet's single page, which offers to associate .reg files, and registers it
 * in English and Japanese. Unlike the templates made from shared rows, each language here has its
 * own full control array, so a change of layout or id has to be made in both.
 */
#include "resources/OptionsPages.h"

#include <iterator>

#include <qev/resources.h>

#include "resources/DialogRows.h"
#include "resources/Icons.h"

namespace {

constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The same layout in both languages: the .reg file icon, the hint and the
// Set button.
const DLGITEMTEMPLATEW kAssocE[] = {
    {IconStyle, 0, 2, 2, 20, 20, NoControlId, WC_STATIC, MAKEINTRESOURCEW(IDI_REG_FILE)},
    {TextStyle, 0, 24, 2, 100, 30, NoControlId, WC_STATIC,
     u"Press a set button if you want to associate reg files to Qev."},
    {kButton, 0, 24, 34, 40, 12, IDC_ASSOC_SET, WC_BUTTON, u"Set"},
};
// The hint's box ends at y 32 and the button starts at 34, so a longer text has to fit the 100 x
// 30 box.
const DLGITEMTEMPLATEW kAssocJ[] = {
    {IconStyle, 0, 2, 2, 20, 20, NoControlId, WC_STATIC, MAKEINTRESOURCEW(IDI_REG_FILE)},
    {TextStyle, 0, 24, 2, 100, 30, NoControlId, WC_STATIC,
     u"拡張子 .reg のﾌｧｲﾙを Qev に関連付ける場合は設定ﾎﾞﾀﾝを押してください。"},
    {kButton, 0, 24, 34, 40, 12, IDC_ASSOC_SET, WC_BUTTON, u"設定"},
};

// The first argument is the page's caption, which the sheet shows as the tab's label.
const DLGTEMPLATEW kPageAssocE = PropertyPage(u"Associate", kAssocE, std::size(kAssocE));
const DLGTEMPLATEW kPageAssocJ = PropertyPage(u"関連付け", kAssocJ, std::size(kAssocJ));

const QEV_RESOURCE kOptionsPages[] = {
    {RT_DIALOG, u"PageAssoc_E", &kPageAssocE, sizeof(kPageAssocE)},
    {RT_DIALOG, u"PageAssoc_J", &kPageAssocJ, sizeof(kPageAssocJ)},
};

}  // namespace

void RegisterOptionsPages(HINSTANCE instance)
{
    QevRegisterResources(instance, kOptionsPages, std::size(kOptionsPages));
}
