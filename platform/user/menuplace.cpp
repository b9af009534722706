// Where the menu loop's popups go: the first at its point as the TPM_
// flags align it, submenus beside their entries, all kept on the screen.
#include "gdi/gdi.h"
#include "user/menu.h"

namespace qev::user {

namespace {

RECT ScreenBounds()
{
    const gdi::Surface& screen = gdi::Screen();
    return RECT{0, 0, screen.width, screen.height};
}

// Moves a span of `size` starting at *start back inside [low, high).
void KeepInside(LONG* start, LONG size, LONG low, LONG high)
{
    if (*start + size > high)
        *start = high - size;
    if (*start < low)
        *start = low;
}

// A popup that overlaps the excluded rectangle moves beside it (after it,
// then before it), horizontally first unless TPM_VERTICAL asks otherwise;
// when no side has room it stays where it was.
RECT ClearOf(RECT rect, const RECT& exclude, bool verticalFirst)
{
    RECT screen = ScreenBounds();
    LONG w = rect.right - rect.left, h = rect.bottom - rect.top;
    RECT horizontal[] = {{exclude.right, rect.top, exclude.right + w, rect.bottom},
                         {exclude.left - w, rect.top, exclude.left, rect.bottom}};
    RECT vertical[] = {{rect.left, exclude.bottom, rect.right, exclude.bottom + h},
                       {rect.left, exclude.top - h, rect.right, exclude.top}};
    for (int pass = 0; pass < 2; ++pass) {
        bool useVertical = (pass == 0) == verticalFirst;
        for (const RECT& candidate : useVertical ? vertical : horizontal) {
            if (candidate.left >= screen.left && candidate.top >= screen.top && candidate.right <= screen.right &&
                candidate.bottom <= screen.bottom)
                return candidate;
        }
    }
    return rect;
}

}  // namespace

// The first popup's place: aligned at the point as the flags say; one that
// would leave the screen opens on the other side of the point when it
// fits there, and is pushed back onto the screen otherwise.
RECT PlaceRootPopup(POINT at, SIZE size, UINT flags, const RECT* exclude)
{
    RECT screen = ScreenBounds();
    LONG left = (flags & TPM_RIGHTALIGN) ? at.x - size.cx : (flags & TPM_CENTERALIGN) ? at.x - size.cx / 2 : at.x;
    LONG top = (flags & TPM_BOTTOMALIGN) ? at.y - size.cy : (flags & TPM_VCENTERALIGN) ? at.y - size.cy / 2 : at.y;
    if (!(flags & (TPM_RIGHTALIGN | TPM_CENTERALIGN)) && left + size.cx > screen.right && at.x - size.cx >= 0)
        left = at.x - size.cx;
    else if ((flags & TPM_RIGHTALIGN) && left < 0 && at.x + size.cx <= screen.right)
        left = at.x;
    if (!(flags & (TPM_BOTTOMALIGN | TPM_VCENTERALIGN)) && top + size.cy > screen.bottom && at.y - size.cy >= 0)
        top = at.y - size.cy;
    else if ((flags & TPM_BOTTOMALIGN) && top < 0 && at.y + size.cy <= screen.bottom)
        top = at.y;
    KeepInside(&left, size.cx, screen.left, screen.right);
    KeepInside(&top, size.cy, screen.top, screen.bottom);
    RECT rect{left, top, left + size.cx, top + size.cy}, overlap;
    if (exclude && IntersectRect(&overlap, &rect, exclude))
        return ClearOf(rect, *exclude, flags & TPM_VERTICAL);
    return rect;
}

// A submenu's place: right of its parent popup level with its entry, or
// left of the parent when the right has no room.
RECT PlaceCascade(const PopupLevel& parent, SIZE size)
{
    RECT screen = ScreenBounds(), outer{};
    GetWindowRect(parent.window, &outer);
    // The entry may be gone already if the owner changed the menu on WM_INITMENUPOPUP.
    bool known = parent.selected >= 0 && size_t(parent.selected) < parent.itemRects.size();
    POINT entry{0, known ? parent.itemRects[size_t(parent.selected)].top : 0};
    ClientToScreen(parent.window, &entry);
    LONG left = outer.right;
    if (left + size.cx > screen.right && outer.left - size.cx >= 0)
        left = outer.left - size.cx;
    LONG top = entry.y - (known ? parent.itemRects[0].top : 0);
    KeepInside(&left, size.cx, screen.left, screen.right);
    KeepInside(&top, size.cy, screen.top, screen.bottom);
    return RECT{left, top, left + size.cx, top + size.cy};
}

RECT KeepOnScreen(POINT topLeft, SIZE size)
{
    RECT screen = ScreenBounds();
    KeepInside(&topLeft.x, size.cx, screen.left, screen.right);
    KeepInside(&topLeft.y, size.cy, screen.top, screen.bottom);
    return RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy};
}

}  // namespace qev::user
