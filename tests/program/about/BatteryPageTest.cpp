// The battery page on the headless device from fixture power-supply
// folders: no battery, a charging main battery, a backup battery and odd
// values; the states of an unknown percentage by flag; the gauge itself.
#include <memory>
#include <string>
#include <vector>

#include "AboutSupport.h"
#include "about/AboutBlocks.h"
#include "about/Gauge.h"
#include "app/AppValues.h"
#include "resources/Bitmaps.h"
#include "resources/Icons.h"

namespace qev::test {
namespace {

constexpr UINT kIcon = IDI_ABOUT_BATTERY;

// Runs the battery page on power-supply folders written for each case. StartWith may be called
// repeatedly within a test, and each call restarts the device on the new folder.
class BatteryPageTest : public AboutTest {
protected:
    // The fixture is read at each paint, so each stays until the test ends.
    void StartWith(const std::vector<Supply>& supplies, bool japanese = false)
    {
        // A fresh folder per call keeps supplies of an earlier case out of the next one: a BAT1
        // left behind would show up as a backup battery where "None" is expected.
        fixtures_.push_back(std::make_unique<TempDir>());
        WriteSupplies(fixtures_.back()->Path(), supplies);
        device::Options options;
        options.sysDir = fixtures_.back()->Path();
        if (japanese)
            options.locale = "ja_JP.UTF-8";
        Start(options);
    }

    std::vector<std::unique_ptr<TempDir>> fixtures_;
};

// A supply that is not a battery: alone it must leave both blocks at "None".
const Supply kMains = {"AC", {{"type", "Mains"}, {"online", "1"}}};

// Expected block at the page's top, with the backup's 42 units below it. The empty size texts make
// ExpectBlock skip the sizes, and a null text expects the percentage.
BlockView Main(int column, int level, const char* text) { return {4, 4, "Main Battery", column, level, text, "", "", kIcon}; }
BlockView Backup(int column, int level, const char* text) { return {4, 46, "Backup Battery", column, level, text, "", "", kIcon}; }

TEST_F(BatteryPageTest, BatteriesFromThePowerSupplies)
{
    // BAT0 is expected in the main block and BAT1 in the backup one. A capacity wins over the
    // status, so charging at 24 % shows 24 %, not "Charging". Without a capacity the state
    // supplies both text and level: "Low" gives 25, which falls in the orange quarter. Charging
    // and full together match no single state, so the level stays 255 and the gauge is expected
    // empty and without text.
    const struct {
        const char* what;
        std::vector<Supply> supplies;
        BlockView main, backup;
    } cases[] = {
        {"no battery", {kMains}, Main(kGaugeRed, 0, "None"), Backup(kGaugeRed, 0, "None")},
        {"a main battery charging at 24 %",
         {kMains, {"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "24"}}}},
         Main(kGaugeRed, 24, nullptr), Backup(kGaugeRed, 0, "None")},
        {"a full main battery and a backup at 60 %",
         {kMains, {"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}},
          {"BAT1", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "60"}}}},
         Main(kGaugeBlue, 100, nullptr), Backup(kGaugeGreen, 60, nullptr)},
        {"over 100 % reads as full",
         {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "150"}}}},
         Main(kGaugeBlue, 100, nullptr), Backup(kGaugeRed, 0, "None")},
        {"only a low level", {{"BAT0", {{"type", "Battery"}, {"capacity_level", "Low"}}}},
         Main(kGaugeOrange, 25, "Low"), Backup(kGaugeRed, 0, "None")},
        {"only that it charges", {{"BAT0", {{"type", "Battery"}, {"status", "Charging"}}}},
         Main(kGaugeRed, 0, "Charging"), Backup(kGaugeRed, 0, "None")},
        {"nothing known", {{"BAT0", {{"type", "Battery"}}}}, Main(kGaugeRed, 0, "Unknown"),
         Backup(kGaugeRed, 0, "None")},
        {"full and charging together: no state", 
         {{"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity_level", "Full"}}}},
         Main(kGaugeRed, 255, ""), Backup(kGaugeRed, 0, "None")},
    };
    for (const auto& c : cases) {
        StartWith(c.supplies);
        OnPage("Battery", [&](HWND page) {
            ExpectBlock(page, c.main, std::string(c.what) + ", main");
            ExpectBlock(page, c.backup, std::string(c.what) + ", backup");
            // The backup block starts at 46 and its parts end 42 units further down, so from y =
            // 88 the page must be bare.
            RECT client;
            GetClientRect(page, &client);
            EXPECT_EQ(Painted(page, {0, 88, client.right, client.bottom}), 0) << c.what;
        });
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(BatteryPageTest, JapaneseLabelsAndStates)
{
    // The critical state stands for a level of 10, below 25 and therefore red; the missing second
    // battery gives the Japanese form of "None".
    StartWith({{"BAT0", {{"type", "Battery"}, {"capacity_level", "Critical"}}}}, true);
    OnPage("ﾊﾞｯﾃﾘ", [&](HWND page) {
        ExpectBlock(page, {4, 4, "ﾒｲﾝﾊﾞｯﾃﾘ", kGaugeRed, 10, "極少", "", "", kIcon}, "main");
        ExpectBlock(page, {4, 46, "ﾊﾞｯｸｱｯﾌﾟﾊﾞｯﾃﾘ", kGaugeRed, 0, "なし", "", "", kIcon}, "backup");
    });
}

// An unknown percentage is told by a flag that is exactly one state; a
// known one is shown as it is, whatever the flag.
TEST(BatteryGaugeTest, StatesOfAnUnknownPercentage)
{
    // A null text expects a null from BatteryGauge, which makes the gauge write the percentage.
    // Flags 9 (8 + 1) and 6 (4 + 2) combine two states and 0 holds none, so these give level 255
    // with an empty text. Flag 255 is matched as a whole and means unknown. A percentage of 0 with
    // flag 128 still counts as known.
    const struct {
        BYTE percent, flag;
        int level;
        const char* english;
        const char* japanese;
    } cases[] = {
        {255, 1, 100, "High", "多い"},     {255, 2, 25, "Low", "少ない"},     {255, 4, 10, "Critical", "極少"},
        {255, 8, 0, "Charging", "充電中"}, {255, 128, 0, "None", "なし"},     {255, 255, 0, "Unknown", "不明"},
        {255, 9, 255, "", ""},             {255, 0, 255, "", ""},             {255, 6, 255, "", ""},
        {80, 1, 80, nullptr, nullptr},     {24, 10, 24, nullptr, nullptr},    {0, 128, 0, nullptr, nullptr},
        {100, 255, 100, nullptr, nullptr},
    };
    for (bool japanese : {false, true}) {
        // Set directly because this test starts no device or program that would choose the
        // language.
        IsJapanese = japanese;
        for (const auto& c : cases) {
            BatteryGaugeState state = BatteryGauge(c.percent, c.flag);
            EXPECT_EQ(state.level, c.level) << int(c.percent) << "/" << int(c.flag);
            const char* text = japanese ? c.japanese : c.english;
            // The placeholder keeps null apart from "": a null where an empty text is expected
            // becomes "(none)" and fails.
            if (text)
                EXPECT_EQ(U8(state.text ? state.text : u"(none)"), text) << int(c.percent) << "/" << int(c.flag);
            else
                EXPECT_EQ(state.text, nullptr) << int(c.percent) << "/" << int(c.flag);
        }
    }
    // The flag is global to the process, so it is put back for the tests that follow.
    IsJapanese = false;
}

// Each boundary belongs to the upper quarter: 24 is red and 25 orange, 74 green and 75 blue.
// Values outside 0 to 100 fall back to red, which is why a level of 255 is expected in the red
// column.
TEST(LevelColumnTest, QuartersAndBeyond)
{
    const struct {
        int percent, column;
    } cases[] = {{0, kGaugeRed},   {24, kGaugeRed},   {25, kGaugeOrange}, {49, kGaugeOrange}, {50, kGaugeGreen},
                 {74, kGaugeGreen}, {75, kGaugeBlue}, {100, kGaugeBlue},  {101, kGaugeRed},   {255, kGaugeRed},
                 {-1, kGaugeRed}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelColumn(c.percent), c.column) << c.percent;
}

// The gauge on a bitmap: grey, the fill from the left in its column, the
// text black on a white shadow, centred; none beyond 100 per cent.
class GaugeTest : public AboutTest {
protected:
    // Draws the gauge 100 x 64 at (10, 10) on a white bitmap and runs the check.
    void Draw(int column, int percent, const WCHAR* text, const std::function<void(HDC)>& check)
    {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        // Leaves a margin of 10 pixels on each side of the gauge, where painting outside the bar
        // would show. With a width of 100, one pixel is one per cent.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 120, 84);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, 120, 84};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        DrawGauge(dc, 10, 10, 100, 64, column, percent, text);
        // Runs while the bitmap is still selected, so the check can read its pixels. An ASSERT
        // failing in it returns from the check alone, and the clean-up below still happens.
        check(dc);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
    }

    // Pixels inside the gauge that are the text's: black or its white shadow
    // (the strips are never that dark nor that light).
    static void CountText(HDC dc, int* black, int* white)
    {
        *black = *white = 0;
        for (int y = 10; y < 74; ++y) {
            for (int x = 10; x < 110; ++x) {
                // All three channels must pass: the red strip's top row, RGB(130, 16, 12), is not
                // black because of its red value, and the lightest grey checked here, 239, stays
                // under 250.
                COLORREF c = GetPixel(dc, x, y);
                *black += GetRValue(c) < 60 && GetGValue(c) < 60 && GetBValue(c) < 60;
                *white += GetRValue(c) >= 250 && GetGValue(c) >= 250 && GetBValue(c) >= 250;
            }
        }
    }
};

TEST_F(GaugeTest, FillColumnsAndText)
{
    // The bitmap: 35 columns of 64 rows, as the sheet's colours promise.
    HBITMAP strip = LoadBitmapW(AppInstance, MAKEINTRESOURCEW(IDB_GAUGE));
    BITMAP size{};
    // GetObjectW returns the number of bytes it stored, so a bitmap that failed to load stops the
    // test here, before its size is read.
    ASSERT_EQ(GetObjectW(strip, sizeof size, &size), int(sizeof size));
    EXPECT_EQ(size.bmWidth, 35);
    EXPECT_EQ(size.bmHeight, 64);
    DeleteObject(strip);
    EXPECT_EQ(GaugeColour(kGaugeRed, 0), RGB(130, 16, 12));
    EXPECT_EQ(GaugeColour(kGaugeRed, 32), RGB(241, 52, 34));
    EXPECT_EQ(GaugeColour(kGaugeRed, 63), RGB(241, 149, 150));
    EXPECT_EQ(GaugeColour(kGaugeEmpty, 0), RGB(141, 141, 141));
    EXPECT_EQ(GaugeColour(kGaugeEmpty, 32), RGB(239, 239, 239));
    EXPECT_EQ(GaugeColour(kGaugeEmpty, 63), RGB(217, 217, 217));

    // The filled count equals the percentage up to 100 and is 0 beyond it, where the text
    // disappears too. An empty text keeps the fill of 60 but draws no letters.
    const struct {
        int column, percent;
        const WCHAR* text;
        int filled;
        bool lettered;
    } cases[] = {
        {kGaugeBlue, 42, nullptr, 42, true},     {kGaugeRed, 10, u"Critical", 10, true},
        {kGaugeGreen, 100, nullptr, 100, true},  {kGaugeOrange, 0, nullptr, 0, true},
        {kGaugeRed, 255, nullptr, 0, false},     {kGaugeRed, 101, nullptr, 0, false},
        {kGaugeBlue, 60, u"", 60, false},
    };
    for (const auto& c : cases) {
        Draw(c.column, c.percent, c.text, [&](HDC dc) {
            // Rows 0 and 63 map onto the bitmap's rows one to one.
            for (int row : {0, 5, 63}) {
                for (int x = 0; x < 100; ++x) {
                    // At 42 per cent x = 41 is the last pixel in the fill's column and x = 42 the
                    // first grey one. The rows tested lie near the top and bottom edges, clear of
                    // the centred text.
                    COLORREF want = GaugeColour(x < c.filled ? c.column : kGaugeEmpty, row);
                    ASSERT_EQ(GetPixel(dc, 10 + x, 10 + row), want) << c.percent << " row " << row << " x " << x;
                }
            }
            // Nothing outside the bar.
            EXPECT_EQ(GetPixel(dc, 9, 40), RGB(255, 255, 255));
            // The bar covers x from 10 to 109 and y from 10 to 73, so 110 and 74 are the first
            // pixels past its right and bottom edges.
            EXPECT_EQ(GetPixel(dc, 110, 40), RGB(255, 255, 255));
            EXPECT_EQ(GetPixel(dc, 50, 74), RGB(255, 255, 255));
            int black = 0, white = 0;
            CountText(dc, &black, &white);
            EXPECT_EQ(black > 0, c.lettered) << c.percent;
            EXPECT_EQ(white > 0, c.lettered) << c.percent;
        });
    }
    // The percentage is the text when none is given.
    int black42 = 0, white42 = 0, blackText = 0, whiteText = 0;
    // Both runs use the same column and level, so the counts can differ only through the text
    // drawn.
    Draw(kGaugeBlue, 42, nullptr, [&](HDC dc) { CountText(dc, &black42, &white42); });
    Draw(kGaugeBlue, 42, u"42%", [&](HDC dc) { CountText(dc, &blackText, &whiteText); });
    EXPECT_EQ(black42, blackText);
    EXPECT_EQ(white42, whiteText);
}

}  // namespace
}  // namespace qev::test
