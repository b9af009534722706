#include "mainframe/DlgFindProgress.h"

#include <string>

#include "app/AppValues.h"
#include "app/WaitCursor.h"
#include "registry/KeyPaths.h"
#include "resources/FindDialogs.h"

namespace {

const WCHAR SearchingE[] = u"Searching %s";
const WCHAR SearchingJ[] = u"%s を検索中";
// How often the key's name changes in the box, in milliseconds: often
// enough to see the search move, seldom enough not to slow it.
constexpr DWORD KeyShownEvery = 100;
constexpr int SearchingSize = 320;

}  // namespace

DlgFindProgress::DlgFindProgress(HWND owner) : m_owner(owner), m_started(GetTickCount())
{
    BeginWaitCursor();
}

DlgFindProgress::~DlgFindProgress()
{
    if (m_hWnd) {
        EnableWindow(m_owner, TRUE);
        ::DestroyWindow(m_hWnd);
    }
    EndWaitCursor();
}

bool DlgFindProgress::Continue(HKEY root, const WCHAR* path)
{
    if (!m_opened) {
        if (GetTickCount() - m_started < FindProgressDelay)
            return true;
        Open();
        ShowKey(root, path);
    } else if (GetTickCount() - m_shownAt >= KeyShownEvery) {
        ShowKey(root, path);
    }
    if (m_hWnd)
        Pump();
    return !m_cancelled;
}

BOOL DlgFindProgress::OnInitDialog(HWND, UINT, WPARAM, LPARAM)
{
    // A small box of its own, not a full-screen Pocket PC dialog.
    return TRUE;
}

BOOL DlgFindProgress::OnCommand(HWND, UINT, WPARAM wParam, LPARAM)
{
    if (LOWORD(wParam) != IDCANCEL)
        return FALSE;
    m_cancelled = true;
    return TRUE;
}

BOOL DlgFindProgress::OnPaint(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;  // no header line: the box draws as a plain dialog
}

void DlgFindProgress::Open()
{
    m_opened = true;
    if (!Create(m_owner, LanguageTemplateName(u"DlgFindProgress").c_str()))
        return;
    EnableWindow(m_owner, FALSE);
    ShowWindow(SW_SHOW);
    UpdateWindow(m_hWnd);
}

void DlgFindProgress::Pump()
{
    MSG message;
    while (!m_cancelled && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // The loop that ends the program must still see it.
            PostQuitMessage(int(message.wParam));
            m_cancelled = true;
            break;
        }
        if (IsDialogMessageW(m_hWnd, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void DlgFindProgress::ShowKey(HKEY root, const WCHAR* path)
{
    m_shownAt = GetTickCount();
    if (!m_hWnd)
        return;
    std::u16string name = FullKeyName(root, path);
    WCHAR text[SearchingSize];
    _snwprintf(text, SearchingSize, IsJapanese ? SearchingJ : SearchingE, name.c_str());
    SetDlgItemTextW(m_hWnd, IDC_FIND_KEY, text);
}
