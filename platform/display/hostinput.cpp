// Input that a desktop window brings beyond the stylus and the keys: the
// mouse wheel, which scrolls the control under the pointer through its own
// scroll messages, and an input method's pre-edit text, shown at the caret
// of the focused edit until it is committed.
#include "display/hostinput.h"

#include <algorithm>

#include <commctrl.h>

#include "crt/casefold.h"
#include "gdi/gdi.h"

namespace qev::display {

namespace {

constexpr int kLinesPerNotch = 3;           // as a desktop scrolls a list
constexpr COLORREF kPreeditBack = RGB(255, 255, 225);
constexpr COLORREF kPreeditText = RGB(0, 0, 0);

std::u16string& Preedit()
{
    static std::u16string& text = *new std::u16string;
    return text;
}

bool IsEdit(HWND hwnd)
{
    WCHAR name[32];
    int length = GetClassNameW(hwnd, name, 32);
    const char16_t edit[] = u"Edit";
    if (length != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (crt::FoldCase(name[i]) != crt::FoldCase(edit[i]))
            return false;
    }
    return true;
}

// The caret of an edit on the screen: the top left of the character it
// stands before, or just after the last one at the end of the text.
bool CaretPoint(HWND edit, POINT* point)
{
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
    LRESULT at = SendMessageW(edit, EM_POSFROMCHAR, end, 0);
    if (at == -1 && end > 0) {
        at = SendMessageW(edit, EM_POSFROMCHAR, end - 1, 0);
        if (at == -1)
            return false;
        WCHAR text[2] = {};
        int length = GetWindowTextLengthW(edit);
        std::u16string all(size_t(length) + 1, u'\0');
        GetWindowTextW(edit, all.data(), length + 1);
        text[0] = end - 1 < all.size() ? all[end - 1] : u' ';
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
        SIZE size = gdi::MeasureText(font ? font : gdi::DefaultGuiFont(), text);
        *point = POINT{short(LOWORD(at)) + size.cx, short(HIWORD(at))};
    } else if (at == -1) {
        RECT rect;
        SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
        *point = POINT{rect.left, rect.top};
    } else {
        *point = POINT{short(LOWORD(at)), short(HIWORD(at))};
    }
    ClientToScreen(edit, point);
    return true;
}

}  // namespace

void ScrollUnder(POINT screenPoint, int notchesDown, int notchesRight)
{
    HWND hit = WindowFromPoint(screenPoint);
    HWND target = hit;
    // The nearest window that scrolls: the control itself, or the one it
    // is a part of (a list view's header, an edit in a dialog).
    while (target && !(GetWindowLongW(target, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)))
        target = GetParent(target);
    if (!target)
        target = hit;
    if (!target)
        return;
    auto post = [target](UINT message, WPARAM code, int notches) {
        if (notches == 0)
            return;
        for (int i = 0; i < std::abs(notches) * kLinesPerNotch; ++i)
            PostMessageW(target, message, code, 0);
        PostMessageW(target, message, SB_ENDSCROLL, 0);
    };
    post(WM_VSCROLL, notchesDown > 0 ? SB_LINEDOWN : SB_LINEUP, notchesDown);
    post(WM_HSCROLL, notchesRight > 0 ? SB_LINERIGHT : SB_LINELEFT, notchesRight);
}

void SetPreeditText(const std::u16string& text)
{
    Preedit() = text;
}

const std::u16string& PreeditText()
{
    return Preedit();
}

void DrawPreedit(std::vector<std::uint32_t>& pixels, int width, int height)
{
    HWND focus = GetFocus();
    POINT caret;
    if (Preedit().empty() || !focus || !IsEdit(focus) || !CaretPoint(focus, &caret))
        return;
    gdi::Surface surface;
    surface.width = width;
    surface.height = height;
    surface.pixels = std::move(pixels);
    HDC dc = gdi::CreateDeviceContext(&surface, POINT{0, 0}, gdi::Region(RECT{0, 0, width, height}));
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(focus, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : gdi::DefaultGuiFont());
    SIZE size = gdi::MeasureText(font ? font : gdi::DefaultGuiFont(), Preedit());
    // The text being composed, on a pale ground and underlined, as input
    // methods show it where it will go.
    RECT box{caret.x, caret.y, caret.x + size.cx + 2, caret.y + size.cy + 1};
    SetBkColor(dc, kPreeditBack);
    SetTextColor(dc, kPreeditText);
    ExtTextOutW(dc, caret.x + 1, caret.y, ETO_OPAQUE, &box, Preedit().c_str(), UINT(Preedit().size()), nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, kPreeditText);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, box.left, box.bottom - 1, nullptr);
    LineTo(dc, box.right, box.bottom - 1);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, old);
    gdi::ReleaseDeviceContext(dc);
    pixels = std::move(surface.pixels);
}

}  // namespace qev::display
