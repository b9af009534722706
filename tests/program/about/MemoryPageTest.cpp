// The memory page on the headless device: program memory from a fixture
// meminfo, the data store and the storage cards of a fixture mount table,
// and the size texts; the blocks at 96 and 192 dots per inch.
#include <string>
#include <vector>

#include <qev/resources.h>

#include "AboutSupport.h"
#include "TestDialogs.h"
#include "about/AboutBlocks.h"
#include "about/Gauge.h"
#include "app/AppValues.h"
#include "resources/AboutPages.h"
#include "resources/Bitmaps.h"
#include "resources/Icons.h"
#include "resources/StringTable.h"

namespace qev::test {
namespace {

constexpr UINT kMemoryIcon = IDI_ABOUT_MEMORY;
constexpr UINT kCardIcon = IDI_ABOUT_CARD;

std::string SizeText(ULONGLONG bytes)
{
    WCHAR text[kSizeTextLength];
    FormatSize(bytes, text);
    return U8(text);
}

TEST(FormatSizeTest, BytesKilobytesAndMegabytesWithOneCutDecimal)
{
    const struct {
        ULONGLONG bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1126, "1.1 KB"},
        {1536, "1.5 KB"},
        {1024 + 999, "1.9 KB"},
        {1048575, "1023.9 KB"},  // 1023 bytes over: still one digit
        {1048576, "1.0 MB"},
        {1048576 + 1024 * 1023, "1.9 MB"},
        {64ull << 20, "64.0 MB"},
        {0xFFFFFFFFull, "4095.9 MB"},
        {5ull << 30, "5120.0 MB"},  // a card of 5 GB keeps its size
    };
    for (const auto& c : cases)
        EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

class MemoryPageTest : public AboutTest {
protected:
    // Starts on a fixture meminfo with the host's folders of those names as
    // the storage cards (/dev on a fixed volume below, /proc of no size),
    // and none for a folder not there.
    void StartWith(const std::string& meminfo, const std::vector<std::string>& cards, bool japanese = false)
    {
        WriteFile(proc_.Path() + "/meminfo", meminfo);
        std::string named;
        for (const std::string& card : cards)
            named += (named.empty() ? "/" : ":/") + card;
        device::Options options;
        options.procDir = proc_.Path();
        options.cards = named.empty() ? "/" : named;  // "/" names only the root, which is never a card
        // The store's volume and the first card have fixed sizes, so that
        // what other tests write meanwhile moves no figure: 8 MB of 32 MB
        // available in the store, 512 KB of 1 MB free on /dev.
        WriteFile(proc_.Path() + "/volumes",
                  "33554432 12582912 8388608 " + DeviceDir() + "\n1048576 524288 262144 /dev\n");
        options.volumes = proc_.Path() + "/volumes";
        if (japanese)
            options.locale = "ja_JP.UTF-8";
        Start(options);
    }

    // The block of the /dev card on its fixed volume: half of it free.
    static BlockView DevCard(int y)
    {
        return {4, y, "dev", LevelColumn(50), 50, nullptr, "512.0 KB", "1.0 MB", kCardIcon};
    }
};

const char kSmallDevice[] = "MemTotal: 65536 kB\nMemFree: 1024 kB\nMemAvailable: 16384 kB\n";

TEST_F(MemoryPageTest, ProgramMemoryDataStoreAndNoCards)
{
    for (bool japanese : {false, true}) {
        StartWith(kSmallDevice, {}, japanese);
        OnPage(japanese ? "ﾒﾓﾘ" : "Memory", [&](HWND page) {
            // A quarter free: orange, 40 of 160 pixels filled.
            ExpectBlock(page,
                        {4, 4, japanese ? "空きﾌﾟﾛｸﾞﾗﾑ実行用ﾒﾓﾘ" : "Rest of program memory", kGaugeOrange, 25, nullptr,
                         "16.0 MB", "64.0 MB", kMemoryIcon},
                        "program memory");
            // What the store's volume has available: a quarter.
            ExpectBlock(page,
                        {4, 52, japanese ? "空きﾃﾞｰﾀ記憶用ﾒﾓﾘ" : "Rest of data memory", kGaugeOrange, 25, nullptr,
                         "8.0 MB", "32.0 MB", kMemoryIcon},
                        "data memory");
            // No card: nothing below the two blocks.
            RECT client;
            GetClientRect(page, &client);
            EXPECT_EQ(Painted(page, {0, 100, client.right, client.bottom}), 0);
        });
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The first block's parts where they belong at 96 dpi, and the gauge's
// fill of each level in its colour.
TEST_F(MemoryPageTest, TheGaugeFillsToTheShareInTheLevelsColour)
{
    const struct {
        const char* available;
        int filled;  // pixels of 160
        int column;
        int level;
        const char* text;
    } cases[] = {
        {"65536", 160, kGaugeBlue, 100, "full"},   {"0", 0, kGaugeRed, 0, "empty"},
        {"19661", 48, kGaugeOrange, 30, "30 %"},   {"52429", 128, kGaugeBlue, 80, "80 %"},
        {"15729", 38, kGaugeRed, 24, "24 %"},      {"40000", 97, kGaugeGreen, 61, "61 %"},
    };
    for (const auto& c : cases) {
        StartWith(std::string("MemTotal: 65536 kB\nMemAvailable: ") + c.available + " kB\n", {});
        OnPage("Memory", [&](HWND page) {
            EXPECT_EQ(GaugeRect(4, 4).left, 44);
            EXPECT_EQ(GaugeRect(4, 4).top, 18);
            HDC dc = GetDC(page);
            // The top row of the gauge: the fill's colour, then grey's.
            const COLORREF fill = StripTop(c.column, 16), grey = StripTop(kGaugeEmpty, 16);
            int filled = 0;
            while (filled < 160 && GetPixel(dc, 44 + filled, 18) == fill)
                ++filled;
            EXPECT_EQ(filled, c.filled) << c.text;
            for (int x = 44 + c.filled; x < 44 + 160; ++x)
                ASSERT_EQ(GetPixel(dc, x, 18), grey) << c.text << " at " << x;
            EXPECT_NE(GetPixel(dc, 43, 18), grey);
            EXPECT_NE(GetPixel(dc, 44, 17), grey);
            ReleaseDC(page, dc);
            EXPECT_EQ(Differences(page, GaugeRect(4, 4),
                                  [&](HDC dc) { DrawGauge(dc, 44, 18, 160, 16, c.column, c.level, nullptr); }),
                      0)
                << c.text;
            // Texts between y = 34 and 46, the label between 4 and 18.
            EXPECT_GT(Painted(page, {44, 34, 124, 46}), 0);
            EXPECT_EQ(Painted(page, {44, 46, 204, 52}), 0);
            EXPECT_GT(Painted(page, {44, 4, 204, 18}), 0);
            EXPECT_EQ(Painted(page, {44, 0, 204, 4}), 0);
        });
    }
}

// Cards in the root's order, one every 50 units from y = 100, the third
// reaching beyond the page. The cards are folders of a fixed size or none
// at all; a card of no size shows an empty gauge.
TEST_F(MemoryPageTest, StorageCardsOneBelowTheOther)
{
    StartWith(kSmallDevice, {"sys", "dev", "proc"});
    OnPage("Memory", [&](HWND page) {
        ExpectBlock(page, DevCard(100), "first card");
        ExpectBlock(page, {4, 150, "proc", kGaugeRed, 0, nullptr, "0 B", "0 B", kCardIcon}, "second card");
        EXPECT_EQ(TextDifferences(page, LabelRect(4, 200), "sys", 600, 0x8B0000, DT_LEFT | DT_NOPREFIX), 0);
    });
    // A mount table naming a folder the root does not hold shows no card for it.
    StartWith(kSmallDevice, {"no-such-card", "dev"});
    OnPage("Memory", [&](HWND page) {
        ExpectBlock(page, DevCard(100), "the only card");
        RECT client;
        GetClientRect(page, &client);
        EXPECT_EQ(Painted(page, {0, 150, client.right, client.bottom}), 0);
    });
}

// Without a meminfo the platform reports no memory: an empty gauge at 0%.
TEST_F(MemoryPageTest, NoMemoryKnownShowsAnEmptyGauge)
{
    StartWith("", {});
    OnPage("Memory", [&](HWND page) {
        ExpectBlock(page, {4, 4, "Rest of program memory", kGaugeRed, 0, nullptr, "0 B", "0 B", kMemoryIcon},
                    "program memory");
    });
}

// Without the icons and the gauge bitmap the blocks keep their texts.
TEST_F(MemoryPageTest, AMissingIconOrBitmapLeavesOnlyThatOut)
{
    StartWith(kSmallDevice, {});
    QevClearResources();
    StartTestProgram(false);  // the menu bar's resources, no icons
    RegisterStringTable(AppInstance);
    RegisterAboutPages(AppInstance);
    const QEV_RESOURCE noGauge[] = {{RT_BITMAP, MAKEINTRESOURCEW(IDB_GAUGE), "not a PNG", 9}};
    QevRegisterResources(AppInstance, noGauge, std::size(noGauge));
    OnPage("Memory", [&](HWND page) {
        EXPECT_EQ(Painted(page, IconRect(4, 4)), 0);
        EXPECT_EQ(TextDifferences(page, LabelRect(4, 4), "Rest of program memory", 600, 0x8B0000, DT_LEFT | DT_NOPREFIX),
                  0);
        EXPECT_EQ(TextDifferences(page, FreeSizeRect(4, 4), "16.0 MB", 0, 0, DT_LEFT | DT_NOPREFIX), 0);
        EXPECT_EQ(TextDifferences(page, TotalSizeRect(4, 4), "64.0 MB", 0, 0, DT_RIGHT | DT_NOPREFIX), 0);
        // The gauge's text alone, with its shadow, on the page.
        RECT gauge = GaugeRect(4, 4);
        EXPECT_GT(Painted(page, gauge), 0);
        EXPECT_EQ(Differences(page, gauge, [&](HDC dc) { DrawGauge(dc, 44, 18, 160, 16, kGaugeOrange, 25, nullptr); }),
                  0);
    });
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(MemoryPageTest, BlocksScaleWithTheScreensResolution)
{
    UseScreen("480x640", "192");
    StartWith(kSmallDevice, {});
    ASSERT_EQ(DpiX, 192);
    OnPage("Memory", [&](HWND page) {
        RECT gauge = GaugeRect(4, 4);
        EXPECT_EQ(gauge.left, 88);
        EXPECT_EQ(gauge.top, 36);
        EXPECT_EQ(gauge.right - gauge.left, 320);
        EXPECT_EQ(gauge.bottom - gauge.top, 32);
        EXPECT_EQ(GetSystemMetrics(SM_CXICON), 64);
        ExpectBlock(page,
                    {4, 4, "Rest of program memory", kGaugeOrange, 25, nullptr, "16.0 MB", "64.0 MB", kMemoryIcon},
                    "program memory at 192 dpi");
        HDC dc = GetDC(page);
        EXPECT_EQ(GetPixel(dc, 88 + 79, 36), StripTop(kGaugeOrange, 32));
        EXPECT_EQ(GetPixel(dc, 88 + 80, 36), StripTop(kGaugeEmpty, 32));
        ReleaseDC(page, dc);
    });
}

}  // namespace
}  // namespace qev::test
