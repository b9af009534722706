// The Find command: the dialog that asks what to find, the search of the
// registry from the current place in the tree's and the list's order, and
// the match shown in both panes.
#include "app/AppValues.h"
#include "mainframe/DlgFind.h"
#include "mainframe/DlgFindProgress.h"
#include "mainframe/FMainFrame.h"

namespace {

const WCHAR FindCaptionE[] = u"Find";
const WCHAR FindCaptionJ[] = u"検索";
const WCHAR FinishedE[] = u"Finished searching through the registry.";
const WCHAR FinishedJ[] = u"ﾚｼﾞｽﾄﾘの検索が終了しました。";

static_assert(FindNameSize == KeyTextSize && FindNameSize == ValueNameSize,
              "the search leaves out what the panes cannot show");
static_assert(FindDataSize == ValueBufferSize, "the search reads the values the list shows");

}  // namespace

void FMainFrame::OnFind()
{
    // Taken before the dialog moves the focus away from the panes.
    FindPlace start = FindStart();
    HWND focus = GetFocus();
    DlgFind dialog(m_findSettings);
    if (dialog.Ask(m_hWnd) != IDOK) {
        if (IsWindow(focus))
            SetFocus(focus);
        return;
    }
    m_searched = true;
    if (IsWindow(focus))
        SetFocus(focus);
    Search(start);
}

void FMainFrame::OnFindNext()
{
    if (!m_searched) {
        OnFind();
        return;
    }
    Search(FindStart());
}

FindPlace FMainFrame::FindStart() const
{
    FindPlace place;
    HWND focus = GetFocus();
    HWND list = m_valueList.Handle();
    WCHAR path[KeyTextSize];
    if (focus && (focus == list || IsChild(list, focus))) {
        HKEY root = m_valueList.GetKey(path);
        if (root) {
            place.root = root;
            place.path = path;
            WCHAR name[ValueNameSize];
            if (m_valueList.FocusedName(name, ValueNameSize)) {
                place.isValue = true;
                place.value = name;
            }
            return place;
        }
    }
    HKEY root = nullptr;
    if (m_keyTree.GetSelectedKey(&root, path)) {
        place.root = root;
        place.path = path;
    }
    return place;
}

void FMainFrame::Search(const FindPlace& start)
{
    HWND focus = GetFocus();
    FindPlace match;
    FindResult result;
    {
        DlgFindProgress progress(m_hWnd);
        FRegFind find(m_findSettings);
        result = find.Find(start, &progress, &match);
    }
    if (result == FindResult::Found)
        ShowMatch(match);
    else if (result == FindResult::Finished)
        MessageBoxW(m_hWnd, IsJapanese ? FinishedJ : FinishedE, IsJapanese ? FindCaptionJ : FindCaptionE,
                    MB_OK | MB_ICONINFORMATION);
    // Nothing was shown: the pane that had the focus keeps it.
    if (result != FindResult::Found && IsWindow(focus))
        SetFocus(focus);
}

void FMainFrame::ShowMatch(const FindPlace& match)
{
    KillTimer(m_hWnd, RefreshTimer);
    if (!m_keyTree.ShowKey(match.root, match.path.c_str()))
        return;
    RefreshValues();
    if (match.isValue && m_valueList.SelectOnly(match.value.c_str()))
        SetFocus(m_valueList.Handle());
    else
        SetFocus(m_keyTree.Handle());
}
