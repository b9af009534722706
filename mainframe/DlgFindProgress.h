// What the user sees of a search while it runs: the wait cursor from the
// start and, once it has run for half a second, a small box naming the key
// being searched, whose Cancel stops the search.
#pragma once

#include <windows.h>

#include "framework/FDialog.h"
#include "registry/FRegFind.h"

// How long a search runs before the box shows, in milliseconds.
constexpr DWORD FindProgressDelay = 500;

class DlgFindProgress : public FDialog, public FFindProgress {
public:
    // Shows the wait cursor.
    explicit DlgFindProgress(HWND owner);
    // Closes the box and gives the owner back its input.
    ~DlgFindProgress() override;
    DlgFindProgress(const DlgFindProgress&) = delete;
    DlgFindProgress& operator=(const DlgFindProgress&) = delete;

    // The search enters the key: false once Cancel was chosen.
    bool Continue(HKEY root, const WCHAR* path) override;

    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // Creates the box; the owner takes no input while it is there.
    void Open();
    // Hands the box what waits in the queue: its Cancel, paints, timers.
    void Pump();
    void ShowKey(HKEY root, const WCHAR* path);

    HWND m_owner;               // the window the box belongs to
    DWORD m_started;            // when the search started, GetTickCount
    DWORD m_shownAt = 0;        // when the key's name was last shown
    bool m_opened = false;      // the box was made (it may have failed)
    bool m_cancelled = false;   // Cancel was chosen, or the program is ending
};
