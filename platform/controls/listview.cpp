// The "SysListView32" control in its report view: rows of items with
// subitems under the columns of a header, small icons from an image list,
// single or multiple selection by stylus and keys, in-place label editing,
// and the LVN_ and NM_ notifications of each change.
// FIXME: the icon, small-icon and list views draw as a plain list of
// labels; no LVS_OWNERDATA, LPSTR_TEXTCALLBACKW texts (LVN_GETDISPINFOW)
// or state images yet.
#include <algorithm>
#include <memory>

#include "controls/controls.h"
#include "controls/listview.h"
#include "controls/listviewmessages.h"
#include "user/statetable.h"

namespace qev::controls {

namespace {

// The state of the list views, keyed by window. Create adds an entry at WM_NCCREATE, ListViewProc
// looks it up for the messages between, and NcDestroy removes it at WM_NCDESTROY. The table is
// allocated once and never deleted, so no destructor runs on it at exit while a window might still
// be sending messages.
StateTable<ListView>& ListViews()
{
    static StateTable<ListView>& lists = *new StateTable<ListView>;
    return lists;
}

// The header exists in all views but is visible only in a report without LVS_NOCOLUMNHEADER. A
// plain LVS_REPORT style with no extended bits gives a visible header with buttons and without
// drag and drop.
DWORD HeaderStyle(LONG style, DWORD exStyle)
{
    // The columns follow a dragged divider as it moves.
    DWORD header = WS_CHILD | HDS_HORZ | HDS_FULLDRAG;
    if ((style & LVS_TYPEMASK) == LVS_REPORT && !(style & LVS_NOCOLUMNHEADER))
        header |= WS_VISIBLE;
    if (!(style & LVS_NOSORTHEADER))
        header |= HDS_BUTTONS;
    if (exStyle & LVS_EX_HEADERDRAGDROP)
        header |= HDS_DRAGDROP;
    return header;
}

// Rebuilds the header's style from the list's current styles, so callers must have stored the new
// exStyle or window style beforehand.
void RestyleHeader(ListView& lv)
{
    DWORD style = HeaderStyle(StyleOf(lv), lv.exStyle);
    // WS_VISIBLE is left out here so that ShowWindow makes the change of visibility itself.
    // ShowWindow goes by that bit and would take a header that already carries it as shown.
    SetWindowLongW(lv.header, GWL_STYLE, LONG(style & ~WS_VISIBLE));
    ShowWindow(lv.header, (style & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
    LayoutHeader(lv);
    ItemsChanged(lv);
    InvalidateRect(lv.hwnd, nullptr, TRUE);
}

// The state is made at WM_NCCREATE so that WM_CREATE and the messages after it find it. The two
// colours set here have no default in ListView. DefWindowProcW's answer is passed back because a
// FALSE stops the creation of the window.
LRESULT Create(HWND hwnd, const CREATESTRUCTW* cs)
{
    ListView* lv = ListViews().Add(hwnd, std::make_unique<ListView>());
    lv->hwnd = hwnd;
    lv->background = GetSysColor(COLOR_WINDOW);
    lv->textColour = GetSysColor(COLOR_WINDOWTEXT);
    return DefWindowProcW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs));
}

LRESULT Created(ListView& lv, const CREATESTRUCTW* cs)
{
    // The header starts with no size, and LayoutHeader places it. The extended style is passed as
    // 0 because lv.exStyle has not been set by a message yet.
    lv.header = CreateWindowExW(0, WC_HEADERW, nullptr, HeaderStyle(cs->style, 0), 0, 0, 0, 0, lv.hwnd, nullptr,
                                cs->hInstance, nullptr);
    // An answer of -1 to WM_CREATE makes the creation of the list itself fail.
    if (!lv.header)
        return -1;
    LayoutHeader(lv);
    return 0;
}

// The list owns its image lists unless LVS_SHAREIMAGELISTS leaves them to the program. The slots
// are cleared afterwards so that no destroyed handle stays behind in the state.
void DestroyImages(ListView& lv)
{
    if (StyleOf(lv) & LVS_SHAREIMAGELISTS)
        return;
    for (HIMAGELIST images : {lv.normalImages, lv.smallImages, lv.stateImages}) {
        if (images)
            ImageList_Destroy(images);
    }
    lv.normalImages = lv.smallImages = lv.stateImages = nullptr;
}

// Runs at WM_DESTROY, while the state and the child header still exist. An open edit is cancelled
// first, because it refers to an item that DeleteAllItems is about to remove.
LRESULT Destroy(ListView& lv)
{
    if (lv.edit)
        EndEdit(lv, false);
    DeleteAllItems(lv);
    DestroyImages(lv);
    return 0;
}

// The table has owned the state since Create, so no ListView reference may be used after this.
// Messages that still come find no entry and go to DefWindowProcW.
LRESULT NcDestroy(HWND hwnd)
{
    ListViews().Remove(hwnd);
    return 0;
}

// Where the list keeps the image list of an LVSIL_ kind, nullptr for none.
HIMAGELIST* ImageSlot(ListView& lv, WPARAM which)
{
    return which == LVSIL_NORMAL  ? &lv.normalImages
           : which == LVSIL_SMALL ? &lv.smallImages
           : which == LVSIL_STATE ? &lv.stateImages
                                  : nullptr;
}

// Swaps the handle in and hands the previous one back without destroying it, so from then on it is
// the caller's to destroy. An unknown kind changes nothing and answers 0, the same answer as for
// an empty slot.
LRESULT SetImageList(ListView& lv, WPARAM which, HIMAGELIST images)
{
    HIMAGELIST* slot = ImageSlot(lv, which);
    if (!slot)
        return 0;
    HIMAGELIST old = *slot;
    *slot = images;
    // Zero means not measured: the row height depends on the icons, so it has to be worked out
    // again.
    lv.rowHeight = 0;
    ItemsChanged(lv);
    InvalidateRect(lv.hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

LRESULT GetImageList(ListView& lv, WPARAM which)
{
    HIMAGELIST* slot = ImageSlot(lv, which);
    return reinterpret_cast<LRESULT>(slot ? *slot : nullptr);
}

LRESULT SetExtendedStyle(ListView& lv, WPARAM mask, LPARAM style)
{
    DWORD old = lv.exStyle;
    // A mask of 0 means that all bits are replaced. Otherwise bits outside the mask keep their
    // value: old 0x21 with mask 0x10 and style 0x10 gives 0x31, while mask 0 with style 0x10 gives
    // 0x10.
    DWORD bits = mask ? DWORD(mask) : ~DWORD(0);
    lv.exStyle = (old & ~bits) | (DWORD(style) & bits);
    // Of the extended bits, HeaderStyle reads just this one, so the header is restyled only when
    // it flips.
    if ((old ^ lv.exStyle) & LVS_EX_HEADERDRAGDROP)
        RestyleHeader(lv);
    InvalidateRect(lv.hwnd, nullptr, TRUE);
    return LRESULT(old);
}

// Keeps the handle without copying the font, so the program must keep the font alive while the
// list uses it. The header gets the same font before LayoutHeader runs, so that the layout is made
// with the new font in place.
LRESULT SetFont(ListView& lv, HFONT font, BOOL redraw)
{
    lv.font = font;
    lv.rowHeight = 0;
    SendMessageW(lv.header, WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    LayoutHeader(lv);
    ItemsChanged(lv);
    if (redraw)
        InvalidateRect(lv.hwnd, nullptr, TRUE);
    return 0;
}

// The slot is a reference to one of the colour members of lv, chosen by the case in ViewMessage.
LRESULT SetColour(ListView& lv, COLORREF& slot, LPARAM colour)
{
    slot = COLORREF(colour);
    InvalidateRect(lv.hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT Focus(ListView& lv, bool gained)
{
    lv.hasFocus = gained;
    // The selection shows in another colour, or not at all, without focus.
    InvalidateRect(lv.hwnd, nullptr, FALSE);
    NMHDR nm{};
    NotifyParent(lv, nm, gained ? NM_SETFOCUS : NM_KILLFOCUS);
    return 0;
}

// As in RestyleHeader and SetFont, the header is placed before ItemsChanged, which then works with
// the new layout.
LRESULT Size(ListView& lv)
{
    LayoutHeader(lv);
    ItemsChanged(lv);
    InvalidateRect(lv.hwnd, nullptr, FALSE);
    return 0;
}

// The flag is set before ItemsChanged runs, so that call already sees drawing as on. It catches up
// with what the program changed while drawing was off.
LRESULT SetRedraw(ListView& lv, WPARAM on)
{
    LRESULT result = DefWindowProcW(lv.hwnd, WM_SETREDRAW, on, 0);
    lv.redraw = on != 0;
    if (lv.redraw)
        ItemsChanged(lv);
    return result;
}

LRESULT Notify(ListView& lv, NMHDR* nm)
{
    if (nm && nm->hwndFrom == lv.header)
        return HeaderNotify(lv, nm);
    return 0;
}

LRESULT ScrollBy(ListView& lv, int dx, int dy)
{
    // The edit control lies over a label that is about to move, so the edit ends first, keeping
    // the typed text.
    if (lv.edit)
        EndEdit(lv, true);
    SetXOffset(lv, lv.xOffset + dx);
    // This is the height of one row in pixels, not a count. With 20, a dy of 29 gives (29 + 10) /
    // 20 = 1 row and 30 gives 2. Division truncates toward zero, so a negative dy is rounded as a
    // positive number and negated: -30 gives -2. In the other views dy already counts rows.
    int rows = RowHeight(lv);
    // A report scrolls by whole rows: dy rounds to the nearest.
    int delta = IsReport(lv) ? (dy >= 0 ? (dy + rows / 2) / rows : -((-dy + rows / 2) / rows)) : dy;
    SetTop(lv, lv.top + delta);
    return TRUE;
}

LRESULT StringWidth(ListView& lv, const WCHAR* text)
{
    return text ? TextWidth(lv, text) : 0;
}

LRESULT GetItemRectMessage(ListView& lv, WPARAM index, RECT* r)
{
    // On entry r->left holds the LVIR_ code of the part wanted. It is passed by value, so ItemRect
    // can overwrite the rectangle. A null r answers FALSE.
    return r && ItemRect(lv, int(index), r->left, r);
}

LRESULT GetSubItemRect(ListView& lv, WPARAM index, RECT* r)
{
    // On entry r->top holds the column and r->left the LVIR_ code, both read before the result is
    // written over them.
    return r && SubItemRect(lv, int(index), r->top, r->left, r);
}

LRESULT RedrawItems(ListView& lv, int first, int last)
{
    // Only the rows on the page have anything to redraw.
    int end = std::min(last, lv.top + RowsPerPage(lv));
    // The bound is inclusive, which adds the row that may show in part below the last full one.
    // With top 10 and 8 rows per page, a request for 0 to 100 invalidates rows 10 to 18. A range
    // off the page does nothing.
    for (int i = std::max(first, lv.top); i <= end; ++i)
        InvalidateItem(lv, i);
    return TRUE;
}

LRESULT StyleChanged(ListView& lv, WPARAM which, const STYLESTRUCT* change)
{
    // The XOR leaves the bits that changed, and only those that bear on the header matter here.
    // WM_STYLECHANGED comes after the change, so RestyleHeader reads the new style from the
    // window.
    if (which == WPARAM(GWL_STYLE) && change &&
        ((change->styleOld ^ change->styleNew) & (LVS_TYPEMASK | LVS_NOCOLUMNHEADER | LVS_NOSORTHEADER)))
        RestyleHeader(lv);
    return 0;
}

// The parameter is the window that gains the capture, null for none. Unless it is the list itself,
// the press is forgotten, since the button-up may now go elsewhere.
LRESULT CaptureChanged(ListView& lv, HWND capture)
{
    if (capture != lv.hwnd) {
        lv.pressed = false;
        lv.pressItem = -1;
    }
    return 0;
}

// The LVM_ messages go to the column, item and view answers in turn;
// each passes on what is not its own.
LRESULT ViewMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case LVM_SETIMAGELIST: return SetImageList(lv, wParam, reinterpret_cast<HIMAGELIST>(lParam));
    case LVM_GETIMAGELIST: return GetImageList(lv, wParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return SetExtendedStyle(lv, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return LRESULT(lv.exStyle);
    case LVM_SETBKCOLOR: return SetColour(lv, lv.background, lParam);
    case LVM_GETBKCOLOR: return LRESULT(lv.background);
    case LVM_SETTEXTCOLOR: return SetColour(lv, lv.textColour, lParam);
    case LVM_GETTEXTCOLOR: return LRESULT(lv.textColour);
    case LVM_SETTEXTBKCOLOR: return SetColour(lv, lv.textBackground, lParam);
    case LVM_GETTEXTBKCOLOR: return LRESULT(lv.textBackground);
    case LVM_GETTOPINDEX: return lv.top;
    // Views other than the report answer with the count of all items.
    case LVM_GETCOUNTPERPAGE: return IsReport(lv) ? RowsPerPage(lv) : ItemCount(lv);
    case LVM_ENSUREVISIBLE: EnsureVisible(lv, int(wParam)); return ValidItem(lv, int(wParam));
    case LVM_SCROLL: return ScrollBy(lv, int(wParam), int(lParam));
    case LVM_HITTEST: return HitTest(lv, reinterpret_cast<LVHITTESTINFO*>(lParam), false);
    case LVM_SUBITEMHITTEST: return HitTest(lv, reinterpret_cast<LVHITTESTINFO*>(lParam), true);
    case LVM_GETITEMRECT: return GetItemRectMessage(lv, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_GETSUBITEMRECT: return GetSubItemRect(lv, wParam, reinterpret_cast<RECT*>(lParam));
    case LVM_REDRAWITEMS: return RedrawItems(lv, int(wParam), int(lParam));
    case LVM_UPDATE: InvalidateItem(lv, int(wParam)); return TRUE;
    case LVM_ARRANGE: return TRUE;
    case LVM_GETSTRINGWIDTHW: return StringWidth(lv, reinterpret_cast<const WCHAR*>(lParam));
    case LVM_EDITLABELW: return reinterpret_cast<LRESULT>(EditLabel(lv, int(wParam)));
    case LVM_GETEDITCONTROL: return reinterpret_cast<LRESULT>(lv.edit);
    }
    // An LVM_ message that none of the three functions knows ends here with 0 and does not reach
    // DefWindowProcW.
    return 0;
}

LRESULT ItemMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast reads nothing. Some messages below carry a mask, flags or a function pointer in
    // lParam, and those cases use lParam itself.
    auto* item = reinterpret_cast<LVITEMW*>(lParam);
    switch (message) {
    case LVM_INSERTITEMW: return InsertItem(lv, item);
    case LVM_SETITEMW: return SetItem(lv, item);
    case LVM_GETITEMW: return GetItem(lv, item);
    case LVM_GETITEMTEXTW: return GetItemText(lv, wParam, item);
    case LVM_SETITEMTEXTW: return SetItemText(lv, wParam, item);
    case LVM_SETITEMSTATE: return SetItemStateMessage(lv, wParam, item);
    case LVM_GETITEMSTATE: return GetItemState(lv, wParam, lParam);
    case LVM_DELETEITEM: return DeleteItem(lv, wParam);
    case LVM_DELETEALLITEMS: return DeleteAllItems(lv);
    case LVM_GETITEMCOUNT: return ItemCount(lv);
    case LVM_SETITEMCOUNT: return SetItemCount(lv, wParam);
    case LVM_SORTITEMS: return SortItems(lv, LPARAM(wParam), reinterpret_cast<PFNLVCOMPARE>(lParam));
    case LVM_FINDITEMW: return FindItem(lv, int(wParam), reinterpret_cast<const LVFINDINFOW*>(lParam));
    case LVM_GETNEXTITEM: return GetNextItem(lv, int(wParam), UINT(LOWORD(lParam)));
    case LVM_GETSELECTEDCOUNT: return lv.selectedCount;
    case LVM_GETSELECTIONMARK: return lv.mark;
    // An index outside the items clears the mark: with 5 items, 7 stores -1. The answer is the
    // previous mark.
    case LVM_SETSELECTIONMARK: { int old = lv.mark; lv.mark = ValidItem(lv, int(lParam)) ? int(lParam) : -1; return old; }
    }
    return ViewMessage(lv, message, wParam, lParam);
}

LRESULT ColumnMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* column = reinterpret_cast<LVCOLUMNW*>(lParam);
    switch (message) {
    case LVM_INSERTCOLUMNW: return InsertColumn(lv, wParam, column);
    case LVM_DELETECOLUMN: return DeleteColumn(lv, wParam);
    case LVM_SETCOLUMNW: return SetColumn(lv, wParam, column);
    case LVM_GETCOLUMNW: return GetColumn(lv, wParam, column);
    // The width is the signed low word, so the special negative widths survive: 0xFFFE becomes -2,
    // LVSCW_AUTOSIZE_USEHEADER.
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(lv, wParam, int(SHORT(LOWORD(lParam))));
    case LVM_GETCOLUMNWIDTH: return GetColumnWidth(lv, wParam);
    case LVM_SETCOLUMNORDERARRAY: return SetColumnOrder(lv, wParam, reinterpret_cast<const int*>(lParam));
    case LVM_GETCOLUMNORDERARRAY: return GetColumnOrder(lv, wParam, reinterpret_cast<int*>(lParam));
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(lv.header);
    }
    return ItemMessage(lv, message, wParam, lParam);
}

LRESULT WindowMessage(ListView& lv, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return Created(lv, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    case WM_DESTROY: return Destroy(lv);
    case WM_PAINT: Paint(lv); return 0;
    // Claims the background as erased, which leaves it to Paint and avoids a flash between the
    // two.
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: return Size(lv);
    case WM_SETREDRAW: return SetRedraw(lv, wParam);
    case WM_SETFONT: return SetFont(lv, reinterpret_cast<HFONT>(wParam), BOOL(lParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(lv.font);
    case WM_SETFOCUS: return Focus(lv, true);
    case WM_KILLFOCUS: return Focus(lv, false);
    // Without these codes a dialog would take the arrow keys and characters for its own
    // navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_NOTIFY: return Notify(lv, reinterpret_cast<NMHDR*>(lParam));
    case WM_STYLECHANGED: return StyleChanged(lv, wParam, reinterpret_cast<const STYLESTRUCT*>(lParam));
    case WM_VSCROLL: return Scroll(lv, LOWORD(wParam), SHORT(HIWORD(wParam)), true);
    case WM_HSCROLL: return Scroll(lv, LOWORD(wParam), SHORT(HIWORD(wParam)), false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: return Stylus(lv, message, wParam, lParam);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return RightButton(lv, message, lParam);
    case WM_CAPTURECHANGED: return CaptureChanged(lv, reinterpret_cast<HWND>(lParam));
    case WM_KEYDOWN: return KeyDown(lv, wParam);
    case WM_CHAR: return TypeAhead(lv, WCHAR(wParam));
    case WM_TIMER: return Timer(lv, wParam);
    }
    return DefWindowProcW(lv.hwnd, message, wParam, lParam);
}

// WM_NCCREATE must be handled before the lookup, since it creates the entry. Messages sent before
// it or after WM_NCDESTROY find no state and get the default treatment. The range from LVM_FIRST
// up to 0xFF above it goes to ColumnMessage first.
LRESULT CALLBACK ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    if (message == WM_NCDESTROY)
        return NcDestroy(hwnd);
    ListView* lv = ListViews().Find(hwnd);
    if (!lv)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100)
        return ColumnMessage(*lv, message, wParam, lParam);
    return WindowMessage(*lv, message, wParam, lParam);
}

}  // namespace

ListView* FindListView(HWND hwnd)
{
    return ListViews().Find(hwnd);
}

LONG StyleOf(const ListView& lv)
{
    return GetWindowLongW(lv.hwnd, GWL_STYLE);
}

bool IsReport(const ListView& lv)
{
    return (StyleOf(lv) & LVS_TYPEMASK) == LVS_REPORT;
}

int ItemCount(const ListView& lv)
{
    return int(lv.items.size());
}

bool ValidItem(const ListView& lv, int index)
{
    return index >= 0 && index < ItemCount(lv);
}

// Returns the parent's answer, or 0 without a parent. The header must already be filled in, since
// idFrom is read here as the message's wParam.
LRESULT Forward(const ListView& lv, NMHDR& header)
{
    HWND parent = GetParent(lv.hwnd);
    return parent ? SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header)) : 0;
}

LRESULT NotifyParent(const ListView& lv, NMHDR& header, UINT code)
{
    return SendNotify(lv.hwnd, code, &header);
}

LRESULT NotifyItem(const ListView& lv, UINT code, int item, int subItem, UINT oldState, UINT newState, UINT changed,
                   POINT pt)
{
    NMLISTVIEW nm{};
    nm.iItem = item;
    nm.iSubItem = subItem;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = changed;
    nm.ptAction = pt;
    // The item's param is read from the list now, so a notice about an item must be sent while it
    // is still at that index. For an index such as -1 the field is 0.
    nm.lParam = ValidItem(lv, item) ? lv.items[size_t(item)].param : 0;
    return NotifyParent(lv, nm.hdr, code);
}

// The table is purged before the class is registered. CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to
// reach Stylus.
void RegisterListView()
{
    ListViews().Purge();
    RegisterListViewContent();
    RegisterControlClass(WC_LISTVIEWW, ListViewProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace qev::controls
