#include "about/FAboutSheet.h"

#include "app/AppValues.h"
#include "framework/FDialog.h"

namespace {

// The sheet has OK and Cancel on its menu bar, and no Apply button.
constexpr DWORD kAboutSheetFlags = PSH_NOAPPLYNOW;

}  // namespace

INT_PTR FAboutSheet::Show(HWND parent)
{
    m_app.AddToSheet(this, LanguageTemplateName(u"FAboutApp").c_str());
    m_memory.AddToSheet(this, LanguageTemplateName(u"FAboutMemory").c_str());
    m_battery.AddToSheet(this, LanguageTemplateName(u"FAboutBattery").c_str());
    return DoModal(parent, kAboutSheetFlags, IsJapanese ? u"ﾊﾞｰｼﾞｮﾝ情報..." : u"About...");
}

void ShowAboutSheet(HWND owner)
{
    FAboutSheet sheet;
    sheet.Show(owner);
}
