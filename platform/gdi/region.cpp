// Clip and update regions as lists of non-overlapping rectangles.
#include <algorithm>
#include <vector>

#include "gdi/gdi.h"

namespace qev::gdi {

namespace {

// Keeps a region as a list of non-empty rectangles that do not overlap, and does set arithmetic on
// it. Union appends only the parts of a rectangle not yet covered and Subtract splits rectangles
// around the hole, both cutting with AppendDifference; Intersect collects overlaps. Pieces are not
// merged again, so one area can be held as different lists.
bool IsEmpty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersection(const RECT& a, const RECT& b)
{
    // Rectangles that do not meet give right <= left or bottom <= top, so callers test the result
    // with IsEmpty before using it.
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Appends the parts of `from` outside `cut` (at most four bands).
void AppendDifference(const RECT& from, const RECT& cut, std::vector<RECT>& out)
{
    RECT overlap = Intersection(from, cut);
    if (IsEmpty(overlap)) {
        out.push_back(from);
        return;
    }
    // The top and bottom bands take the full width, the left and right ones only the overlap's
    // rows, so the pieces are disjoint. Cutting (3, 3, 6, 6) from (0, 0, 10, 10) leaves (0, 0, 10,
    // 3), (0, 6, 10, 10), (0, 3, 3, 6) and (6, 3, 10, 6).
    if (from.top < overlap.top)
        out.push_back(RECT{from.left, from.top, from.right, overlap.top});
    if (overlap.bottom < from.bottom)
        out.push_back(RECT{from.left, overlap.bottom, from.right, from.bottom});
    if (from.left < overlap.left)
        out.push_back(RECT{from.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < from.right)
        out.push_back(RECT{overlap.right, overlap.top, from.right, overlap.bottom});
}

}  // namespace

Region::Region(const RECT& rect)
{
    if (!IsEmpty(rect))
        rects_.push_back(rect);
}

RECT Region::Bounds() const
{
    if (rects_.empty())
        return RECT{};
    // Starts from a real rectangle, since starting from zeros would stretch the box to the origin.
    RECT bounds = rects_.front();
    for (const RECT& r : rects_) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    return bounds;
}

bool Region::Contains(POINT p) const
{
    return std::any_of(rects_.begin(), rects_.end(), [p](const RECT& r) {
        return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
    });
}

bool Region::Intersects(const RECT& rect) const
{
    return std::any_of(rects_.begin(), rects_.end(),
                       [&rect](const RECT& r) { return !IsEmpty(Intersection(r, rect)); });
}

void Region::Union(const RECT& rect)
{
    if (IsEmpty(rect))
        return;
    // Holds what is still uncovered, cut down by each existing rectangle in turn. Adding (2, 0, 6,
    // 4) to a region of (0, 0, 4, 4) leaves only (4, 0, 6, 4) to append. If nothing is left, the
    // region stays as it was.
    std::vector<RECT> pieces{rect};
    for (const RECT& existing : rects_) {
        std::vector<RECT> rest;
        for (const RECT& piece : pieces)
            AppendDifference(piece, existing, rest);
        pieces.swap(rest);
        if (pieces.empty())
            return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Union(const Region& other)
{
    for (const RECT& r : other.rects_)
        Union(r);
}

void Region::Intersect(const RECT& rect)
{
    std::vector<RECT> kept;
    for (const RECT& r : rects_) {
        RECT overlap = Intersection(r, rect);
        if (!IsEmpty(overlap))
            kept.push_back(overlap);
    }
    rects_.swap(kept);
}

void Region::Intersect(const Region& other)
{
    // Both lists are disjoint, so the pairwise overlaps are too.
    std::vector<RECT> kept;
    // Takes time proportional to the product of both counts. An empty region on either side leaves
    // the result empty.
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            RECT overlap = Intersection(a, b);
            if (!IsEmpty(overlap))
                kept.push_back(overlap);
        }
    rects_.swap(kept);
}

void Region::Subtract(const RECT& rect)
{
    if (IsEmpty(rect))
        return;
    std::vector<RECT> kept;
    // One rectangle can become up to four here, or vanish when the cut covers it.
    for (const RECT& r : rects_)
        AppendDifference(r, rect, kept);
    rects_.swap(kept);
}

void Region::Subtract(const Region& other)
{
    for (const RECT& r : other.rects_)
        Subtract(r);
}

void Region::Offset(int dx, int dy)
{
    // All rectangles move by the same amount, so they stay disjoint.
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

}  // namespace qev::gdi
