// The "Static" control: a text aligned left, centred or right (wrapped at
// word boundaries unless SS_LEFTNOWORDWRAP, & prefixes unless
// SS_NOPREFIX), or an icon. It lets the stylus through unless SS_NOTIFY.
#include <memory>
#include <string>

#include "user/classes.h"
#include "user/statetable.h"

namespace qev::user {

namespace {

struct Static {
    HFONT font = nullptr;  // WM_SETFONT; the system font when none
    HICON icon = nullptr;  // SS_ICON: the icon shown
};

// Allocated once and never freed, so no static destructor can take the table away while a window
// still uses it.
StateTable<Static>& Statics()
{
    static StateTable<Static>& statics = *new StateTable<Static>;
    return statics;
}

// Null before WM_NCCREATE and after WM_NCDESTROY; StaticProc checks for that.
Static* StateOf(HWND hwnd)
{
    return Statics().Find(hwnd);
}

// The default case takes SS_LEFT and every type without a case of its own. SS_CENTER with
// SS_NOPREFIX gives DT_NOPREFIX | DT_CENTER | DT_WORDBREAK. Icons do not get here, since Paint
// branches first.
UINT TextFormat(LONG style)
{
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: return format | DT_CENTER | DT_WORDBREAK;
    case SS_RIGHT: return format | DT_RIGHT | DT_WORDBREAK;
    case SS_LEFTNOWORDWRAP: return format | DT_LEFT | DT_SINGLELINE;
    default: return format | DT_LEFT | DT_WORDBREAK;
    }
}

HBRUSH Colours(HWND hwnd, HDC dc)
{
    HWND parent = GetParent(hwnd);
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, WM_CTLCOLORSTATIC,
                                                                reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
    // With no parent, or no brush from it, text colour, background colour and brush all come from
    // the system set, so that they match.
    if (!brush) {
        SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
        SetBkColor(dc, GetSysColor(COLOR_STATIC));
        brush = GetSysColorBrush(COLOR_STATIC);
    }
    return brush;
}

void Paint(HWND hwnd, Static* st)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    // Colours must run before the text is drawn, since the parent may set the text colour in dc
    // while it answers. The fill covers the whole client area, which is why WM_ERASEBKGND can just
    // return 1.
    FillRect(dc, &r, Colours(hwnd, dc));
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if ((style & SS_TYPEMASK) == SS_ICON) {
        // Zero width and height with DI_DEFAULTSIZE mean the system icon size. With no icon set,
        // only the background shows.
        if (st->icon)
            DrawIconEx(dc, 0, 0, st->icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
    } else {
        int length = GetWindowTextLengthW(hwnd);
        // One unit more than the length, for the terminator GetWindowTextW writes; an empty text
        // still gets a buffer of one.
        std::u16string text(size_t(length) + 1, u'\0');
        GetWindowTextW(hwnd, text.data(), length + 1);
        // Comes after Colours, so that grey replaces whatever text colour the parent chose.
        if (!IsWindowEnabled(hwnd))
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkMode(dc, TRANSPARENT);
        HGDIOBJ old = SelectObject(dc, st->font ? st->font : GetStockObject(DEFAULT_GUI_FONT));
        DrawTextW(dc, text.c_str(), length, &r, TextFormat(style));
        // Puts the previous font back, so the program's own font is not left selected in the DC.
        SelectObject(dc, old);
    }
    EndPaint(hwnd, &ps);
}

// The old icon is handed back and not destroyed, so it stays the caller's to free.
LRESULT SetIcon(HWND hwnd, Static* st, HICON icon)
{
    HICON old = st->icon;
    st->icon = icon;
    InvalidateRect(hwnd, nullptr, TRUE);
    return reinterpret_cast<LRESULT>(old);
}

// The handle is kept as given and never deleted here. The caller still owns the font and must keep
// it alive while the control may paint with it.
LRESULT SetFont(HWND hwnd, Static* st, HFONT font, BOOL redraw)
{
    st->font = font;
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT SetText(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // The new text has to be stored before the repaint, because Paint reads it back with
    // GetWindowTextW.
    LRESULT result = DefWindowProcW(hwnd, WM_SETTEXT, wParam, lParam);
    InvalidateRect(hwnd, nullptr, TRUE);
    return result;
}

LRESULT Tap(HWND hwnd, WORD code)
{
    if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY)
        NotifyParent(hwnd, code);
    return 0;
}

LRESULT HitTest(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    // HTTRANSPARENT passes the hit on to the window beneath, so a plain label does not swallow
    // taps meant for its parent.
    if (!(GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY))
        return HTTRANSPARENT;
    return DefWindowProcW(hwnd, WM_NCHITTEST, wParam, lParam);
}

LRESULT Create(HWND hwnd)
{
    Statics().Add(hwnd, std::make_unique<Static>());
    return TRUE;
}

void Destroy(HWND hwnd)
{
    Statics().Remove(hwnd);
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Static* st = StateOf(hwnd);
    // Past this check only WM_NCCREATE can have a null st, and its case does not use it; every
    // other case may use st freely.
    if (!st && message != WM_NCCREATE)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    // The state is added before the default handling, so a message sent from there already finds
    // it.
    case WM_NCCREATE: Create(hwnd); return DefWindowProcW(hwnd, message, wParam, lParam);
    // This frees what st points to, so nothing may touch st afterwards.
    case WM_NCDESTROY: Destroy(hwnd); return 0;
    case WM_PAINT: Paint(hwnd, st); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: return SetText(hwnd, wParam, lParam);
    case WM_SETFONT: return SetFont(hwnd, st, reinterpret_cast<HFONT>(wParam), BOOL(lParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(st->font);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_NCHITTEST: return HitTest(hwnd, wParam, lParam);
    case WM_LBUTTONDOWN: return Tap(hwnd, STN_CLICKED);
    case WM_LBUTTONDBLCLK: return Tap(hwnd, STN_DBLCLK);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETICON: return SetIcon(hwnd, st, reinterpret_cast<HICON>(wParam));
    case STM_GETICON: return reinterpret_cast<LRESULT>(st->icon);
    // Only icons are kept; another image type answers 0 and leaves the current icon alone.
    case STM_SETIMAGE: return wParam == IMAGE_ICON ? SetIcon(hwnd, st, reinterpret_cast<HICON>(lParam)) : 0;
    case STM_GETIMAGE: return wParam == IMAGE_ICON ? reinterpret_cast<LRESULT>(st->icon) : 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterStatic()
{
    // Clears out states whose windows are gone before the class is used again.
    Statics().Purge();
    RegisterControlClass(WC_STATIC, StaticProc, CS_GLOBALCLASS | CS_DBLCLKS);
}

}  // namespace qev::user
