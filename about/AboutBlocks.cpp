#include "about/AboutBlocks.h"

#include "about/Gauge.h"
#include "app/AppValues.h"
#include "framework/FFont.h"

namespace {

constexpr int kFontHeight = 12;  // design units, for all three fonts
constexpr LONG kLabelWeight = 600;
constexpr COLORREF kLabelColour = 0x8B0000;  // dark blue
constexpr COLORREF kSizeColour = 0;          // black
constexpr ULONGLONG kKilo = 1024;
constexpr ULONGLONG kMega = 1024 * 1024;

// Where the parts of a block lie, in design units from its corner.
constexpr int kIconTop = 4;
constexpr int kTextLeft = 40;
constexpr int kGaugeTop = 14;
constexpr int kGaugeWidth = 160;
constexpr int kGaugeHeight = 16;
constexpr int kSizeTop = 30;
constexpr int kSizeBottom = 42;
constexpr int kSizeMiddle = 120;
constexpr int kRight = 200;
// The label may run past the gauge to the page's edge: bold, the longest
// one is wider than the gauge.
constexpr int kLabelRight = 228;

// A rectangle of design units in pixels.
RECT Scaled(int left, int top, int right, int bottom)
{
    return {ScaleX(left), ScaleY(top), ScaleX(right), ScaleY(bottom)};
}

// The icon resource made the system's large-icon size, drawn at (x, y + 4).
void DrawBlockIcon(HDC dc, int x, int y, UINT id)
{
    HICON loaded = LoadIconW(AppInstance, MAKEINTRESOURCEW(id));
    if (!loaded)
        return;
    HICON icon = static_cast<HICON>(
        CopyImage(loaded, IMAGE_ICON, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    // LoadIconW's icon is shared: only the copy is this block's to destroy.
    DrawIconEx(dc, ScaleX(x), ScaleY(y + kIconTop), icon ? icon : loaded, 0, 0, 0, nullptr, DI_NORMAL);
    if (icon)
        DestroyIcon(icon);
}

// The block's label in the bold font, dark blue, above the gauge.
void DrawBlockLabel(HDC dc, int x, int y, const WCHAR* label)
{
    FFont font;
    font.Create(-ScaleY(kFontHeight), kLabelWeight, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, font.Font());
    SetTextColor(dc, kLabelColour);
    RECT box = Scaled(x + kTextLeft, y, x + kLabelRight, y + kGaugeTop);
    DrawTextW(dc, label, -1, &box, DT_LEFT | DT_NOPREFIX);
    SelectObject(dc, old);
}

// The free size left and the total right, black in the small font.
void DrawSizes(HDC dc, int x, int y, ULONGLONG free, ULONGLONG total)
{
    FFont font;
    font.Create(-ScaleY(kFontHeight), 0, 0, nullptr);
    HGDIOBJ old = SelectObject(dc, font.Font());
    SetTextColor(dc, kSizeColour);
    WCHAR text[kSizeTextLength];
    FormatSize(free, text);
    RECT left = Scaled(x + kTextLeft, y + kSizeTop, x + kSizeMiddle, y + kSizeBottom);
    DrawTextW(dc, text, -1, &left, DT_LEFT | DT_NOPREFIX);
    FormatSize(total, text);
    RECT right = Scaled(x + kSizeMiddle, y + kSizeTop, x + kRight, y + kSizeBottom);
    DrawTextW(dc, text, -1, &right, DT_RIGHT | DT_NOPREFIX);
    SelectObject(dc, old);
}

void DrawBlockGauge(HDC dc, int x, int y, int column, int percent, const WCHAR* text)
{
    DrawGauge(dc, ScaleX(x + kTextLeft), ScaleY(y + kGaugeTop), ScaleX(kGaugeWidth), ScaleY(kGaugeHeight), column,
              percent, text);
}

// The tenths of a unit, cut to one digit: 1023.9 KB, never 1023.10.
unsigned Tenths(ULONGLONG remainder)
{
    unsigned tenths = unsigned(remainder / 100);
    return tenths > 9 ? 9 : tenths;
}

}  // namespace

void FormatSize(ULONGLONG bytes, WCHAR (&buffer)[kSizeTextLength])
{
    if (bytes < kKilo)
        _snwprintf(buffer, kSizeTextLength, u"%u B", unsigned(bytes));
    else if (bytes < kMega)
        _snwprintf(buffer, kSizeTextLength, u"%u.%u KB", unsigned(bytes / kKilo), Tenths(bytes % kKilo));
    else
        _snwprintf(buffer, kSizeTextLength, u"%llu.%u MB", bytes / kMega, Tenths(bytes / kKilo % kKilo));
}

void DrawMemoryBlock(HDC dc, int x, int y, ULONGLONG free, ULONGLONG total, UINT icon, const WCHAR* label)
{
    // A medium that reports no size shows an empty gauge; more free than
    // total (sizes read at different moments) a full one.
    double share = total ? double(free) * 100 / double(total) : 0;
    int percent = share > 100 ? 100 : int(share);
    DrawBlockIcon(dc, x, y, icon);
    DrawBlockGauge(dc, x, y, LevelColumn(percent), percent, nullptr);
    SetBkMode(dc, TRANSPARENT);
    DrawSizes(dc, x, y, free, total);
    DrawBlockLabel(dc, x, y, label);
}

BatteryGaugeState BatteryGauge(BYTE percent, BYTE flag)
{
    if (percent != BATTERY_PERCENTAGE_UNKNOWN)
        return {percent, nullptr};
    switch (flag) {
    case BATTERY_FLAG_HIGH: return {100, IsJapanese ? u"多い" : u"High"};
    case BATTERY_FLAG_LOW: return {25, IsJapanese ? u"少ない" : u"Low"};
    case BATTERY_FLAG_CRITICAL: return {10, IsJapanese ? u"極少" : u"Critical"};
    case BATTERY_FLAG_CHARGING: return {0, IsJapanese ? u"充電中" : u"Charging"};
    case BATTERY_FLAG_NO_BATTERY: return {0, IsJapanese ? u"なし" : u"None"};
    case BATTERY_FLAG_UNKNOWN: return {0, IsJapanese ? u"不明" : u"Unknown"};
    }
    return {BATTERY_PERCENTAGE_UNKNOWN, u""};
}

void DrawBatteryBlock(HDC dc, int x, int y, BYTE percent, BYTE flag, UINT icon, const WCHAR* label)
{
    BatteryGaugeState state = BatteryGauge(percent, flag);
    DrawBlockIcon(dc, x, y, icon);
    DrawBlockGauge(dc, x, y, LevelColumn(state.level), state.level, state.text);
    SetBkMode(dc, TRANSPARENT);
    DrawBlockLabel(dc, x, y, label);
}
