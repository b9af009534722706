// The Pocket PC shell's chrome as far as the window manager draws it: the
// desktop behind every window and the navigation bar at the top of the
// screen showing the active window's title. The work area below the bar is
// where default-sized top-level windows go.
#include <commctrl.h>

#include "gdi/gdi.h"
#include "user/classes.h"
#include "user/content.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr COLORREF kNavBarTop = RGB(0x2B, 0x5C, 0xC8);
constexpr COLORREF kNavBarBottom = RGB(0x0A, 0x2A, 0x80);
constexpr COLORREF kNavBarText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kDesktopColour = RGB(0xFF, 0xFF, 0xFF);
const WCHAR kNavBarClass[] = u"HHTaskBar";
const WCHAR kDesktopClass[] = u"DesktopExplorerWindow";

// Null until InitShell creates the bar; NavBarChanged does nothing before that.
HWND navBar = nullptr;
std::u16string shownTitle;  // the title the bar last drew

// Step 0 gives a and step steps - 1 gives b, each channel mixed in whole numbers. With 5 steps,
// red going from 43 to 10 is at step 2: 43 + (-33 * 2) / 4 = 43 - 16 = 27.
COLORREF Blend(COLORREF a, COLORREF b, int step, int steps)
{
    // With a single step the divisor would be 0, so it falls back to 1.
    auto mix = [&](int ca, int cb) { return ca + (cb - ca) * step / (steps > 1 ? steps - 1 : 1); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// The Start flag: four coloured panes.
void DrawStartFlag(HDC dc, int height)
{
    int size = ScaledToScreen(7);
    int gap = ScaledToScreen(1);
    int left = ScaledToScreen(6);
    // Centres two panes and their gap in the bar. Unscaled, a height of 26 leaves (26 - 14 - 1) /
    // 2 = 5 above the flag.
    int top = (height - 2 * size - gap) / 2;
    const COLORREF panes[] = {RGB(0xF0, 0x40, 0x20), RGB(0x40, 0xC0, 0x30), RGB(0x30, 0x80, 0xF0),
                              RGB(0xF8, 0xC8, 0x20)};
    for (int i = 0; i < 4; ++i) {
        // i % 2 picks the column and i / 2 the row, so pane 2 is the lower left one.
        RECT r{left + (i % 2) * (size + gap), top + (i / 2) * (size + gap), 0, 0};
        r.right = r.left + size;
        r.bottom = r.top + size;
        HBRUSH brush = CreateSolidBrush(panes[i]);
        FillRect(dc, &r, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
}

// No active window gives the same empty string as an untitled one, so callers need no separate
// case for it.
std::u16string ActiveTitle()
{
    Window* active = ActiveWindow();
    return active ? active->text : std::u16string();
}

// The OK button at the right end of the bar, shown while the active window
// asks for one (WS_EX_CAPTIONOKBTN, as SHInitDialog's Done button does);
// a tap sends it IDOK.
constexpr int kOkButtonDesignWidth = 30;
const WCHAR kOkButtonText[] = u"ok";  // lower case on every device, as the shell writes it
// Whether the last paint drew the button; PaintNavBar sets it, and NavBarChanged and the content
// provider compare it with the active window.
bool shownOkButton = false;

bool ActiveHasOkButton()
{
    Window* active = ActiveWindow();
    return active && (active->exStyle & WS_EX_CAPTIONOKBTN);
}

// Drawing, tap test and content report all take the rectangle from here, so what is seen and what
// can be tapped stay the same. The right margin comes out of the design width: 30 - 3 leaves a
// button 27 units wide.
RECT OkButtonRect(const RECT& bar)
{
    return RECT{bar.right - ScaledToScreen(kOkButtonDesignWidth), bar.top + ScaledToScreen(3), bar.right - ScaledToScreen(3), bar.bottom - ScaledToScreen(3)};
}

// Relies on the font, text colour and transparent background that PaintNavBar has set in dc, so it
// must run before the old font goes back.
void DrawOkButton(HDC dc, const RECT& bar)
{
    RECT r = OkButtonRect(bar);
    HBRUSH frame = CreateSolidBrush(kNavBarText);
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
    DrawTextW(dc, kOkButtonText, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TapOkButton(HWND bar, LPARAM lParam)
{
    RECT client;
    GetClientRect(bar, &client);
    RECT r = OkButtonRect(client);
    Window* active = ActiveWindow();
    // The style is asked for again at the tap, not taken from shownOkButton, so a window that has
    // dropped it since the last paint gets no IDOK. The command is posted, so the bar's handler
    // returns before the window acts on it.
    if (active && ActiveHasOkButton() && PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
        PostMessageW(active->hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void PaintNavBar(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // One brush per row, deleted at once so that none pile up. The client area starts at 0, so y
    // serves as the gradient step too.
    for (int y = client.top; y < client.bottom; ++y) {
        RECT line{client.left, y, client.right, y + 1};
        HBRUSH brush = CreateSolidBrush(Blend(kNavBarTop, kNavBarBottom, y, client.bottom));
        FillRect(dc, &line, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    }
    DrawStartFlag(dc, client.bottom);
    // What is drawn is recorded here and at shownOkButton below; NavBarChanged repaints only when
    // the active window no longer matches these records.
    shownTitle = ActiveTitle();
    // The text starts at 26 units, clear of the flag, which ends at 6 + 7 + 1 + 7 = 21.
    RECT text{ScaledToScreen(26), 0, client.right - ScaledToScreen(4), client.bottom};
    HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi::BoldGuiFont()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kNavBarText);
    shownOkButton = ActiveHasOkButton();
    // A long title must end 2 units short of the button, or it would run beneath it.
    if (shownOkButton)
        text.right = OkButtonRect(client).left - ScaledToScreen(2);
    DrawTextW(dc, shownTitle.c_str(), int(shownTitle.size()), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (shownOkButton)
        DrawOkButton(dc, client);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

// What the bar shows the device script: the OK button while it is drawn
// and a tap on it would reach the active window.
class NavBarContent : public user::ContentProvider {
public:
    void Items(HWND hwnd, std::vector<user::VisibleItem>& out) override
    {
        RECT r;
        if (OkButtonOnScreen(hwnd, &r))
            out.push_back(user::VisibleItem{kOkButtonText, r});
    }
    // The OK button as a tool bar's button: it sends IDOK.
    void Describe(HWND hwnd, user::JsonWriter& json) override
    {
        RECT r;
        json.Key("buttons");
        // The array is written even without a button, so the "buttons" key is there in both cases.
        json.BeginArray();
        if (OkButtonOnScreen(hwnd, &r)) {
            json.BeginObject();
            json.Key("command");
            json.Number(IDOK);
            json.Key("enabled");
            json.Bool(true);
            json.Key("state");
            json.Number(TBSTATE_ENABLED);
            json.EndObject();
        }
        json.EndArray();
    }

private:
    static bool OkButtonOnScreen(HWND hwnd, RECT* rect)
    {
        // The two can differ between a change of the active window and the next paint. Requiring
        // both leaves out a button that is not drawn yet and one that TapOkButton would ignore.
        if (!shownOkButton || !ActiveHasOkButton())
            return false;
        RECT client;
        GetClientRect(hwnd, &client);
        *rect = OkButtonRect(client);
        // OkButtonRect works in client coordinates; adding the screen position of the client
        // origin makes them screen coordinates. With the origin at (0, 40), a top of 3 becomes 43.
        POINT origin{0, 0};
        ClientToScreen(hwnd, &origin);
        OffsetRect(rect, origin.x, origin.y);
        return true;
    }
};

LRESULT CALLBACK NavBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: PaintNavBar(hwnd); return 0;
    // PaintNavBar fills every row itself, so a separate erase is not needed.
    case WM_ERASEBKGND: return 1;
    // DefWindowProcW would destroy the window on WM_CLOSE, so the message stops here; DesktopProc
    // does the same.
    case WM_CLOSE: return 0;
    case WM_LBUTTONUP: TapOkButton(hwnd, lParam); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

// The desktop's only drawing is its background, done on WM_ERASEBKGND with the DC passed in
// wParam; painting itself is left to DefWindowProcW.
LRESULT CALLBACK DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        HBRUSH brush = CreateSolidBrush(kDesktopColour);
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
        return 1;
    }
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

RECT WorkArea()
{
    const gdi::Surface& screen = gdi::Screen();
    return RECT{0, gdi::NavBarHeight(), screen.width, screen.height};
}

void InitShell()
{
    const gdi::Surface& screen = gdi::Screen();
    // Both classes must be registered before FindClass and CreateWindowExW below look them up by
    // name.
    RegisterSystemClass(kDesktopClass, DesktopProc, 0, nullptr);
    RegisterSystemClass(kNavBarClass, NavBarProc, 0, nullptr);
    // Never freed, so the registered pointer stays valid until the process ends, and a repeated
    // call registers the same object.
    static NavBarContent& content = *new NavBarContent;
    user::RegisterContentProvider(kNavBarClass, &content);
    // The desktop does not go through CreateWindowExW, so its class, procedure and rectangles are
    // filled in by hand. The full-screen update region and the erase flag leave all of it waiting
    // to be drawn.
    Window& desktop = Desktop();
    desktop.cls = FindClass(nullptr, kDesktopClass);
    desktop.proc = DesktopProc;
    desktop.rect = desktop.client = RECT{0, 0, screen.width, screen.height};
    desktop.update = gdi::Region(desktop.rect);
    desktop.erase = true;
    // WS_EX_NOACTIVATE keeps a tap on the bar from making the bar the active window, whose title
    // and OK button it is meant to show. SW_SHOWNA below shows it without activating it either.
    navBar = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kNavBarClass, u"", WS_POPUP, 0, 0, screen.width,
                             gdi::NavBarHeight(), nullptr, nullptr, nullptr, nullptr);
    if (Window* bar = Peek(navBar)) {
        bar->shell = true;
        ShowWindow(navBar, SW_SHOWNA);
    }
    shownTitle.clear();
}

void NavBarChanged()
{
    // Switching between two windows with the same title and the same button state costs no
    // repaint.
    if (navBar && Peek(navBar) && (ActiveTitle() != shownTitle || ActiveHasOkButton() != shownOkButton))
        InvalidateRect(navBar, nullptr, FALSE);
}

}  // namespace qev::user

using namespace qev::user;

HWND GetDesktopWindow()
{
    EnsureWindowSystem();
    return Desktop().hwnd;
}

BOOL SystemParametersInfoW(UINT uiAction, UINT, PVOID pvParam, UINT)
{
    EnsureWindowSystem();
    // A null pvParam and any other action share the failure path below.
    if (uiAction == SPI_GETWORKAREA && pvParam) {
        *static_cast<RECT*>(pvParam) = WorkArea();
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
