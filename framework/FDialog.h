// A modal dialog run from a template: DialogProc routes its messages to
// the typed handlers, whose defaults give it the Pocket PC look (full
// screen, Done button, Cancel/OK menu bar, the header line).
#pragma once

#include <string>

#include <windows.h>

#include "framework/FWindowHandle.h"

class FDialog : public FWindowHandle {
public:
    FDialog() = default;
    ~FDialog() override;

    virtual INT_PTR DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnPaint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnSettingChange(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Runs the dialog from the template of that name: the id the dialog
    // ended with, or the platform's failure value (-1).
    INT_PTR DoModal(HWND parent, const WCHAR* templateName);
    // Creates the dialog of that template without a loop of its own: the
    // caller hands its messages to IsDialogMessageW and destroys it. Null
    // when it cannot be made.
    HWND Create(HWND parent, const WCHAR* templateName);
};

// The program's dialog template of that name, found without regard to
// case; a missing one is reported in a "Fatal" box owned by the window
// given, and the answer is then 0.
HRSRC FindDialogTemplate(HWND owner, const WCHAR* templateName);

// The template name of a stem in the language of the user interface:
// stem + "_J" when IsJapanese, else stem + "_E".
std::u16string LanguageTemplateName(const WCHAR* stem);

// The shell menu bar of a dialog or property sheet: menu bar resource 99
// with the Cancel and OK buttons of bitmap 105 (106 at high resolution)
// and their tooltips.
void CreateDialogMenuBar(HWND hwnd);
