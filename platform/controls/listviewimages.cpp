// The list view's small icons: their size, which sets the rows' height,
// and their drawing from the image list the program gave the list.
#include "controls/listview.h"

namespace qev::controls {

namespace {

SIZE IconSize(const ListView& lv)
{
    int cx = 0, cy = 0;
    if (!lv.smallImages || !ImageList_GetIconSize(lv.smallImages, &cx, &cy))
        return SIZE{0, 0};
    return SIZE{cx, cy};
}

}  // namespace

int SmallIconWidth(const ListView& lv)
{
    return IconSize(lv).cx;
}

int SmallIconHeight(const ListView& lv)
{
    return IconSize(lv).cy;
}

void DrawSmallIcon(const ListView& lv, HDC dc, int image, RECT cell, bool selected)
{
    SIZE size = IconSize(lv);
    if (size.cx <= 0 || image < 0 || image >= ImageList_GetImageCount(lv.smallImages))
        return;
    int y = cell.top + (cell.bottom - cell.top - size.cy) / 2;
    // The cell may be narrower than the icon when its column is.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
    ImageList_Draw(lv.smallImages, image, dc, cell.left, y, selected ? ILD_SELECTED : ILD_NORMAL);
    RestoreDC(dc, saved);
}

}  // namespace qev::controls
