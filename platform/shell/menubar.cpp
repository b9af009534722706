// The shell's menu bar: a strip across the bottom of the screen owned by a
// window, holding buttons that send their commands to that window (image
// buttons from a bitmap of side-by-side images, with tooltips; text
// buttons declared by a menu bar resource) and the input-panel button at
// its right end. It answers the toolbar messages the shell's menu bar
// does (TB_ADDBUTTONSW, TB_SETTOOLTIPS, ...).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <aygshell.h>

#include "shell/menubar.h"
#include "shell/shell.h"
#include "system/system.h"
#include "user/content.h"

namespace qev::shell {

namespace {

const WCHAR kBarClass[] = u"menu_worker";
const WCHAR kButtonClass[] = u"MenuBarButton";
// The input-panel button's tooltip, as the device's shell names it.
const WCHAR kSipButtonTextE[] = u"Input Panel";
const WCHAR kSipButtonTextJ[] = u"入力パネル";
constexpr int kImageButtonDesignWidth = 28;
constexpr int kTextButtonDesignPadding = 8;
constexpr int kSipButtonDesignWidth = 32;

// An image button is square-ish; a text button, or an image button that
// shows its tooltip for want of its bitmap, fits its text.
int ButtonWidth(HWND hwnd, const Bar& bar, HWND button, const Item& item)
{
    // Empty text marks an image button. Its tooltip does not affect the width as long as the
    // bitmap is there to draw.
    if (item.text.empty() && bar.bitmap)
        return ScaledToScreen(kImageButtonDesignWidth);
    // The extra unit takes the terminating null that GetWindowTextW writes; the resize then cuts
    // the string to the count copied. A label of 4 units gets a buffer of 5 and ends at 4.
    std::u16string text(size_t(GetWindowTextLengthW(button)) + 1, u'\0');
    text.resize(size_t(GetWindowTextW(button, text.data(), int(text.size()))));
    // Without bitmap or tooltip there is nothing to measure, so the button keeps the width of an
    // image button instead of shrinking to its padding.
    if (text.empty())
        return ScaledToScreen(kImageButtonDesignWidth);
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // The padding goes on both sides: a text 30 pixels wide with a scaled padding of 8 gives a
    // button of 46.
    return extent.cx + 2 * ScaledToScreen(kTextButtonDesignPadding);
}

// Places the buttons from the left, the input-panel button at the right.
void Layout(HWND hwnd, Bar& bar)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Leaves room at the top edge for the shadow line that PaintBar draws.
    int top = ScaledToScreen(1);
    int x = 0;
    for (HWND button : bar.buttons) {
        Item* item = StateOf<Item>(button);
        bool hidden = item->button.fsState & TBSTATE_HIDDEN;
        // A hidden button takes no room, while a separator is not shown but still leaves its gap.
        // At a scale of one, an image button, a separator and another image button start at 0, 28
        // and 34.
        int width = hidden ? 0 : (item->button.fsStyle & TBSTYLE_SEP) ? ScaledToScreen(6) : ButtonWidth(hwnd, bar, button, *item);
        MoveWindow(button, x, top, width, client.bottom - top, TRUE);
        ShowWindow(button, hidden || (item->button.fsStyle & TBSTYLE_SEP) ? SW_HIDE : SW_SHOWNA);
        x += width;
    }
    if (bar.sipButton) {
        int width = ScaledToScreen(kSipButtonDesignWidth);
        MoveWindow(bar.sipButton, client.right - width, top, width, client.bottom - top, TRUE);
    }
}

// Creates the button's window with no size and not visible; it appears when the caller runs
// Layout, so a batch needs only one pass. A negative subMenu makes it a plain command button. If
// the window can't be created, the bar is left as it was.
HWND AddButton(HWND hwnd, Bar& bar, const TBBUTTON& button, const std::u16string& text, int subMenu = -1)
{
    HWND child = CreateWindowExW(0, kButtonClass, text.c_str(), WS_CHILD, 0, 0, 0, 0, hwnd,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(WORD(button.idCommand))), nullptr, nullptr);
    if (!child)
        return nullptr;
    // The state goes into the table before the handle joins bar.buttons, because the functions
    // below use the Item of a listed button without testing for null.
    Table<Item>().Add(child, std::make_unique<Item>(Item{button, text, false, subMenu}));
    if (!(button.fsState & TBSTATE_ENABLED))
        EnableWindow(child, FALSE);
    bar.buttons.push_back(child);
    return child;
}

LRESULT AddButtons(HWND hwnd, Bar& bar, WPARAM count, const TBBUTTON* buttons)
{
    if (!buttons)
        return FALSE;
    for (WPARAM i = 0; i < count; ++i) {
        // The empty text makes these image buttons, and the default subMenu means that a tap sends
        // a command.
        if (!AddButton(hwnd, bar, buttons[i], u""))
            return FALSE;
    }
    Layout(hwnd, bar);
    return TRUE;
}

// Tooltips go to the buttons in order; an image button shows its tooltip
// as its window text.
LRESULT SetTooltips(HWND hwnd, Bar& bar, WPARAM count, const WCHAR* const* texts)
{
    if (!texts)
        return 0;
    // Surplus texts are ignored, and buttons beyond the last text keep what they have: 5 texts for
    // 3 buttons set 3.
    size_t n = std::min<size_t>(count, bar.buttons.size());
    for (size_t i = 0; i < n; ++i) {
        Item* item = StateOf<Item>(bar.buttons[i]);
        // A text button keeps its label but still uses up its entry, so texts[i] belongs to button
        // i whatever kinds come before it.
        if (item->text.empty() && texts[i])
            SetWindowTextW(bar.buttons[i], texts[i]);
    }
    // Without a bitmap, the width of an image button follows the tooltip just set.
    Layout(hwnd, bar);
    return 0;
}

// Finds a button by the low word of its command, the part that also serves as the child's control
// id and is sent in WM_COMMAND; 0x10005 therefore matches 5. With duplicate commands the leftmost
// button wins, and -1 means no match.
int IndexOf(const Bar& bar, WPARAM command)
{
    for (size_t i = 0; i < bar.buttons.size(); ++i) {
        if (WORD(StateOf<Item>(bar.buttons[i])->button.idCommand) == WORD(command))
            return int(i);
    }
    return -1;
}

// Replaces the whole state byte instead of merging into it, so the caller must pass the bits it
// wants kept. The window's enabled flag is set along with it, since painting and
// TB_ISBUTTONENABLED read the window and not fsState.
LRESULT SetState(HWND hwnd, Bar& bar, WPARAM command, BYTE state)
{
    int index = IndexOf(bar, command);
    if (index < 0)
        return FALSE;
    HWND button = bar.buttons[size_t(index)];
    Item* item = StateOf<Item>(button);
    // The exclusive or leaves the bits that differ: going from 0x04 to 0x0C leaves 0x08, the
    // hidden bit, and the other buttons must move. Other changes need just a repaint.
    bool relayout = (item->button.fsState ^ state) & TBSTATE_HIDDEN;
    item->button.fsState = state;
    EnableWindow(button, (state & TBSTATE_ENABLED) ? TRUE : FALSE);
    InvalidateRect(button, nullptr, FALSE);
    if (relayout)
        Layout(hwnd, bar);
    return TRUE;
}

LRESULT EnableButton(HWND hwnd, Bar& bar, WPARAM command, bool enable)
{
    int index = IndexOf(bar, command);
    if (index < 0)
        return FALSE;
    // Starts from the present state so that only the enabled bit changes: disabling 0x0C gives
    // 0x08, and a hidden button stays hidden.
    BYTE state = StateOf<Item>(bar.buttons[size_t(index)])->button.fsState;
    return SetState(hwnd, bar, command, BYTE(enable ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED)));
}

// Copies the button's data as added, with fsState as SetState last left it. The index is unsigned,
// so a negative one from a caller becomes huge and fails the range check.
LRESULT GetButton(const Bar& bar, WPARAM index, TBBUTTON* out)
{
    if (!out || index >= bar.buttons.size())
        return FALSE;
    *out = StateOf<Item>(bar.buttons[index])->button;
    return TRUE;
}

LRESULT DeleteButton(HWND hwnd, Bar& bar, WPARAM index)
{
    if (index >= bar.buttons.size())
        return FALSE;
    HWND button = bar.buttons[index];
    // The handle leaves the list before the window is destroyed: the button's WM_NCDESTROY removes
    // its Item, and a listed button without one would be a null dereference in Layout or IndexOf.
    bar.buttons.erase(bar.buttons.begin() + LONG_PTR(index));
    DestroyWindow(button);
    Layout(hwnd, bar);
    return TRUE;
}

LRESULT ItemRect(const Bar& bar, WPARAM index, RECT* out)
{
    if (!out || index >= bar.buttons.size())
        return FALSE;
    HWND button = bar.buttons[index];
    GetWindowRect(button, out);
    // GetWindowRect gives screen coordinates; subtracting the screen position of the bar's client
    // origin makes them relative to the bar. With the bar at (0, 294), a button at (28, 295) is
    // reported at (28, 1).
    POINT origin{0, 0};
    ClientToScreen(GetParent(button), &origin);
    OffsetRect(out, -origin.x, -origin.y);
    return TRUE;
}

// The popup the button with the command opens, or null.
HMENU SubMenuOf(const Bar& bar, LPARAM command)
{
    int index = IndexOf(bar, WPARAM(command));
    // The popup's position comes from the Item, since it need not equal the button's index in the
    // bar. An unknown command and a button without a popup both end as -1.
    int sub = index < 0 ? -1 : StateOf<Item>(bar.buttons[size_t(index)])->subMenu;
    return sub < 0 ? nullptr : GetSubMenu(bar.menu, sub);
}

// Has to cover the whole client area, because BarProc answers WM_ERASEBKGND as done and nothing
// else fills the background.
void PaintBar(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    RECT line{r.left, r.top, r.right, r.top + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    EndPaint(hwnd, &ps);
}

// Frees what the bar owns while its state still holds the handles, then drops the state.
// DestroyMenu takes the popups with it, so handles obtained through SHCMBM_GETMENU or
// SHCMBM_GETSUBMENU end with the bar.
void DestroyBar(HWND hwnd)
{
    Bar* bar = StateOf<Bar>(hwnd);
    if (bar && bar->bitmap)
        DeleteObject(bar->bitmap);
    if (bar && bar->menu)
        DestroyMenu(bar->menu);
    Table<Bar>().Remove(hwnd);
}

LRESULT CALLBACK BarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Bar* bar = StateOf<Bar>(hwnd);
    // SHCreateMenuBar adds the state after CreateWindowExW returns, so the messages sent during
    // creation find none and get default handling.
    if (!bar)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY: DestroyBar(hwnd); return 0;
    case WM_PAINT: PaintBar(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    // A tap on the bar must not take activation away from the window the user is working in.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Swallowed so that a close request does not destroy the bar; it goes with its owner or by
    // DestroyWindow.
    case WM_CLOSE: return 0;
    case TB_ADDBUTTONSW: return AddButtons(hwnd, *bar, wParam, reinterpret_cast<const TBBUTTON*>(lParam));
    case TB_SETTOOLTIPS: return SetTooltips(hwnd, *bar, wParam, reinterpret_cast<const WCHAR* const*>(lParam));
    case TB_BUTTONCOUNT: return LRESULT(bar->buttons.size());
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_GETBUTTON: return GetButton(*bar, wParam, reinterpret_cast<TBBUTTON*>(lParam));
    case TB_COMMANDTOINDEX: return IndexOf(*bar, wParam);
    case TB_ENABLEBUTTON: return EnableButton(hwnd, *bar, wParam, LOWORD(lParam) != 0);
    case TB_ISBUTTONENABLED: {
        int index = IndexOf(*bar, wParam);
        // Asks the window, which AddButton and SetState keep in step with TBSTATE_ENABLED.
        return index >= 0 && IsWindowEnabled(bar->buttons[size_t(index)]);
    }
    case TB_SETSTATE: return SetState(hwnd, *bar, wParam, BYTE(LOWORD(lParam)));
    case TB_GETSTATE: {
        int index = IndexOf(*bar, wParam);
        return index < 0 ? -1 : StateOf<Item>(bar->buttons[size_t(index)])->button.fsState;
    }
    case TB_DELETEBUTTON: return DeleteButton(hwnd, *bar, wParam);
    case TB_GETITEMRECT: return ItemRect(*bar, wParam, reinterpret_cast<RECT*>(lParam));
    case SHCMBM_GETMENU: return reinterpret_cast<LRESULT>(bar->menu);
    case SHCMBM_GETSUBMENU: return reinterpret_cast<LRESULT>(SubMenuOf(*bar, lParam));
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The menu bar's part of the device script's window tree.
class BarContent : public user::ContentProvider {
public:
    void Items(HWND, std::vector<user::VisibleItem>&) override {}
    void Describe(HWND hwnd, user::JsonWriter& json) override
    {
        Bar* bar = StateOf<Bar>(hwnd);
        json.Key("buttons");
        json.BeginArray();
        // The conditional yields a temporary vector, so the loop runs over a copy, or over an
        // empty list when the window has no state. The input-panel button is not in the list and
        // so is not described.
        for (HWND button : bar ? bar->buttons : std::vector<HWND>()) {
            const TBBUTTON& b = StateOf<Item>(button)->button;
            user::WriteButton(json, b.idCommand, b.fsState);
        }
        json.EndArray();
    }
};

void EnsureClasses()
{
    Table<Bar>().Purge();
    Table<Item>().Purge();
    WNDCLASSW wc{};
    // Both classes are registered together below, so finding the bar's class stands for both and
    // the rest runs once.
    if (GetClassInfoW(nullptr, kBarClass, &wc))
        return;
    // Allocated and never deleted, so the reference given to the registry stays valid until the
    // process ends.
    static BarContent& content = *new BarContent;
    user::RegisterContentProvider(kBarClass, &content);
    wc.style = CS_GLOBALCLASS;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpfnWndProc = BarProc;
    wc.lpszClassName = kBarClass;
    RegisterClassW(&wc);
    // The same structure is reused, so the buttons share the bar's style and cursor and differ in
    // procedure and name.
    wc.lpfnWndProc = MenuBarButtonProc;
    wc.lpszClassName = kButtonClass;
    RegisterClassW(&wc);
}

// The buttons a menu bar resource declares; false when it is missing.
bool AddResourceButtons(HWND hwnd, Bar& bar, const SHMENUBARINFO& info)
{
    HRSRC found = FindResourceW(info.hInstRes, MAKEINTRESOURCEW(info.nToolBarId), RT_RCDATA);
    auto* resource = found ? static_cast<const SHMENUBARRESOURCE*>(LockResource(LoadResource(info.hInstRes, found)))
                           : nullptr;
    if (!resource)
        return false;
    // A menuId of 0 is allowed and means no popups. A menu that is named but can't be loaded fails
    // the whole bar.
    if (resource->menuId && !(bar.menu = LoadMenuW(info.hInstRes, MAKEINTRESOURCEW(resource->menuId))))
        return false;
    for (WORD i = 0; i < resource->count && resource->buttons; ++i) {
        const SHMENUBARBUTTON& b = resource->buttons[i];
        WCHAR text[128] = {};
        // Without a string id the text stays empty, which makes this an image button. A label
        // holds at most 127 units plus the null.
        if (b.idString)
            LoadStringW(info.hInstRes, b.idString, text, ARRAYSIZE(text));
        TBBUTTON button{b.iBitmap, b.idCommand, b.fsState, b.fsStyle, {0, 0}, 0, INT_PTR(b.iSubMenu)};
        // The popup position is kept only if the menu has a popup there. With popups at 0 and 1,
        // an iSubMenu of 2 gives -1 and the button sends its command instead.
        AddButton(hwnd, bar, button, text, bar.menu && GetSubMenu(bar.menu, b.iSubMenu) ? b.iSubMenu : -1);
    }
    return true;
}

// The text buttons of a menu (SHCMBF_HMENU): one for each item of its top
// level. A popup's button opens it and carries its position as its
// command; an item without a popup is a button that sends its command.
bool AddMenuButtons(HWND hwnd, Bar& bar, const SHMENUBARINFO& info)
{
    // Stored in the bar at once, which makes DestroyBar responsible for freeing it.
    bar.menu = LoadMenuW(info.hInstRes, MAKEINTRESOURCEW(info.nToolBarId));
    if (!bar.menu)
        return false;
    int count = GetMenuItemCount(bar.menu);
    for (int i = 0; i < count; ++i) {
        WCHAR text[128] = {};
        GetMenuStringW(bar.menu, UINT(i), text, ARRAYSIZE(text), MF_BYPOSITION);
        bool popup = GetSubMenu(bar.menu, i) != nullptr;
        // GetMenuItemID has no id to give for a popup, hence the position. A menu of two popups
        // followed by an item with id 101 yields the commands 0, 1 and 101.
        int command = popup ? i : int(GetMenuItemID(bar.menu, i));
        // A grayed or disabled item starts without TBSTATE_ENABLED, and AddButton then disables
        // its window.
        BYTE state = (GetMenuState(bar.menu, UINT(i), MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED)) ? 0 : TBSTATE_ENABLED;
        TBBUTTON button{I_IMAGENONE, command, state, BYTE(TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE), {0, 0}, 0, 0};
        AddButton(hwnd, bar, button, text, popup ? i : -1);
    }
    return true;
}

}  // namespace

}  // namespace qev::shell

using namespace qev::shell;

// Creates the bar hidden, adds its state, buttons, bitmap and input-panel button, and lays it out
// before showing it. On failure it returns FALSE and hwndMB stays null.
BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi)
{
    if (!pmbi || pmbi->cbSize < sizeof(SHMENUBARINFO) || !IsWindow(pmbi->hwndParent)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pmbi->hwndMB = nullptr;
    EnsureClasses();
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    // The bar's bottom edge meets the screen's: on a screen 320 high, a bar of 26 starts at 294.
    // Passing hwndParent for a popup window makes it the owner, so the bar is destroyed along with
    // it.
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kBarClass, u"", WS_POPUP, 0,
                                height - MenuBarHeight(), width, MenuBarHeight(), pmbi->hwndParent, nullptr,
                                pmbi->hInstRes, nullptr);
    if (!hwnd)
        return FALSE;
    Bar* bar = Table<Bar>().Add(hwnd, std::make_unique<Bar>());
    bar->owner = pmbi->hwndParent;
    bool ok = true;
    if (pmbi->dwFlags & SHCMBF_HMENU)
        ok = AddMenuButtons(hwnd, *bar, *pmbi);
    else if (!(pmbi->dwFlags & SHCMBF_EMPTYBAR))
        ok = AddResourceButtons(hwnd, *bar, *pmbi);
    if (!ok) {
        // Destroying the window runs DestroyBar, which frees a menu already loaded. The error is
        // set afterwards so that the teardown can't overwrite it.
        DestroyWindow(hwnd);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return FALSE;
    }
    // A missing image bitmap leaves image buttons showing their tooltips.
    if (pmbi->nBmpId && pmbi->cBmpImages > 0) {
        bar->bitmap = LoadBitmapW(pmbi->hInstRes, MAKEINTRESOURCEW(pmbi->nBmpId));
        // The count stays 0 without a bitmap; DrawImage divides the bitmap's width by it and tests
        // for that first.
        bar->images = bar->bitmap ? pmbi->cBmpImages : 0;
    }
    if (!(pmbi->dwFlags & SHCMBF_HIDESIPBUTTON)) {
        TBBUTTON sip{0, kSipButtonId, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0};
        const WCHAR* tooltip = qev::system::IsJapaneseLocale() ? kSipButtonTextJ : kSipButtonTextE;
        // Kept outside bar.buttons, so it does not shift the indexes or the count that the toolbar
        // messages report. It is created visible because Layout moves it but never shows it.
        bar->sipButton = CreateWindowExW(0, kButtonClass, tooltip, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSipButtonId)), nullptr, nullptr);
        if (bar->sipButton)
            Table<Item>().Add(bar->sipButton, std::make_unique<Item>(Item{sip, u"", false, -1}));
    }
    // Waits until here because the widths depend on whether the bitmap loaded, and the input-panel
    // button must exist to be placed.
    Layout(hwnd, *bar);
    if (!(pmbi->dwFlags & SHCMBF_HIDDEN))
        ShowWindow(hwnd, SW_SHOWNA);
    pmbi->hwndMB = hwnd;
    return TRUE;
}

// Walks the top-level windows from the top of the Z order and returns the first bar whose owner is
// exactly hwnd; a child of the owner does not match. Windows that are not bars have no Bar state
// and are passed over.
HWND SHFindMenuBar(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
        Bar* bar = StateOf<Bar>(top);
        if (bar && bar->owner == hwnd)
            return top;
    }
    return nullptr;
}
