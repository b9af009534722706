// The Find dialog: the text to find, where to look for it, and whether it
// must be the whole string. It shows the settings of the last search and
// keeps the new ones only when the search is started.
#pragma once

#include <windows.h>

#include "framework/FDialog.h"
#include "registry/FRegFind.h"

class DlgFind : public FDialog {
public:
    explicit DlgFind(FindSettings& settings) : m_settings(settings) {}
    ~DlgFind() override;

    // Runs the dialog: 1 when the search is to start, with the settings
    // updated, 2 for Cancel.
    INT_PTR Ask(HWND parent);

    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The dialog's settings into m_settings; false, with nothing kept, for
    // an empty text or no kind of thing to look at.
    bool SaveSettings(HWND hwnd);

    FindSettings& m_settings;  // the caller's, in and out
};
