// The bar between the two panes: the frame's own background that shows
// through the gap, which the stylus drags as an inverted bar to give the
// key tree another share of the room.
#pragma once

#include <windows.h>

#include "app/FObject.h"

// The gap between the panes, the drag bar's thickness and the key tree's
// least size.
constexpr int SplitterBarWidth = 6;
// How near the dragged bar may come to the near edge of the pane area, and
// how near its near edge may come to the far edge.
constexpr int SplitterDragMargin = 20;
constexpr int SplitterFarDragMargin = SplitterDragMargin + SplitterBarWidth;

class FSplitter : public FObject {
public:
    FSplitter() = default;
    ~FSplitter() override = default;
    FSplitter(const FSplitter&) = delete;
    FSplitter& operator=(const FSplitter&) = delete;

    // The key tree's size along the split direction for a share of pos
    // percent of the area, kept between the bar width and the extent less
    // the bar width.
    int SplitSize(LONG pos, int left, int top, int width, int height) const;
    // Captures the stylus for the frame and draws the bar where the key
    // tree ends.
    void BeginDrag(HWND frame, HWND keyTree);
    // Moves the bar to a point in frame client coordinates, kept inside
    // the pane area by the drag margins.
    void DragTo(int x, int y, const RECT& paneArea);
    // Erases the bar, releases the stylus and returns the bar's position
    // along the split direction in frame client coordinates.
    int EndDrag();
    // Inverts the screen under the bar: drawn twice, the bar is gone.
    void InvertBar() const;

    bool Dragging() const { return dragging != 0; }
    void SetVertical(DWORD value) { vertical = value; }
    const RECT& Bar() const { return bar; }

private:
    // Puts the bar's near edge at the coordinate along the split direction.
    void PlaceBar(LONG at);

    HWND frame = nullptr;  // the frame window; set when a drag starts
    DWORD vertical = 0;    // 1: the panes are stacked, the bar is horizontal
    DWORD dragging = 0;    // 1 from the press on the bar until its release
    RECT bar = {};         // the bar as drawn now, screen coordinates
};
