// The input panel: a soft keyboard docked right above the menu bar. Its
// keys type into the control that has the focus as the device's own
// keyboard does; raising or lowering it is announced to every top-level
// window with WM_SETTINGCHANGE (SPI_SETSIPINFO).
#include <string>
#include <vector>

#include <sipapi.h>

#include "shell/shell.h"
#include "user/user.h"

namespace qev::shell {

namespace {

// Draws a four-row keyboard in a popup window and turns stylus taps into input events for the rest
// of the device. Painting and hit testing walk the same key table through KeyRect, so a key is hit
// exactly where it is drawn. A tap runs from SipProc through Stylus to Press, which posts the
// events. The window handle, the shift state and the pressed key live in one shared Panel. ShowSip
// creates the window when it is first raised, and the exported functions at the end build on it
// and on SipRect.
const WCHAR kSipClass[] = u"SipWndClass";
constexpr int kSipDesignHeight = 80;
constexpr int kRowUnits = 16;  // each row is sixteen key widths
constexpr int kRows = 4;

// A key of the panel: a character, or a virtual key with its label.
struct Key {
    const WCHAR* label;
    WCHAR ch;        // typed character (its shifted form below), 0 for a virtual key
    WCHAR shifted;
    UINT vk;         // VK_BACK, VK_RETURN, VK_TAB, VK_SHIFT or 0
    // The widths in a row must add up to kRowUnits, or the row leaves a gap or runs past the right
    // edge: the top row is 12 keys of 1 plus one of 4.
    int units;       // width in sixteenths of the row
};

const std::vector<Key>& Row(int row)
{
    // Built once and never changed, so a key's address identifies it; Panel::down and the
    // comparisons in Paint and Stylus depend on that.
    static const std::vector<Key> rows[kRows] = {
        {{u"1", u'1', u'!', 0, 1}, {u"2", u'2', u'@', 0, 1}, {u"3", u'3', u'#', 0, 1}, {u"4", u'4', u'$', 0, 1},
         {u"5", u'5', u'%', 0, 1}, {u"6", u'6', u'^', 0, 1}, {u"7", u'7', u'&', 0, 1}, {u"8", u'8', u'*', 0, 1},
         {u"9", u'9', u'(', 0, 1}, {u"0", u'0', u')', 0, 1}, {u"-", u'-', u'_', 0, 1}, {u"=", u'=', u'+', 0, 1},
         {u"\u2190", 0, 0, VK_BACK, 4}},
        {{u"Tab", 0, 0, VK_TAB, 2}, {u"q", u'q', u'Q', 0, 1}, {u"w", u'w', u'W', 0, 1}, {u"e", u'e', u'E', 0, 1},
         {u"r", u'r', u'R', 0, 1}, {u"t", u't', u'T', 0, 1}, {u"y", u'y', u'Y', 0, 1}, {u"u", u'u', u'U', 0, 1},
         {u"i", u'i', u'I', 0, 1}, {u"o", u'o', u'O', 0, 1}, {u"p", u'p', u'P', 0, 1}, {u"[", u'[', u'{', 0, 1},
         {u"]", u']', u'}', 0, 1}, {u"\\", u'\\', u'|', 0, 2}},
        {{u"Shift", 0, 0, VK_SHIFT, 3}, {u"a", u'a', u'A', 0, 1}, {u"s", u's', u'S', 0, 1}, {u"d", u'd', u'D', 0, 1},
         {u"f", u'f', u'F', 0, 1}, {u"g", u'g', u'G', 0, 1}, {u"h", u'h', u'H', 0, 1}, {u"j", u'j', u'J', 0, 1},
         {u"k", u'k', u'K', 0, 1}, {u"l", u'l', u'L', 0, 1}, {u";", u';', u':', 0, 1}, {u"'", u'\'', u'"', 0, 1},
         {u"\u21B5", 0, 0, VK_RETURN, 2}},
        {{u"z", u'z', u'Z', 0, 1}, {u"x", u'x', u'X', 0, 1}, {u"c", u'c', u'C', 0, 1}, {u"v", u'v', u'V', 0, 1},
         {u"b", u'b', u'B', 0, 1}, {u"n", u'n', u'N', 0, 1}, {u"m", u'm', u'M', 0, 1}, {u",", u',', u'<', 0, 1},
         {u".", u'.', u'>', 0, 1}, {u"/", u'/', u'?', 0, 1}, {u"", u' ', u' ', 0, 6}},
    };
    return rows[row];
}

struct Panel {
    HWND hwnd = nullptr;
    bool shift = false;      // the next character is shifted
    const Key* down = nullptr;  // the key under the stylus
};

Panel& ThePanel()
{
    // Never freed, so the panel state stays usable while static objects are destroyed at exit.
    static Panel& panel = *new Panel;
    return panel;
}

RECT KeyRect(const RECT& client, int row, int firstUnit, int units)
{
    int rowHeight = client.bottom / kRows;
    // Multiplying before dividing makes a key's right edge equal its neighbour's left edge. With a
    // width of 250, units 1, 2 and 3 start at 15, 31 and 46, with no gaps between the keys.
    int left = client.right * firstUnit / kRowUnits;
    int right = client.right * (firstUnit + units) / kRowUnits;
    // The last row takes what the division leaves over: a height of 82 gives three rows of 20 and
    // a last one of 22.
    return RECT{left, row * rowHeight, right, row == kRows - 1 ? client.bottom : (row + 1) * rowHeight};
}

const Key* KeyAt(HWND hwnd, POINT pt, RECT* where)
{
    RECT client;
    GetClientRect(hwnd, &client);
    for (int row = 0; row < kRows; ++row) {
        int unit = 0;
        for (const Key& key : Row(row)) {
            RECT r = KeyRect(client, row, unit, key.units);
            unit += key.units;
            // PtInRect leaves out the right and bottom edges, so a point on a shared edge belongs
            // to one key only.
            if (PtInRect(&r, pt)) {
                if (where)
                    *where = r;
                return &key;
            }
        }
    }
    return nullptr;
}

void Paint(HWND hwnd)
{
    Panel& panel = ThePanel();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    for (int row = 0; row < kRows; ++row) {
        int unit = 0;
        for (const Key& key : Row(row)) {
            RECT r = KeyRect(client, row, unit, key.units);
            unit += key.units;
            // The Shift key stays lit until the shift is used up or tapped off, not just while the
            // stylus is on it.
            bool lit = &key == panel.down || (key.vk == VK_SHIFT && panel.shift);
            FillRect(dc, &r, GetSysColorBrush(lit ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
            SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            std::u16string label = key.ch && panel.shift ? std::u16string(1, key.shifted) : std::u16string(key.label);
            DrawTextW(dc, label.c_str(), int(label.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// Types the key into the focused control, through the device's input.
void Press(const Key& key)
{
    Panel& panel = ThePanel();
    // Shift posts nothing; a second tap takes it back.
    if (key.vk == VK_SHIFT) {
        panel.shift = !panel.shift;
        return;
    }
    // Virtual keys post a press and a release and leave the shift as it is.
    if (key.vk) {
        user::InputEvent down{user::InputKind::KeyDown, {}, key.vk, 0, false};
        user::PostInput(down);
        user::InputEvent up{user::InputKind::KeyUp, {}, key.vk, 0, false};
        user::PostInput(up);
        return;
    }
    user::InputEvent typed{user::InputKind::Char, {}, 0, panel.shift ? key.shifted : key.ch, false};
    user::PostInput(typed);
    // The shift holds for one character: Shift, q, q types "Qq".
    panel.shift = false;
}

LRESULT Stylus(HWND hwnd, UINT message, LPARAM lParam)
{
    Panel& panel = ThePanel();
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        panel.down = KeyAt(hwnd, pt, nullptr);
        // With the capture, the release arrives here even when the stylus has left the panel.
        SetCapture(hwnd);
    } else if (message == WM_LBUTTONUP) {
        const Key* key = KeyAt(hwnd, pt, nullptr);
        ReleaseCapture();
        // A key types on release, and only if the stylus lifts on the key it went down on; sliding
        // off cancels it.
        if (key && key == panel.down)
            Press(*key);
        panel.down = nullptr;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    return 0;
}

LRESULT CALLBACK SipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    // Paint fills the whole client area, so erasing first would only flicker.
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: return Stylus(hwnd, message, lParam);
    // A tap must not activate the panel, or the control being typed into would lose the focus.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // Swallowed, because the default handling would destroy the window.
    case WM_CLOSE: return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND PanelWindow()
{
    Panel& panel = ThePanel();
    if (panel.hwnd && IsWindow(panel.hwnd))
        return panel.hwnd;
    WNDCLASSW wc{};
    if (!GetClassInfoW(nullptr, kSipClass, &wc)) {
        wc.style = CS_GLOBALCLASS;
        wc.lpfnWndProc = SipProc;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kSipClass;
        RegisterClassW(&wc);
    }
    RECT r = SipRect();
    // A new window starts with no shift and no pressed key left from the old one.
    panel = Panel{};
    // Created without WS_VISIBLE; ShowSip shows it.
    panel.hwnd = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kSipClass, u"", WS_POPUP, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    return panel.hwnd;
}

}  // namespace

RECT SipRect()
{
    int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    int bottom = height - MenuBarHeight();
    // Holds whether or not the panel is up. On a screen 320 high with a menu bar of 26 and a
    // scaled height of 80, it spans 214 to 294.
    return RECT{0, bottom - ScaledToScreen(kSipDesignHeight), width, bottom};
}

bool SipUp()
{
    HWND hwnd = ThePanel().hwnd;
    return hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd);
}

void ShowSip(bool up)
{
    // No change means no broadcast, and lowering a panel that was never raised creates no window.
    if (up == SipUp())
        return;
    HWND hwnd = PanelWindow();
    if (!hwnd)
        return;
    // SW_SHOWNA shows the panel without activating it. This comes before the broadcast, so windows
    // that call SipUp while handling the message see the new state.
    ShowWindow(hwnd, up ? SW_SHOWNA : SW_HIDE);
    SendMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, SPI_SETSIPINFO, 0);
}

}  // namespace qev::shell

using namespace qev::shell;

BOOL SipGetInfo(SIPINFO* pSipInfo)
{
    if (!pSipInfo || pSipInfo->cbSize != sizeof(SIPINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool up = SipUp();
    RECT sip = SipRect();
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    pSipInfo->fdwFlags = SIPF_DOCKED | (up ? SIPF_ON : SIPF_OFF);
    pSipInfo->rcSipRect = sip;
    // The visible desktop ends at the panel's top when it is up, else at the menu bar's top, which
    // is the panel's bottom edge.
    pSipInfo->rcVisibleDesktop = RECT{work.left, work.top, work.right, up ? sip.top : sip.bottom};
    pSipInfo->dwImDataSize = 0;
    pSipInfo->pvImData = nullptr;
    return TRUE;
}

BOOL SipShowIM(DWORD dwFlag)
{
    // Exactly one of the two values is accepted; combinations with other flags fail.
    if (dwFlag != SIPF_ON && dwFlag != SIPF_OFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ShowSip(dwFlag == SIPF_ON);
    return TRUE;
}

DWORD SipStatus()
{
    return SIP_STATUS_AVAILABLE;
}
