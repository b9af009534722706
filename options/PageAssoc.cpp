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
const WCHAR ProgramGoneE[] = u"Can't find the program file of Qev; the association was not written.";
const WCHAR ProgramGoneJ[] = u"Qevのﾌﾟﾛｸﾞﾗﾑﾌｧｲﾙが見つからないため、関連付けを書き込めませんでした。";

}  // namespace

// A click of Set writes the association and tells the user how it went;
// every other command is left to the framework.
BOOL PageAssoc::OnCommand(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam != IDC_ASSOC_SET)
        return FALSE;
    WCHAR path[MAX_PATH];
    LONG error = GetProgramPath(path, MAX_PATH);
    // A program file removed while it runs (replaced by a rebuild, say)
    // would leave an association that opens nothing.
    if (error == ERROR_SUCCESS && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        ErrorBox(hwnd, IsJapanese ? ProgramGoneJ : ProgramGoneE);
        return TRUE;
    }
    if (error == ERROR_SUCCESS)
        error = AssociateRegFiles(path);
    if (error == ERROR_SUCCESS)
        InfoBox(hwnd, IsJapanese ? AssociatedJ : AssociatedE);
    else
        ErrorBox(hwnd, IsJapanese ? NotAssociatedJ : NotAssociatedE, int(error));
    return TRUE;
}
