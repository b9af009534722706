// A sheet as the user sees it on the device screen: driven by the device
// script (tabs tapped by their labels, the navigation bar's ok and the menu
// bar's buttons), its title and link text on the pixels, the tabs at the
// bottom at 96 and 192 dpi, and a Japanese sheet.
#include <cstdlib>
#include <string>
#include <vector>

#include <aygshell.h>
#include <qev/script.h>

#include "SheetSupport.h"

namespace qev::test {
namespace {

using Log = std::vector<std::string>;

// The three PageAnswers members are what the pages point to while a sheet runs, so a step or a
// check after RunSheet can read a page's window from them.
class SheetScriptTest : public SheetTest {
protected:
    // The page carries only a pointer to the answers, which therefore have to outlive the sheet it
    // goes into.
    HPROPSHEETPAGE Page(const WCHAR* name, PageAnswers* answers)
    {
        PROPSHEETPAGEW record = PageRecord(name, answers);
        return CreatePropertySheetPageW(&record);
    }
    // The suffix picks the set of templates: "_E" gives Alpha_E, Beta_E and Gamma_E, "_J" the
    // three with Japanese captions. The order here is the order of the tabs.
    std::vector<HPROPSHEETPAGE> Pages(const char* suffix)
    {
        std::u16string s = U16(suffix);
        return {Page((u"Alpha" + s).c_str(), &a_), Page((u"Beta" + s).c_str(), &b_), Page((u"Gamma" + s).c_str(), &c_)};
    }
    // A command that fails is reported without stopping the step, so the sheet still goes on to
    // its end and RunSheet returns.
    static void Command(const std::string& command)
    {
        std::string error;
        EXPECT_TRUE(device::RunCommand(command, &error)) << command << ": " << error;
    }
    // The handle is the one the callback stored last, at PSCB_GETTITLE or PSCB_INITIALIZED, so it
    // is of use only inside the steps of a running sheet.
    static HWND Sheet() { return CurrentSheetAnswers().sheet; }

    // Pixels of a kind in a rectangle of the screen: text is drawn
    // smoothed, so its ink is counted by its tone.
    static int Count(const RECT& r, bool (*kind)(COLORREF))
    {
        // The null window gives the device context of the whole screen, so the rectangle is in
        // screen coordinates, as GetWindowRect returns them. Right and bottom are exclusive: a
        // rectangle from top 23 to bottom 24 reads one row.
        HDC dc = GetDC(nullptr);
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x)
                n += kind(GetPixel(dc, x, y));
        }
        ReleaseDC(nullptr, dc);
        return n;
    }
    static bool Black(COLORREF c) { return c == RGB(0, 0, 0); }
    // The three channels add up to 765 at most; a grey of 99 (297) still counts as ink, a grey of
    // 100 (300) does not.
    static bool Dark(COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c) < 300; }
    static bool Blue(COLORREF c) { return GetBValue(c) > 150 && GetRValue(c) < 100 && GetGValue(c) < 100; }
    // The lower bound on blue keeps black out: RGB(0, 0, 128) counts, RGB(0, 0, 0) does not.
    static bool DarkBlue(COLORREF c) { return GetBValue(c) > 60 && GetRValue(c) < 60 && GetGValue(c) < 60; }

    PageAnswers a_{"Alpha"}, b_{"Beta"}, c_{"Gamma"};
};

TEST_F(SheetScriptTest, TheScriptSwitchesTabsAndEndsTheSheet)
{
    // Each case ends a sheet that stands on Beta in another way; `last` is the final event that
    // has to follow, with " ok" where the apply notice came with a nonzero lParam.
    struct Case {
        const char* end;
        INT_PTR result;
        const char* last;
    } cases[] = {
        {"tap-text \"ok\"", 1, "Beta apply ok"},  // the navigation bar's Done button
        {"tap-text \"OK\"", 1, "Beta apply ok"},  // the menu bar's
        {"tap-text \"Cancel\"", 0, "Beta reset"},
        {"key Escape", 0, "Beta reset"},
    };
    for (const Case& c : cases) {
        // SetUp clears the log only once per test, and EventsFrom stops at the first match, so
        // events of the case before would be found instead.
        Events().clear();
        a_ = PageAnswers{"Alpha"};
        b_ = PageAnswers{"Beta"};
        std::string tree;
        // The tap and the ending are separate steps so that the sheet handles the tab change in
        // between. The tree is taken before the ending command because the windows are gone once
        // RunSheet returns.
        INT_PTR result = RunSheet(Pages("_E"), {
            [] { Command("tap-text \"Beta\""); },
            [&] { tree = device::WindowTreeJson(); Command(c.end); },
        });
        EXPECT_EQ(result, c.result) << c.end;
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
        // Beta gets its init only when its tab is first shown, after Alpha has agreed to lose the
        // focus of the sheet. Gamma does not turn up between them, as its tab was not tapped.
        EXPECT_EQ(EventsFrom("cb initialized", 4), (Log{"cb initialized", "Alpha killactive", "Beta init", "Beta setactive"}))
            << c.end;
        EXPECT_EQ(Events().back(), c.last) << c.end;
        EXPECT_NE(tree.find("{\"text\": \"Beta\", \"selected\": true}"), std::string::npos) << tree;
        EXPECT_NE(tree.find("\"class\": \"Static\", \"id\": 12321, \"text\": \"Sheet title\""), std::string::npos);
    }
}

TEST_F(SheetScriptTest, ControlTabMovesBetweenThePages)
{
    std::vector<HWND> shown;
    // Each step first records the page that the key of the step before led to, and then sends the
    // next key; the last step only records.
    auto current = [&] { shown.push_back(PropSheet_GetCurrentPageHwnd(Sheet())); };
    RunSheet(Pages("_E"), {
        [] { Command("key ctrl+Tab"); },
        [&] { current(); Command("key ctrl+shift+Tab"); },
        [&] { current(); Command("key ctrl+shift+Tab"); },
        [&] { current(); Command("key ctrl+PageDown"); },
        current,
    });
    // From Alpha, ctrl+Tab leads to Beta and ctrl+shift+Tab back to Alpha; the next ctrl+shift+Tab
    // wraps round to Gamma, and ctrl+PageDown wraps forward to Alpha. The handles are only
    // compared as values, so it does not matter that the sheet has closed.
    EXPECT_EQ(shown, (std::vector<HWND>{b_.window, a_.window, c_.window, a_.window}));
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

TEST_F(SheetScriptTest, TitleAboveThePagesAndLinkTextUnderTheTabs)
{
    struct Case {
        const WCHAR* title;
        const WCHAR* link;
    } cases[] = {
        {u"Sheet title", u"Tap <file:ctlpnl.exe{here}> to change."},
        {u"", u""},
    };
    for (const Case& c : cases) {
        CurrentSheetAnswers().title = c.title;
        CurrentSheetAnswers().link = c.link;
        RECT sheet{}, tabs{}, page{};
        int titleInk = 0, titleLine = 0, linkInk = 0, linkBlue = 0;
        RunSheet(Pages("_E"), {[&] {
            GetWindowRect(Sheet(), &sheet);
            GetWindowRect(PropSheet_GetTabControl(Sheet()), &tabs);
            GetWindowRect(a_.window, &page);
            // The title takes a strip of 24 pixels: its text is looked for in rows 4 to 21, and
            // its black line is row 23 alone.
            titleInk = Count(RECT{sheet.left, sheet.top + 4, sheet.right, sheet.top + 22}, DarkBlue);
            titleLine = Count(RECT{sheet.left, sheet.top + 23, sheet.right, sheet.top + 24}, Black);
            linkInk = Count(RECT{sheet.left, tabs.bottom, sheet.right, sheet.bottom}, Dark);
            linkBlue = Count(RECT{sheet.left, tabs.bottom, sheet.right, sheet.bottom}, Blue);
        }});
        bool titled = c.title[0] != 0, linked = c.link[0] != 0;
        EXPECT_EQ(page.top, sheet.top + (titled ? 24 : 0));
        // Comparing the test with the flag checks both ways: more than 20 pixels of ink with a
        // title, 20 or fewer without.
        EXPECT_EQ(titleInk > 20, titled);
        if (titled) {
            EXPECT_EQ(titleLine, 240);
        }
        EXPECT_EQ(tabs.bottom, sheet.bottom - (linked ? 20 : 0));
        // Without a link the tabs end at the sheet's bottom, so the rectangle measured is empty
        // and both counts are 0.
        EXPECT_EQ(linkInk > 20, linked);
        EXPECT_EQ(linkBlue > 10, linked);  // the link's label in blue
    }
}

// The row of tabs at the bottom of the sheet, right above the menu bar:
// its black top edge, open under the selected first tab.
void ExpectTabsAtTheBottom(int row)
{
    HWND sheet = CurrentSheetAnswers().sheet;
    RECT tabs{}, bar{}, first{};
    GetWindowRect(PropSheet_GetTabControl(sheet), &tabs);
    GetWindowRect(SHFindMenuBar(sheet), &bar);
    // The item's rectangle is relative to the tab control, while the other two are on the screen;
    // only its height is used.
    SendMessageW(PropSheet_GetTabControl(sheet), TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    EXPECT_EQ(tabs.bottom, bar.top);
    EXPECT_EQ(first.bottom - first.top, row);
    HDC dc = GetDC(nullptr);
    // The first pixel row of the tabs on the screen, for instance 20 above the control's bottom at
    // 96 dpi.
    int edge = tabs.bottom - row;
    // Two pixels in from the right is past the last tab, so this sees the plain edge and, three
    // rows lower, the bare button face. It holds only while the tabs leave that end free.
    EXPECT_EQ(GetPixel(dc, tabs.right - 2, edge), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, tabs.left + 3, edge), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, tabs.left, edge + 3), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, tabs.right - 2, edge + 3), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(nullptr, dc);
}

TEST_F(SheetScriptTest, TabsAtTheBottomAt96Dpi)
{
    RunSheet(Pages("_E"), {[] { ExpectTabsAtTheBottom(20); }});
}

TEST_F(SheetScriptTest, TabsAtTheBottomAt192Dpi)
{
    // The fixture has already started a device at the default size. It is stopped first, then the
    // screen variables are set, and only then is the next device started, which needs the
    // templates registered again.
    device::Stop();
    VgaScreen vga;
    StartDevice("C");
    RegisterPageTemplates();
    RECT sheet{};
    RunSheet(Pages("_E"), {[&] {
        GetWindowRect(Sheet(), &sheet);
        ExpectTabsAtTheBottom(40);
    }});
    EXPECT_EQ(sheet.top, 52);
    EXPECT_EQ(sheet.right, 480);
}

TEST_F(SheetScriptTest, AJapaneseSheetShowsItsCaptionAndSwitchesByJapaneseLabels)
{
    StartDevice("ja_JP.UTF-8");
    RegisterPageTemplates();
    CurrentSheetAnswers().title = u"ｵﾌﾟｼｮﾝ";
    std::u16string caption;
    int titleInk = 0;
    // The tap goes straight from the first tab to the third, whose template caption is this label.
    INT_PTR result = RunSheet(Pages("_J"), {
        [] { Command("tap-text \"ﾊﾞｯﾃﾘ\""); },
        [&] {
            WCHAR text[32] = {};
            GetWindowTextW(Sheet(), text, 32);
            // The text is copied out within the step, because the window no longer exists after
            // RunSheet.
            caption = text;
            RECT sheet{};
            GetWindowRect(Sheet(), &sheet);
            titleInk = Count(RECT{sheet.left, sheet.top + 4, sheet.right, sheet.top + 22}, DarkBlue);
            Command("tap-text \"ok\"");
        },
    }, PSH_USECALLBACK | PSH_MAXIMIZE, u"ｵﾌﾟｼｮﾝ");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    EXPECT_EQ(caption, u"ｵﾌﾟｼｮﾝ");
    EXPECT_GT(titleInk, 20);
    // The names come from the PageAnswers and not from the captions, so the log reads the same in
    // Japanese. Beta was passed over and so gets no init.
    EXPECT_EQ(EventsFrom("Alpha killactive", 3), (Log{"Alpha killactive", "Gamma init", "Gamma setactive"}));
}

}  // namespace
}  // namespace qev::test
