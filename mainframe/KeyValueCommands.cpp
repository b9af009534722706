// The commands that change the shape of the registry from the main window:
// New Key, the New value commands, Delete and Rename of keys and values.
#include <string>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "app/WaitCursor.h"
#include "mainframe/FMainFrame.h"
#include "registry/KeyOps.h"
#include "registry/KeyPaths.h"
#include "registry/ValueOps.h"

namespace {

// A question whose answer is Yes or No, No unless the user says otherwise.
constexpr UINT ConfirmStyle = MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2;

const WCHAR DeleteKeyTextE[] = u"Are you sure you want to delete this key?";
const WCHAR DeleteKeyTextJ[] = u"このｷｰを削除してよろしいですか?";
const WCHAR DeleteKeyCaptionE[] = u"Confirm Key Delete";
const WCHAR DeleteKeyCaptionJ[] = u"ｷｰの削除の確認";
const WCHAR DeleteValueTextE[] = u"Are you sure you want to delete this value?";
const WCHAR DeleteValueTextJ[] = u"この値を削除してよろしいですか?";
const WCHAR DeleteValueCaptionE[] = u"Confirm Value Delete";
const WCHAR DeleteValueCaptionJ[] = u"値の削除の確認";
const WCHAR DeleteKeyFailedE[] = u"Failed delete a key";
const WCHAR DeleteKeyFailedJ[] = u"ｷｰの削除に失敗しました";
const WCHAR RenameKeyFailedE[] = u"Failed rename a key";
const WCHAR RenameKeyFailedJ[] = u"ｷｰの名前変更に失敗しました";
const WCHAR RenameKeyTakenE[] = u"Cannot rename the key: a key with that name already exists.";
const WCHAR RenameKeyTakenJ[] = u"同じ名前のｷｰが既にあるため、名前を変更できません。";

bool Confirm(HWND owner, const WCHAR* textE, const WCHAR* textJ, const WCHAR* captionE, const WCHAR* captionJ)
{
    return MessageBoxW(owner, IsJapanese ? textJ : textE, IsJapanese ? captionJ : captionE, ConfirmStyle) == IDYES;
}

}  // namespace

void FMainFrame::OnNewKey()
{
    HWND tree = m_keyTree.Handle();
    HTREEITEM parent = TreeView_GetSelection(tree);
    const FKeyNode* node = m_keyTree.NodeOf(parent);
    if (!node)
        return;
    // The parent's subkeys are read before the new one exists, so that
    // expanding it later does not list the new key twice.
    m_keyTree.ExpandKey(parent);
    WCHAR name[NameBufferSize];
    WCHAR path[NameBufferSize];
    if (CreateNewKey(node->Root(), node->Path(), name, path) != ERROR_SUCCESS)
        return;
    HTREEITEM item = m_keyTree.InsertKey(parent, new FKeyNode(name, node->Root(), path));
    if (!item)
        return;
    TreeView_SelectItem(tree, item);
    // The selection has no stylus or key cause, so the list follows it
    // here: New String must not write into the parent.
    RefreshValues();
    SetFocus(tree);
    TreeView_EditLabel(tree, item);
}

void FMainFrame::OnNewValue(UINT command)
{
    const NewValueKind* kind = FindNewValueKind(command);
    WCHAR path[KeyTextSize];
    HKEY root = m_valueList.GetKey(path);
    if (!kind || !root)
        return;
    WCHAR name[NameBufferSize];
    for (int number = 1;; ++number) {
        FormatNewValueName(name, number);
        // A value added from outside since the last reload is not listed
        // yet, and is never written over.
        if (ValueExists(root, path, name))
            continue;
        int row = m_valueList.CreateValue(name, kind->type, kind->data, kind->size);
        if (row >= 0) {
            EditValueLabel(row);
            return;
        }
        if (m_valueList.FindRow(name) < 0)
            return;  // the key cannot be written
    }
}

void FMainFrame::OnDelete()
{
    HWND focus = GetFocus();
    if (focus == m_keyTree.Handle())
        DeleteKey();
    else if (focus == m_valueList.Handle())
        DeleteValue();
}

void FMainFrame::DeleteKey()
{
    HWND tree = m_keyTree.Handle();
    HTREEITEM item = TreeView_GetSelection(tree);
    if (!item)
        return;
    if (Confirm(m_hWnd, DeleteKeyTextE, DeleteKeyTextJ, DeleteKeyCaptionE, DeleteKeyCaptionJ)) {
        // The device item stands for no key; a root key cannot be deleted,
        // which the registry would answer as if it had been.
        const FKeyNode* node = m_keyTree.NodeOf(item);
        if (node && node->Path()[0] && DeleteSubKey(node->Root(), node->Path()) == ERROR_SUCCESS)
            TreeView_DeleteItem(tree, item);
        else if (node)
            FatalBox(tree, IsJapanese ? DeleteKeyFailedJ : DeleteKeyFailedE);
    }
    RefreshAll();
}

void FMainFrame::DeleteValue()
{
    WCHAR name[ValueNameSize];
    if (!m_valueList.FirstSelected(name, ValueNameSize))
        return;
    if (!Confirm(m_hWnd, DeleteValueTextE, DeleteValueTextJ, DeleteValueCaptionE, DeleteValueCaptionJ))
        return;
    m_valueList.DeleteValue(name);
    SyncValueCommands();
}

void FMainFrame::OnRename()
{
    HWND focus = GetFocus();
    if (focus == m_keyTree.Handle()) {
        if (HTREEITEM item = TreeView_GetSelection(focus))
            TreeView_EditLabel(focus, item);
    } else if (focus == m_valueList.Handle()) {
        int row = int(m_valueList.SendMessageW(LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
        if (row >= 0)
            EditValueLabel(row);
    }
}

// The rename at the end of the edit acts on the first selected row.
void FMainFrame::EditValueLabel(int row)
{
    HWND list = m_valueList.Handle();
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    m_valueList.SendMessageW(LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    m_valueList.SendMessageW(LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
    SetFocus(list);
    m_valueList.SendMessageW(LVM_EDITLABELW, WPARAM(row), 0);
}

// The typed label stays only when the key was renamed to it; otherwise the
// item keeps the key's name.
LRESULT FMainFrame::OnKeyLabelEdited(const NMTVDISPINFOW* info)
{
    if (!(info->item.mask & TVIF_TEXT) || !info->item.pszText)
        return 0;
    return RenameKey(info->item.pszText) ? 1 : 0;
}

bool FMainFrame::RenameKey(const WCHAR* newName)
{
    HWND tree = m_keyTree.Handle();
    HTREEITEM item = TreeView_GetSelection(tree);
    HTREEITEM parent = item ? TreeView_GetParent(tree, item) : nullptr;
    const FKeyNode* node = m_keyTree.NodeOf(item);
    const FKeyNode* parentNode = m_keyTree.NodeOf(parent);
    // The device item and the four roots are not renamed.
    if (!node || !parentNode)
        return false;
    const HKEY root = node->Root();
    const std::u16string oldPath = node->Path();
    WCHAR newPath[KeyTextSize];
    // Moving a large key takes a while: the wait cursor shows from the start.
    BeginWaitCursor();
    LONG prepared = PrepareKeyRename(root, oldPath.c_str(), parentNode->Path(), newName, newPath, KeyTextSize);
    // Its own name in another letter case names the same key: nothing moves.
    bool moves = prepared == ERROR_SUCCESS && !IsSameKey(root, oldPath.c_str(), root, newPath);
    if (!moves || MoveKey(root, oldPath.c_str(), root, newPath) != ERROR_SUCCESS) {
        EndWaitCursor();
        // A sibling's name is the user's to change; the other failures of
        // the preparation are not told.
        if (prepared == ERROR_ALREADY_EXISTS)
            ErrorBox(tree, IsJapanese ? RenameKeyTakenJ : RenameKeyTakenE);
        else if (moves)
            FatalBox(tree, IsJapanese ? RenameKeyFailedJ : RenameKeyFailedE);
        return false;
    }

    m_keyTree.SendMessageW(WM_SETREDRAW, FALSE, 0);
    HTREEITEM added = m_keyTree.InsertKey(parent, new FKeyNode(newName, root, newPath));
    m_keyTree.AddExpandMarker(root, newPath, added);
    TreeView_SelectItem(tree, added);
    TreeView_DeleteItem(tree, item);
    EndWaitCursor();
    m_keyTree.SendMessageW(WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    UpdateWindow(tree);
    // The list must not go on showing the old key: a paste there would
    // bring it back.
    RefreshValues();
    return true;
}
