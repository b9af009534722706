#include "options/FOptionsSheet.h"

#include "app/AppValues.h"

FOptionsSheet::FOptionsSheet()
{
    assoc_.AddToSheet(this, IsJapanese ? u"PageAssoc_J" : u"PageAssoc_E");
}

INT_PTR OptionsCommand(HWND owner)
{
    FOptionsSheet sheet;
    return sheet.DoModal(owner, 0, IsJapanese ? u"ｵﾌﾟｼｮﾝ" : u"Options");
}
