// A polyline drawn with the shell's border pen, each segment shifted off
// its geometric line by half the border width: flags 0x40 / 0x80 move
// horizontal segments down / up, 0x10 / 0x20 move the others right / left;
// without any of them the points are one polyline.
#pragma once

#include <windows.h>

BOOL DrawLines(HDC dc, const POINT* points, int count, UINT flags);
