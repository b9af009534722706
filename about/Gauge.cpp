/*
 * Draws a gauge in layers: an empty strip over the whole bar, a coloured strip over the filled
 * part, then the text twice for its shadow. The caller passes the colour column separately from
 * the percentage, normally after asking LevelColumn for it. Positions and sizes arrive in pixels;
 * only the font height is scaled here.
 */
#include "about/Gauge.h"

#include <iterator>

#include "app/AppValues.h"
#include "framework/FFont.h"
#include "resources/Bitmaps.h"

namespace {

constexpr int kStripHeight = 64;  // rows of the gauge bitmap
constexpr int kFontHeight = 12;   // design units
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kShadow = RGB(255, 255, 255);

// The colour of each quarter, and of a full gauge.
constexpr int kLevelColumns[] = {kGaugeRed, kGaugeOrange, kGaugeGreen, kGaugeBlue, kGaugeBlue};

}  // namespace

int LevelColumn(int percent)
{
    if (percent < 0 || percent > 100)
        return kGaugeRed;
    // Integer division picks the quarter: 24 gives entry 0 (red), 25 gives entry 1 (orange), and
    // 100 gives entry 4, which is why the table has a fifth entry.
    return kLevelColumns[percent / 25];
}

void DrawGradientStrip(HDC dc, int x, int y, int width, int height, int column)
{
    HBITMAP strip = LoadBitmapW(AppInstance, MAKEINTRESOURCEW(IDB_GAUGE));
    if (!strip)
        return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, strip);
    StretchBlt(dc, x, y, width, height, source, column, 0, 1, kStripHeight, SRCCOPY);
    // The bitmap has to leave the DC first, because DeleteObject fails on one that is still
    // selected.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(strip);
}

void DrawGauge(HDC dc, int x, int y, int width, int height, int column, int percent, const WCHAR* text)
{
    int saved = SaveDC(dc);
    DrawGradientStrip(dc, x, y, width, height, kGaugeEmpty);
    FFont font;
    font.Create(-ScaleY(kFontHeight), 0, 0, nullptr);
    SelectObject(dc, font.Font());
    // A level such as 255 leaves the bar empty and, when text is null, without a figure.
    bool known = percent >= 0 && percent <= 100;
    if (known)
        DrawGradientStrip(dc, x, y, width * percent / 100, height, column);
    WCHAR figure[16] = u"";
    if (!text) {
        if (known)
            _snwprintf(figure, std::size(figure), u"%d%%", percent);
        text = figure;
    }
    SetBkMode(dc, TRANSPARENT);
    constexpr UINT kFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
    RECT box = {x + 1, y + 1, x + width + 1, y + height + 1};
    SetTextColor(dc, kShadow);
    DrawTextW(dc, text, -1, &box, kFormat);
    OffsetRect(&box, -1, -1);
    SetTextColor(dc, kText);
    DrawTextW(dc, text, -1, &box, kFormat);
    // The state goes back before the font is deleted, so the DC never
    // holds a deleted font.
    RestoreDC(dc, saved);
}
