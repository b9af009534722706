// The view of an edit control: where its characters are, scrolling to the
// caret, its scroll bars, and painting only the lines that show.
#include <algorithm>
#include <vector>

#include "user/classes.h"
#include "user/editstate.h"

namespace qev::user {

namespace {

constexpr int kMargin = 2;  // pixels between the frame and the text

// A DC of the control with its font selected, for measuring.
class FontDC {
public:
    // Without a font of its own the control measures with the same stock font that PaintEdit draws
    // with; the two must agree or the caret would miss the characters.
    FontDC(HWND hwnd, HFONT font) : hwnd_(hwnd), dc_(GetDC(hwnd))
    {
        old_ = SelectObject(dc_, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    }
    ~FontDC()
    {
        // The borrowed font is deselected before the DC goes back. It is not deleted, as this
        // class does not own it.
        SelectObject(dc_, old_);
        ReleaseDC(hwnd_, dc_);
    }
    // A copy would release the same DC a second time.
    FontDC(const FontDC&) = delete;
    FontDC& operator=(const FontDC&) = delete;
    HDC Get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
    HGDIOBJ old_;
};

int Width(HDC dc, std::u16string_view text)
{
    if (text.empty())
        return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), int(text.size()), &size);
    return size.cx;
}

// The top of a line's text in client coordinates.
int LineTop(HWND hwnd, Edit& e, int line)
{
    RECT area = TextArea(hwnd);
    int height = LineHeight(hwnd, e);
    // A single line is centred: a height of 16 in an area of 30 starts 7 pixels down. A line
    // taller than the area starts at its top.
    if (!e.multiline)
        return area.top + std::max(0, (area.bottom - area.top - height) / 2);
    return area.top + (line - e.firstLine) * height;
}

// Finds the gap between characters nearest to x, counted from the line's start, so a click on the
// right half of a character puts the caret behind it.
int Column(HDC dc, std::u16string_view line, int x)
{
    if (x <= 0 || line.empty())
        return 0;
    std::vector<INT> ends(line.size());
    int fit = 0;
    SIZE size{};
    // The extent has no practical limit, so every entry of ends is filled with the width up to and
    // including its character.
    GetTextExtentExPointW(dc, line.data(), int(line.size()), 0x7FFFFFFF, &fit, ends.data(), &size);
    int previous = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        // With ends of 8 and 16, the first middle is 4 and the second 12: x = 3 gives column 0, x
        // = 4 gives 1 and x = 12 gives 2.
        if (x < (previous + ends[i] + 1) / 2)
            return int(i);
        previous = ends[i];
    }
    return int(line.size());
}

// Returns the background brush and, as a side effect, leaves the text colours in the DC, where
// PaintLine finds them. The parent is asked first; the system colours serve when there is no
// parent or it gives no brush.
HBRUSH Colours(HWND hwnd, HDC dc)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    bool readOnly = (style & ES_READONLY) || !IsWindowEnabled(hwnd);
    HWND parent = GetParent(hwnd);
    UINT message = readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageW(parent, message, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
    if (!brush) {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        brush = GetSysColorBrush(COLOR_WINDOW);
    }
    // Comes last so that a disabled edit is grey whatever text colour the parent chose.
    if (!IsWindowEnabled(hwnd))
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    return brush;
}

// One line with the selected part in the highlight colours.
void PaintLine(HDC dc, Edit& e, int line, int x, int y, int height, bool showSelection)
{
    std::u16string_view text = e.buffer.Line(line);
    int start = e.buffer.LineStart(line);
    // The selection is moved to the line's own columns and cut to them. For a line of 5 characters
    // starting at 10, a selection from 12 to 30 becomes 2 to 5; a line outside the selection gets
    // from == to and is drawn plainly.
    int from = std::clamp(SelStart(e) - start, 0, int(text.size()));
    int to = std::clamp(SelEnd(e) - start, 0, int(text.size()));
    if (!showSelection || from == to) {
        ExtTextOutW(dc, x, y, 0, nullptr, text.data(), UINT(text.size()), nullptr);
        return;
    }
    // Kept because the parent may have chosen them; the text after the selection and the lines
    // that follow need them again.
    COLORREF ink = GetTextColor(dc), paper = GetBkColor(dc);
    ExtTextOutW(dc, x, y, 0, nullptr, text.data(), UINT(from), nullptr);
    int selX = x + Width(dc, text.substr(0, size_t(from)));
    int selW = Width(dc, text.substr(size_t(from), size_t(to - from)));
    // The box spans the full line height, and ETO_OPAQUE fills it although the DC's background
    // mode is transparent.
    RECT box{selX, y, selX + selW, y + height};
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    ExtTextOutW(dc, selX, y, ETO_OPAQUE, &box, text.data() + from, UINT(to - from), nullptr);
    SetTextColor(dc, ink);
    SetBkColor(dc, paper);
    ExtTextOutW(dc, selX + selW, y, 0, nullptr, text.data() + to, UINT(text.size()) - UINT(to), nullptr);
}

}  // namespace

// The anchor lies behind the caret when the selection was extended backwards, so code that needs
// the range in order uses this pair.
int SelStart(const Edit& e) { return std::min(e.anchor, e.caret); }
int SelEnd(const Edit& e) { return std::max(e.anchor, e.caret); }

RECT TextArea(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    InflateRect(&r, -kMargin, 0);
    // A client area narrower than both margins would turn the rectangle inside out; it becomes
    // zero pixels wide instead.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

// Measured once and kept. Whoever changes the font must set lineHeight back to 0. The result is at
// least 1 because other methods divide by it.
int LineHeight(HWND hwnd, Edit& e)
{
    if (e.lineHeight == 0) {
        FontDC dc(hwnd, e.font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc.Get(), &metrics);
        e.lineHeight = std::max<int>(1, metrics.tmHeight);
    }
    return e.lineHeight;
}

int VisibleLines(HWND hwnd, Edit& e)
{
    RECT area = TextArea(hwnd);
    // Counts whole lines only: 50 pixels at a height of 16 make 3. At least 1, so that a page
    // scroll still moves in a very low control.
    return std::max(1, (area.bottom - area.top) / LineHeight(hwnd, e));
}

// Continues from the last measurement when the same line is asked for at the same column or
// further on: after 1000 characters, column 1001 measures just one. A smaller column is measured
// from the line's start. This relies on measuredLine being reset when the text before
// measuredColumn changes.
int PrefixWidth(HWND hwnd, Edit& e, int line, int column)
{
    std::u16string_view text = e.buffer.Line(line);
    column = std::clamp(column, 0, int(text.size()));
    FontDC dc(hwnd, e.font);
    int width;
    if (line == e.measuredLine && column >= e.measuredColumn)
        width = e.measuredWidth + Width(dc.Get(), text.substr(size_t(e.measuredColumn), size_t(column - e.measuredColumn)));
    else
        width = Width(dc.Get(), text.substr(0, size_t(column)));
    e.measuredLine = line;
    e.measuredColumn = column;
    e.measuredWidth = width;
    return width;
}

// A position inside a line break gets the end of its line, as PrefixWidth limits the column. The
// point can lie outside the control when the text is scrolled.
POINT PointOfChar(HWND hwnd, Edit& e, int pos)
{
    int line = e.buffer.LineFromChar(pos);
    int x = PrefixWidth(hwnd, e, line, pos - e.buffer.LineStart(line));
    return POINT{TextArea(hwnd).left + x - e.xOffset, LineTop(hwnd, e, line)};
}

int CharFromPoint(HWND hwnd, Edit& e, POINT pt)
{
    int line = 0;
    if (e.multiline) {
        int top = TextArea(hwnd).top;
        // Division rounds towards zero, so points above the area need their own formula, or the
        // line just above would count as the first shown. With a height of 16, 1 to 16 pixels
        // above the top give -1 and 17 give -2.
        int offset = pt.y < top ? -1 - (top - pt.y - 1) / LineHeight(hwnd, e) : (pt.y - top) / LineHeight(hwnd, e);
        line = std::clamp(e.firstLine + offset, 0, e.buffer.LineCount() - 1);
    }
    FontDC dc(hwnd, e.font);
    // Undoes what PointOfChar does to x: the margin comes off and the scrolled pixels are added.
    int x = pt.x - TextArea(hwnd).left + e.xOffset;
    return e.buffer.LineStart(line) + Column(dc.Get(), e.buffer.Line(line), x);
}

int WidestLine(HWND hwnd, Edit& e)
{
    if (e.widest < 0) {
        FontDC dc(hwnd, e.font);
        // Starting from 0 also marks the width as measured, so an empty text is not measured again
        // on the next call.
        e.widest = 0;
        for (int line = 0; line < e.buffer.LineCount(); ++line)
            e.widest = std::max(e.widest, Width(dc.Get(), e.buffer.Line(line)));
    }
    return e.widest;
}

// Must run after the buffer has changed, since start and inserted are looked up in the new text.
void TextChanged(HWND hwnd, Edit& e, int start, int inserted, bool removed)
{
    int first = e.buffer.LineFromChar(start);
    // What was measured of a line holds while the change comes after it.
    if (e.measuredLine >= 0 && (e.measuredLine > first || (e.measuredLine == first && start - e.buffer.LineStart(first) < e.measuredColumn)))
        e.measuredLine = -1;
    // A removal may have shortened the widest line, and finding the next widest takes all lines.
    // That is left to WidestLine, so a run of removals costs one scan at most when the width is
    // next needed.
    if (removed || e.widest < 0) {
        e.widest = -1;
        return;
    }
    int last = e.buffer.LineFromChar(start + inserted);
    // Measuring each touched line to its end leaves the last one in PrefixWidth's store, so the
    // next append to it measures only the new characters.
    for (int line = first; line <= last; ++line)
        e.widest = std::max(e.widest, PrefixWidth(hwnd, e, line, e.buffer.LineLength(line)));
}

void SetFirstLine(HWND hwnd, Edit& e, int line)
{
    // The last page stays full: 100 lines with 10 visible allow 90 as the first line. A text that
    // fits entirely stays at 0.
    int last = std::max(0, e.buffer.LineCount() - VisibleLines(hwnd, e));
    line = e.multiline ? std::clamp(line, 0, std::max(last, 0)) : 0;
    // Without a real move there is neither a repaint nor a notification.
    if (line == e.firstLine)
        return;
    e.firstLine = line;
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, EN_VSCROLL);
}

// Limits the left side only; callers that scroll right set their own bound.
void SetXOffset(HWND hwnd, Edit& e, int x)
{
    x = std::max(0, x);
    if (x == e.xOffset)
        return;
    e.xOffset = x;
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, EN_HSCROLL);
}

void ScrollToCaret(HWND hwnd, Edit& e)
{
    int line = e.buffer.LineFromChar(e.caret);
    int visible = VisibleLines(hwnd, e);
    // Moves by as little as shows the caret's line: it becomes the first line when above the view
    // and the last whole one when below.
    if (line < e.firstLine)
        SetFirstLine(hwnd, e, line);
    else if (line >= e.firstLine + visible)
        SetFirstLine(hwnd, e, line - visible + 1);
    RECT area = TextArea(hwnd);
    int width = area.right - area.left;
    POINT at = PointOfChar(hwnd, e, e.caret);
    int x = at.x - area.left + e.xOffset;  // the caret's distance from the line's start
    // Scrolling goes a quarter of the width beyond the caret, so that typing at the edge does not
    // scroll at each character. With a width of 200, a caret at 200 moves the offset from 0 to 50
    // and shows at 150.
    int step = std::max(1, width / 4);
    if (x < e.xOffset)
        SetXOffset(hwnd, e, std::max(0, x - step));
    else if (x >= e.xOffset + width)
        SetXOffset(hwnd, e, x - width + step);
}

void UpdateScrollBars(HWND hwnd, Edit& e)
{
    LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    if (style & WS_VSCROLL) {
        // A scroll bar with a page stops at maximum - page + 1. For 100 lines and 10 visible that
        // is 99 - 10 + 1 = 90, the same limit as in SetFirstLine.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, e.buffer.LineCount() - 1),
                      UINT(VisibleLines(hwnd, e)), e.firstLine, 0};
        SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
    }
    if (style & WS_HSCROLL) {
        RECT area = TextArea(hwnd);
        // The range reaches at least to the right edge of the present view, since the offset may
        // go beyond the widest line's end and would otherwise be cut by the bar.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0,
                      std::max(WidestLine(hwnd, e), e.xOffset + int(area.right - area.left)),
                      UINT(area.right - area.left), e.xOffset, 0};
        SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
    }
}

void PaintEdit(HWND hwnd, Edit& e)
{
    // Done before anything is measured for drawing, as a bar that appears or goes changes the
    // client area.
    UpdateScrollBars(hwnd, e);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    // Fills the margins too, so it comes before the clipping. Colours also sets the text colours
    // the lines are drawn with.
    FillRect(dc, &client, Colours(hwnd, dc));
    // Selected before the lines are drawn because PaintLine also measures with this DC.
    HGDIOBJ oldFont = SelectObject(dc, e.font ? e.font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    RECT area = TextArea(hwnd);
    // Keeps text scrolled sideways out of the margins.
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    int height = LineHeight(hwnd, e);
    bool showSelection = e.focused || (GetWindowLongW(hwnd, GWL_STYLE) & ES_NOHIDESEL);
    // VisibleLines counts whole lines; one more covers a line cut off at the bottom edge.
    int last = e.multiline ? std::min(e.buffer.LineCount(), e.firstLine + VisibleLines(hwnd, e) + 1) : 1;
    for (int line = e.multiline ? e.firstLine : 0; line < last; ++line)
        PaintLine(dc, e, line, area.left - e.xOffset, LineTop(hwnd, e, line), height, showSelection);
    // The caret is a bar one pixel wide painted over the text, so a caret move shows only after a
    // repaint.
    if (e.focused) {
        POINT at = PointOfChar(hwnd, e, e.caret);
        RECT caret{at.x, at.y, at.x + 1, at.y + height};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

}  // namespace qev::user
