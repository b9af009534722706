/*
 * Builds the export question as one set of bilingual rows, splits it into a control array for each
 * language, frames both as full-screen dialogs and registers them.
 */
#include "resources/RegFileDialogs.h"

#include <iterator>

#include <qev/resources.h>

#include "resources/DialogRows.h"

namespace {

// The first radio button is checked and given the key's name when the
// dialog opens.
const ControlRow kExport[] = {
    {LabelStyle, 2, 16, 126, 20, NoControlId, WC_STATIC, u"Which registry key export?", u"どのｷｰを書き出しますか?"},
    {FirstRadioStyle, 2, 36, 126, 20, IDC_EXPORT_KEY, WC_BUTTON, u"", u""},
    {RadioStyle, 2, 56, 126, 20, IDC_EXPORT_ALL, WC_BUTTON, u"Exports all registries", u"すべてのﾚｼﾞｽﾄﾘを書き出す"},
};

// Kept as named constants because the templates below store only a pointer to their elements.
const auto kExportE = ControlItems(kExport, false);
const auto kExportJ = ControlItems(kExport, true);

// The radio buttons' ids, 11201 and 11202, also occur in the DWORD editor; an id has to be unique
// only within its own dialog.
const DLGTEMPLATEW kDlgExportE = PocketPcDialog(u"Confirm export key", kExportE);
const DLGTEMPLATEW kDlgExportJ = PocketPcDialog(u"書き出すﾚｼﾞｽﾄﾘｷｰの確認", kExportJ);

const QEV_RESOURCE kRegFileDialogs[] = {
    {RT_DIALOG, u"DlgExport_E", &kDlgExportE, sizeof(kDlgExportE)},
    {RT_DIALOG, u"DlgExport_J", &kDlgExportJ, sizeof(kDlgExportJ)},
};

}  // namespace

void RegisterRegFileDialogs(HINSTANCE instance)
{
    QevRegisterResources(instance, kRegFileDialogs, std::size(kRegFileDialogs));
}
