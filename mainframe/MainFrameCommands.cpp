// The main window's command dispatch, the routing of the panes'
// notifications, their popup menus and the command state; Refresh, the
// clipboard of values and Modify. New, Delete and Rename are in
// KeyValueCommands.cpp, Find in FindCommand.cpp.
#include <aygshell.h>

#include "about/FAboutSheet.h"
#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "app/WaitCursor.h"
#include "editors/ValueEditor.h"
#include "mainframe/FMainFrame.h"
#include "options/FOptionsSheet.h"
#include "regfile/RegFileCommands.h"
#include "resources/Commands.h"
#include "resources/Menus.h"

namespace {

const WCHAR PasteFailedE[] = u"Can't copy registry value";
const WCHAR PasteFailedJ[] = u"ﾚｼﾞｽﾄﾘ値のｺﾋﾟｰに失敗しました";

// The popups of each pane's menu resources, by position.
constexpr int BackgroundPopup = 0;
constexpr int ItemPopup = 1;

// The screen position of the message being handled.
POINT MessagePoint()
{
    DWORD position = GetMessagePos();
    return {short(LOWORD(position)), short(HIWORD(position))};
}

// A pane's notification that asks for its popup menu: tap-and-hold, the
// right button, or a tap with the Alt key down.
bool AsksForMenu(UINT code)
{
    if (code == NM_CLICK)
        return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0;
    return code == NM_RCLICK || code == GN_CONTEXTMENU;
}

}  // namespace

LRESULT FMainFrame::OnCommand(HWND hwnd, UINT /*message*/, WPARAM wParam, LPARAM lParam)
{
    // A control's notification code 0 (a toolbar click) leaves the whole
    // parameter equal to the command.
    WPARAM command = lParam == 0 ? LOWORD(wParam) : wParam;
    switch (command) {
    case IDM_FILE_IMPORT: ImportCommand(m_hWnd, [this] { RefreshAll(); }); return 0;
    case IDM_FILE_EXPORT: ExportCommand(m_hWnd, m_keyTree); return 0;
    case IDM_FILE_EXIT: PostMessageW(WM_CLOSE, 0, 0); return 0;
    case IDM_EDIT_MODIFY: OnModify(); return 0;
    case IDM_EDIT_DELETE: OnDelete(); return 0;
    case IDM_EDIT_RENAME: OnRename(); return 0;
    case IDM_EDIT_CUT: OnCut(ClipCut); return 0;
    case IDM_EDIT_COPY: OnCut(ClipCopy); return 0;
    case IDM_EDIT_PASTE: OnPaste(); return 0;
    case IDM_EDIT_SELECTALL: OnSelectAll(); return 0;
    case IDM_EDIT_FIND: OnFind(); return 0;
    case IDM_EDIT_FINDNEXT: OnFindNext(); return 0;
    case IDM_NEW_KEY: OnNewKey(); return 0;
    case IDM_NEW_STRING:
    case IDM_NEW_DWORD:
    case IDM_NEW_BINARY:
    case IDM_NEW_MULTISTRING: OnNewValue(UINT(command)); return 0;
    case IDM_VIEW_VERTICAL: ToggleVertical(); return 0;
    case IDM_VIEW_OPTIONS: OptionsCommand(m_hWnd); return 0;
    case IDM_VIEW_REFRESH: RefreshAll(); return 0;
    case IDM_HELP_ABOUT: ShowAboutSheet(m_hWnd); return 0;
    default: return DefWindowProcW(hwnd, WM_COMMAND, command, lParam);
    }
}

LRESULT FMainFrame::OnNotify(HWND hwnd, UINT message, WPARAM wParam, const NMHDR* header)
{
    switch (header->idFrom) {
    case ValueListId: return OnValueListNotify(hwnd, message, wParam, header);
    case KeyTreeId: return OnKeyTreeNotify(hwnd, message, wParam, header);
    case RebarId:
        if (header->code == RBN_HEIGHTCHANGE) {
            Layout();
            return 0;
        }
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, reinterpret_cast<LPARAM>(header));
}

LRESULT FMainFrame::OnValueListNotify(HWND hwnd, UINT message, WPARAM wParam, const NMHDR* header)
{
    if (AsksForMenu(header->code)) {
        ShowValueMenu(hwnd);
        return 0;
    }
    switch (header->code) {
    case LVN_ENDLABELEDITW: return m_valueList.EndLabelEdit(reinterpret_cast<const NMLVDISPINFOW*>(header));
    case LVN_BEGINLABELEDITW: return 0;
    case LVN_KEYDOWN: return OnValueKeyDown(reinterpret_cast<const NMLVKEYDOWN*>(header));
    case LVN_ITEMCHANGED: OnValueChanged(reinterpret_cast<const NMLISTVIEW*>(header)); return 0;
    case NM_DBLCLK: OnModify(); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, reinterpret_cast<LPARAM>(header));
}

LRESULT FMainFrame::OnKeyTreeNotify(HWND hwnd, UINT message, WPARAM wParam, const NMHDR* header)
{
    if (AsksForMenu(header->code)) {
        ShowKeyMenu(hwnd);
        return 0;
    }
    switch (header->code) {
    case TVN_ENDLABELEDITW: return OnKeyLabelEdited(reinterpret_cast<const NMTVDISPINFOW*>(header));
    case TVN_BEGINLABELEDITW: return 0;
    case TVN_ITEMEXPANDINGW: OnKeyExpanding(reinterpret_cast<const NMTREEVIEWW*>(header)); return 0;
    case TVN_SELCHANGEDW: OnKeySelected(reinterpret_cast<const NMTREEVIEWW*>(header)); return 0;
    case TVN_KEYDOWN:
        if (reinterpret_cast<const NMTVKEYDOWN*>(header)->wVKey != VK_TAB)
            return 0;
        SetFocus(m_valueList.Handle());
        return 1;
    }
    return DefWindowProcW(hwnd, message, wParam, reinterpret_cast<LPARAM>(header));
}

LRESULT FMainFrame::OnValueKeyDown(const NMLVKEYDOWN* key)
{
    if (key->wVKey == VK_TAB || key->wVKey == VK_LEFT)
        SetFocus(m_keyTree.Handle());
    else if (key->wVKey == VK_RETURN)
        OnModify();
    return 0;
}

void FMainFrame::OnValueChanged(const NMLISTVIEW* view)
{
    if (!(view->uChanged & LVIF_STATE))
        return;
    bool was = (view->uOldState & LVIS_SELECTED) != 0;
    bool is = (view->uNewState & LVIS_SELECTED) != 0;
    if (!was && is)
        EnableValueCommands(true);
    else if (was && !is && m_valueList.SendMessageW(LVM_GETSELECTEDCOUNT, 0, 0) == 0)
        EnableValueCommands(false);
}

void FMainFrame::ShowValueMenu(HWND window)
{
    HWND list = m_valueList.Handle();
    SetFocus(list);
    POINT at = MessagePoint();
    LVHITTESTINFO hit{};
    hit.pt = at;
    ScreenToClient(list, &hit.pt);
    bool onRow = m_valueList.SendMessageW(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) >= 0;
    // The row under the stylus is not selected here: the commands act on
    // the selected rows.
    TrackPopup(window, IsJapanese ? IDR_VALUE_POPUP_J : IDR_VALUE_POPUP_E, onRow ? ItemPopup : BackgroundPopup, at,
               !onRow && m_clipboard.IsEmpty());
}

void FMainFrame::ShowKeyMenu(HWND window)
{
    HWND tree = m_keyTree.Handle();
    SetFocus(tree);
    POINT at = MessagePoint();
    TVHITTESTINFO hit{};
    hit.pt = at;
    ScreenToClient(tree, &hit.pt);
    // Any point of an item's row (its indent, icon, label or the room to
    // the right) holds that item; only below the last item is background.
    HTREEITEM item = TreeView_HitTest(tree, &hit);
    // A selection of no stylus or key cause: the list stays as it is.
    if (item)
        TreeView_SelectItem(tree, item);
    TrackPopup(window, IsJapanese ? IDR_KEY_POPUP_J : IDR_KEY_POPUP_E, item ? ItemPopup : BackgroundPopup, at, false);
}

// Loaded anew each time, so the menu bar's grayed items do not carry over.
void FMainFrame::TrackPopup(HWND owner, UINT menuId, int popup, POINT at, bool grayPaste)
{
    HMENU menu = LoadMenuW(AppInstance, MAKEINTRESOURCEW(menuId));
    if (!menu)
        return;
    if (HMENU items = GetSubMenu(menu, popup)) {
        if (grayPaste)
            EnableMenuItem(items, IDM_EDIT_PASTE, MF_BYCOMMAND | MF_GRAYED);
        TrackPopupMenuEx(items, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, at.x, at.y, owner, nullptr);
    }
    DestroyMenu(menu);
}

void FMainFrame::EnableValueCommands(bool selected)
{
    const UINT state = selected ? MF_ENABLED : MF_GRAYED;
    for (UINT command : {IDM_EDIT_MODIFY, IDM_EDIT_RENAME, IDM_EDIT_CUT, IDM_EDIT_COPY})
        m_menu.EnableMenuItem(command, state);
    for (UINT command : {IDM_EDIT_CUT, IDM_EDIT_COPY})
        m_toolbar.SendMessageW(TB_ENABLEBUTTON, command, selected ? TRUE : FALSE);
}

void FMainFrame::EnablePaste(bool enabled)
{
    m_menu.EnableMenuItem(IDM_EDIT_PASTE, enabled ? MF_ENABLED : MF_GRAYED);
    m_toolbar.SendMessageW(TB_ENABLEBUTTON, IDM_EDIT_PASTE, enabled ? TRUE : FALSE);
}

// The list tells of selections that change, not of rows that go with a
// reload or a deletion.
void FMainFrame::SyncValueCommands()
{
    EnableValueCommands(m_valueList.SendMessageW(LVM_GETSELECTEDCOUNT, 0, 0) > 0);
}

void FMainFrame::RefreshAll()
{
    m_keyTree.Rebuild();
    RefreshValues();
    UpdateWindow(m_hWnd);
}

void FMainFrame::OnCut(ClipKind kind)
{
    m_clipboard.Start(kind);
    WCHAR name[ValueNameSize];
    if (!m_valueList.FirstSelected(name, ValueNameSize)) {
        EnablePaste(false);
        return;
    }
    EnablePaste(true);
    WCHAR path[KeyTextSize];
    HKEY root = m_valueList.GetKey(path);
    do
        m_clipboard.Add(root, path, name);
    while (m_valueList.NextSelected(name, ValueNameSize));
}

// After Copy the values are copied and stay on the clipboard; after Cut
// they move and leave it (FValueClipboard::Paste).
void FMainFrame::OnPaste()
{
    if (m_clipboard.IsEmpty())
        return;
    WCHAR path[KeyTextSize];
    HKEY root = m_valueList.GetKey(path);
    BeginWaitCursor();
    LONG result = m_clipboard.Paste(root, path);
    m_valueList.Reload();
    EndWaitCursor();
    if (result != ERROR_SUCCESS)
        FatalBox(m_hWnd, IsJapanese ? PasteFailedJ : PasteFailedE);
    SyncValueCommands();
    if (m_clipboard.IsEmpty())
        EnablePaste(false);
}

void FMainFrame::OnSelectAll()
{
    SetFocus(m_valueList.Handle());
    LVITEMW state{};
    state.state = LVIS_SELECTED;
    state.stateMask = LVIS_SELECTED;
    m_valueList.SendMessageW(LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
}

void FMainFrame::OnModify()
{
    WCHAR name[ValueNameSize];
    if (!m_valueList.FirstSelected(name, ValueNameSize))
        return;
    DWORD type = 0;
    DWORD size = ValueBufferSize;
    if (!m_valueList.ReadValue(name, &type, ValueBuffer, &size))
        return;
    if (RunValueEditor(m_hWnd, name, type, ValueBuffer, &size, ValueBufferSize) == IDOK)
        m_valueList.ModifyValue(name, type, ValueBuffer, size);
    SetFocus(m_valueList.Handle());
}
