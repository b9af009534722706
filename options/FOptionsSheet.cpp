/*
 * Builds a sheet on the stack with its page as a member, so both outlive the modal run.
 */
#include "options/FOptionsSheet.h"

#include "app/AppValues.h"
#include "framework/FDialog.h"

FOptionsSheet::FOptionsSheet()
{
    assoc_.AddToSheet(this, LanguageTemplateName(u"PageAssoc").c_str());
}

INT_PTR OptionsCommand(HWND owner)
{
    FOptionsSheet sheet;
    return sheet.DoModal(owner, 0, IsJapanese ? u"ｵﾌﾟｼｮﾝ" : u"Options");
}
