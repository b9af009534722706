// The two view settings of the main window: how the panes are arranged and
// how much of the room the key tree gets. Read before the main window
// exists, written back after it is gone.
#pragma once

#include <windows.h>

struct FViewSettings {
    DWORD Vertical;  // 1: key tree above the value list; 0: side by side
    LONG Pos;        // the key tree's share of the pane area, in percent (any value is kept in range when used)
};

extern FViewSettings ViewSettings;

// Stacked panes on a portrait screen, side by side otherwise; 40 percent.
void SetDefaultViewSettings();
// Reads the stored settings over the defaults: a missing key or value
// leaves its field as it is.
void LoadViewSettings();
// Stores both settings as REG_DWORD values; a failure is silent.
void SaveViewSettings();
