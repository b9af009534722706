/*
 * Builds the value editors' dialog templates and adds them to the module's resources. Each layout
 * is written once as control rows; ControlItems makes one record array per language from it, and
 * PocketPcDialog puts a frame and title around an array. A template points at its array and the
 * resource table at the templates, so these are namespace-scope constants that last as long as the
 * program.
 */
#include "resources/EditorDialogs.h"

#include <iterator>

#include <aygshell.h>
#include <qev/resources.h>

#include "resources/DialogRows.h"

namespace {

// Read-only but still a tab stop, so a long name can be scrolled, selected and copied.
constexpr DWORD kNameEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kLineEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Enter breaks the line; no word wrap, so lines are only the typed ones.
constexpr DWORD kLinesEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                             ES_AUTOVSCROLL | ES_AUTOHSCROLL;
constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;

// The & mnemonic of a label moves the focus to the control after it, so a label row stands
// directly before its edit.
constexpr ControlRow kNameLabel = {LabelStyle, 2, 16, 60, 10, NoControlId, WC_STATIC, u"Value &name:", u"値の名前(&N):"};
constexpr ControlRow kNameEditRow = {kNameEdit, 2, 26, 134, 12, IDC_VALUE_NAME, WC_EDIT, u"", u""};
constexpr ControlRow kDataLabel = {LabelStyle, 2, 46, 60, 10, NoControlId, WC_STATIC, u"&Value data:", u"値のﾃﾞｰﾀ(&V):"};
// Hidden: it only raises the input panel while an edit has the focus.
constexpr ControlRow kSipPref = {0, -10, -10, 5, 5, NoControlId, WC_SIPPREF, u"", u""};

const ControlRow kEditStr[] = {
    kNameLabel,
    kNameEditRow,
    kDataLabel,
    {kLineEdit, 2, 56, 134, 12, IDC_VALUE_DATA, WC_EDIT, u"", u""},
    kSipPref,
};

// The multi-string and the binary editor share one layout.
const ControlRow kEditLines[] = {
    kNameLabel,
    kNameEditRow,
    kDataLabel,
    {kLinesEdit, 2, 56, 134, 48, IDC_VALUE_DATA, WC_EDIT, u"", u""},
    kSipPref,
};

// The data edit ends at 2 + 68 = 70, just left of the group box at 72. WS_GROUP on the first radio
// button starts the group, so the second has to follow it for the two to exclude each other.
const ControlRow kEditDword[] = {
    {LabelStyle, 2, 16, 60, 10, NoControlId, WC_STATIC, u"&Name of Value:", u"値の名前(&N):"},
    kNameEditRow,
    {LabelStyle, 2, 46, 60, 10, NoControlId, WC_STATIC, u"&Value Data:", u"値のﾃﾞｰﾀ(&V):"},
    {kLineEdit, 2, 56, 68, 12, IDC_VALUE_DATA, WC_EDIT, u"", u""},
    {kGroupBox, 72, 42, 62, 38, NoControlId, WC_BUTTON, u"Base", u"ﾍﾞｰｽ"},
    // As wide as the group's inside allows: the device's face draws
    // "Hexadecimal" wider than the 50 units it was first given.
    {FirstRadioStyle, 76, 52, 56, 12, IDC_BASE_HEX, WC_BUTTON, u"&Hexadecimal", u"16 進(&H)"},
    {RadioStyle, 76, 64, 56, 12, IDC_BASE_DEC, WC_BUTTON, u"&Decimal", u"10 進(&D)"},
    kSipPref,
};

// Named arrays, not temporaries: PocketPcDialog keeps only items.data(), which would dangle once a
// temporary was gone.
const auto kEditStrE = ControlItems(kEditStr, false);
const auto kEditStrJ = ControlItems(kEditStr, true);
const auto kEditLinesE = ControlItems(kEditLines, false);
const auto kEditLinesJ = ControlItems(kEditLines, true);
const auto kEditDwordE = ControlItems(kEditDword, false);
const auto kEditDwordJ = ControlItems(kEditDword, true);

const DLGTEMPLATEW kDlgEditStrE = PocketPcDialog(u"Edit String", kEditStrE);
const DLGTEMPLATEW kDlgEditStrJ = PocketPcDialog(u"文字列の編集", kEditStrJ);
// The multi-string and binary templates point at the same arrays and differ only in title.
const DLGTEMPLATEW kDlgEditMStrE = PocketPcDialog(u"Edit Multi string", kEditLinesE);
const DLGTEMPLATEW kDlgEditMStrJ = PocketPcDialog(u"MULTI_SZ の編集", kEditLinesJ);
const DLGTEMPLATEW kDlgEditBinE = PocketPcDialog(u"Edit Binary Value", kEditLinesE);
const DLGTEMPLATEW kDlgEditBinJ = PocketPcDialog(u"ﾊﾞｲﾅﾘの編集", kEditLinesJ);
const DLGTEMPLATEW kDlgEditDwordE = PocketPcDialog(u"Edit DWORD Value", kEditDwordE);
const DLGTEMPLATEW kDlgEditDwordJ = PocketPcDialog(u"DWORD 値の編集", kEditDwordJ);

// Each size covers the template structure alone; the controls are reached through its pointer.
const QEV_RESOURCE kEditorDialogs[] = {
    {RT_DIALOG, u"DlgEditStr_E", &kDlgEditStrE, sizeof(kDlgEditStrE)},
    {RT_DIALOG, u"DlgEditStr_J", &kDlgEditStrJ, sizeof(kDlgEditStrJ)},
    {RT_DIALOG, u"DlgEditMStr_E", &kDlgEditMStrE, sizeof(kDlgEditMStrE)},
    {RT_DIALOG, u"DlgEditMStr_J", &kDlgEditMStrJ, sizeof(kDlgEditMStrJ)},
    {RT_DIALOG, u"DlgEditBin_E", &kDlgEditBinE, sizeof(kDlgEditBinE)},
    {RT_DIALOG, u"DlgEditBin_J", &kDlgEditBinJ, sizeof(kDlgEditBinJ)},
    {RT_DIALOG, u"DlgEditDword_E", &kDlgEditDwordE, sizeof(kDlgEditDwordE)},
    {RT_DIALOG, u"DlgEditDword_J", &kDlgEditDwordJ, sizeof(kDlgEditDwordJ)},
};

}  // namespace

void RegisterEditorDialogs(HINSTANCE instance)
{
    QevRegisterResources(instance, kEditorDialogs, std::size(kEditorDialogs));
}
