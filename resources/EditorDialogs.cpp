#include "resources/EditorDialogs.h"

#include <array>
#include <iterator>

#include <aygshell.h>
#include <qev/resources.h>

namespace {

// A full-screen Pocket PC dialog with the OK button in its caption.
constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr DWORD kDialogExStyle = WS_EX_CAPTIONOKBTN;
constexpr short kDialogWidth = 134;
constexpr short kDialogHeight = 152;
constexpr WORD kFontPoints = 9;
const WCHAR kFontFace[] = u"Tahoma";

constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
constexpr DWORD kNameEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL;
constexpr DWORD kLineEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Enter breaks the line; no word wrap, so lines are only the typed ones.
constexpr DWORD kLinesEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN |
                             ES_AUTOVSCROLL | ES_AUTOHSCROLL;
constexpr DWORD kGroupBox = WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kFirstRadio = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;

// One control with its English and Japanese text.
struct ControlRow {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    const WCHAR* windowClass;
    const WCHAR* english;
    const WCHAR* japanese;
};

constexpr ControlRow kNameLabel = {kLabel, 2, 16, 60, 10, kNoId, WC_STATIC, u"Value &name:", u"値の名前(&N):"};
constexpr ControlRow kNameEditRow = {kNameEdit, 2, 26, 134, 12, IDC_VALUE_NAME, WC_EDIT, u"", u""};
constexpr ControlRow kDataLabel = {kLabel, 2, 46, 60, 10, kNoId, WC_STATIC, u"&Value data:", u"値のﾃﾞｰﾀ(&V):"};
// Hidden: it only raises the input panel while an edit has the focus.
constexpr ControlRow kSipPref = {0, -10, -10, 5, 5, kNoId, WC_SIPPREF, u"", u""};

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

const ControlRow kEditDword[] = {
    {kLabel, 2, 16, 60, 10, kNoId, WC_STATIC, u"&Name of Value:", u"値の名前(&N):"},
    kNameEditRow,
    {kLabel, 2, 46, 60, 10, kNoId, WC_STATIC, u"&Value Data:", u"値のﾃﾞｰﾀ(&V):"},
    {kLineEdit, 2, 56, 68, 12, IDC_VALUE_DATA, WC_EDIT, u"", u""},
    {kGroupBox, 72, 42, 62, 38, kNoId, WC_BUTTON, u"Base", u"ﾍﾞｰｽ"},
    {kFirstRadio, 80, 52, 50, 12, IDC_BASE_HEX, WC_BUTTON, u"&Hexadecimal", u"16 進(&H)"},
    {kRadio, 80, 64, 50, 12, IDC_BASE_DEC, WC_BUTTON, u"&Decimal", u"10 進(&D)"},
    kSipPref,
};

// The control records of one language.
template <size_t N>
constexpr std::array<DLGITEMTEMPLATEW, N> Items(const ControlRow (&rows)[N], bool japanese)
{
    std::array<DLGITEMTEMPLATEW, N> items{};
    for (size_t i = 0; i < N; ++i) {
        const ControlRow& r = rows[i];
        items[i] = {r.style, 0, r.x, r.y, r.cx, r.cy, r.id, r.windowClass, japanese ? r.japanese : r.english};
    }
    return items;
}

const auto kEditStrE = Items(kEditStr, false);
const auto kEditStrJ = Items(kEditStr, true);
const auto kEditLinesE = Items(kEditLines, false);
const auto kEditLinesJ = Items(kEditLines, true);
const auto kEditDwordE = Items(kEditDword, false);
const auto kEditDwordJ = Items(kEditDword, true);

template <size_t N>
DLGTEMPLATEW EditorTemplate(const WCHAR* title, const std::array<DLGITEMTEMPLATEW, N>& items)
{
    return {kDialogStyle, kDialogExStyle, WORD(N), 0, 0, kDialogWidth, kDialogHeight, title, kFontPoints, kFontFace,
            items.data()};
}

const DLGTEMPLATEW kDlgEditStrE = EditorTemplate(u"Edit String", kEditStrE);
const DLGTEMPLATEW kDlgEditStrJ = EditorTemplate(u"文字列の編集", kEditStrJ);
const DLGTEMPLATEW kDlgEditMStrE = EditorTemplate(u"Edit Multi string", kEditLinesE);
const DLGTEMPLATEW kDlgEditMStrJ = EditorTemplate(u"MULTI_SZ の編集", kEditLinesJ);
const DLGTEMPLATEW kDlgEditBinE = EditorTemplate(u"Edit Binary Value", kEditLinesE);
const DLGTEMPLATEW kDlgEditBinJ = EditorTemplate(u"ﾊﾞｲﾅﾘの編集", kEditLinesJ);
const DLGTEMPLATEW kDlgEditDwordE = EditorTemplate(u"Edit DWORD Value", kEditDwordE);
const DLGTEMPLATEW kDlgEditDwordJ = EditorTemplate(u"DWORD 値の編集", kEditDwordJ);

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
