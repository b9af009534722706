#include "resources/OptionsPages.h"

#include <iterator>

#include <qev/resources.h>

#include "resources/Icons.h"

namespace {

// A page is a child of the sheet; its caption is the tab's label.
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_CONTROL | DS_SETFONT;
constexpr short kPageWidth = 134;
constexpr short kPageHeight = 136;
constexpr WORD kFontPoints = 9;
const WCHAR kFontFace[] = u"Tahoma";

constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kIcon = WS_VISIBLE | SS_ICON;
// The text wraps within its box; "&" in it is no mnemonic.
constexpr DWORD kText = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;

// The same layout in both languages: the .reg file icon, the hint and the
// Set button.
const DLGITEMTEMPLATEW kAssocE[] = {
    {kIcon, 0, 2, 2, 20, 20, kNoId, WC_STATIC, MAKEINTRESOURCEW(IDI_REG_FILE)},
    {kText, 0, 24, 2, 100, 30, kNoId, WC_STATIC, u"Press a set button if you want to associate reg files to Qev."},
    {kButton, 0, 24, 34, 40, 12, IDC_ASSOC_SET, WC_BUTTON, u"Set"},
};
const DLGITEMTEMPLATEW kAssocJ[] = {
    {kIcon, 0, 2, 2, 20, 20, kNoId, WC_STATIC, MAKEINTRESOURCEW(IDI_REG_FILE)},
    {kText, 0, 24, 2, 100, 30, kNoId, WC_STATIC,
     u"拡張子 .reg のﾌｧｲﾙを Qev に関連付ける場合は設定ﾎﾞﾀﾝを押してください。"},
    {kButton, 0, 24, 34, 40, 12, IDC_ASSOC_SET, WC_BUTTON, u"設定"},
};

const DLGTEMPLATEW kPageAssocE = {kPageStyle, 0, WORD(std::size(kAssocE)), 0, 0, kPageWidth, kPageHeight,
                                  u"Associate", kFontPoints, kFontFace, kAssocE};
const DLGTEMPLATEW kPageAssocJ = {kPageStyle, 0, WORD(std::size(kAssocJ)), 0, 0, kPageWidth, kPageHeight,
                                  u"関連付け", kFontPoints, kFontFace, kAssocJ};

const QEV_RESOURCE kOptionsPages[] = {
    {RT_DIALOG, u"PageAssoc_E", &kPageAssocE, sizeof(kPageAssocE)},
    {RT_DIALOG, u"PageAssoc_J", &kPageAssocJ, sizeof(kPageAssocJ)},
};

}  // namespace

void RegisterOptionsPages(HINSTANCE instance)
{
    QevRegisterResources(instance, kOptionsPages, std::size(kOptionsPages));
}
