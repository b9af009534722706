#include "mainframe/FSplitter.h"

#include <algorithm>

namespace {

// Inverts the rectangle (screen coordinates) on the window through a
// device context of the whole window.
void InvertOn(HWND window, const RECT& rect)
{
    RECT place;
    if (!GetWindowRect(window, &place))
        return;
    HDC dc = GetWindowDC(window);
    if (!dc)
        return;
    PatBlt(dc, rect.left - place.left, rect.top - place.top, rect.right - rect.left, rect.bottom - rect.top,
           DSTINVERT);
    ReleaseDC(window, dc);
}

}  // namespace

int FSplitter::SplitSize(LONG pos, int /*left*/, int /*top*/, int width, int height) const
{
    int extent = vertical == 1 ? height : width;
    // A stored share far outside 0..100 must not overflow the product.
    long long size = static_cast<long long>(pos) * extent / 100;
    if (size < SplitterBarWidth)
        size = SplitterBarWidth;
    if (size >= extent - SplitterBarWidth)
        size = extent - SplitterBarWidth;
    return static_cast<int>(size);
}

void FSplitter::BeginDrag(HWND frameWindow, HWND keyTree)
{
    frame = frameWindow;
    dragging = 1;
    SetCapture(frame);
    UpdateWindow(frame);
    RECT tree = {};
    GetWindowRect(keyTree, &tree);
    bar = tree;
    PlaceBar(vertical == 1 ? tree.bottom : tree.right);
    InvertBar();
}

void FSplitter::DragTo(int x, int y, const RECT& paneArea)
{
    // The far limit first: in an area too small for both margins the bar
    // stays at the near one.
    if (vertical == 1)
        y = std::max<int>(std::min<int>(y, paneArea.bottom - SplitterFarDragMargin), paneArea.top + SplitterDragMargin);
    else
        x = std::max<int>(std::min<int>(x, paneArea.right - SplitterFarDragMargin), paneArea.left + SplitterDragMargin);
    POINT point = {x, y};
    ClientToScreen(frame, &point);
    if ((vertical == 1 ? point.y == bar.top : point.x == bar.left))
        return;
    InvertBar();
    PlaceBar(vertical == 1 ? point.y : point.x);
    InvertBar();
}

int FSplitter::EndDrag()
{
    InvertBar();
    dragging = 0;
    ReleaseCapture();
    POINT corner = {bar.left, bar.top};
    ScreenToClient(frame, &corner);
    return vertical == 1 ? corner.y : corner.x;
}

void FSplitter::PlaceBar(LONG at)
{
    if (vertical == 1) {
        bar.top = at;
        bar.bottom = at + SplitterBarWidth;
    } else {
        bar.left = at;
        bar.right = at + SplitterBarWidth;
    }
}

void FSplitter::InvertBar() const
{
    InvertOn(frame, bar);
    // The frame clips its children: the part of the bar over a child is
    // inverted on the child.
    for (HWND child = GetWindow(frame, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child))
            InvertOn(child, bar);
    }
}
