// The Options sheet's one page: its Set button associates .reg files with
// the program at once; the page keeps no state of its own.
#pragma once

#include "framework/FPropPage.h"

class PageAssoc : public FPropPage {
public:
    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
};
