// The About sheet on the headless device for its tests: the program's
// resources, a run of the sheet by a device script with C++ steps, and
// reading what its drawn pages show by comparing the page's pixels with
// the same thing painted on a blank copy of the page.
#pragma once

#include <functional>
#include <string>

#include <qev/device.h>
#include <windows.h>

#include <TestDevice.h>

#include "about/FAboutSheet.h"

namespace qev::test {

class AboutTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the device with the options (a fixture /proc or /sys, the
    // locale) and starts the program on it in the locale's language.
    void Start(device::Options options = {});
    void StartJapanese();
    // The screen of the next start: "480x640" at 192 dpi, say.
    void UseScreen(const char* size, const char* dpi);

    // Runs the sheet by the script; each step runs, in turn, after it.
    INT_PTR Run(FAboutSheet& sheet, const std::string& script, std::function<void()> step = {});
    // Runs the sheet, goes to the tab and runs the check on its page.
    void OnPage(const char* tab, std::function<void(HWND page)> check);

    TempDir proc_;
    TempDir sys_;
};

// Pixels of the page inside rect (client pixels) that differ from what
// draw paints on a page-sized bitmap filled with the page's background.
int Differences(HWND page, const RECT& rect, const std::function<void(HDC)>& draw);
// Pixels inside rect that differ from the page's background.
int Painted(HWND page, const RECT& rect);

// The text drawn in the font of that weight (12 design units high), the
// colour and the DrawTextW format, in rect: the count of pixels that differ.
int TextDifferences(HWND page, const RECT& rect, const char* text, LONG weight, COLORREF colour, UINT format);

// A block's parts at (x, y) design units, in client pixels.
RECT LabelRect(int x, int y);
RECT FreeSizeRect(int x, int y);
RECT TotalSizeRect(int x, int y);
RECT GaugeRect(int x, int y);
RECT IconRect(int x, int y);

// What a block shows, each compared with the page: "" checks nothing.
struct BlockView {
    int x, y;
    const char* label;
    int column, level;       // the gauge's column and level
    const char* gaugeText;   // nullptr: the level as a percentage
    std::string freeText;    // memory blocks only
    std::string totalText;
    UINT icon;
};
// Expects the page to show the block: label, gauge, icon and sizes.
void ExpectBlock(HWND page, const BlockView& block, const std::string& what);

// A fixture power-supply folder's supply: its name and attribute files.
struct Supply {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
};
void WriteSupplies(const std::string& sysDir, const std::vector<Supply>& supplies);

// The colour of the gauge bitmap's pixel.
COLORREF GaugeColour(int column, int row);
// The top row's colour of a strip of the column that high.
COLORREF StripTop(int column, int height);

}  // namespace qev::test
