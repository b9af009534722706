// The "SysHeader32" control: a row of column titles above a report list.
// Items keep a text, width, format and order; the stylus clicks a title
// (HDS_BUTTONS), drags a divider to resize a column, and with
// HDS_DRAGDROP drags a title to another place in the order. Every change
// the stylus makes is announced to the parent with HDN_ notifications.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <commctrl.h>

#include "controls/controls.h"
#include "user/statetable.h"

namespace qev::controls {

namespace {

constexpr int kDividerSlop = 3;   // pixels either side of a divider that grab it

struct Item {
    std::u16string text;
    int width = 0;
    int format = HDF_LEFT | HDF_STRING;
    LPARAM param = 0;
    int image = 0;
};

// None is idle. A stylus down on a title starts Press, which may turn into Title once it has moved
// far enough. A down on a divider starts Divider. Stylus up or loss of the capture returns to
// None.
enum class Drag { None, Press, Divider, Title };

// Between messages, order holds each index of items exactly once. Inserting, deleting and
// reordering all keep this, and the drawing and hit-test code relies on it when it indexes items
// by the entries of order without a check.
struct Header {
    std::vector<Item> items;   // by index
    std::vector<int> order;    // indices from left to right
    HFONT font = nullptr;      // WM_SETFONT; the system font when none
    HIMAGELIST images = nullptr;
    Drag drag = Drag::None;    // what the stylus is doing
    int dragItem = -1;         // the item pressed, tracked or dragged
    int dragStart = 0;         // x where the stylus went down
    int dragX = 0;             // where it is while a title is dragged
    // Taken once when the divider drag begins. Resizing an item does not move its own left edge,
    // so the value stays right while the width changes.
    int trackOrigin = 0;       // left edge of the tracked item
    bool pressedInside = true; // the stylus is still over the pressed title
};

StateTable<Header>& Headers()
{
    // Allocated on first use and never freed, so no destructor of the table runs at exit.
    static StateTable<Header>& headers = *new StateTable<Header>;
    return headers;
}

bool Valid(const Header& h, WPARAM index)
{
    // The index is unsigned, so a negative number passed by a caller arrives as a huge one and
    // fails this test too.
    return index < h.items.size();
}

// The left edge of each item in index order, laid out by the order.
std::vector<int> LeftEdges(const Header& h)
{
    std::vector<int> lefts(h.items.size());
    int x = 0;
    for (int index : h.order) {
        // With widths 50, 30, 20 and the order 2, 0, 1, item 2 starts at 0, item 0 at 20 and item
        // 1 at 70, so the result is 20, 70, 0.
        lefts[size_t(index)] = x;
        x += h.items[size_t(index)].width;
    }
    return lefts;
}

RECT ItemRect(HWND hwnd, const Header& h, int index)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int left = LeftEdges(h)[size_t(index)];
    return RECT{left, 0, left + h.items[size_t(index)].width, client.bottom};
}

// The result is the parent's answer. Callers that ask before a change take nonzero as a refusal.
// Without a parent the answer is 0, so the change goes ahead.
LRESULT Notify(HWND hwnd, UINT code, int index, HDITEMW* item, int button = 0)
{
    NMHEADERW nm{};
    nm.iItem = index;
    nm.iButton = button;
    nm.pitem = item;
    return SendNotify(hwnd, code, &nm.hdr);
}

HFONT FontOf(const Header& h)
{
    return h.font ? h.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int HeightOf(HWND hwnd, const Header& h)
{
    return FontHeight(hwnd, FontOf(h)) + 2 * ScaledToScreen(2);
}

void Fill(HDC dc, RECT r, int colour)
{
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// A raised title: light top and left edges, shadowed bottom and right.
void PaintTitle(HDC dc, RECT r, const Item& item, bool pressed)
{
    Fill(dc, r, COLOR_BTNFACE);
    int top = pressed ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
    int bottom = pressed ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
    Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, top);
    Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, top);
    // The bottom and right edges are drawn last, so the two corners they share with the top and
    // left edges take their colour.
    Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottom);
    Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, bottom);
    RECT text{r.left + ScaledToScreen(kHeaderTextMargin), r.top, r.right - ScaledToScreen(kHeaderTextMargin), r.bottom};
    if (pressed)
        OffsetRect(&text, 1, 1);
    UINT align = (item.format & HDF_JUSTIFYMASK) == HDF_RIGHT    ? DT_RIGHT
                 : (item.format & HDF_JUSTIFYMASK) == HDF_CENTER ? DT_CENTER
                                                                 : DT_LEFT;
    // A title narrower than its two margins leaves no room for text, and an inverted rectangle
    // must not reach DrawTextW.
    if (text.right > text.left)
        DrawTextW(dc, item.text.c_str(), int(item.text.size()), &text,
                  align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// The place in the order where a title dropped at x goes: the place of
// the title under x, the last place right of them all.
int DropPosition(const Header& h, int x)
{
    // With widths 50, 30 and 20, x = 60 lies under the second title and gives 1, while x = 500 is
    // past them all and gives 2. An empty header gives -1.
    int left = 0;
    for (size_t position = 0; position < h.order.size(); ++position) {
        int width = h.items[size_t(h.order[position])].width;
        if (x < left + width)
            return int(position);
        left += width;
    }
    return int(h.order.size()) - 1;
}

// A title being dragged: drawn pressed under the stylus, with a mark
// where it would land.
void PaintDrag(HDC dc, const Header& h, int height)
{
    std::vector<int> lefts = LeftEdges(h);
    int markX = lefts[size_t(h.order[size_t(DropPosition(h, h.dragX))])];
    const Item& item = h.items[size_t(h.dragItem)];
    // Keeps the title under the stylus at the point where it was grabbed: pressed at 70 on an item
    // starting at 50, it is drawn from 100 when the stylus is at 120.
    int left = h.dragX - (h.dragStart - lefts[size_t(h.dragItem)]);
    PaintTitle(dc, RECT{left, 0, left + item.width, height}, item, true);
    Fill(dc, RECT{markX, 0, markX + ScaledToScreen(2), height}, COLOR_HIGHLIGHT);
}

void Paint(HWND hwnd, Header& h)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectObject(dc, FontOf(h));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    int x = 0;
    for (int index : h.order) {
        const Item& item = h.items[size_t(index)];
        bool pressed = h.drag == Drag::Press && h.dragItem == index && h.pressedInside;
        PaintTitle(dc, RECT{x, 0, x + item.width, client.bottom}, item, pressed);
        x += item.width;
    }
    // The space right of the last title is painted as an empty title. This covers the rest of the
    // client area, which matters because WM_ERASEBKGND erases nothing.
    if (x < client.right)
        PaintTitle(dc, RECT{x, 0, client.right, client.bottom}, Item{}, false);
    // Drawn last so that the dragged title and its mark lie over the row.
    if (h.drag == Drag::Title)
        PaintDrag(dc, h, client.bottom);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Copies the asked-for fields of an item into the caller's HDITEMW.
void CopyFields(const Header& h, int index, HDITEMW* out)
{
    const Item& item = h.items[size_t(index)];
    if (out->mask & HDI_WIDTH)
        out->cxy = item.width;
    if (out->mask & HDI_FORMAT)
        out->fmt = item.format;
    if (out->mask & HDI_LPARAM)
        out->lParam = item.param;
    if (out->mask & HDI_IMAGE)
        out->iImage = item.image;
    // The order maps places to indices, so an item's place has to be searched for.
    if (out->mask & HDI_ORDER)
        out->iOrder = int(std::find(h.order.begin(), h.order.end(), index) - h.order.begin());
    if (out->mask & HDI_TEXT)
        CopyTextOut(item.text, out->pszText, out->cchTextMax);
}

void MoveInOrder(Header& h, int index, int position)
{
    auto it = std::find(h.order.begin(), h.order.end(), index);
    if (it == h.order.end())
        return;
    // The position counts places after the item has been taken out. Moving item 0 to 2 in 0, 1, 2,
    // 3 first leaves 1, 2, 3 and then gives 1, 2, 0, 3. The clamp also turns a position past the
    // end into the last place.
    h.order.erase(it);
    position = std::clamp(position, 0, int(h.order.size()));
    h.order.insert(h.order.begin() + position, index);
}

// Stores the given fields of an item; no notification.
void Store(Header& h, int index, const HDITEMW* in)
{
    // This reference stays valid throughout, as MoveInOrder changes only the order and never the
    // items.
    Item& item = h.items[size_t(index)];
    if (in->mask & HDI_WIDTH)
        item.width = std::max(0, in->cxy);
    if (in->mask & HDI_FORMAT)
        item.format = in->fmt;
    if (in->mask & HDI_LPARAM)
        item.param = in->lParam;
    if (in->mask & HDI_IMAGE)
        item.image = in->iImage;
    // A callback text is not a real pointer and must not be read, so the item keeps the text it
    // had. A null text empties it.
    if ((in->mask & HDI_TEXT) && in->pszText != LPSTR_TEXTCALLBACKW)
        item.text = in->pszText ? in->pszText : u"";
    if (in->mask & HDI_ORDER)
        MoveInOrder(h, index, in->iOrder);
}

LRESULT InsertItem(HWND hwnd, Header& h, WPARAM at, const HDITEMW* in)
{
    if (!in)
        return -1;
    // An index past the end appends, so the returned index can be smaller than the one asked for.
    int index = int(std::min<WPARAM>(at, h.items.size()));
    h.items.insert(h.items.begin() + index, Item{});
    // Items at or after the new one have moved up by one, so their entries must follow before the
    // new index goes in. Inserting at 1 into the order 2, 0, 1 gives 3, 0, 2 and then 3, 1, 0, 2.
    for (int& i : h.order) {
        if (i >= index)
            ++i;
    }
    h.order.insert(h.order.begin() + std::min<size_t>(size_t(index), h.order.size()), index);
    // Comes after the order has its new entry, because a given HDI_ORDER moves that entry from its
    // default place.
    Store(h, index, in);
    Redraw(hwnd);
    return index;
}

LRESULT DeleteItem(HWND hwnd, Header& h, WPARAM index)
{
    if (!Valid(h, index))
        return FALSE;
    h.items.erase(h.items.begin() + ptrdiff_t(index));
    // The entry goes before the later ones are lowered; otherwise the next item would take the
    // same number and the two could not be told apart.
    h.order.erase(std::find(h.order.begin(), h.order.end(), int(index)));
    for (int& i : h.order) {
        if (i > int(index))
            --i;
    }
    Redraw(hwnd);
    return TRUE;
}

LRESULT SetItem(HWND hwnd, Header& h, WPARAM index, const HDITEMW* in)
{
    if (!in || !Valid(h, index))
        return FALSE;
    // The parent is shown a copy, so its handler cannot write to the caller's structure. The
    // stored values come from the original.
    HDITEMW copy = *in;
    if (Notify(hwnd, HDN_ITEMCHANGINGW, int(index), &copy))
        return FALSE;
    Store(h, int(index), in);
    Notify(hwnd, HDN_ITEMCHANGEDW, int(index), &copy);
    Redraw(hwnd);
    return TRUE;
}

LRESULT GetItem(const Header& h, WPARAM index, HDITEMW* out)
{
    if (!out || !Valid(h, index))
        return FALSE;
    CopyFields(h, int(index), out);
    return TRUE;
}

LRESULT Layout(HWND hwnd, const Header& h, HDLAYOUT* layout)
{
    if (!layout || !layout->prc || !layout->pwpos)
        return FALSE;
    RECT& r = *layout->prc;
    int height = (GetWindowLongW(hwnd, GWL_STYLE) & HDS_HIDDEN) ? 0 : HeightOf(hwnd, h);
    WINDOWPOS& pos = *layout->pwpos;
    pos.hwnd = hwnd;
    pos.hwndInsertAfter = nullptr;
    pos.x = r.left;
    pos.y = r.top;
    pos.cx = r.right - r.left;
    pos.cy = height;
    pos.flags = SWP_NOZORDER;
    // The header takes its strip off the top of the caller's rectangle: with a height of 20, a
    // rectangle from 0 to 200 becomes 20 to 200. The position above must be read before this.
    r.top += height;
    return TRUE;
}

// Which item a point falls on and whether it is on a divider.
HDHITTESTINFO Hit(HWND hwnd, const Header& h, POINT pt)
{
    HDHITTESTINFO hit{pt, 0, -1};
    RECT client;
    GetClientRect(hwnd, &client);
    if (pt.y < 0 || pt.y >= client.bottom || pt.x < 0) {
        hit.flags = pt.y < 0 ? HHT_ABOVE : pt.y >= client.bottom ? HHT_BELOW : HHT_TOLEFT;
        return hit;
    }
    // A divider belongs to the item it ends; of dividers that meet (after
    // an item of no width) the rightmost item's is taken, the one that grows.
    std::vector<int> lefts = LeftEdges(h);
    // Dividers are tested before titles because their grab zone reaches into the titles on both
    // sides: at a scale of 1, a divider at 50 takes x from 47 to 53.
    for (auto it = h.order.rbegin(); it != h.order.rend(); ++it) {
        int right = lefts[size_t(*it)] + h.items[size_t(*it)].width;
        if (std::abs(pt.x - right) <= ScaledToScreen(kDividerSlop)) {
            hit.flags = HHT_ONDIVIDER;
            hit.iItem = *it;
            return hit;
        }
    }
    for (int index : h.order) {
        int left = lefts[size_t(index)];
        if (pt.x >= left && pt.x < left + h.items[size_t(index)].width) {
            hit.flags = HHT_ONHEADER;
            hit.iItem = index;
            return hit;
        }
    }
    // Nowhere means inside the client area but right of the last title.
    hit.flags = pt.x >= client.right ? HHT_TORIGHT : HHT_NOWHERE;
    return hit;
}

LRESULT HitTest(HWND hwnd, const Header& h, HDHITTESTINFO* info)
{
    if (!info)
        return -1;
    *info = Hit(hwnd, h, info->pt);
    return info->iItem;
}

LRESULT GetItemRect(HWND hwnd, const Header& h, WPARAM index, RECT* out)
{
    if (!out || !Valid(h, index))
        return FALSE;
    *out = ItemRect(hwnd, h, int(index));
    return TRUE;
}

LRESULT GetOrder(const Header& h, WPARAM count, int* out)
{
    if (!out || count != h.order.size())
        return FALSE;
    std::copy(h.order.begin(), h.order.end(), out);
    return TRUE;
}

LRESULT SetOrder(HWND hwnd, Header& h, WPARAM count, const int* in)
{
    if (!in || count != h.order.size())
        return FALSE;
    std::vector<int> order(in, in + count);
    // Sorted, a valid order reads 0, 1, 2 and so on. The array 0, 0, 2 fails at its second entry,
    // and the present order is left untouched.
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (sorted[i] != int(i))
            return FALSE;
    }
    h.order = std::move(order);
    Redraw(hwnd);
    return TRUE;
}

// The width a divider drag gives its item at stylus x.
int TrackedWidth(const Header& h, int x)
{
    // With the item's left edge at 80, x = 130 gives 50. A stylus left of that edge gives 0 rather
    // than a negative width.
    return std::max(0, x - h.trackOrigin);
}

LRESULT StylusDown(HWND hwnd, Header& h, LPARAM lParam, bool doubleTap)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HDHITTESTINFO hit = Hit(hwnd, h, pt);
    if (hit.iItem < 0)
        return 0;
    if (hit.flags & HHT_ONDIVIDER) {
        if (doubleTap) {
            Notify(hwnd, HDN_DIVIDERDBLCLICKW, hit.iItem, nullptr);
            return 0;
        }
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = h.items[size_t(hit.iItem)].width;
        // A refusal returns before any drag state is set or the capture taken, so later moves do
        // nothing.
        if (Notify(hwnd, HDN_BEGINTRACKW, hit.iItem, &item))
            return 0;
        h.drag = Drag::Divider;
        h.trackOrigin = LeftEdges(h)[size_t(hit.iItem)];
    } else {
        // A double tap on a title also starts a press, so lifting the stylus can still send the
        // ordinary click.
        if (doubleTap)
            Notify(hwnd, HDN_ITEMDBLCLICKW, hit.iItem, nullptr);
        h.drag = Drag::Press;
        h.pressedInside = true;
    }
    h.dragItem = hit.iItem;
    h.dragStart = pt.x;
    // With the capture, moves and the final up reach this window even when the stylus has left it.
    SetCapture(hwnd);
    Redraw(hwnd);
    return 0;
}

LRESULT StylusMove(HWND hwnd, Header& h, LPARAM lParam)
{
    // The coordinates are read as signed, since a captured stylus left of or above the window
    // reports negative ones.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (h.drag == Drag::Divider) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = TrackedWidth(h, pt.x);
        if (Notify(hwnd, HDN_TRACKW, h.dragItem, &item))
            return 0;
        // With HDS_FULLDRAG the width follows each move; without it the width changes only when
        // the stylus is lifted.
        if (GetWindowLongW(hwnd, GWL_STYLE) & HDS_FULLDRAG)
            SetItem(hwnd, h, WPARAM(h.dragItem), &item);
    } else if (h.drag == Drag::Title) {
        h.dragX = pt.x;
        Redraw(hwnd);
    } else if (h.drag == Drag::Press) {
        bool dragDrop = (GetWindowLongW(hwnd, GWL_STYLE) & HDS_DRAGDROP) != 0;
        // Small movements stay a press. If the parent refuses the drag, the press goes on, and the
        // parent is asked again at the next move beyond the threshold.
        if (dragDrop && std::abs(pt.x - h.dragStart) > GetSystemMetrics(SM_CXDRAG) &&
            !Notify(hwnd, HDN_BEGINDRAG, h.dragItem, nullptr)) {
            h.drag = Drag::Title;
            h.dragX = pt.x;
            Redraw(hwnd);
        } else {
            RECT r = ItemRect(hwnd, h, h.dragItem);
            bool inside = PtInRect(&r, pt) != 0;
            if (inside != h.pressedInside) {
                h.pressedInside = inside;
                Redraw(hwnd);
            }
        }
    }
    return 0;
}

LRESULT StylusUp(HWND hwnd, Header& h, LPARAM lParam)
{
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // The drag is copied and cleared before the capture is released, because releasing it sends
    // WM_CAPTURECHANGED, which would otherwise treat this as a cancelled drag.
    Drag drag = h.drag;
    int index = h.dragItem;
    h.drag = Drag::None;
    h.dragItem = -1;
    if (GetCapture() == hwnd)
        ReleaseCapture();
    Redraw(hwnd);
    if (drag == Drag::Divider) {
        HDITEMW item{};
        item.mask = HDI_WIDTH;
        item.cxy = TrackedWidth(h, pt.x);
        Notify(hwnd, HDN_ENDTRACKW, index, &item);
        // The final width goes through SetItem, so the parent can still refuse it at
        // HDN_ITEMCHANGINGW. The answer to HDN_ENDTRACKW is not used.
        SetItem(hwnd, h, WPARAM(index), &item);
    } else if (drag == Drag::Press) {
        RECT r = ItemRect(hwnd, h, index);
        if (PtInRect(&r, pt) && (GetWindowLongW(hwnd, GWL_STYLE) & HDS_BUTTONS))
            Notify(hwnd, HDN_ITEMCLICKW, index, nullptr);
    } else if (drag == Drag::Title) {
        HDITEMW item{};
        item.mask = HDI_ORDER;
        item.iOrder = DropPosition(h, pt.x);
        if (!Notify(hwnd, HDN_ENDDRAG, index, &item))
            MoveInOrder(h, index, item.iOrder);
    }
    return 0;
}

LRESULT Create(HWND hwnd, const CREATESTRUCTW* cs)
{
    // The state must exist before the default handling, as later messages find it by window.
    // Messages that arrive before WM_NCCREATE find none and get the default handling.
    Headers().Add(hwnd, std::make_unique<Header>());
    return DefWindowProcW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs));
}

LRESULT CALLBACK HeaderProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    Header* h = Headers().Find(hwnd);
    if (!h)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    // The state is gone after this, so h must not be used again.
    case WM_NCDESTROY: Headers().Remove(hwnd); return 0;
    case WM_PAINT: Paint(hwnd, *h); return 0;
    case WM_ERASEBKGND: return 1;
    // The font is only remembered and never deleted here, so it has to outlive its use by the
    // header.
    case WM_SETFONT: h->font = reinterpret_cast<HFONT>(wParam); if (lParam) Redraw(hwnd); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(h->font);
    case WM_LBUTTONDOWN: return StylusDown(hwnd, *h, lParam, false);
    case WM_LBUTTONDBLCLK: return StylusDown(hwnd, *h, lParam, true);
    case WM_MOUSEMOVE: return StylusMove(hwnd, *h, lParam);
    case WM_LBUTTONUP: return StylusUp(hwnd, *h, lParam);
    // Losing the capture to another window drops the drag without a notification and without
    // applying a width or order.
    case WM_CAPTURECHANGED: if (h->drag != Drag::None && reinterpret_cast<HWND>(lParam) != hwnd) { h->drag = Drag::None; Redraw(hwnd); } return 0;
    case HDM_GETITEMCOUNT: return LRESULT(h->items.size());
    case HDM_INSERTITEMW: return InsertItem(hwnd, *h, wParam, reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_DELETEITEM: return DeleteItem(hwnd, *h, wParam);
    case HDM_GETITEMW: return GetItem(*h, wParam, reinterpret_cast<HDITEMW*>(lParam));
    case HDM_SETITEMW: return SetItem(hwnd, *h, wParam, reinterpret_cast<const HDITEMW*>(lParam));
    case HDM_LAYOUT: return Layout(hwnd, *h, reinterpret_cast<HDLAYOUT*>(lParam));
    case HDM_HITTEST: return HitTest(hwnd, *h, reinterpret_cast<HDHITTESTINFO*>(lParam));
    case HDM_GETITEMRECT: return GetItemRect(hwnd, *h, wParam, reinterpret_cast<RECT*>(lParam));
    case HDM_SETIMAGELIST: { HIMAGELIST old = h->images; h->images = reinterpret_cast<HIMAGELIST>(lParam); return reinterpret_cast<LRESULT>(old); }
    case HDM_GETIMAGELIST: return reinterpret_cast<LRESULT>(h->images);
    // A place outside the order is returned unchanged.
    case HDM_ORDERTOINDEX: return wParam < h->order.size() ? h->order[wParam] : LRESULT(wParam);
    case HDM_GETORDERARRAY: return GetOrder(*h, wParam, reinterpret_cast<int*>(lParam));
    case HDM_SETORDERARRAY: return SetOrder(hwnd, *h, wParam, reinterpret_cast<const int*>(lParam));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterHeader()
{
    Headers().Purge();
    // CS_DBLCLKS is what makes the system send WM_LBUTTONDBLCLK; without it a double tap on a
    // divider would arrive as two plain downs.
    RegisterControlClass(WC_HEADERW, HeaderProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace qev::controls
