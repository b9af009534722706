// DrawTextW: lines, word wrapping, alignment, & prefixes, ellipses and
// measuring with DT_CALCRECT.
#include <algorithm>
#include <string>
#include <vector>

#include "gdi/raster.h"
#include "gdi/text.h"

using namespace qev::gdi;

namespace {

// Text is stripped of its & marks unless DT_NOPREFIX is set, measured into per-unit advances,
// split into lines, then either reported as a size or painted line by line. DrawTextW drives this:
// Layout owns the displayed text and a Line is only an offset and length into it, so the layout
// must stay alive while lines are painted. The underline index from StripPrefixes counts in the
// same displayed text, so it can be compared directly with a line's range. Tab widths come from
// Layout::Advance both in measuring and in painting, which keeps the two in step.
constexpr int kDefaultTabChars = 8;
const std::u16string kEllipsis = u"...";

struct Line {
    std::size_t start = 0;  // into the displayed text
    std::size_t length = 0;
    int width = 0;
};

// These characters allow a line break on either side without a space; CanBreakBefore relies on it.
bool IsCjk(char16_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0xAC00 && c <= 0xD7AF);
}

// Closing marks that a line may not begin with.
bool NoBreakBefore(char16_t c)
{
    static const std::u16string_view kClosing = u"、。，．・：；？！）」』】〕ー々ゝゞ｡｣､･ﾞﾟｰ)]},.;:?!";
    return kClosing.find(c) != std::u16string_view::npos;
}

class Layout {
public:
    Layout(FontFace& face, std::u16string text, UINT format)
        : text_(std::move(text)), format_(format)
    {
        // With DT_TABSTOP, bits 8 to 15 of the format hold the tab width in characters: 0x0480
        // gives 4. A zero there falls back to the default.
        int tabChars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : kDefaultTabChars;
        // At least 1, because Advance divides by this value.
        tabWidth_ = std::max(1, (tabChars ? tabChars : kDefaultTabChars) * face.aveCharWidth);
        std::vector<char32_t> points;
        std::vector<int> units;
        DecodeUtf16(text_, &points, &units);
        advances_.assign(text_.size(), 0);
        // The unit index moves by the UTF-16 length of each code point, so a pair's whole advance
        // sits on its first half.
        for (std::size_t i = 0, unit = 0; i < points.size(); unit += units[i], ++i)
            advances_[unit] = face.Advance(points[i]);
    }

    const std::u16string& Text() const { return text_; }

    // Width of text_[from, to) starting at the left margin.
    int Width(std::size_t from, std::size_t to) const
    {
        int x = 0;
        for (std::size_t i = from; i < to; ++i)
            x += Advance(i, x);
        return x;
    }

    // x is the distance from the line's left edge, which only a tab depends on. With stops every
    // 48 pixels, a tab at 50 advances 46 and a tab at 48 advances a full 48, never 0.
    int Advance(std::size_t i, int x) const
    {
        if (text_[i] == u'\t' && (format_ & DT_EXPANDTABS))
            return tabWidth_ - x % tabWidth_;
        return advances_[i];
    }

    // The first pass adds a line before it tests for the end, so even empty text gives one line
    // and measures one line high.
    std::vector<Line> Lines(int maxWidth) const
    {
        std::vector<Line> lines;
        bool single = format_ & DT_SINGLELINE;
        std::size_t start = 0;
        while (true) {
            std::size_t end = start;
            if (!single)
                while (end < text_.size() && text_[end] != u'\r' && text_[end] != u'\n')
                    ++end;
            else
                end = text_.size();
            // DT_SINGLELINE wins over DT_WORDBREAK, and CR and LF then stay in the line as
            // ordinary characters.
            if ((format_ & DT_WORDBREAK) && !single)
                Wrap(start, end, maxWidth, lines);
            else
                lines.push_back(Line{start, end - start, Width(start, end)});
            if (end >= text_.size())
                break;
            // CR LF counts as one break: in "a\r\nb" the first line ends at 1 and the next starts
            // at 3.
            start = end + ((text_[end] == u'\r' && end + 1 < text_.size() && text_[end + 1] == u'\n') ? 2 : 1);
        }
        return lines;
    }

private:
    bool CanBreakBefore(std::size_t i, std::size_t from) const
    {
        if (i <= from || NoBreakBefore(text_[i]))
            return false;
        // After blanks the break comes only at the end of the run, so "ab  cd" can break at index
        // 4 but not at 3.
        char16_t before = text_[i - 1];
        if (before == u' ' || before == u'\t')
            return text_[i] != u' ' && text_[i] != u'\t';
        return IsCjk(before) || IsCjk(text_[i]);
    }

    // Fills each line greedily and falls back to the last allowed break. With 10-pixel characters
    // and maxWidth 35, "ab cd" overflows at "d" or earlier: "c" would reach 40, so the line ends
    // at index 3, shows "ab" with width 20, and the next starts at "c".
    void Wrap(std::size_t from, std::size_t to, int maxWidth, std::vector<Line>& lines) const
    {
        std::size_t start = from;
        // The body runs once even for an empty paragraph, so blank lines keep their height.
        do {
            std::size_t lastBreak = start, i = start;
            int x = 0;
            for (; i < to; ++i) {
                if (CanBreakBefore(i, start))
                    lastBreak = i;
                int advance = Advance(i, x);
                bool blank = text_[i] == u' ' || text_[i] == u'\t';
                // Blanks may hang past the edge without forcing a break. The i > start test makes
                // every line take at least one unit, without which the loop would not end.
                if (x + advance > maxWidth && !blank && i > start)
                    break;
                x += advance;
            }
            // A word wider than the line breaks where it overflows.
            std::size_t end = (i < to && lastBreak > start) ? lastBreak : i;
            // Trailing blanks are left out of the line so that centring and right alignment see
            // only the visible text.
            std::size_t visible = end;
            while (visible > start && (text_[visible - 1] == u' ' || text_[visible - 1] == u'\t'))
                --visible;
            // The width is measured again because x may include trailing blanks and text beyond
            // the chosen break.
            lines.push_back(Line{start, visible - start, Width(start, visible)});
            start = end;
            while (start < to && text_[start] == u' ')
                ++start;
        } while (start < to);
    }

    std::u16string text_;
    UINT format_;
    int tabWidth_;
    std::vector<int> advances_;  // per UTF-16 unit; 0 for the second half of a pair
};

// Shortens a line that is too wide and ends it with "...".
std::u16string Ellipsized(FontFace& face, std::u16string_view line, int maxWidth)
{
    std::u16string cut(line);
    int ellipsis = RunWidth(face, kEllipsis);
    // An empty remainder also ends the loop, so a very narrow line still gets the dots even where
    // they do not fit.
    while (!cut.empty() && RunWidth(face, cut) + ellipsis > maxWidth) {
        cut.pop_back();
        // A high surrogate at the end has just lost its low half and must go with it.
        if (!cut.empty() && cut.back() >= 0xD800 && cut.back() <= 0xDBFF)
            cut.pop_back();
    }
    return cut + kEllipsis;
}

}  // namespace

std::u16string qev::gdi::StripPrefixes(std::u16string_view text, int* underline)
{
    std::u16string shown;
    int marked = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            shown += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break;  // a lone & at the end shows nothing
        ++i;
        // Only the first mark is recorded, as an index into the output: "A && &B" shows "A & B"
        // with 4 marked.
        if (text[i] != u'&' && marked < 0)
            marked = static_cast<int>(shown.size());
        shown += text[i];
    }
    if (underline)
        *underline = marked;
    return shown;
}

int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return 0;
    if (!lprc || (!lpchText && cchText != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A negative count means the text is zero-terminated.
    std::size_t length = cchText < 0 ? std::char_traits<char16_t>::length(lpchText) : std::size_t(cchText);
    std::u16string_view raw(lpchText ? lpchText : u"", length);
    int underline = -1;
    std::u16string shown = (format & DT_NOPREFIX) ? std::u16string(raw) : StripPrefixes(raw, &underline);
    // The & characters are still dropped; only the underline is suppressed.
    if (format & DT_HIDEPREFIX)
        underline = -1;
    FontFace& face = FaceOf(*dc);
    RECT& rect = *lprc;
    int maxWidth = std::max<LONG>(rect.right - rect.left, 1);
    Layout layout(face, std::move(shown), format);
    std::vector<Line> lines = layout.Lines(maxWidth);
    int lineHeight = face.height;
    int total = lineHeight * static_cast<int>(lines.size());
    // Measuring keeps the left and top edges and moves the other two, so the rectangle may shrink
    // or grow. Nothing is painted.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines)
            widest = std::max(widest, line.width);
        rect.right = rect.left + widest;
        rect.bottom = rect.top + total;
        return total;
    }
    int y = rect.top;
    if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
        y = rect.top + (rect.bottom - rect.top - lineHeight) / 2;
    else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
        y = rect.bottom - lineHeight;
    RECT limit = dc->ToSurface(rect);
    bool clip = !(format & DT_NOCLIP);
    bool ellipsis = format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS);
    for (const Line& line : lines) {
        std::u16string_view view = std::u16string_view(layout.Text()).substr(line.start, line.length);
        std::u16string text(view);
        int width = line.width;
        if (ellipsis && width > maxWidth) {
            text = Ellipsized(face, view, maxWidth);
            width = RunWidth(face, text);
        }
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.right - rect.left - width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        if (dc->state.bkMode == OPAQUE) {
            RECT box = dc->ToSurface(RECT{x, y, x + width, y + lineHeight});
            if (clip)
                box = RECT{std::max(box.left, limit.left), std::max(box.top, limit.top),
                           std::min(box.right, limit.right), std::min(box.bottom, limit.bottom)};
            FillSpan(TargetOf(*dc), box, PixelOf(dc->state.bkColor));
        }
        RunStyle style;
        style.limit = clip ? &limit : nullptr;
        // The mark belongs to at most one line. If it fell on a blank trimmed by wrapping, no line
        // matches.
        if (underline >= int(line.start) && underline < int(line.start + line.length)) {
            style.underlineFrom = underline - int(line.start);
            // A surrogate pair takes two units, and the underline must span both.
            bool pair = layout.Text()[underline] >= 0xD800 && layout.Text()[underline] <= 0xDBFF;
            style.underlineTo = style.underlineFrom + (pair ? 2 : 1);
        }
        // Tabs split the line into runs placed at their stops.
        std::size_t from = 0;
        int pen = 0;
        // The loop runs one step past the end so that the last run is painted too.
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i < text.size() && !(text[i] == u'\t' && (format & DT_EXPANDTABS)))
                continue;
            RunStyle part = style;
            // PaintRun sees only its own run, so the underline range is shifted to count from the
            // run's start.
            part.underlineFrom -= int(from);
            part.underlineTo -= int(from);
            pen += PaintRun(*dc, x + pen, y, std::u16string_view(text).substr(from, i - from), part);
            // pen is measured from the line's left edge, as in Layout::Width, so alignment does
            // not move the stops.
            if (i < text.size())
                pen += layout.Advance(line.start + i, pen);
            from = i + 1;
        }
        y += lineHeight;
    }
    // The result here includes the offset from the top: a 16-pixel line centred in 40 starts at 12
    // and returns 28.
    if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)))
        return y - rect.top;
    return total;
}
