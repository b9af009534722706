// The popup windows of the menu loop, drawn as Pocket PC draws them: white
// with a black border, a dark highlight bar across the selected entry,
// check marks left of the texts, an arrow right of entries that open a
// submenu, gray texts for grayed entries and thin lines for separators.
#include <algorithm>

#include "gdi/gdi.h"
#include "user/content.h"
#include "user/menu.h"
#include "user/user.h"
#include "user/window.h"

namespace qev::user {

namespace {

using gdi::Scaled;

// The class name Win32 gives its own menu windows; the class and the content provider are both
// registered under it.
const WCHAR kPopupClass[] = u"#32768";
// The sizes here are in design units and pass through Scaled before use. Layout and painting share
// them, so a changed column width moves both the measured popup and what is drawn in it.
constexpr int kBorderDesign = 1;
constexpr int kItemDesignHeight = 20;
constexpr int kSeparatorDesignHeight = 7;
constexpr int kCheckColumnDesign = 16;  // left of the text: the check mark
constexpr int kArrowColumnDesign = 16;  // right of the text: the submenu arrow
constexpr int kShortcutGapDesign = 12;  // between a text and its accelerator text
constexpr int kMinWidthDesign = 60;

// Measures in whatever font the caller has selected into dc. An empty text gives 0, which
// LayoutPopup relies on to tell that no entry has a shortcut.
LONG TextWidth(HDC dc, const std::u16string& text)
{
    SIZE extent{};
    if (!text.empty())
        GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    return extent.cx;
}

// All offsets are multiples of `unit`, so the mark grows with the screen scale around the centre
// of the column.
void DrawCheck(HDC dc, const RECT& column, bool radio, COLORREF colour)
{
    int cx = (column.left + column.right) / 2, cy = (column.top + column.bottom) / 2;
    int unit = std::max(1, Scaled(1));
    HBRUSH brush = CreateSolidBrush(colour);
    if (radio) {
        int r = 3 * unit;
        RECT dot{cx - r, cy - r, cx + r, cy + r};
        FillRect(dc, &dot, brush);
    } else {
        // A tick of two strokes, each `unit` wide: down to the bottom point, then up.
        for (int i = 0; i <= 2 * unit; ++i) {
            RECT a{cx - 3 * unit + i, cy - unit + i, cx - 3 * unit + i + unit, cy + unit + i};
            FillRect(dc, &a, brush);
        }
        // This stroke starts on the exact rectangle where the first one ended, (cx - unit, cy +
        // unit) to (cx, cy + 3 * unit), so the tick has no gap.
        for (int i = 0; i <= 4 * unit; ++i) {
            RECT b{cx - unit + i, cy + unit - i, cx + i, cy + 3 * unit - i};
            FillRect(dc, &b, brush);
        }
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// A small triangle pointing right.
void DrawArrow(HDC dc, const RECT& column, COLORREF colour)
{
    int half = Scaled(4);
    int x0 = (column.left + column.right) / 2 - half / 2, cy = (column.top + column.bottom) / 2;
    HBRUSH brush = CreateSolidBrush(colour);
    // One-pixel columns that shrink toward the right: with half = 4 they are 8, 6, 4 and 2 pixels
    // high.
    for (int i = 0; i < half; ++i) {
        RECT line{x0 + i, cy - (half - i), x0 + i + 1, cy + (half - i)};
        FillRect(dc, &line, brush);
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
}

// Expects the popup's font and a transparent background mode to be set in dc already, as
// PaintPopup does.
void DrawItem(HDC dc, const MenuItem& item, RECT r, bool selected)
{
    if (!ItemSelectable(item)) {
        int y = (r.top + r.bottom) / 2;
        RECT line{r.left + Scaled(2), y, r.right - Scaled(2), y + std::max(1, Scaled(1) / 2)};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
        return;
    }
    if (selected)
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Gray is tested before the selection, so a grayed entry keeps its gray text even under the
    // highlight bar.
    COLORREF colour = GetSysColor(!ItemEnabled(item) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, colour);
    RECT check{r.left, r.top, r.left + Scaled(kCheckColumnDesign), r.bottom};
    if (item.state & MF_CHECKED)
        DrawCheck(dc, check, item.type & MFT_RADIOCHECK, colour);
    RECT arrow{r.right - Scaled(kArrowColumnDesign), r.top, r.right, r.bottom};
    // A submenu handle that has gone stale draws no arrow, in step with OpenSelected, which does
    // not open it either.
    if (PeekMenu(item.subMenu))
        DrawArrow(dc, arrow, colour);
    RECT text{check.right, r.top, arrow.left, r.bottom};
    std::u16string label = ItemLabel(item), shortcut = ItemShortcut(item);
    // The label keeps its & so that DrawTextW underlines the mnemonic; the shortcut below is drawn
    // with DT_NOPREFIX, so an & there shows as itself. Both share one rectangle, left and right
    // aligned, and LayoutPopup makes it wide enough for the two.
    DrawTextW(dc, label.c_str(), int(label.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (!shortcut.empty())
        DrawTextW(dc, shortcut.c_str(), int(shortcut.size()), &text, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void PaintPopup(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    // FrameRect draws a border one unit thick, so a thicker scaled border is built from nested
    // frames.
    for (int i = 0; i < Scaled(kBorderDesign); ++i) {
        RECT edge{client.left + i, client.top + i, client.right - i, client.bottom - i};
        FrameRect(dc, &edge, frame);
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(frame));
    // The window has no level while OpenLevel is still creating it, or once CloseLevelsAbove has
    // dropped the level just before destroying it. Then just the background and border are
    // painted.
    PopupLevel* level = LevelOfWindow(hwnd);
    Menu* menu = level ? PeekMenu(level->menu) : nullptr;
    if (menu) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        // Bounded by both sizes, because the items can change before LayoutPopup has rebuilt the
        // rectangles.
        for (size_t i = 0; i < menu->items.size() && i < level->itemRects.size(); ++i)
            DrawItem(dc, menu->items[i], level->itemRects[i], int(i) == level->selected);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: PaintPopup(hwnd); return 0;
    // PaintPopup fills the whole client area, so a separate erase would just add flicker.
    case WM_ERASEBKGND: return 1;
    // A tap must not take the activation away from the owner's window.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Closing ends the menu loop instead of destroying the window here: TrackMenu closes the
    // levels itself once the loop is done. DefWindowProcW would destroy the window while its level
    // still refers to it.
    case WM_CLOSE:
        if (LevelOfWindow(hwnd))
            CancelTracking();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// What an open popup shows the device script: its entries by their texts.
class PopupContent : public user::ContentProvider {
public:
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        PopupLevel* level = LevelOfWindow(hwnd);
        Menu* menu = level ? PeekMenu(level->menu) : nullptr;
        if (!menu)
            return;
        // Item rectangles are in client coordinates, while the provider reports screen
        // coordinates.
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        for (size_t i = 0; i < menu->items.size() && i < level->itemRects.size(); ++i) {
            if (!ItemSelectable(menu->items[i]))
                continue;
            RECT r = level->itemRects[i];
            OffsetRect(&r, origin.x, origin.y);
            out.push_back(user::VisibleItem{gdi::StripPrefixes(ItemLabel(menu->items[i])), r});
        }
    }
    void Describe(HWND hwnd, user::JsonWriter& json) override
    {
        PopupLevel* level = LevelOfWindow(hwnd);
        Menu* menu = level ? PeekMenu(level->menu) : nullptr;
        json.Key("entries");
        json.BeginArray();
        // The conditional yields a temporary copy of the items, which the loop keeps alive;
        // without a menu it is empty and "entries" becomes an empty array. Separators are listed
        // here, unlike in Items, so array positions match menu positions.
        for (const MenuItem& item : menu ? menu->items : std::vector<MenuItem>()) {
            json.BeginObject();
            json.Key("text");
            json.String(gdi::StripPrefixes(ItemLabel(item)));
            json.Key("command");
            // -1 marks an entry that opens a live submenu, whatever its id.
            json.Number(PeekMenu(item.subMenu) ? -1 : (long long)item.id);
            json.Key("enabled");
            json.Bool(ItemEnabled(item));
            json.Key("checked");
            json.Bool((item.state & MF_CHECKED) != 0);
            if (!ItemSelectable(item)) {
                json.Key("separator");
                json.Bool(true);
            }
            json.EndObject();
        }
        json.EndArray();
    }
};

}  // namespace

std::u16string ItemLabel(const MenuItem& item)
{
    // Without a tab, find returns npos and substr takes the whole text.
    return item.text.substr(0, item.text.find(u'\t'));
}

std::u16string ItemShortcut(const MenuItem& item)
{
    size_t tab = item.text.find(u'\t');
    // npos must be handled apart: npos + 1 wraps to 0 and would return the whole text as the
    // shortcut. Splitting is at the first tab, so "a\tb\tc" gives "b\tc".
    return tab == std::u16string::npos ? std::u16string() : item.text.substr(tab + 1);
}

bool ItemSelectable(const MenuItem& item)
{
    // Grayed entries count as selectable: they can be highlighted, but Activate refuses them.
    return !(item.type & MFT_SEPARATOR);
}

bool ItemEnabled(const MenuItem& item)
{
    return !(item.state & (MF_GRAYED | MF_DISABLED));
}

// Also run again by MenuChanged on an open popup, so it rebuilds the rectangles from nothing. A
// menu that is gone leaves no rectangles and a size of just the borders.
SIZE LayoutPopup(PopupLevel& level)
{
    Menu* menu = PeekMenu(level.menu);
    level.itemRects.clear();
    int border = Scaled(kBorderDesign);
    if (!menu)
        return SIZE{2 * border, 2 * border};
    // The screen's DC serves because OpenLevel needs the size before the window exists. The font
    // must be the one PaintPopup selects, or texts would not fit.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    int itemHeight = std::max<int>(Scaled(kItemDesignHeight), metrics.tmHeight + Scaled(4));
    LONG labels = 0, shortcuts = 0;
    for (const MenuItem& item : menu->items) {
        labels = std::max(labels, TextWidth(dc, gdi::StripPrefixes(ItemLabel(item))));
        shortcuts = std::max(shortcuts, TextWidth(dc, ItemShortcut(item)));
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // With unscaled sizes, a widest label of 50 and a widest shortcut of 30 give 16 + 50 + 12 + 30
    // + 16 = 124. A label of 20 and no shortcuts give 52, which the minimum raises to 60.
    LONG inner = Scaled(kCheckColumnDesign) + labels + (shortcuts ? Scaled(kShortcutGapDesign) + shortcuts : 0) +
                 Scaled(kArrowColumnDesign);
    inner = std::max<LONG>(inner, Scaled(kMinWidthDesign));
    int y = border;
    for (const MenuItem& item : menu->items) {
        int height = ItemSelectable(item) ? itemHeight : Scaled(kSeparatorDesignHeight);
        // Separators get a rectangle too, so an index here is also the item's position in the
        // menu. Heights of 20, 7 and 20 below a border of 1 give tops of 1, 21 and 28, and a popup
        // 49 high.
        level.itemRects.push_back(RECT{border, y, border + inner, y + height});
        y += height;
    }
    return SIZE{inner + 2 * border, y + border};
}

HWND CreatePopupWindow(HWND owner, const RECT& rect)
{
    RegisterSystemClass(kPopupClass, PopupProc, CS_SAVEBITS, nullptr);
    // One provider serves all popups: it holds no state and finds the level by window. It is
    // deliberately not deleted, so the registered pointer stays valid.
    static PopupContent& content = *new PopupContent;
    user::RegisterContentProvider(kPopupClass, &content);
    // WS_POPUP alone has no frame, so the client area matches the size from LayoutPopup.
    // WS_VISIBLE is left out because OpenLevel first records the level and then shows the window,
    // so that painting can find its items.
    return CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kPopupClass, u"", WS_POPUP, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
}

}  // namespace qev::user
