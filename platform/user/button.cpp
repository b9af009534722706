// The "Button" control: push and default push buttons, check boxes,
// radio buttons (automatic ones check themselves and clear the others of
// their group) and group boxes. A tap or the space bar clicks a button,
// which tells its parent BN_CLICKED.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "user/classes.h"
#include "user/statetable.h"

namespace qev::user {

namespace {

// Runs the window procedure of the "Button" class, with one Button record per window kept from
// WM_NCCREATE to WM_NCDESTROY. ButtonProc looks the record up and passes it to a small handler for
// the message. Input changes the pushed look first; on release, Click updates the check state
// according to the kind in the style bits and then notifies the parent. Changes of look only
// invalidate the window, and Paint later draws from the record, the style and the window text.
// RegisterButton has to run before such a window can be created.
constexpr int kBoxDesignSize = 13;  // check box and radio circle at 96 dpi
constexpr int kTextGap = 4;

// Kind, text and enabled state are not kept here but read from the window at each use, so a style
// change needs no update of this record.
struct Button {
    HFONT font = nullptr;       // WM_SETFONT; the system font when none
    UINT check = BST_UNCHECKED; // BST_CHECKED or BST_INDETERMINATE for boxes and radios
    bool pushed = false;        // drawn pressed: the stylus or the space bar is down on it
    // Stays true while the stylus slides off the button and pushed turns false, so sliding back
    // presses it again.
    bool tracking = false;      // the stylus went down on it and has the capture
    bool focused = false;
};

StateTable<Button>& Buttons()
{
    // Allocated on first use and never deleted, so no destructor runs for it at process exit.
    static StateTable<Button>& buttons = *new StateTable<Button>;
    return buttons;
}

Button* StateOf(HWND hwnd)
{
    return Buttons().Find(hwnd);
}

// The kinds are numbers, not flags, so the masked value must be compared whole: BS_AUTOCHECKBOX is
// 3, which includes the bit of BS_CHECKBOX, 2.
LONG Kind(HWND hwnd)
{
    return GetWindowLongW(hwnd, GWL_STYLE) & BS_TYPEMASK;
}

bool IsPush(LONG kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_USERBUTTON; }
bool IsRadio(LONG kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }
bool IsCheck(LONG kind) { return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE; }

std::u16string TextOf(HWND hwnd)
{
    int length = GetWindowTextLengthW(hwnd);
    // GetWindowTextW also writes a terminating null, hence the extra unit, which the resize cuts
    // off again.
    std::u16string text(size_t(length) + 1, u'\0');
    GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(size_t(length));
    return text;
}

// Asks the parent for the background brush and falls back to a system brush when there is no
// parent or it answers null. The brush stays its provider's, so callers must not delete it.
HBRUSH Colours(HWND hwnd, HDC dc)
{
    HWND parent = GetParent(hwnd);
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
    return brush ? brush : GetSysColorBrush(COLOR_STATIC);
}

void Frame(HDC dc, RECT r, int colour)
{
    FrameRect(dc, &r, GetSysColorBrush(colour));
}

// Draws the face and frames but no caption; it leaves the text colour set in dc for the DrawTextW
// that follows in Paint.
void PaintPush(HDC dc, RECT r, const Button* b, LONG kind, bool enabled)
{
    FillRect(dc, &r, GetSysColorBrush(b->pushed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    Frame(dc, r, COLOR_WINDOWFRAME);
    if (kind == BS_DEFPUSHBUTTON || b->focused) {
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        Frame(dc, inner, COLOR_WINDOWFRAME);
    }
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : b->pushed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
}

// A circle of the given radius, as a closed polyline.
void Circle(HDC dc, int cx, int cy, int radius)
{
    constexpr int kSteps = 24;
    POINT points[kSteps + 1];
    // Polyline does not close a figure itself, so the last step repeats the first point: 24 steps
    // of 15 degrees need 25 points.
    for (int i = 0; i <= kSteps; ++i) {
        double angle = 2 * M_PI * i / kSteps;
        points[i] = POINT{cx + LONG(std::lround(std::cos(angle) * radius)), cy + LONG(std::lround(std::sin(angle) * radius))};
    }
    Polyline(dc, points, kSteps + 1);
}

void PaintMark(HDC dc, RECT box, const Button* b, bool radio)
{
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    int size = box.right - box.left;
    if (radio) {
        int cx = box.left + size / 2, cy = box.top + size / 2;
        Circle(dc, cx, cy, size / 2);
        // Concentric circles fill the dot. A 13 pixel button has an outer radius of 6 and dot
        // radii 3, 2 and 1; unchecked, the loop ends at once.
        for (int r = std::max(1, size / 4); b->check == BST_CHECKED && r > 0; --r)
            Circle(dc, cx, cy, r);
    } else {
        FillRect(dc, &box, GetSysColorBrush(b->check == BST_INDETERMINATE ? COLOR_BTNFACE : COLOR_WINDOW));
        Frame(dc, box, COLOR_WINDOWFRAME);
        if (b->check == BST_CHECKED) {
            // In a 13 pixel box unit is 2, so the tick runs from (2,6) through (5,9) to (11,2)
            // within the box, drawn twice, one pixel apart, for thickness.
            int unit = std::max(1, size / 6);
            POINT tick[] = {{box.left + unit, box.top + size / 2},
                            {box.left + size / 2 - unit / 2, box.bottom - 2 * unit},
                            {box.right - unit, box.top + unit}};
            for (int dy = 0; dy < unit; ++dy) {
                POINT shifted[3] = {{tick[0].x, tick[0].y + dy}, {tick[1].x, tick[1].y + dy}, {tick[2].x, tick[2].y + dy}};
                Polyline(dc, shifted, 3);
            }
        }
    }
    SelectObject(dc, oldPen);
}

void PaintGroup(HDC dc, RECT r, HWND hwnd, const std::u16string& text)
{
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &extent);
    // The top edge sits half a text height down, so the caption is centred on it: with text 16
    // high the frame starts at 8.
    RECT frame{r.left, r.top + extent.cy / 2, r.right, r.bottom};
    Frame(dc, frame, COLOR_BTNSHADOW);
    if (text.empty())
        return;
    RECT label{r.left + ScaledToScreen(6), r.top, r.left + ScaledToScreen(6) + extent.cx + 2 * ScaledToScreen(2), r.top + extent.cy};
    // Painting over the frame opens a gap for the caption. At 96 dpi a caption 40 wide gets a gap
    // from 6 to 50 and its text starts at 8.
    FillRect(dc, &label, Colours(hwnd, dc));
    InflateRect(&label, -ScaledToScreen(2), 0);
    DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_LEFT | DT_SINGLELINE);
}

void Paint(HWND hwnd, Button* b)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    LONG kind = Kind(hwnd);
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    bool enabled = IsWindowEnabled(hwnd);
    HBRUSH background = Colours(hwnd, dc);
    // PaintPush fills its whole rectangle itself; the other kinds need the parent's background
    // first, since WM_ERASEBKGND erases nothing.
    if (!IsPush(kind))
        FillRect(dc, &r, background);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, b->font ? b->font : GetStockObject(DEFAULT_GUI_FONT));
    std::u16string text = TextOf(hwnd);
    if (kind == BS_GROUPBOX) {
        PaintGroup(dc, r, hwnd, text);
    } else if (IsPush(kind) || (style & BS_PUSHLIKE)) {
        PaintPush(dc, r, b, kind, enabled);
        DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        int size = ScaledToScreen(kBoxDesignSize);
        // Centres the box vertically: 13 pixels in a height of 21 start at 4.
        int top = (r.bottom - r.top - size) / 2;
        RECT box{r.left, top, r.left + size, top + size};
        PaintMark(dc, box, b, IsRadio(kind));
        RECT label{box.right + ScaledToScreen(kTextGap), r.top, r.right, r.bottom};
        DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (b->focused) {
            // DT_CALCRECT measures without drawing and shrinks label to the text. Only its height
            // is then used to centre the focus rectangle: a line of 15 in a height of 21 gives 3
            // to 18.
            DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_CALCRECT);
            int lineHeight = label.bottom - label.top;
            label.top = (r.bottom - r.top - lineHeight) / 2;
            label.bottom = label.top + lineHeight;
            InflateRect(&label, 1, 0);
            DrawFocusRect(dc, &label);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

void Redraw(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
}

LRESULT SetCheck(HWND hwnd, Button* b, WPARAM state)
{
    LONG kind = Kind(hwnd);
    if (!IsRadio(kind) && !IsCheck(kind))
        return 0;
    // Three-state kinds cap the value, so 7 becomes BST_INDETERMINATE; for the others anything but
    // 0 means checked, even BST_INDETERMINATE.
    UINT check = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? UINT(std::min<WPARAM>(state, BST_INDETERMINATE))
                                                              : (state ? BST_CHECKED : BST_UNCHECKED);
    if (check == b->check)
        return 0;
    b->check = check;
    // A checked radio button is the one its group's Tab stop lands on.
    if (IsRadio(kind)) {
        LONG style = GetWindowLongW(hwnd, GWL_STYLE);
        SetWindowLongW(hwnd, GWL_STYLE, check ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
    }
    Redraw(hwnd);
    return 0;
}

// Clears the other automatic radio buttons of the group.
void ClearGroup(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    // The group is walked as a ring, so coming back to hwnd ends the loop, as does null.
    for (HWND other = GetNextDlgGroupItem(parent, hwnd, FALSE); other && other != hwnd;
         other = GetNextDlgGroupItem(parent, other, FALSE)) {
        // Going through BM_SETCHECK lets each button update its own record and give up its Tab
        // stop when it was checked.
        if ((GetWindowLongW(other, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            SendMessageW(other, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void Click(HWND hwnd, Button* b)
{
    // Kinds without a case, such as BS_CHECKBOX, keep their check state; the parent has to change
    // it with BM_SETCHECK.
    switch (Kind(hwnd)) {
    case BS_AUTOCHECKBOX: SetCheck(hwnd, b, b->check ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: SetCheck(hwnd, b, (b->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON:
        SetCheck(hwnd, b, BST_CHECKED);
        ClearGroup(hwnd);
        break;
    }
    // Sent last, so the parent already reads the new check state. Its handler may destroy the
    // button, so b must not be used after this, here or in the callers.
    NotifyParent(hwnd, BN_CLICKED);
}

void SetPushed(HWND hwnd, Button* b, bool pushed)
{
    // Redrawing only on a change keeps stylus moves and key repeats from repainting the button
    // each time.
    if (b->pushed != pushed) {
        b->pushed = pushed;
        Redraw(hwnd);
    }
}

bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT r;
    GetClientRect(hwnd, &r);
    // The macros keep the sign: with the capture, a stylus 5 pixels left of the button gives -5,
    // not 65531.
    return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

LRESULT StylusDown(HWND hwnd, Button* b)
{
    if (Kind(hwnd) == BS_GROUPBOX)
        return 0;
    SetFocus(hwnd);
    SetCapture(hwnd);
    // Set after the focus and capture calls, because a WM_KILLFOCUS or WM_CAPTURECHANGED arriving
    // during them would clear it.
    b->tracking = true;
    SetPushed(hwnd, b, true);
    return 0;
}

LRESULT StylusMove(HWND hwnd, Button* b, LPARAM lParam)
{
    if (b->tracking)
        SetPushed(hwnd, b, Inside(hwnd, lParam));
    return 0;
}

LRESULT StylusUp(HWND hwnd, Button* b, LPARAM lParam)
{
    if (!b->tracking)
        return 0;
    b->tracking = false;
    bool inside = Inside(hwnd, lParam);
    SetPushed(hwnd, b, false);
    // ReleaseCapture brings WM_CAPTURECHANGED, which clears tracking and pushed, so the click
    // depends on the local inside. Releasing before Click also leaves the stylus free for a dialog
    // the parent may open.
    ReleaseCapture();
    if (inside)
        Click(hwnd, b);
    return 0;
}

LRESULT KeyDown(HWND hwnd, Button* b, WPARAM key)
{
    if (key == VK_SPACE)
        SetPushed(hwnd, b, true);
    return 0;
}

LRESULT KeyUp(HWND hwnd, Button* b, WPARAM key)
{
    // Requiring pushed ignores a space bar that went down in another window, or whose press was
    // cancelled by losing the focus.
    if (key != VK_SPACE || !b->pushed)
        return 0;
    SetPushed(hwnd, b, false);
    Click(hwnd, b);
    return 0;
}

LRESULT Focus(HWND hwnd, Button* b, bool focused)
{
    b->focused = focused;
    // Losing the focus cancels a press without a click. The fields are set directly, as Redraw
    // follows anyway.
    if (!focused) {
        b->tracking = false;
        b->pushed = false;
    }
    if (GetWindowLongW(hwnd, GWL_STYLE) & BS_NOTIFY)
        NotifyParent(hwnd, focused ? BN_SETFOCUS : BN_KILLFOCUS);
    Redraw(hwnd);
    return 0;
}

// Tells the dialog manager how to treat the button, such as which push button is the default and
// which buttons are radios.
LRESULT DialogCode(HWND hwnd)
{
    switch (Kind(hwnd)) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    }
    return DLGC_BUTTON;
}

LRESULT State(const Button* b)
{
    // The check value fits below the flags BST_PUSHED, 4, and BST_FOCUS, 8, so checked with the
    // focus gives 9.
    return LRESULT(b->check | (b->pushed ? BST_PUSHED : 0) | (b->focused ? BST_FOCUS : 0));
}

LRESULT SetStyle(HWND hwnd, WPARAM style, LPARAM redraw)
{
    LONG old = GetWindowLongW(hwnd, GWL_STYLE);
    // Replaces only the kind; WS_TABSTOP, BS_NOTIFY and the other style bits survive.
    SetWindowLongW(hwnd, GWL_STYLE, LONG((old & ~BS_TYPEMASK) | (LONG(style) & BS_TYPEMASK)));
    if (redraw)
        Redraw(hwnd);
    return 0;
}

LRESULT SetFont(HWND hwnd, Button* b, HFONT font, BOOL redraw)
{
    b->font = font;
    if (redraw)
        Redraw(hwnd);
    return 0;
}

LRESULT SetText(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = DefWindowProcW(hwnd, WM_SETTEXT, wParam, lParam);
    Redraw(hwnd);
    return result;
}

LRESULT HitTest(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // A group box lets the stylus through to the controls it surrounds.
    return Kind(hwnd) == BS_GROUPBOX ? HTTRANSPARENT : DefWindowProcW(hwnd, WM_NCHITTEST, wParam, lParam);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Button* b = StateOf(hwnd);
    // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no record to
    // work on.
    if (!b && message != WM_NCCREATE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        Buttons().Add(hwnd, std::make_unique<Button>());
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_NCDESTROY: Buttons().Remove(hwnd); return 0;
    case WM_PAINT: Paint(hwnd, b); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return SetText(hwnd, wParam, lParam);
    case WM_SETFONT: return SetFont(hwnd, b, reinterpret_cast<HFONT>(wParam), BOOL(lParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(b->font);
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_NCHITTEST: return HitTest(hwnd, wParam, lParam);
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second of two quick taps arrives as this message; handling it as a press
    // makes both taps click.
    case WM_LBUTTONDBLCLK: return StylusDown(hwnd, b);
    case WM_MOUSEMOVE: return StylusMove(hwnd, b, lParam);
    case WM_LBUTTONUP: return StylusUp(hwnd, b, lParam);
    case WM_CAPTURECHANGED: b->tracking = false; SetPushed(hwnd, b, false); return 0;
    case WM_KEYDOWN: return KeyDown(hwnd, b, wParam);
    case WM_KEYUP: return KeyUp(hwnd, b, wParam);
    case WM_SETFOCUS: return Focus(hwnd, b, true);
    case WM_KILLFOCUS: return Focus(hwnd, b, false);
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case BM_GETCHECK: return LRESULT(b->check);
    case BM_SETCHECK: return SetCheck(hwnd, b, wParam);
    case BM_GETSTATE: return State(b);
    case BM_SETSTATE: SetPushed(hwnd, b, wParam != 0); return 0;
    case BM_SETSTYLE: return SetStyle(hwnd, wParam, lParam);
    case BM_CLICK: Click(hwnd, b); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterButton()
{
    // The table persists between starts of the window system, and this runs at each start.
    Buttons().Purge();
    RegisterControlClass(WC_BUTTON, ButtonProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace qev::user
