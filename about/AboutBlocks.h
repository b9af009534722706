// The blocks of the memory and battery pages: an icon, a bold label and a
// gauge, and on the memory page the free and total size below the gauge.
// Positions are design units of 1/96 inch, scaled to the screen.
#pragma once

#include <windows.h>

// Characters a size text needs, the terminating zero included.
constexpr size_t kSizeTextLength = 32;

// The size text of a byte count: "1023 B", "1.5 KB", "1023.9 KB", "64.0 MB"
// (one decimal, cut, not rounded).
void FormatSize(ULONGLONG bytes, WCHAR (&buffer)[kSizeTextLength]);

// A memory block at (x, y): the gauge of free against total, the free size
// on the left and the total on the right under it.
void DrawMemoryBlock(HDC dc, int x, int y, ULONGLONG free, ULONGLONG total, UINT icon, const WCHAR* label);

// What a battery's gauge shows: the level it is filled to (255: none) and
// its text (null: the level as a percentage).
struct BatteryGaugeState {
    int level;
    const WCHAR* text;
};
// From the platform's percentage and flag: a known percentage as it is; an
// unknown one (255) by the flag, which must be exactly one of High, Low,
// Critical, Charging, None or Unknown to name a state.
BatteryGaugeState BatteryGauge(BYTE percent, BYTE flag);

// A battery block at (x, y): the gauge of BatteryGauge and the label.
void DrawBatteryBlock(HDC dc, int x, int y, BYTE percent, BYTE flag, UINT icon, const WCHAR* label);
