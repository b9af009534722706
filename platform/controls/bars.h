// What the bar controls (toolbar, rebar, status bar) share: where a bar
// places itself in its parent by its CCS_ styles. Internal to the
// platform's controls.
#pragma once

#include <commctrl.h>

namespace qev::controls {

// Gives a bar the height it wants and, unless CCS_NOPARENTALIGN, the
// parent's width at the parent's top (CCS_TOP) or bottom (CCS_BOTTOM, or
// `bottomByDefault` when neither is set); CCS_NOMOVEY keeps the bar's own
// y. CCS_NORESIZE leaves the window as it is.
void PlaceBar(HWND hwnd, int height, bool bottomByDefault);

// Begins painting a bar: the face colour over the client area, with the
// etched divider line along the top when `divider` is asked for and the
// style lacks CCS_NODIVIDER; text drawn transparent in the button text
// colour.
HDC BeginBarPaint(HWND hwnd, PAINTSTRUCT* ps, RECT* client, bool divider);
// The divider's height: nothing under CCS_NODIVIDER.
int DividerHeight(HWND hwnd);

void RegisterToolbar();
void RegisterRebar();
void RegisterStatusBar();

}  // namespace qev::controls
