// A window made by someone else (a dialog's control, the shell's menu
// bar) wrapped for the length of a handler; it never owns the window.
#pragma once

#include "framework/FWindow.h"

class FControl : public FWindow {
public:
    explicit FControl(HWND hwnd = nullptr) { SetHandle(hwnd); }
    ~FControl() override = default;
};
