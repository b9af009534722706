// The menu loop of TrackPopupMenuEx and the menu bar: the popup placed at
// the point by the TPM_ flags and kept on the screen, submenus cascading
// from their entries, the stylus (a tap chooses, a tap outside closes) and
// the keys (arrows, Return, Escape, mnemonics) in a nested modal loop that
// dispatches everything else as usual. The owner hears WM_ENTERMENULOOP,
// WM_INITMENUPOPUP before each popup shows, WM_EXITMENULOOP, and then the
// chosen command as a posted WM_COMMAND.
#include <algorithm>

#include "crt/casefold.h"
#include "gdi/gdi.h"
#include "user/menu.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

struct Tracking {
    HWND owner = nullptr;
    UINT flags = 0;
    MenuRun* run = nullptr;         // a menu bar's request, or null
    const RECT* exclude = nullptr;  // the first popup keeps clear of it
    std::vector<PopupLevel> levels; // outermost first
    bool done = false;
    UINT chosen = 0;
    bool stylusDown = false;        // pressed during the loop, so its release may choose
};

Tracking* current = nullptr;

void Finish(Tracking& t, UINT chosen)
{
    t.done = true;
    t.chosen = chosen;
}

// Opens a popup level for the menu; false when it could not be shown.
bool OpenLevel(Tracking& t, HMENU menu, int fromItem, POINT at)
{
    if (!(t.flags & TPM_NONOTIFY))
        SendTo(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(fromItem, FALSE));
    if (t.done || !PeekMenu(menu) || !IsWindow(t.owner))
        return false;
    PopupLevel level;
    level.menu = menu;
    SIZE size = LayoutPopup(level);
    RECT rect = t.levels.empty() ? PlaceRootPopup(at, size, t.flags, t.exclude) : PlaceCascade(t.levels.back(), size);
    level.window = CreatePopupWindow(t.owner, rect);
    if (!level.window)
        return false;
    t.levels.push_back(std::move(level));
    ShowWindow(t.levels.back().window, SW_SHOWNA);
    return true;
}

void CloseLevelsAbove(Tracking& t, size_t keep)
{
    while (t.levels.size() > keep) {
        HWND window = t.levels.back().window;
        t.levels.pop_back();
        DestroyWindow(window);
    }
}

MenuItem* ItemAt(const PopupLevel& level, int index)
{
    return ItemAtPosition(PeekMenu(level.menu), index);
}

void Select(PopupLevel& level, int index)
{
    if (level.selected == index)
        return;
    level.selected = index;
    InvalidateRect(level.window, nullptr, FALSE);
}

// The next entry that is not a separator, from the selection in the
// direction, wrapping around; -1 when there is none.
int NextSelectable(const PopupLevel& level, int direction)
{
    Menu* menu = PeekMenu(level.menu);
    int count = menu ? int(menu->items.size()) : 0;
    int at = level.selected;
    for (int n = 0; n < count; ++n) {
        at = at < 0 ? (direction > 0 ? 0 : count - 1) : (at + direction + count) % count;
        if (ItemSelectable(menu->items[size_t(at)]))
            return at;
    }
    return -1;
}

// Opens the submenu of the level's selected entry; with `first` its first
// entry is selected (the keyboard's way).
void OpenSelected(Tracking& t, size_t index, bool first)
{
    PopupLevel& level = t.levels[index];
    MenuItem* item = ItemAt(level, level.selected);
    if (!item || !PeekMenu(item->subMenu) || !ItemEnabled(*item))
        return;
    HMENU sub = item->subMenu;
    if (!OpenLevel(t, sub, level.selected, POINT{}) || !first)
        return;
    PopupLevel& opened = t.levels.back();
    Select(opened, NextSelectable(opened, 1));
}

// Chooses the selected entry of the innermost level: a command ends the
// loop, a submenu opens, a grayed entry does nothing.
void Activate(Tracking& t, bool keyboard)
{
    PopupLevel& level = t.levels.back();
    MenuItem* item = ItemAt(level, level.selected);
    if (!item || !ItemSelectable(*item) || !ItemEnabled(*item))
        return;
    if (PeekMenu(item->subMenu))
        OpenSelected(t, t.levels.size() - 1, keyboard);
    else
        Finish(t, item->id);
}

// The entries whose mnemonic ("&x") is the character.
std::vector<int> MnemonicMatches(const PopupLevel& level, WCHAR ch)
{
    std::vector<int> found;
    Menu* menu = PeekMenu(level.menu);
    for (size_t i = 0; menu && i < menu->items.size(); ++i) {
        int marked = -1;
        std::u16string shown = gdi::StripPrefixes(menu->items[i].text, &marked);
        if (marked >= 0 && crt::FoldCase(shown[size_t(marked)]) == crt::FoldCase(ch))
            found.push_back(int(i));
    }
    return found;
}

void Mnemonic(Tracking& t, WCHAR ch)
{
    PopupLevel& level = t.levels.back();
    std::vector<int> found = MnemonicMatches(level, ch);
    if (found.empty())
        return;
    if (found.size() > 1) {
        // Several entries share it: each press moves on to the next of them.
        auto next = std::upper_bound(found.begin(), found.end(), level.selected);
        Select(level, next == found.end() ? found.front() : *next);
        return;
    }
    Select(level, found.front());
    Activate(t, true);
}

void Key(Tracking& t, WPARAM key)
{
    size_t inner = t.levels.size() - 1;
    PopupLevel& level = t.levels[inner];
    switch (key) {
    case VK_UP: Select(level, NextSelectable(level, -1)); break;
    case VK_DOWN: Select(level, NextSelectable(level, 1)); break;
    case VK_RETURN: Activate(t, true); break;
    case VK_RIGHT: {
        MenuItem* item = ItemAt(level, level.selected);
        if (item && PeekMenu(item->subMenu) && ItemEnabled(*item))
            OpenSelected(t, inner, true);
        else if (t.run) {
            t.run->step = 1;
            Finish(t, 0);
        }
        break;
    }
    case VK_LEFT:
        if (inner > 0)
            CloseLevelsAbove(t, inner);
        else if (t.run) {
            t.run->step = -1;
            Finish(t, 0);
        }
        break;
    case VK_ESCAPE:
        if (inner > 0)
            CloseLevelsAbove(t, inner);
        else
            Finish(t, 0);
        break;
    }
}

// The innermost level whose popup holds the screen point, and its entry there.
bool HitLevel(const Tracking& t, POINT pt, size_t* levelIndex, int* item)
{
    for (size_t i = t.levels.size(); i-- > 0;) {
        RECT outer;
        GetWindowRect(t.levels[i].window, &outer);
        if (!PtInRect(&outer, pt))
            continue;
        POINT local = pt;
        ScreenToClient(t.levels[i].window, &local);
        *levelIndex = i;
        *item = -1;
        Menu* menu = PeekMenu(t.levels[i].menu);
        for (size_t k = 0; menu && k < t.levels[i].itemRects.size(); ++k) {
            if (PtInRect(&t.levels[i].itemRects[k], local) && ItemSelectable(menu->items[k]))
                *item = int(k);
        }
        return true;
    }
    return false;
}

// The stylus over an entry highlights it; an entry with a submenu opens it.
void Point(Tracking& t, size_t index, int item)
{
    PopupLevel& level = t.levels[index];
    if (level.selected == item && index + 1 < t.levels.size()) {
        CloseLevelsAbove(t, index + 2);  // its submenu stays open
        return;
    }
    CloseLevelsAbove(t, index + 1);
    Select(level, item);
    OpenSelected(t, index, false);
}

void Stylus(Tracking& t, UINT message, POINT pt)
{
    size_t index = 0;
    int item = -1;
    bool inside = HitLevel(t, pt, &index, &item);
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        t.stylusDown = true;
        if (!inside) {
            if (t.run) {
                t.run->tappedOutside = true;
                t.run->tap = pt;
            }
            Finish(t, 0);
        } else
            Point(t, index, item);
        break;
    case WM_MOUSEMOVE:
        if (t.stylusDown && inside)
            Point(t, index, item);
        else if (t.stylusDown)
            Select(t.levels.back(), -1);
        break;
    case WM_LBUTTONUP:
        if (t.stylusDown && inside && index + 1 == t.levels.size() && item >= 0) {
            MenuItem* chosen = ItemAt(t.levels[index], item);
            if (chosen && !PeekMenu(chosen->subMenu))
                Activate(t, false);
        }
        t.stylusDown = false;
        break;
    case WM_RBUTTONDOWN:
        if (!inside)
            Finish(t, 0);
        break;
    }
}

// Takes the message when the menu loop handles it itself.
bool MenuMessage(Tracking& t, MSG& msg)
{
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Only character keys become WM_CHAR: a navigation key's character
        // would reach the program after the menu closed.
        if (msg.wParam != VK_RETURN && msg.wParam != VK_ESCAPE)
            TranslateMessage(&msg);
        Key(t, msg.wParam);
        return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (msg.wParam >= 0x20)
            Mnemonic(t, WCHAR(msg.wParam));
        return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        Stylus(t, msg.message, msg.pt);
        return true;
    }
    return false;
}

void RunLoop(Tracking& t)
{
    MSG msg;
    while (!t.done) {
        if (!IsWindow(t.owner) || t.levels.empty() || !PeekMenu(t.levels.front().menu)) {
            Finish(t, 0);
            break;
        }
        if (GetCapture() != t.levels.front().window)
            SetCapture(t.levels.front().window);
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            // The quit message ends every loop: pass it on to the outer one.
            PostQuitMessage(int(msg.wParam));
            Finish(t, 0);
            break;
        }
        if (!MenuMessage(t, msg))
            DispatchMessageW(&msg);
    }
}

}  // namespace

PopupLevel* LevelOfWindow(HWND hwnd)
{
    if (!current)
        return nullptr;
    for (PopupLevel& level : current->levels) {
        if (level.window == hwnd)
            return &level;
    }
    return nullptr;
}

void CancelTracking()
{
    if (current)
        Finish(*current, 0);
}

void MenuChanged(HMENU menu)
{
    if (!current)
        return;
    for (size_t i = 0; i < current->levels.size(); ++i) {
        PopupLevel& level = current->levels[i];
        if (level.menu != menu && PeekMenu(level.menu))
            continue;
        if (!PeekMenu(level.menu)) {
            // Its menu is gone: so are this popup and those it opened.
            CloseLevelsAbove(*current, i);
            if (i == 0)
                Finish(*current, 0);
            return;
        }
        SIZE size = LayoutPopup(level);
        Menu* shown = PeekMenu(level.menu);
        if (level.selected >= int(shown->items.size()))
            level.selected = -1;
        RECT outer;
        GetWindowRect(level.window, &outer);
        RECT moved = KeepOnScreen(POINT{outer.left, outer.top}, size);
        SetWindowPos(level.window, nullptr, moved.left, moved.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        InvalidateRect(level.window, nullptr, FALSE);
    }
}

LONG TrackMenu(HMENU menu, UINT flags, POINT at, HWND owner, MenuRun* run, const RECT* exclude)
{
    EnsureWindowSystem();
    if (!FindMenu(menu))
        return -1;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    if (current) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return -1;
    }
    Tracking t;
    t.owner = owner;
    t.flags = flags;
    t.run = run;
    t.exclude = exclude;
    current = &t;
    bool notify = !(flags & TPM_NONOTIFY);
    if (notify)
        SendTo(owner, WM_ENTERMENULOOP, TRUE, 0);
    if (OpenLevel(t, menu, run ? run->position : 0, at))
        RunLoop(t);
    CloseLevelsAbove(t, 0);
    current = nullptr;
    if (notify && IsWindow(owner))
        SendTo(owner, WM_EXITMENULOOP, TRUE, 0);
    if (t.chosen && notify && !(flags & TPM_RETURNCMD))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(WORD(t.chosen), 0), 0);
    return LONG(t.chosen);
}

}  // namespace qev::user

using namespace qev::user;

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm)
{
    if (lptpm && lptpm->cbSize < sizeof(TPMPARAMS)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    LONG chosen = TrackMenu(hMenu, uFlags, POINT{x, y}, hWnd, nullptr, lptpm ? &lptpm->rcExclude : nullptr);
    if (chosen < 0)
        return FALSE;
    return (uFlags & TPM_RETURNCMD) ? BOOL(chosen) : TRUE;
}

// The rectangle of TrackPopupMenu is ignored, as Win32 documents.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

BOOL EndMenu()
{
    CancelTracking();
    return TRUE;
}
