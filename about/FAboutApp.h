// The About sheet's version page: the program's icon, its short name, the
// version and three lines of the maker's text, all from the string table.
#pragma once

#include "framework/FPropPage.h"

class FAboutApp : public FPropPage {
public:
    FAboutApp() = default;
    ~FAboutApp() override = default;

    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
};
