/*
 * Runs the About sheet on a device under a script and judges its pages by their pixels. A test
 * starts the program through Start, and Run shows the sheet with the script's commands and an
 * optional C++ step queued behind them. OnPage builds on Run to hand a check the window of the tab
 * it went to. The checks go through Differences, which paints the expected picture on a blank copy
 * of the page and counts unequal pixels, so 0 means the page looks as expected. ExpectBlock does
 * this for each part of a block, in rectangles scaled from design units.
 */
#include "AboutSupport.h"

#include <cstdlib>

#include <qev/resources.h>
#include <qev/script.h>

#include "TestDialogs.h"
#include "about/Gauge.h"
#include "app/AppValues.h"
#include "framework/FFont.h"
#include "resources/AboutPages.h"
#include "resources/Bitmaps.h"
#include "resources/Icons.h"
#include "resources/StringTable.h"

namespace qev::test {

void AboutTest::SetUp()
{
    UseHeadlessScreen();
    DeviceTest::SetUp();
    Start();
}

// UseScreen writes these variables into the process environment, where they would outlast the test
// and change the screen of the next one. Unsetting a variable that was not set does no harm.
void AboutTest::TearDown()
{
    unsetenv("QEV_DEVICE_SCREEN");
    unsetenv("QEV_DEVICE_DPI");
    DeviceTest::TearDown();
}

void AboutTest::Start(device::Options options)
{
    // The device comes first because the next line asks it for its language, which the locale in
    // the options decides. Tests call Start again after SetUp to change the options.
    StartDevice(options);
    StartTestProgram(DeviceIsJapanese());
    RegisterStringTable(AppInstance);
    RegisterIcons(AppInstance);
    RegisterAboutPages(AppInstance);
}

void AboutTest::StartJapanese()
{
    device::Options options;
    options.locale = "ja_JP.UTF-8";
    Start(options);
}

// Only sets the environment, so it has to be called before the Start that should use the screen.
void AboutTest::UseScreen(const char* size, const char* dpi)
{
    setenv("QEV_DEVICE_SCREEN", size, 1);
    setenv("QEV_DEVICE_DPI", dpi, 1);
}

INT_PTR AboutTest::Run(FAboutSheet& sheet, const std::string& script, std::function<void()> step)
{
    device::SetScript(script);
    // Queued after the script's own commands, so the step sees the sheet as they left it, while
    // Show is still running and its windows exist.
    if (step)
        device::AddScriptStep(step);
    INT_PTR result = sheet.Show(nullptr);
    EXPECT_EQ(device::ScriptStatus(), 0) << script << ": " << device::ScriptError();
    return result;
}

void AboutTest::OnPage(const char* tab, std::function<void(HWND page)> check)
{
    FAboutSheet sheet;
    // A failed ASSERT inside the step leaves only the lambda. This flag lets the last line also
    // report a step that never ran or found no page.
    bool checked = false;
    std::string script = std::string("tap-text \"") + tab + "\"";
    Run(sheet, script, [&] {
        HWND page = nullptr;
        // Only these two pages are looked at, so the version page cannot be checked this way. The
        // visible one is the tab the script tapped.
        for (FPropPage* p : {static_cast<FPropPage*>(&sheet.m_memory), static_cast<FPropPage*>(&sheet.m_battery)}) {
            if (p->Handle() && IsWindowVisible(p->Handle()))
                page = p->Handle();
        }
        ASSERT_NE(page, nullptr) << tab;
        check(page);
        checked = true;
    });
    EXPECT_TRUE(checked) << tab;
}

namespace {

// A bitmap the size of the page, filled with the page's background.
class BlankPage {
public:
    explicit BlankPage(HWND page) : page_(page), pageDc_(GetDC(page))
    {
        GetClientRect(page, &client_);
        // Takes the background from a pixel near the bottom right corner, so the page must paint
        // nothing there.
        background_ = GetPixel(pageDc_, client_.right - 2, client_.bottom - 2);
        dc_ = CreateCompatibleDC(pageDc_);
        // Made compatible with the page's DC, not with dc_: a new memory DC holds a monochrome
        // bitmap, and a bitmap compatible with it would lose the colours.
        bitmap_ = CreateCompatibleBitmap(pageDc_, client_.right, client_.bottom);
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH brush = CreateSolidBrush(background_);
        FillRect(dc_, &client_, brush);
        DeleteObject(brush);
    }
    ~BlankPage()
    {
        // The bitmap has to leave the DC before it can be deleted.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        ReleaseDC(page_, pageDc_);
    }
    // A copy would free the same handles a second time.
    BlankPage(const BlankPage&) = delete;
    BlankPage& operator=(const BlankPage&) = delete;

    HDC Dc() const { return dc_; }
    HDC PageDc() const { return pageDc_; }
    COLORREF Background() const { return background_; }

    // Pixels inside rect where the page and the bitmap differ.
    int Compare(const RECT& rect) const
    {
        int differences = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                differences += GetPixel(pageDc_, x, y) != GetPixel(dc_, x, y);
        }
        return differences;
    }

private:
    HWND page_;
    HDC pageDc_;
    RECT client_{};
    COLORREF background_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// Scales each edge by itself, so rectangles that share a design edge also share the pixel edge, as
// the two size texts do at x + 120.
RECT Scaled(int left, int top, int right, int bottom)
{
    return {ScaleX(left), ScaleY(top), ScaleX(right), ScaleY(bottom)};
}

}  // namespace

int Differences(HWND page, const RECT& rect, const std::function<void(HDC)>& draw)
{
    BlankPage blank(page);
    draw(blank.Dc());
    return blank.Compare(rect);
}

int Painted(HWND page, const RECT& rect)
{
    // Draws nothing, so every pixel that is not the background counts.
    return Differences(page, rect, [](HDC) {});
}

int TextDifferences(HWND page, const RECT& rect, const char* text, LONG weight, COLORREF colour, UINT format)
{
    return Differences(page, rect, [&](HDC dc) {
        FFont font;
        font.Create(-ScaleY(12), weight, 0, nullptr);
        HGDIOBJ old = SelectObject(dc, font.Font());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        // DrawTextW takes a rectangle it may change, so it gets a copy.
        RECT box = rect;
        std::u16string wide = U16(text);
        DrawTextW(dc, wide.c_str(), -1, &box, format);
        SelectObject(dc, old);
    });
}

RECT LabelRect(int x, int y) { return Scaled(x + 40, y, x + 228, y + 14); }
RECT FreeSizeRect(int x, int y) { return Scaled(x + 40, y + 30, x + 120, y + 42); }
RECT TotalSizeRect(int x, int y) { return Scaled(x + 120, y + 30, x + 200, y + 42); }
// The width and height are scaled apart from the position, so rounding cannot make them depend on
// where the block stands. At 192 dpi the gauge at (4, 4) starts at (88, 36) and measures 320 by
// 32.
RECT GaugeRect(int x, int y) { return {ScaleX(x + 40), ScaleY(y + 14), ScaleX(x + 40) + ScaleX(160), ScaleY(y + 14) + ScaleY(16)}; }
RECT IconRect(int x, int y)
{
    // Only the position is in design units; the size is the system's icon size.
    int left = ScaleX(x), top = ScaleY(y + 4);
    return {left, top, left + GetSystemMetrics(SM_CXICON), top + GetSystemMetrics(SM_CYICON)};
}

void ExpectBlock(HWND page, const BlockView& b, const std::string& what)
{
    // A COLORREF holds blue in its high byte, so 0x8B0000 is a dark blue.
    EXPECT_EQ(TextDifferences(page, LabelRect(b.x, b.y), b.label, 600, 0x8B0000, DT_LEFT | DT_NOPREFIX), 0)
        << what << ": label " << b.label;
    RECT gauge = GaugeRect(b.x, b.y);
    std::u16string text = b.gaugeText ? U16(b.gaugeText) : u"";
    EXPECT_EQ(Differences(page, gauge,
                          [&](HDC dc) {
                              DrawGauge(dc, gauge.left, gauge.top, gauge.right - gauge.left, gauge.bottom - gauge.top,
                                        b.column, b.level, b.gaugeText ? text.c_str() : nullptr);
                          }),
              0)
        << what << ": gauge at " << b.level << " in column " << b.column;
    // An empty freeText skips the total as well.
    if (!b.freeText.empty()) {
        EXPECT_EQ(TextDifferences(page, FreeSizeRect(b.x, b.y), b.freeText.c_str(), 0, 0, DT_LEFT | DT_NOPREFIX), 0)
            << what << ": free " << b.freeText;
        EXPECT_EQ(TextDifferences(page, TotalSizeRect(b.x, b.y), b.totalText.c_str(), 0, 0, DT_RIGHT | DT_NOPREFIX), 0)
            << what << ": total " << b.totalText;
    }
    RECT icon = IconRect(b.x, b.y);
    EXPECT_EQ(Differences(page, icon,
                          [&](HDC dc) {
                              auto image = static_cast<HICON>(LoadImageW(AppInstance, MAKEINTRESOURCEW(b.icon), IMAGE_ICON,
                                                                         icon.right - icon.left, icon.bottom - icon.top, 0));
                              // Zero width and height without DI_DEFAULTSIZE draw the icon at its
                              // own size, which is the size it was loaded at.
                              DrawIconEx(dc, icon.left, icon.top, image, 0, 0, 0, nullptr, DI_NORMAL);
                              DestroyIcon(image);
                          }),
              0)
        << what << ": icon " << b.icon;
}

void WriteSupplies(const std::string& sysDir, const std::vector<Supply>& supplies)
{
    // Makes the folder exist even when the list of supplies is empty.
    WriteFile(sysDir + "/class/power_supply/.keep", "");
    for (const Supply& supply : supplies) {
        for (const auto& [name, value] : supply.attributes)
            WriteFile(sysDir + "/class/power_supply/" + supply.name + "/" + name, value + "\n");
    }
}

COLORREF GaugeColour(int column, int row)
{
    HBITMAP strip = LoadBitmapW(AppInstance, MAKEINTRESOURCEW(IDB_GAUGE));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, strip);
    COLORREF colour = GetPixel(dc, column, row);
    // Deselects the strip first, since a bitmap still selected into a DC cannot be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(strip);
    return colour;
}

// Pass the height of the gauge being compared, as the tests do with 16 at 96 dpi and 32 at 192
// dpi.
COLORREF StripTop(int column, int height)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DrawGradientStrip(dc, 0, 0, 4, height, column);
    COLORREF colour = GetPixel(dc, 1, 0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return colour;
}

}  // namespace qev::test
