#include "options/PageAssoc.h"

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "options/Association.h"
#include "resources/OptionsPages.h"

namespace {

const WCHAR AssociatedE[] = u"Associated reg file to Qev";
const WCHAR AssociatedJ[] = u"registry ﾌｧｲﾙを Qev に関連付けました";
const WCHAR NotAssociatedE[] = u"Can't associate reg file to Qev %d";
const WCHAR NotAssociatedJ[] = u"registry ﾌｧｲﾙを Qev に関連付けできませんでした %d";

}  // namespace

// A click of Set writes the association and tells the user how it went;
// every other command is left to the framework.
BOOL PageAssoc::OnCommand(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != IDC_ASSOC_SET)
        return FALSE;
    WCHAR path[MAX_PATH];
    LONG error = GetProgramPath(path, MAX_PATH);
    if (error == ERROR_SUCCESS)
        error = AssociateRegFiles(path);
    if (error == ERROR_SUCCESS)
        InfoBox(hwnd, IsJapanese ? AssociatedJ : AssociatedE);
    else
        ErrorBox(hwnd, IsJapanese ? NotAssociatedJ : NotAssociatedE, int(error));
    return TRUE;
}
