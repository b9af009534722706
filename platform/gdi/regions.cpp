// Region objects (HRGN) as the program sees them.
#include <algorithm>

#include "gdi/objects.h"

using namespace qev::gdi;

namespace {

// Offers regions to the program as HRGN handles. Calls on an existing region look the handle up as
// a RegionObject and work on the Region inside it; a bad handle yields ERROR or FALSE, with the
// last error set by the lookup. GetRgnBox and CombineRgn report the shape through KindOf.
int KindOf(const Region& region)
{
    if (region.Empty())
        return NULLREGION;
    // The number of stored rectangles decides, so two that touch and form a larger rectangle still
    // count as complex.
    return region.Rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RegionObject* GetRegionObject(HRGN hrgn)
{
    return Get<RegionObject>(AsObject(hrgn), Kind::Region);
}

RECT Normalised(int x1, int y1, int x2, int y2)
{
    // The corners may come in any order: (10, 10, 0, 0) becomes (0, 0, 10, 10).
    return RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

}  // namespace

HRGN CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return CreateRegionHandle(Region(Normalised(x1, y1, x2, y2)));
}

HRGN CreateRectRgnIndirect(const RECT* lprect)
{
    if (!lprect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    RegionObject* object = GetRegionObject(hrgn);
    if (!object)
        return FALSE;
    // Replaces the contents in place, so the program's handle keeps its value.
    object->region = Region(Normalised(left, top, right, bottom));
    return TRUE;
}

int GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    RegionObject* object = GetRegionObject(hrgn);
    // Only a bad handle or pointer is an error; an empty region gives an all-zero box and
    // NULLREGION.
    if (!object || !lprc)
        return ERROR;
    *lprc = object->region.Bounds();
    return KindOf(object->region);
}

int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    RegionObject* dst = GetRegionObject(hrgnDst);
    RegionObject* a = GetRegionObject(hrgnSrc1);
    // A copy has no second operand, so its handle is not looked up and may be null.
    RegionObject* b = iMode == RGN_COPY ? a : GetRegionObject(hrgnSrc2);
    if (!dst || !a || !b)
        return ERROR;
    // Works on a copy, so the destination may also be one of the sources, and an unknown mode
    // leaves it unchanged.
    Region result = a->region;
    switch (iMode) {
    case RGN_AND: result.Intersect(b->region); break;
    case RGN_OR: result.Union(b->region); break;
    case RGN_DIFF: result.Subtract(b->region); break;
    case RGN_COPY: break;
    // The union minus the common part: columns 0..4 and 2..6 give 0..2 and 4..6.
    case RGN_XOR: {
        Region both = a->region;
        both.Intersect(b->region);
        result.Union(b->region);
        result.Subtract(both);
        break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return ERROR;
    }
    dst->region = std::move(result);
    return KindOf(dst->region);
}

BOOL PtInRegion(HRGN hrgn, int x, int y)
{
    RegionObject* object = GetRegionObject(hrgn);
    return object && object->region.Contains(POINT{x, y});
}
