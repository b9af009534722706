// The edit control's messages that ask about its lines and characters or
// scroll it: EM_LINEINDEX, EM_LINELENGTH, EM_GETLINE, EM_LINEFROMCHAR,
// EM_POSFROMCHAR, EM_CHARFROMPOS, EM_SCROLL, EM_LINESCROLL and the scroll
// bars' WM_VSCROLL / WM_HSCROLL.
#include <algorithm>

#include "user/editstate.h"

namespace qev::user {

// An index of -1 means the line with the caret; a line that does not exist gives -1.
LRESULT LineIndex(const Edit& e, WPARAM wParam)
{
    int line = int(wParam) == -1 ? e.buffer.LineFromChar(e.caret) : int(wParam);
    return line >= 0 && line < e.buffer.LineCount() ? e.buffer.LineStart(line) : -1;
}

// Takes a character position, not a line number. In "abc\r\ndefg" position 6 lies in the second
// line and gives 4.
LRESULT LineLength(const Edit& e, WPARAM wParam)
{
    int pos = int(wParam);
    if (pos != -1)
        return e.buffer.LineLength(e.buffer.LineFromChar(std::clamp(pos, 0, e.buffer.Length())));
    // The characters of the selection's lines that are not selected.
    int first = e.buffer.LineFromChar(SelStart(e)), last = e.buffer.LineFromChar(SelEnd(e));
    // In "abc\r\ndefg" with 1 to 7 selected, 1 character is left before the selection and 5 + 4 -
    // 7 = 2 after it, so the answer is 3.
    int before = SelStart(e) - e.buffer.LineStart(first);
    int after = e.buffer.LineStart(last) + e.buffer.LineLength(last) - SelEnd(e);
    // A selection may end between '\r' and '\n', beyond its line's characters; the count after it
    // would then be -1.
    return std::max(0, before) + std::max(0, after);
}

LRESULT GetLine(const Edit& e, WPARAM wParam, WCHAR* buffer)
{
    // A single-line edit ignores the line asked for. The capacity is read below before the copy,
    // which overwrites that word.
    int line = e.multiline ? int(wParam) : 0;
    if (!buffer || line < 0 || line >= e.buffer.LineCount())
        return 0;
    // The buffer's first word says how many characters it holds; no zero is added.
    size_t capacity = *reinterpret_cast<const WORD*>(buffer);
    std::u16string_view text = e.buffer.Line(line);
    size_t n = std::min(capacity, text.size());
    std::copy_n(text.begin(), n, buffer);
    return LRESULT(n);
}

// Here -1 means the line where the selection starts, whereas LineIndex takes the caret's.
// Positions past the end give the last line.
LRESULT LineFromChar(const Edit& e, WPARAM wParam)
{
    int pos = int(wParam) == -1 ? SelStart(e) : std::clamp(int(wParam), 0, e.buffer.Length());
    return e.buffer.LineFromChar(pos);
}

LRESULT Scroll(HWND hwnd, Edit& e, int code, int thumb, bool vertical)
{
    if (vertical) {
        int visible = VisibleLines(hwnd, e);
        int before = e.firstLine;
        switch (code) {
        case SB_LINEUP: SetFirstLine(hwnd, e, e.firstLine - 1); break;
        case SB_LINEDOWN: SetFirstLine(hwnd, e, e.firstLine + 1); break;
        case SB_PAGEUP: SetFirstLine(hwnd, e, e.firstLine - visible); break;
        case SB_PAGEDOWN: SetFirstLine(hwnd, e, e.firstLine + visible); break;
        case SB_TOP: SetFirstLine(hwnd, e, 0); break;
        case SB_BOTTOM: SetFirstLine(hwnd, e, e.buffer.LineCount()); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetFirstLine(hwnd, e, thumb); break;
        }
        return MAKELRESULT(WORD(e.firstLine - before), TRUE);
    }
    RECT area = TextArea(hwnd);
    int page = std::max(1, int(area.right - area.left));
    int line = std::max(1, LineHeight(hwnd, e) / 2);
    switch (code) {
    case SB_LINELEFT: SetXOffset(hwnd, e, e.xOffset - line); break;
    // SetXOffset has no right limit, so it is set here: a widest line of 500 pixels in a page of
    // 200 stops at 400, with the text's end in mid-view.
    case SB_LINERIGHT: SetXOffset(hwnd, e, std::min(e.xOffset + line, std::max(0, WidestLine(hwnd, e) - page / 2))); break;
    case SB_PAGELEFT: SetXOffset(hwnd, e, e.xOffset - page); break;
    case SB_PAGERIGHT: SetXOffset(hwnd, e, std::min(e.xOffset + page, std::max(0, WidestLine(hwnd, e) - page / 2))); break;
    case SB_LEFT: SetXOffset(hwnd, e, 0); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetXOffset(hwnd, e, thumb); break;
    }
    return 0;
}

LRESULT LineScroll(HWND hwnd, Edit& e, WPARAM columns, LPARAM lines)
{
    if (!e.multiline)
        return FALSE;
    SetFirstLine(hwnd, e, e.firstLine + int(lines));
    SIZE average{};
    // A column is as wide as an "x" in the edit's font. The old font goes back before the DC is
    // released.
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, e.font ? e.font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc, u"x", 1, &average);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // WPARAM is unsigned; the cast brings back negative columns. With an "x" of 7 pixels, -3
    // scrolls 21 pixels to the left, though not below 0.
    SetXOffset(hwnd, e, e.xOffset + int(INT_PTR(columns)) * average.cx);
    return TRUE;
}

LRESULT PosFromChar(HWND hwnd, Edit& e, WPARAM pos)
{
    // A position equal to the length is valid: it is the place behind the last character, where
    // the caret can stand.
    if (int(pos) < 0 || int(pos) > e.buffer.Length())
        return -1;
    POINT pt = PointOfChar(hwnd, e, int(pos));
    // Characters scrolled out of view have negative coordinates; each is packed as a signed 16-bit
    // word, so the caller must read it back as signed.
    return MAKELRESULT(WORD(SHORT(pt.x)), WORD(SHORT(pt.y)));
}

LRESULT CharFromPos(HWND hwnd, Edit& e, LPARAM lParam)
{
    // The coordinates are read as signed, since a captured mouse can be left of or above the
    // control.
    int pos = CharFromPoint(hwnd, e, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    return MAKELRESULT(WORD(pos), WORD(e.buffer.LineFromChar(pos)));
}

}  // namespace qev::user
