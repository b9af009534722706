/*
 * Builds the templates of the search question and its progress box in both languages and adds them
 * to the module's resources. The question uses the shared full-screen frame, while the progress
 * box gets a frame of its own from ProgressBox. Both keep pointers to their control arrays, which
 * therefore stay at namespace scope.
 */
#include "resources/FindDialogs.h"

#include <iterator>

#include <aygshell.h>
#include <qev/resources.h>

#include "resources/DialogRows.h"

namespace {

constexpr DWORD kTextEdit = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kCheckBox = WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kCancelButton = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
// Hidden: it only raises the input panel while the edit has the focus.
constexpr ControlRow kSipPref = {0, -10, -10, 5, 5, NoControlId, WC_SIPPREF, u"", u""};

// The last check box starts at 84, 4 units below the end of the one before (68 + 12 = 80), which
// sets it apart from the three places to search.
const ControlRow kFind[] = {
    {LabelStyle, 2, 16, 130, 10, NoControlId, WC_STATIC, u"Find what:", u"検索する文字列:"},
    {kTextEdit, 2, 26, 130, 12, IDC_FIND_TEXT, WC_EDIT, u"", u""},
    {kCheckBox, 2, 44, 130, 12, IDC_FIND_KEYS, WC_BUTTON, u"Keys", u"ｷｰ"},
    {kCheckBox, 2, 56, 130, 12, IDC_FIND_VALUES, WC_BUTTON, u"Values", u"値"},
    {kCheckBox, 2, 68, 130, 12, IDC_FIND_DATA, WC_BUTTON, u"Data", u"ﾃﾞｰﾀ"},
    {kCheckBox, 2, 84, 130, 12, IDC_FIND_WHOLE, WC_BUTTON, u"Match whole string only", u"完全に一致するものだけを検索"},
    kSipPref,
};

// A small box in the middle of the screen; the key's name wraps on up to
// three lines above the wait cursor, and Cancel is below it.
constexpr DWORD kProgressStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | DS_SETFONT;
// Cancel is centred in this width, (124 - 40) / 2 = 42, and ends at 72 + 14 = 86, 4 units above
// the bottom. The text ends at 34, which leaves 38 units for the wait cursor.
constexpr short kProgressWidth = 124;
constexpr short kProgressHeight = 90;

// TextStyle shows an "&" in a key's name as it is.
const ControlRow kFindProgress[] = {
    {TextStyle, 4, 4, 116, 30, IDC_FIND_KEY, WC_STATIC, u"", u""},
    {kCancelButton, 42, 72, 40, 14, IDCANCEL, WC_BUTTON, u"Cancel", u"ｷｬﾝｾﾙ"},
};

const auto kFindE = ControlItems(kFind, false);
const auto kFindJ = ControlItems(kFind, true);
const auto kFindProgressE = ControlItems(kFindProgress, false);
const auto kFindProgressJ = ControlItems(kFindProgress, true);

const DLGTEMPLATEW kDlgFindE = PocketPcDialog(u"Find", kFindE);
const DLGTEMPLATEW kDlgFindJ = PocketPcDialog(u"検索", kFindJ);

// Takes exactly two controls, so another row in kFindProgress needs the array size here changed
// too. DS_CENTER places the box, whatever the zero position says.
constexpr DLGTEMPLATEW ProgressBox(const WCHAR* caption, const std::array<DLGITEMTEMPLATEW, 2>& items)
{
    return {kProgressStyle, 0, WORD(items.size()), 0, 0, kProgressWidth, kProgressHeight, caption, DialogFontPoints,
            DialogFontFace, items.data()};
}

const DLGTEMPLATEW kDlgFindProgressE = ProgressBox(u"Find", kFindProgressE);
const DLGTEMPLATEW kDlgFindProgressJ = ProgressBox(u"検索", kFindProgressJ);

const QEV_RESOURCE kFindDialogs[] = {
    {RT_DIALOG, u"DlgFind_E", &kDlgFindE, sizeof(kDlgFindE)},
    {RT_DIALOG, u"DlgFind_J", &kDlgFindJ, sizeof(kDlgFindJ)},
    {RT_DIALOG, u"DlgFindProgress_E", &kDlgFindProgressE, sizeof(kDlgFindProgressE)},
    {RT_DIALOG, u"DlgFindProgress_J", &kDlgFindProgressJ, sizeof(kDlgFindProgressJ)},
};

}  // namespace

void RegisterFindDialogs(HINSTANCE instance)
{
    QevRegisterResources(instance, kFindDialogs, std::size(kFindDialogs));
}
