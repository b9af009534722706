// The About sheet's gauge: a bar scaled from one column of the gauge
// bitmap, filled from the left to a percentage, with a centred text.
#pragma once

#include <windows.h>

// Columns of the gauge bitmap.
constexpr int kGaugeBlue = 0;
constexpr int kGaugeGreen = 1;
constexpr int kGaugeOrange = 3;
constexpr int kGaugeRed = 4;
constexpr int kGaugeEmpty = 8;  // light grey

// The column that shows a level of 0 to 100 per cent: red below 25,
// orange below 50, green below 75, blue above; red for anything beyond 100.
int LevelColumn(int percent);

// The bar at (x, y), width by height pixels: all grey, filled in the
// column's colour to percent of its width when percent is at most 100, and
// the text (or "42%" when text is null and percent at most 100) centred on
// it in black over a white shadow.
void DrawGauge(HDC dc, int x, int y, int width, int height, int column, int percent, const WCHAR* text);

// One column of the gauge bitmap, 1 x 64 pixels, scaled onto the rectangle;
// nothing when the bitmap cannot be loaded.
void DrawGradientStrip(HDC dc, int x, int y, int width, int height, int column);
