// The About sheet: the version, memory and battery pages, run modally by
// the About command.
#pragma once

#include "about/FAboutApp.h"
#include "about/FAboutBattery.h"
#include "about/FAboutMemory.h"
#include "framework/FPropSheet.h"

class FAboutSheet : public FPropSheet {
public:
    FAboutSheet() = default;
    ~FAboutSheet() override = default;

    // Adds the three pages in the language's templates and runs the sheet
    // over the parent until it is closed: the sheet's result (1 after OK,
    // 0 after Cancel). Nothing is changed either way.
    INT_PTR Show(HWND parent);

    FAboutApp m_app;
    FAboutMemory m_memory;
    FAboutBattery m_battery;
};

// The About command: a sheet shown over the owner for as long as it is open.
void ShowAboutSheet(HWND owner);
