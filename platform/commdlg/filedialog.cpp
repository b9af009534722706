// The Pocket PC file dialog: a full-screen dialog below the navigation bar
// with the Name box, the Folder and Type buttons and the list of the shown
// folder, OK in the navigation bar and Cancel on the menu bar. A tapped
// folder is gone into; a tapped file is chosen (open) or named (save); OK
// takes what the Name box says and checks it as the record's flags ask.
#include <algorithm>

#include <aygshell.h>

#include "commdlg/filedialog.h"

namespace qev::commdlg {

namespace {

// Posted by a tap on a row, so that the list has finished with its own
// input before the rows change or the dialog ends.
constexpr UINT kActivateRow = WM_APP + 1;

DialogState* StateOf(HWND dialog)
{
    return reinterpret_cast<DialogState*>(GetWindowLongPtrW(dialog, DWL_USER));
}

std::u16string NameText(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, kNameEdit);
    std::u16string text(size_t(GetWindowTextLengthW(edit)) + 1, u'\0');
    text.resize(size_t(GetWindowTextW(edit, text.data(), int(text.size()))));
    return text;
}

// A message box over the dialog with its title, the name in place of %s.
int Tell(HWND dialog, const WCHAR* pattern, std::u16string_view name, UINT type)
{
    std::u16string text(pattern);
    size_t at = text.find(u"%s");
    if (at != std::u16string::npos)
        text.replace(at, 2, name);
    WCHAR title[MAX_PATH] = {};
    GetWindowTextW(dialog, title, MAX_PATH);
    return MessageBoxW(dialog, text.c_str(), title, type);
}

// Tells why the typed text cannot be taken, and selects it for the next try.
void Refuse(HWND dialog, const WCHAR* pattern, std::u16string_view typed)
{
    Tell(dialog, pattern, typed, MB_OK | MB_ICONEXCLAMATION);
    HWND edit = GetDlgItem(dialog, kNameEdit);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
}

void GoInto(HWND dialog, DialogState& state, std::u16string folder)
{
    state.request->folder = std::move(folder);
    ShowFolder(dialog, state);
}

// A typed pattern lists what it matches, in its folder when it names one.
void ShowPattern(HWND dialog, DialogState& state, std::u16string_view typed)
{
    size_t last = typed.find_last_of(u'\\');
    std::u16string_view folderPart = last == std::u16string_view::npos ? std::u16string_view() : typed.substr(0, last + 1);
    if (!folderPart.empty()) {
        std::u16string folder = ResolvePath(state.request->folder, folderPart);
        if (IsPattern(folderPart) || !IsFolder(folder)) {
            Refuse(dialog, DialogTexts().pathNotFound, typed);
            return;
        }
        state.request->folder = folder;
    }
    state.typedPatterns = SplitPatterns(typed.substr(folderPart.size()));
    ShowFolder(dialog, state);
}

// The typed file as a full path, the default extension added to a name
// that has none; an open dialog keeps a bare name that is a file when
// the name with the extension is not.
std::u16string WithExtension(const DialogState& state, const std::u16string& path)
{
    const Request& request = *state.request;
    if (request.extension.empty() || HasExtension(NameOf(path)))
        return path;
    std::u16string extended = path + u"." + request.extension;
    if (!request.save && !IsFile(extended) && IsFile(path))
        return path;
    return extended;
}

// What the record's flags ask of a chosen path; false when the user has
// been told why not (or declined to replace a file).
bool Acceptable(HWND dialog, const DialogState& state, const std::u16string& path, std::u16string_view typed)
{
    const Texts& texts = DialogTexts();
    DWORD flags = state.request->record->Flags;
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(FolderOf(path))) {
        Refuse(dialog, texts.pathNotFound, typed);
        return false;
    }
    if (!state.request->save && (flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        Refuse(dialog, texts.fileNotFound, typed);
        return false;
    }
    if ((flags & OFN_CREATEPROMPT) && !IsFile(path))
        return Tell(dialog, texts.create, typed, MB_YESNO | MB_ICONQUESTION) == IDYES;
    if (state.request->save && (flags & OFN_OVERWRITEPROMPT) && IsFile(path))
        return Tell(dialog, texts.replace, NameOf(path), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
    return true;
}

// OK with a typed text: a folder is gone into, a pattern lists its
// matches, and a file name ends the dialog once the flags allow it.
void Accept(HWND dialog, DialogState& state, std::u16string typed)
{
    std::replace(typed.begin(), typed.end(), u'/', u'\\');
    typed = std::u16string(Trimmed(typed));
    if (typed.empty()) {
        MessageBeep(MB_OK);
        return;
    }
    if (IsPattern(typed)) {
        ShowPattern(dialog, state, typed);
        return;
    }
    std::u16string path = ResolvePath(state.request->folder, typed);
    if (IsFolder(path)) {
        SetDlgItemTextW(dialog, kNameEdit, u"");
        GoInto(dialog, state, path);
        return;
    }
    if (HasBadCharacter(typed) || NameOf(path).empty() || typed.back() == u'\\') {
        Refuse(dialog, DialogTexts().badName, typed);
        return;
    }
    path = WithExtension(state, path);
    if (!Acceptable(dialog, state, path, typed))
        return;
    *state.chosen = path;
    EndDialog(dialog, IDOK);
}

// A tapped or activated row: a folder is gone into; a file is chosen by
// an open dialog and named in a save dialog's Name box.
void ActivateRow(HWND dialog, DialogState& state, int index)
{
    const Row* row = RowAt(state, index);
    if (!row)
        return;
    if (row->folder) {
        SetDlgItemTextW(dialog, kNameEdit, u"");
        GoInto(dialog, state, JoinPath(state.request->folder, row->name));
    } else if (state.request->save) {
        SetDlgItemTextW(dialog, kNameEdit, row->name.c_str());
    } else {
        Accept(dialog, state, row->name);
    }
}

// Cancel on the menu bar; the bar has no images, so it shows the text.
void AddMenuBar(HWND dialog)
{
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = dialog;
    info.dwFlags = SHCMBF_EMPTYBAR;
    if (!SHCreateMenuBar(&info))
        return;
    TBBUTTON cancel{0, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0};
    SendMessageW(info.hwndMB, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&cancel));
    const WCHAR* tips[] = {DialogTexts().cancel};
    SendMessageW(info.hwndMB, TB_SETTOOLTIPS, 1, reinterpret_cast<LPARAM>(tips));
}

void AddColumns(HWND list)
{
    const Texts& texts = DialogTexts();
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    column.pszText = const_cast<WCHAR*>(texts.nameColumn);
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.fmt = LVCFMT_RIGHT;
    column.iSubItem = 1;
    column.pszText = const_cast<WCHAR*>(texts.sizeColumn);
    SendMessageW(list, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

BOOL OnInitDialog(HWND dialog, DialogState* state)
{
    SetWindowLongPtrW(dialog, DWL_USER, reinterpret_cast<LONG_PTR>(state));
    const Request& request = *state->request;
    const WCHAR* title = request.record->lpstrTitle;
    if (!title || !*title)
        title = request.save ? DialogTexts().saveAs : DialogTexts().open;
    SetWindowTextW(dialog, title);
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN};
    SHInitDialog(&init);
    AddMenuBar(dialog);
    AddColumns(GetDlgItem(dialog, kFileList));
    SetDlgItemTextW(dialog, kNameEdit, request.name.c_str());
    if (IsPattern(request.name))
        state->typedPatterns = SplitPatterns(request.name);  // a preset pattern lists its matches
    ShowFolder(dialog, *state);
    LayOut(dialog);
    HWND edit = GetDlgItem(dialog, kNameEdit);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    return FALSE;  // the focus is set
}

// OK while the list has the focus on a folder goes into it; otherwise OK
// takes the Name box.
void OnOk(HWND dialog, DialogState& state)
{
    HWND list = GetDlgItem(dialog, kFileList);
    int selected = int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED));
    const Row* row = RowAt(state, selected);
    if (GetFocus() == list && row && row->folder)
        ActivateRow(dialog, state, selected);
    else
        Accept(dialog, state, NameText(dialog));
}

BOOL OnCommand(HWND dialog, DialogState& state, WORD id, WORD code)
{
    switch (id) {
    case IDOK: OnOk(dialog, state); return TRUE;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
    case kFolderButton: return code == BN_CLICKED && ChooseFolder(dialog, state);
    case kTypeButton: return code == BN_CLICKED && ChooseType(dialog, state);
    }
    return FALSE;
}

// A file row that becomes selected puts its name into the Name box.
void OnItemChanged(HWND dialog, const DialogState& state, const NMLISTVIEW& change)
{
    const Row* row = RowAt(state, change.iItem);
    if (row && !row->folder && (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED))
        SetDlgItemTextW(dialog, kNameEdit, row->name.c_str());
}

BOOL OnNotify(HWND dialog, DialogState& state, const NMHDR& header)
{
    if (header.idFrom != kFileList)
        return FALSE;
    switch (header.code) {
    case LVN_ITEMCHANGED:
        OnItemChanged(dialog, state, reinterpret_cast<const NMLISTVIEW&>(header));
        return TRUE;
    case NM_CLICK:
    case LVN_ITEMACTIVATE: {
        int index = reinterpret_cast<const NMITEMACTIVATE&>(header).iItem;
        if (index >= 0)
            PostMessageW(dialog, kActivateRow, WPARAM(index), 0);
        return TRUE;
    }
    }
    return FALSE;
}

// The input panel went up or down: the list keeps clear of it.
BOOL OnSettingChange(HWND dialog, WPARAM what)
{
    if (what != SPI_SETSIPINFO)
        return FALSE;
    LayOut(dialog);
    return TRUE;
}

INT_PTR CALLBACK FileDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        return OnInitDialog(dialog, reinterpret_cast<DialogState*>(lParam));
    DialogState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    switch (message) {
    case WM_SIZE: LayOut(dialog); return TRUE;
    case WM_SETTINGCHANGE: return OnSettingChange(dialog, wParam);
    case WM_COMMAND: return OnCommand(dialog, *state, LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: return OnNotify(dialog, *state, *reinterpret_cast<const NMHDR*>(lParam));
    case kActivateRow: ActivateRow(dialog, *state, int(wParam)); return TRUE;
    }
    return FALSE;
}

}  // namespace

bool RunFileDialog(Request& request, std::u16string* chosen, bool* failed)
{
    const Texts& texts = DialogTexts();
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    // Placed in pixels by LayOut once the dialog has its full-screen size.
    const DLGITEMTEMPLATEW items[] = {
        {kChild | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 1, 1, kNameLabel, WC_STATIC, texts.name},
        {kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 1, 1, kNameEdit, WC_EDIT, u""},
        {kChild | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 1, 1, kFolderLabel, WC_STATIC, texts.folder},
        {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 1, 1, kFolderButton, WC_BUTTON, u""},
        {kChild | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 1, 1, kTypeLabel, WC_STATIC, texts.type},
        {kChild | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 1, 1, kTypeButton, WC_BUTTON, u""},
        {kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 0, 0,
         1, 1, kFileList, WC_LISTVIEWW, u""},
    };
    const DLGTEMPLATEW tmpl = {WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT, 0, WORD(std::size(items)), 0, 0, 120,
                               160, u"", 9, u"Tahoma", items};
    DialogState state;
    state.request = &request;
    state.chosen = chosen;
    INT_PTR result = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &tmpl, request.record->hwndOwner,
                                             FileDialogProc, reinterpret_cast<LPARAM>(&state));
    *failed = result == -1;
    return result == IDOK;
}

}  // namespace qev::commdlg
