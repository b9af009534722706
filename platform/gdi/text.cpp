// Text output and measurement: ExtTextOutW, extents and metrics.
#include <algorithm>
#include <utility>

#include "gdi/raster.h"
#include "gdi/text.h"

namespace qev::gdi {

namespace {

constexpr WCHAR kFirstChar = 0x20;
constexpr WCHAR kLastChar = 0xFFFC;
constexpr WCHAR kDefaultChar = 0x1F;
constexpr BYTE kVariablePitch = 0x01;  // the documented inverted meaning of TMPF_FIXED_PITCH
constexpr BYTE kOutlineFont = 0x02 | 0x04;

}  // namespace

FontFace& FaceOf(Dc& dc)
{
    // Assumes that a DC has a font selected at all times; there is no null check. The reference
    // belongs to that font and must not be kept beyond it.
    return *dc.state.font.object->face;
}

int RunWidth(FontFace& face, std::u16string_view text)
{
    std::vector<char32_t> points;
    // Decoding first makes a surrogate pair count as one character with one advance. The advances
    // are simply added, without kerning.
    DecodeUtf16(text, &points);
    int width = 0;
    for (char32_t c : points)
        width += face.Advance(c);
    return width;
}

int PaintRun(Dc& dc, int x, int y, std::u16string_view text, const RunStyle& style)
{
    FontFace& face = FaceOf(dc);
    const LOGFONTW& log = dc.state.font.object->log;
    std::vector<char32_t> points;
    std::vector<int> units;
    // points and units run in parallel: units[i] is the number of UTF-16 units that points[i] came
    // from. It is needed because dx and the underline range are indexed by unit, not by character.
    DecodeUtf16(text, &points, &units);
    Target target = TargetOf(dc);
    std::uint32_t pixel = PixelOf(dc.state.textColor);
    // Only the starting point is mapped to the surface; from here on the pen moves in surface
    // pixels.
    POINT origin = dc.ToSurface(x, y);
    // With no limit given, a rectangle of about 16.7 million pixels each way stands in, so the
    // clipping code needs no special case.
    RECT limit = style.limit ? *style.limit : RECT{-(1 << 24), -(1 << 24), 1 << 24, 1 << 24};
    int baseline = origin.y + face.ascent;
    int pen = origin.x;
    int underlineLeft = 0, underlineRight = 0;
    bool underlineStarted = false;
    // unit must be advanced before i, as it adds the size of the character just drawn. The comma
    // operator guarantees that order.
    for (std::size_t i = 0, unit = 0; i < points.size(); unit += units[i], ++i) {
        const Glyph& glyph = face.GlyphOf(points[i]);
        // Glyphs without pixels, such as a space, skip the blending but still move the pen below.
        if (glyph.width > 0)
            BlendCoverage(target, pen + glyph.left, baseline - glyph.top, glyph.coverage.data(), glyph.width,
                          glyph.height, glyph.width, pixel, limit);
        int advance = glyph.advance;
        if (style.dx) {
            advance = 0;
            // A surrogate pair owns two dx entries, and both are added. This keeps the pen in step
            // with callers that total dx over all units, as ExtTextOutW does.
            for (int k = 0; k < units[i]; ++k)
                advance += style.dx[unit + k];
        }
        bool underlined = int(unit) >= style.underlineFrom && int(unit) < style.underlineTo;
        if (underlined && !underlineStarted) {
            underlineLeft = pen;
            underlineStarted = true;
        }
        pen += advance;
        if (underlined)
            underlineRight = pen;
    }
    auto line = [&](int left, int right, int top) {
        RECT r{std::max<LONG>(left, limit.left), std::max<LONG>(top, limit.top),
               std::min<LONG>(right, limit.right), std::min<LONG>(top + face.lineThickness, limit.bottom)};
        FillSpan(target, r, pixel);
    };
    if (underlineStarted && underlineRight > underlineLeft)
        line(underlineLeft, underlineRight, baseline + face.underlinePosition - 1);
    if (log.lfUnderline)
        line(origin.x, pen, baseline + face.underlinePosition - 1);
    // The strike-out line lies a third of the ascent above the baseline: 4 pixels up for an ascent
    // of 12.
    if (log.lfStrikeOut)
        line(origin.x, pen, baseline - face.ascent / 3);
    return pen - origin.x;
}

void FillMetrics(const Font& font, TEXTMETRICW* tm)
{
    const FontFace& face = *font.face;
    *tm = TEXTMETRICW{};
    tm->tmHeight = face.height;
    tm->tmAscent = face.ascent;
    tm->tmDescent = face.descent;
    // The part of the cell height beyond the nominal size, held at 0 for faces whose cell is
    // smaller: height 15 at pixel size 13 gives 2.
    tm->tmInternalLeading = std::max(0, face.height - face.pixelSize);
    tm->tmExternalLeading = 0;
    tm->tmAveCharWidth = face.aveCharWidth;
    tm->tmMaxCharWidth = face.maxCharWidth;
    // A LOGFONTW weight of 0 means "don't care", so a real weight is reported instead.
    tm->tmWeight = font.log.lfWeight ? font.log.lfWeight : FW_NORMAL;
    tm->tmDigitizedAspectX = ScreenDpi();
    tm->tmDigitizedAspectY = ScreenDpi();
    tm->tmFirstChar = kFirstChar;
    tm->tmLastChar = kLastChar;
    tm->tmDefaultChar = kDefaultChar;
    tm->tmBreakChar = u' ';
    tm->tmItalic = font.log.lfItalic;
    tm->tmUnderlined = font.log.lfUnderline;
    tm->tmStruckOut = font.log.lfStrikeOut;
    // The low four bits hold the pitch and technology flags, the high four the family: 0x36 for a
    // fixed-pitch face, 0x27 for a variable one.
    tm->tmPitchAndFamily = face.fixedPitch ? BYTE(kOutlineFont | FF_MODERN) : BYTE(kVariablePitch | kOutlineFont | FF_SWISS);
    tm->tmCharSet = font.log.lfCharSet == SHIFTJIS_CHARSET ? SHIFTJIS_CHARSET : ANSI_CHARSET;
}

bool FontMetrics(HFONT handle, TEXTMETRICW* metrics)
{
    Font* font = Get<Font>(AsObject(handle), Kind::Font);
    if (!font || !metrics)
        return false;
    FillMetrics(*font, metrics);
    return true;
}

SIZE MeasureText(HFONT handle, std::u16string_view text)
{
    Font* font = Get<Font>(AsObject(handle), Kind::Font);
    if (!font)
        return SIZE{};
    // The height is the face's even for empty text, so a zero height tells the caller that the
    // handle was not a font.
    return SIZE{RunWidth(*font->face, text), font->face->height};
}

}  // namespace qev::gdi

using namespace qev::gdi;

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c, const INT* lpDx)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    // No text is acceptable only when a rectangle comes with it or neither rectangle option is
    // set. With text but no rectangle, both options are ignored.
    if ((!lpString && c > 0) || ((options & (ETO_OPAQUE | ETO_CLIPPED)) && !lprect && c == 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Target target = TargetOf(*dc);
    std::uint32_t bk = PixelOf(dc->state.bkColor);
    RECT clipRect{};
    bool clipped = (options & ETO_CLIPPED) && lprect;
    if (lprect)
        clipRect = dc->ToSurface(*lprect);
    // Done before the empty-text return, so a call with c == 0 and ETO_OPAQUE works as a plain
    // rectangle fill. It does not depend on bkMode.
    if ((options & ETO_OPAQUE) && lprect)
        FillSpan(target, clipRect, bk);
    if (c == 0)
        return TRUE;
    std::u16string_view text(lpString, c);
    FontFace& face = FaceOf(*dc);
    int width = 0;
    // The width has to equal the distance PaintRun will move the pen, or alignment and background
    // box would not match the glyphs.
    if (lpDx)
        for (UINT i = 0; i < c; ++i)
            width += lpDx[i];
    else
        width = RunWidth(face, text);
    // The point names the text's left, centre or right, and its top, baseline or bottom.
    UINT align = dc->state.textAlign;
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE the TA_BOTTOM bit, so the wider value
    // is compared in full first. With x = 100 and width 41, centred text starts at 80 and
    // right-aligned text at 59.
    int left = (align & TA_CENTER) == TA_CENTER ? x - width / 2 : (align & TA_RIGHT) ? x - width : x;
    int top = (align & TA_BASELINE) == TA_BASELINE ? y - face.ascent : (align & TA_BOTTOM) ? y - face.height : y;
    // Left-aligned text leaves the position at its right end and right-aligned text at its left
    // end, so the next run continues from there; centred text does not move it.
    if (align & TA_UPDATECP)
        dc->state.position.x = (align & TA_CENTER) == TA_CENTER ? x : (align & TA_RIGHT) ? left : left + width;
    x = left;
    y = top;
    // This fills only the text's own cell and is separate from the ETO_OPAQUE rectangle above. It
    // must precede PaintRun, which draws no background.
    if (dc->state.bkMode == OPAQUE) {
        RECT box = dc->ToSurface(RECT{x, y, x + width, y + face.height});
        if (clipped)
            box = RECT{std::max(box.left, clipRect.left), std::max(box.top, clipRect.top),
                       std::min(box.right, clipRect.right), std::min(box.bottom, clipRect.bottom)};
        FillSpan(target, box, bk);
    }
    RunStyle style;
    style.dx = lpDx;
    style.limit = clipped ? &clipRect : nullptr;
    PaintRun(*dc, x, y, text, style);
    return TRUE;
}

UINT SetTextAlign(HDC hdc, UINT align)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return GDI_ERROR;
    // Right and bottom alignment survive this mask, because their bits lie inside TA_CENTER and
    // TA_BASELINE. Other bits are dropped.
    return std::exchange(dc->state.textAlign, align & (TA_UPDATECP | TA_CENTER | TA_BASELINE));
}

UINT GetTextAlign(HDC hdc)
{
    Dc* dc = GetDc(hdc);
    return dc ? dc->state.textAlign : GDI_ERROR;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    if (!psizl || c < 0 || (!lpString && c > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontFace& face = FaceOf(*dc);
    // Empty text may come with a null pointer, so no view is built for it; the height is still
    // reported.
    psizl->cx = c ? RunWidth(face, std::u16string_view(lpString, c)) : 0;
    psizl->cy = face.height;
    return TRUE;
}

BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR lpszString, int cchString, int nMaxExtent, LPINT lpnFit, LPINT lpnDx,
                           LPSIZE lpSize)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    if (!lpSize || cchString < 0 || (!lpszString && cchString > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FontFace& face = FaceOf(*dc);
    std::vector<char32_t> points;
    std::vector<int> units;
    DecodeUtf16(std::u16string_view(lpszString ? lpszString : u"", cchString), &points, &units);
    int width = 0, fit = 0, unit = 0;
    bool fitting = true;
    for (std::size_t i = 0; i < points.size(); ++i) {
        width += face.Advance(points[i]);
        // Once a character fails to fit, none after it is counted. Advances of 6, 6 and 6 with a
        // limit of 13 give a fit of 2, while the reported width stays 18. A negative limit means
        // no limit.
        if (fitting && (nMaxExtent < 0 || width <= nMaxExtent))
            fit += units[i];
        else
            fitting = false;
        // Entries are running totals, not single advances: 6, 12, 18. Both units of a surrogate
        // pair receive the same total.
        for (int k = 0; k < units[i]; ++k, ++unit)
            if (lpnDx)
                lpnDx[unit] = width;
    }
    if (lpnFit)
        *lpnFit = fit;
    lpSize->cx = width;
    lpSize->cy = face.height;
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return FALSE;
    if (!lptm) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    FillMetrics(*dc->state.font.object, lptm);
    return TRUE;
}

int GetTextFaceW(HDC hdc, int c, LPWSTR lpName)
{
    Dc* dc = GetDc(hdc);
    if (!dc)
        return 0;
    const WCHAR* face = dc->state.font.object->log.lfFaceName;
    int length = 0;
    // Bounded by LF_FACESIZE, since the name may fill its array without a terminator.
    while (length < LF_FACESIZE && face[length])
        ++length;
    // The size query counts the terminator, whereas the copying path returns the characters
    // without it: "Tahoma" gives 7 here, but 3 when copied as "Tah" into a buffer of 4.
    if (!lpName)
        return length + 1;
    if (c <= 0)
        return 0;
    int n = std::min(length, c - 1);
    std::copy(face, face + n, lpName);
    lpName[n] = 0;
    return n;
}
