// The Options sheet: one page, PageAssoc, in the language of the user
// interface.
#pragma once

#include "framework/FPropSheet.h"
#include "options/PageAssoc.h"

class FOptionsSheet : public FPropSheet {
public:
    FOptionsSheet();
    FOptionsSheet(const FOptionsSheet&) = delete;
    FOptionsSheet& operator=(const FOptionsSheet&) = delete;

private:
    PageAssoc assoc_;
};

// The Options command: the sheet run modally over the owner window (the
// main window) with the title "Options". The sheet's result; OK and Cancel
// differ in nothing else, since Set writes at once.
INT_PTR OptionsCommand(HWND owner);
