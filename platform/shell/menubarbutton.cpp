// The buttons of the shell's menu bar: an image from the bar's bitmap
// (its key colour left undrawn), a text, or the input panel's keyboard;
// a tap sends the button's command to the bar's owner.
#include <algorithm>

#include "shell/menubar.h"
#include "shell/shell.h"
#include "user/menu.h"

namespace qev::shell {

namespace {

constexpr COLORREF kTransparentKey = RGB(255, 0, 255);  // image pixels of this colour are not drawn

// An image of the bitmap at the button's scale, its key colour left out.
void DrawImage(HDC dc, const Bar& bar, int image, const RECT& r)
{
    BITMAP info{};
    if (!bar.bitmap || bar.images <= 0 || !GetObjectW(bar.bitmap, sizeof(info), &info))
        return;
    int cell = info.bmWidth / bar.images;
    int size = ScaledToScreen(cell);
    int x0 = (r.left + r.right - size) / 2, y0 = (r.top + r.bottom - size) / 2;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bar.bitmap);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            COLORREF c = GetPixel(source, image * cell + x * cell / size, y * info.bmHeight / size);
            if (c != kTransparentKey && c != CLR_INVALID)
                SetPixel(dc, x0 + x, y0 + y, c);
        }
    }
    SelectObject(source, old);
    DeleteDC(source);
}

// The input-panel button: a small keyboard.
void DrawKeyboard(HDC dc, const RECT& r)
{
    int w = ScaledToScreen(16), h = ScaledToScreen(10);
    RECT board{(r.left + r.right - w) / 2, (r.top + r.bottom - h) / 2, 0, 0};
    board.right = board.left + w;
    board.bottom = board.top + h;
    FrameRect(dc, &board, GetSysColorBrush(COLOR_BTNTEXT));
    int key = std::max(1, ScaledToScreen(2));
    for (int row = 0; row < 2; ++row) {
        for (int x = board.left + 2 * key; x + key <= board.right - key; x += 2 * key) {
            RECT k{x, board.top + key + row * 2 * key, x + key, board.top + 2 * key + row * 2 * key};
            FillRect(dc, &k, GetSysColorBrush(COLOR_BTNTEXT));
        }
    }
}

void PaintButton(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    Item* item = StateOf<Item>(hwnd);
    Bar* bar = StateOf<Bar>(GetParent(hwnd));
    bool pressed = item && (item->pressed || (item->button.fsState & TBSTATE_PRESSED));
    bool sipLit = GetDlgCtrlID(hwnd) == kSipButtonId && SipUp();
    FillRect(dc, &r, GetSysColorBrush(pressed || sipLit ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    bool enabled = IsWindowEnabled(hwnd);
    if (GetDlgCtrlID(hwnd) == kSipButtonId) {
        DrawKeyboard(dc, r);
    } else if (item && bar && item->text.empty() && bar->bitmap) {
        DrawImage(dc, *bar, item->button.iBitmap, r);
    } else {
        // A text button, or an image button whose bitmap is missing: its label or tooltip.
        std::u16string label(size_t(GetWindowTextLengthW(hwnd)) + 1, u'\0');
        label.resize(size_t(GetWindowTextW(hwnd, label.data(), int(label.size()))));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
        HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(dc, label.c_str(), int(label.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

void Click(HWND hwnd)
{
    HWND barWindow = GetParent(hwnd);
    Bar* bar = StateOf<Bar>(barWindow);
    if (!bar)
        return;
    if (GetDlgCtrlID(hwnd) == kSipButtonId) {
        ShowSip(!SipUp());
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    Item* item = StateOf<Item>(hwnd);
    if (item && item->subMenu >= 0) {
        OpenButtonMenu(barWindow, *bar, hwnd);
        return;
    }
    if (item && bar->owner)
        SendMessageW(bar->owner, WM_COMMAND, MAKEWPARAM(WORD(item->button.idCommand), 0),
                     reinterpret_cast<LPARAM>(barWindow));
}

LRESULT ButtonStylus(HWND hwnd, UINT message, LPARAM lParam)
{
    Item* item = StateOf<Item>(hwnd);
    RECT r;
    GetClientRect(hwnd, &r);
    bool inside = PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        SetCapture(hwnd);
        if (item)
            item->pressed = true;
    } else if (message == WM_MOUSEMOVE) {
        if (item && GetCapture() == hwnd)
            item->pressed = inside;
    } else if (GetCapture() == hwnd) {
        ReleaseCapture();
        if (item)
            item->pressed = false;
        if (inside)
            Click(hwnd);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

// A shown, enabled text button that opens a popup.
bool OpensMenu(HWND button)
{
    Item* item = StateOf<Item>(button);
    return item && item->subMenu >= 0 && IsWindowVisible(button) && IsWindowEnabled(button);
}

// The text button before or after `from` (wrapping around) that opens a popup.
HWND NeighbourWithMenu(const Bar& bar, HWND from, int step)
{
    auto at = std::find(bar.buttons.begin(), bar.buttons.end(), from);
    if (at == bar.buttons.end())
        return nullptr;
    int count = int(bar.buttons.size()), index = int(at - bar.buttons.begin());
    for (int n = 1; n < count; ++n) {
        HWND button = bar.buttons[size_t((index + step * n + count * n) % count)];
        if (OpensMenu(button))
            return button;
    }
    return nullptr;
}

// The text button with a popup at the screen point, or null.
HWND ButtonAt(const Bar& bar, POINT pt)
{
    for (HWND button : bar.buttons) {
        RECT r;
        if (OpensMenu(button) && GetWindowRect(button, &r) && PtInRect(&r, pt))
            return button;
    }
    return nullptr;
}

}  // namespace

void OpenButtonMenu(HWND barWindow, Bar& bar, HWND button)
{
    HWND owner = bar.owner;
    while (button) {
        Item* item = StateOf<Item>(button);
        HMENU popup = item ? GetSubMenu(bar.menu, item->subMenu) : nullptr;
        if (!popup)
            return;
        RECT buttonRect, barRect;
        GetWindowRect(button, &buttonRect);
        GetWindowRect(barWindow, &barRect);
        item->pressed = true;
        InvalidateRect(button, nullptr, FALSE);
        qev::user::MenuRun run;
        run.position = item->subMenu;
        qev::user::TrackMenu(popup, TPM_LEFTALIGN | TPM_BOTTOMALIGN, POINT{buttonRect.left, barRect.top}, owner, &run);
        // The bar or the button may have gone while the menu ran.
        if (!IsWindow(barWindow) || !IsWindow(button) || !StateOf<Item>(button))
            return;
        StateOf<Item>(button)->pressed = false;
        InvalidateRect(button, nullptr, FALSE);
        if (run.step) {
            button = NeighbourWithMenu(bar, button, run.step);
        } else if (run.tappedOutside) {
            // A tap on another text button with a popup opens that one; on the
            // same button it only closes the menu.
            HWND tapped = ButtonAt(bar, run.tap);
            button = tapped != button ? tapped : nullptr;
        } else {
            button = nullptr;
        }
    }
}

LRESULT CALLBACK MenuBarButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCDESTROY: Table<Item>().Remove(hwnd); return 0;
    case WM_PAINT: PaintButton(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return ButtonStylus(hwnd, message, lParam);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}


}  // namespace qev::shell
