// The toolbar: its messages and their results, the buttons' places, taps
// that reach the parent as commands (and those that must not), and the
// images of CommandBar_AddBitmap on the screen, grayed where a button is
// disabled or indeterminate.
#include <string>
#include <vector>

#include <qev/script.h>

#include <algorithm>

#include "BarsTest.h"

namespace qev::test {
namespace {

// Drives one toolbar control through its messages and through stylus taps, and checks the answers,
// the button rectangles, what the parent hears and the pixels on the screen. Tests that use the
// program's toolbar build it with MakeProgramToolbar and share its layout: Cut, Copy, Paste and
// Delete at indexes 0 to 3, a separator, Refresh at 5, a separator, Find at 7. The x positions of
// taps and pixels follow from that layout, so a change to a button's width or order moves them.
// Tests that count messages call Take() first, which hands over what the parent has heard so far
// and leaves the next call to start afresh.
constexpr DWORD kProgramStyle = TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE;

class ToolbarTest : public BarsTest {};

// One message and the result it must return. The rows run in order against a single toolbar, so a
// row may rely on the state an earlier row left behind.
struct Step {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
};

// Buttons are addressed in two ways here: most messages take a command id, while TB_DELETEBUTTON,
// TB_GETBUTTON and TB_INSERTBUTTONW take an index. An id that no button has gives -1 from the
// lookups and FALSE from the setters.
TEST_F(ToolbarTest, StateMessagesAnswerAsDocumented)
{
    HWND tb = MakeProgramToolbar(parent_, 0, 0, 240, 24);
    // Order matters in this table. Paste is disabled before its state is read as 0, and Delete is
    // removed at index 3 near the end, which moves Refresh from 5 to 4 and brings the count from 8
    // to 7. A new row that adds, removes or hides a button changes what the rows and checks after
    // it see.
    const Step steps[] = {
        {"count", TB_BUTTONCOUNT, 0, 0, 8},
        {"index of Paste", TB_COMMANDTOINDEX, 40206, 0, 2},
        {"index of Find", TB_COMMANDTOINDEX, 40208, 0, 7},
        {"index of no button", TB_COMMANDTOINDEX, 999, 0, -1},
        {"Paste enabled", TB_ISBUTTONENABLED, 40206, 0, 1},
        {"disable Paste", TB_ENABLEBUTTON, 40206, FALSE, TRUE},
        {"Paste disabled", TB_ISBUTTONENABLED, 40206, 0, 0},
        {"Paste state", TB_GETSTATE, 40206, 0, 0},
        {"enable no button", TB_ENABLEBUTTON, 999, TRUE, FALSE},
        {"state of no button", TB_GETSTATE, 999, 0, -1},
        {"Find not enabled", TB_ISBUTTONENABLED, 40208, 0, 0},
        {"Find indeterminate", TB_ISBUTTONINDETERMINATE, 40208, 0, 1},
        {"Find state", TB_GETSTATE, 40208, 0, TBSTATE_INDETERMINATE},
        {"check Cut", TB_CHECKBUTTON, 40204, TRUE, TRUE},
        {"Cut checked", TB_ISBUTTONCHECKED, 40204, 0, 1},
        {"Cut state", TB_GETSTATE, 40204, 0, TBSTATE_ENABLED | TBSTATE_CHECKED},
        {"uncheck Cut", TB_CHECKBUTTON, 40204, FALSE, TRUE},
        {"press Copy", TB_PRESSBUTTON, 40205, TRUE, TRUE},
        {"Copy pressed", TB_ISBUTTONPRESSED, 40205, 0, 1},
        {"set Copy's state", TB_SETSTATE, 40205, TBSTATE_ENABLED | TBSTATE_HIDDEN, TRUE},
        {"Copy hidden", TB_ISBUTTONHIDDEN, 40205, 0, 1},
        {"Copy's state", TB_GETSTATE, 40205, 0, TBSTATE_ENABLED | TBSTATE_HIDDEN},
        {"show Copy", TB_HIDEBUTTON, 40205, FALSE, TRUE},
        {"Copy's state shown", TB_GETSTATE, 40205, 0, TBSTATE_ENABLED},
        {"button size", TB_GETBUTTONSIZE, 0, 0, MAKELONG(24, 22)},
        {"image size once images are in", TB_SETBITMAPSIZE, 0, MAKELONG(20, 20), FALSE},
        {"delete past the end", TB_DELETEBUTTON, 8, 0, FALSE},
        {"delete Delete", TB_DELETEBUTTON, 3, 0, TRUE},
        {"count after", TB_BUTTONCOUNT, 0, 0, 7},
        {"Refresh moved up", TB_COMMANDTOINDEX, 40403, 0, 4},
    };
    // EXPECT rather than ASSERT, so one wrong answer is reported by its label and the remaining
    // rows still run.
    for (const Step& step : steps)
        EXPECT_EQ(SendMessageW(tb, step.message, step.wParam, step.lParam), step.result) << step.what;

    TBBUTTON got{};
    // With Delete gone, Find has moved from index 7 to 6, and 7 is now the first index past the
    // end, which must fail.
    ASSERT_TRUE(SendMessageW(tb, TB_GETBUTTON, 6, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.idCommand, 40208);
    // Find's image is 5 although its index was 7, because the two separators before it use no
    // image.
    EXPECT_EQ(got.iBitmap, 5);
    EXPECT_EQ(got.iString, -1);
    EXPECT_FALSE(SendMessageW(tb, TB_GETBUTTON, 7, reinterpret_cast<LPARAM>(&got)));
    // Image 7, command 41000, and 77 as the caller's own data, which has to come back unchanged.
    // The -1 stands for no text.
    TBBUTTON inserted{7, 41000, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECK, {0, 0}, 77, -1};
    // Inserting at 1 puts the new button in front of Copy, and the count goes from 7 back to 8.
    EXPECT_TRUE(SendMessageW(tb, TB_INSERTBUTTONW, 1, reinterpret_cast<LPARAM>(&inserted)));
    EXPECT_EQ(SendMessageW(tb, TB_COMMANDTOINDEX, 41000, 0), 1);
    ASSERT_TRUE(SendMessageW(tb, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&got)));
    EXPECT_EQ(got.dwData, 77U);
    EXPECT_EQ(got.fsStyle, TBSTYLE_CHECK);
    EXPECT_TRUE(SendMessageW(tb, TB_INSERTBUTTONW, 100, reinterpret_cast<LPARAM>(&inserted)));  // past the end: appended
    // The same record was inserted twice, so two buttons now carry command 41000: 7 + 1 + 1 = 9.
    EXPECT_EQ(SendMessageW(tb, TB_BUTTONCOUNT, 0, 0), 9);
}

// Lays out the row from left to right, then checks that hiding, resizing and wrapping each shift
// the buttons that follow.
TEST_F(ToolbarTest, ButtonsAndSeparatorsLieSideBySide)
{
    HWND tb = MakeProgramToolbar(parent_, 0, 0, 240, 24);
    // Buttons 24 x 22 from the 16-pixel images, separators 8 wide.
    const RECT expected[8] = {{0, 0, 24, 22},   {24, 0, 48, 22},   {48, 0, 72, 22},   {72, 0, 96, 22},
                              {96, 0, 104, 22}, {104, 0, 128, 22}, {128, 0, 136, 22}, {136, 0, 160, 22}};
    // TB_GETITEMRECT takes an index, separators included. Right and bottom are exclusive, so one
    // button's right edge is the next one's left.
    for (int i = 0; i < 8; ++i) {
        RECT r{};
        ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) << i;
        EXPECT_EQ(Corners(r), Corners(expected[i])) << "button " << i;
    }
    // Index 8 is one past the last of the eight entries.
    RECT r{};
    EXPECT_FALSE(SendMessageW(tb, TB_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&r)));
    // A hidden button takes no room and has no rectangle.
    SendMessageW(tb, TB_HIDEBUTTON, 40205, TRUE);
    EXPECT_FALSE(SendMessageW(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
    // TB_GETRECT takes a command id instead of an index. With Copy hidden, Paste closes the gap
    // and moves from 48 to 24.
    ASSERT_TRUE(SendMessageW(tb, TB_GETRECT, 40206, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(r.left, 24);
    // Copy must be shown again, since the positions below count it.
    SendMessageW(tb, TB_HIDEBUTTON, 40205, FALSE);
    // An explicit button size.
    EXPECT_TRUE(SendMessageW(tb, TB_SETBUTTONSIZE, 0, MAKELONG(30, 26)));
    EXPECT_EQ(SendMessageW(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(30, 26));
    ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r)));
    // Refresh comes after four buttons of 30 pixels and one separator, which keeps its width of 8:
    // 4 * 30 + 8 = 128, and it ends at 158.
    EXPECT_EQ(Corners(r), (std::vector<LONG>{128, 0, 158, 26}));
    // A wrapped button starts the next row.
    SendMessageW(tb, TB_SETSTATE, 40206, TBSTATE_ENABLED | TBSTATE_WRAP);
    // The wrap bit sits on the last button of a row, not on the first of the next. Paste at index
    // 2 carries it, so Delete at index 3 opens the second row at left 0 and top 26, one button
    // height down.
    EXPECT_EQ(SendMessageW(tb, TB_GETROWS, 0, 0), 2);
    ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(std::vector<LONG>({r.left, r.top}), std::vector<LONG>({0, 26}));
}

// Without CCS_NODIVIDER two pixels at the top belong to the divider line, and without CCS_NORESIZE
// the control fits itself to its parent.
TEST_F(ToolbarTest, ADividerMovesTheButtonsDownAndAutoSizeFitsTheParent)
{
    // Made with no size at all, so the width and height checked below can come only from
    // TB_AUTOSIZE.
    HWND tb = MakeChild(TOOLBARCLASSNAMEW, TBSTYLE_FLAT, 5, 0, 0, 0, 0);
    SendMessageW(tb, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(kProgramButtons));
    SendMessageW(tb, TB_AUTOSIZE, 0, 0);
    RECT client, r;
    GetClientRect(parent_, &client);
    RECT placed = WindowRectIn(tb);
    // As wide as the parent's client area and as high as the divider plus one button: 2 + 22 = 24.
    EXPECT_EQ(Corners(placed), (std::vector<LONG>{0, 0, client.right, 2 + 22}));
    ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r)));
    EXPECT_EQ(Corners(r), (std::vector<LONG>{0, 2, 24, 24}));
    // CCS_NORESIZE keeps the window as it was made.
    HWND fixed = MakeProgramToolbar(parent_, 10, 100, 200, 30);
    SendMessageW(fixed, TB_AUTOSIZE, 0, 0);
    placed = WindowRectIn(fixed);
    // 10 + 200 = 210 and 100 + 30 = 130. A resized bar would be as wide as the parent and 22 high.
    EXPECT_EQ(Corners(placed), (std::vector<LONG>{10, 100, 210, 130}));
}

// What a tap on each button tells the parent.
TEST_F(ToolbarTest, TapsOnEnabledButtonsSendTheirCommands)
{
    HWND tb = MakeProgramToolbar(parent_, 0, 40, 240, 24);
    SendMessageW(tb, TB_ENABLEBUTTON, 40206, FALSE);
    // Drops whatever the setup made the parent hear, because the loop counts messages exactly.
    Take();
    struct Case {
        const char* what;
        int x;
        bool command;
        int id;
    } cases[] = {
        {"Cut", 12, true, 40204},       {"Copy", 30, true, 40205},       {"disabled Paste", 60, false, 40206},
        {"Delete", 95, true, 40202},    {"separator", 100, false, 0},    {"Refresh", 110, true, 40403},
        {"indeterminate Find", 150, false, 40208}, {"past the last button", 200, false, 0},
    };
    for (const Case& c : cases) {
        TapAt(tb, c.x, 10);
        std::vector<Heard> heard = Take();
        if (!c.command) {
            EXPECT_TRUE(heard.empty()) << c.what << ": " << heard.size() << " messages";
            continue;
        }
        // ASSERT here, because the checks below index into the list. A full tap is heard as a
        // begin-drag and an end-drag notification, and then as the command.
        ASSERT_EQ(heard.size(), 3U) << c.what;
        EXPECT_EQ(heard[0].message, UINT(WM_NOTIFY)) << c.what;
        EXPECT_EQ(heard[0].code, TBN_BEGINDRAG) << c.what;
        EXPECT_EQ(heard[0].iItem, c.id) << c.what;
        EXPECT_EQ(heard[1].code, TBN_ENDDRAG) << c.what;
        EXPECT_EQ(heard[2].message, UINT(WM_COMMAND)) << c.what;
        // The low word holds the button's id, and the notification code in the high word is 0.
        EXPECT_EQ(heard[2].wParam, MAKEWPARAM(c.id, 0)) << c.what;
        EXPECT_EQ(heard[2].from, tb) << c.what;
        // The pressed bit that the stylus set must be gone once the command has been sent.
        EXPECT_EQ(SendMessageW(tb, TB_GETSTATE, c.id, 0), TBSTATE_ENABLED) << c.what << " released";
    }
    // An enabled but indeterminate button still cannot be pressed.
    SendMessageW(tb, TB_SETSTATE, 40208, TBSTATE_ENABLED | TBSTATE_INDETERMINATE);
    TapAt(tb, 150, 10);
    EXPECT_TRUE(Take().empty());
}

// A tap leaves the keyboard focus where it was; a drop-down button tells
// the parent TBN_DROPDOWN and sends no command.
TEST_F(ToolbarTest, TapsKeepTheFocusAndDropDownButtonsOnlyNotify)
{
    HWND edit = MakeChild(u"Edit", WS_BORDER, 3, 0, 100, 100, 20);
    HWND tb = MakeProgramToolbar(parent_, 0, 40, 240, 24);
    TBBUTTON drop{4, 41001, TBSTATE_ENABLED, TBSTYLE_DROPDOWN, {0, 0}, 0, -1};
    // Index 8 appends it after Find, so it lies from 160 to 184 and the tap at x 170 lands on it.
    SendMessageW(tb, TB_INSERTBUTTONW, 8, reinterpret_cast<LPARAM>(&drop));
    SetFocus(edit);
    Take();
    TapAt(tb, 12, 10);
    EXPECT_EQ(GetFocus(), edit);
    // Discards the messages of the tap on Cut, so that the drop-down's single notification can be
    // counted.
    Take();
    TapAt(tb, 170, 10);
    std::vector<Heard> heard = Take();
    ASSERT_EQ(heard.size(), 1U);
    EXPECT_EQ(heard[0].code, TBN_DROPDOWN);
    EXPECT_EQ(heard[0].iItem, 41001);
    EXPECT_EQ(SendMessageW(tb, TB_GETSTATE, 41001, 0), TBSTATE_ENABLED);
}

// The pressed bit follows the stylus while it is down: set over the button where the press began,
// cleared elsewhere, and set again on return. The release decides whether a command goes out.
TEST_F(ToolbarTest, APressFollowsTheStylusAndAReleaseElsewhereSendsNothing)
{
    HWND tb = MakeProgramToolbar(parent_, 0, 40, 240, 24);
    Take();
    Stylus("down", tb, 12, 10);
    EXPECT_EQ(SendMessageW(tb, TB_GETSTATE, 40204, 0), TBSTATE_ENABLED | TBSTATE_PRESSED);
    // x 52 is over Paste, outside Cut's 0 to 24, so Cut shows as released while the stylus is
    // still down.
    Stylus("move", tb, 52, 10);
    EXPECT_EQ(SendMessageW(tb, TB_GETSTATE, 40204, 0), TBSTATE_ENABLED);
    Stylus("move", tb, 14, 10);
    EXPECT_EQ(SendMessageW(tb, TB_GETSTATE, 40204, 0), TBSTATE_ENABLED | TBSTATE_PRESSED);
    // The toolbar is 24 high, so y 70 is below the whole window. The end-drag notification still
    // has to arrive, so the press must be followed outside the window too.
    Stylus("move", tb, 12, 70);
    Stylus("up", tb, 12, 70);
    std::vector<Heard> heard = Take();
    // Two messages and not three: the drag began and ended, but no WM_COMMAND follows.
    ASSERT_EQ(heard.size(), 2U);
    EXPECT_EQ(heard[0].code, TBN_BEGINDRAG);
    EXPECT_EQ(heard[1].code, TBN_ENDDRAG);
    EXPECT_EQ(SendMessageW(tb, TB_GETSTATE, 40204, 0), TBSTATE_ENABLED);
}

TEST_F(ToolbarTest, CheckButtonsTurnOverAndCheckGroupsKeepOne)
{
    // One independent check button, then a group of two whose first member starts out checked. At
    // 24 pixels each they begin at 0, 24 and 48, so x 12 taps command 1 and x 60 taps command 3.
    const TBBUTTON buttons[] = {
        {0, 1, TBSTATE_ENABLED, TBSTYLE_CHECK, {0, 0}, 0, -1},
        {1, 2, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECKGROUP, {0, 0}, 0, -1},
        {2, 3, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, {0, 0}, 0, -1},
    };
    HWND tb = MakeChild(TOOLBARCLASSNAMEW, kProgramStyle, 7, 0, 0, 240, 24);
    SendMessageW(tb, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    TapAt(tb, 12, 10);
    EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 1, 0));
    TapAt(tb, 12, 10);
    EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONCHECKED, 1, 0));
    TapAt(tb, 60, 10);
    // Checking command 3 has to uncheck command 2, its neighbour in the group.
    EXPECT_FALSE(SendMessageW(tb, TB_ISBUTTONCHECKED, 2, 0));
    EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 3, 0));
    TapAt(tb, 60, 10);  // the checked one of a group stays checked
    EXPECT_TRUE(SendMessageW(tb, TB_ISBUTTONCHECKED, 3, 0));
    std::vector<Heard> heard = Take();
    // Four taps give four commands, even though the last one changed no state. Only WM_COMMAND is
    // counted, as the list also holds the other messages heard since the toolbar was made.
    EXPECT_EQ(std::count_if(heard.begin(), heard.end(), [](const Heard& h) { return h.message == WM_COMMAND; }), 4);
}

// Button images on the screen: image i's square (8 x 8 at 4, 4 of the
// image) lies at the button's left + 8, top + 7 for a 24 x 22 button.
TEST_F(ToolbarTest, CommandBarImagesAppearAndGrayWhereButtonsCannotBePressed)
{
    HWND tb = MakeProgramToolbar(parent_, 0, 40, 240, 24);
    // Paste is grayed by being disabled and Find by its indeterminate state, so both reasons are
    // covered.
    SendMessageW(tb, TB_ENABLEBUTTON, 40206, FALSE);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    struct Case {
        const char* what;
        int left;
        int image;
        bool grayed;
    } cases[] = {{"Cut", 0, 0, false},     {"Copy", 24, 1, false},      {"Paste", 48, 2, true},
                 {"Delete", 72, 3, false}, {"Refresh", 104, 4, false}, {"Find", 136, 5, true}};
    for (const Case& c : cases) {
        // The image starts 4 right of and 3 below the button's corner, and its square lies a
        // further 4 in, which gives 8 and 7. The pixels just left of and just above the square
        // must show the button face, so the image's background does not get painted.
        int x = c.left + 8, y = 7;
        EXPECT_EQ(PixelAt(tb, x - 1, y), face) << c.what;
        EXPECT_EQ(PixelAt(tb, x, y - 1), face) << c.what;
        if (!c.grayed) {
            EXPECT_EQ(PixelAt(tb, x, y), kImageColours[c.image]) << c.what;
            EXPECT_EQ(PixelAt(tb, x + 7, y + 7), kImageColours[c.image]) << c.what;
            EXPECT_EQ(PixelAt(tb, x + 8, y + 8), face) << c.what;
        } else {
            // A grayed image is drawn as a shadow-coloured shape over a highlight-coloured copy
            // one pixel down and right. The highlight shows at x + 8, y + 8, just past the
            // square's corner, where a normal image leaves the face.
            EXPECT_EQ(PixelAt(tb, x, y), shadow) << c.what;
            EXPECT_EQ(PixelAt(tb, x + 7, y + 7), shadow) << c.what;
            EXPECT_EQ(PixelAt(tb, x + 8, y + 8), light) << c.what;
        }
    }
    // A flat button shows no edge until it is pressed; then its image
    // moves one pixel down and right inside a sunken edge.
    EXPECT_EQ(PixelAt(tb, 0, 0), face);
    SendMessageW(tb, TB_PRESSBUTTON, 40204, TRUE);
    EXPECT_EQ(PixelAt(tb, 0, 0), shadow);
    // 23, 21 is the last pixel of a 24 x 22 button. A sunken edge is dark at the top left and
    // light at the bottom right.
    EXPECT_EQ(PixelAt(tb, 23, 21), light);
    // The square's old corner is bare again and its colour begins at 9, 8, which proves the shift
    // of one pixel.
    EXPECT_EQ(PixelAt(tb, 8, 7), face);
    EXPECT_EQ(PixelAt(tb, 9, 8), kImageColours[0]);
    // Flat separators are etched lines in their middle.
    EXPECT_EQ(PixelAt(tb, 99, 10), shadow);
    EXPECT_EQ(PixelAt(tb, 100, 10), light);
}

TEST_F(ToolbarTest, TheWindowTreeListsTheButtons)
{
    HWND tb = MakeProgramToolbar(parent_, 0, 40, 240, 24);
    SendMessageW(tb, TB_ENABLEBUTTON, 40206, FALSE);
    std::string json = device::WindowTreeJson();
    // The state number holds the raw TBSTATE bits: 4 is TBSTATE_ENABLED, and the disabled Paste
    // has 0. The match is on exact text, so key order and spacing count.
    EXPECT_NE(json.find(R"("buttons": [{"command": 40204, "enabled": true, "state": 4}, )"
                        R"({"command": 40205, "enabled": true, "state": 4}, {"command": 40206, "enabled": false, "state": 0}, )"),
              std::string::npos)
        << json;
    // 16 is TBSTATE_INDETERMINATE without the enabled bit. The closing bracket in the pattern
    // makes Find the last entry of the list.
    EXPECT_NE(json.find(R"({"command": 40208, "enabled": false, "state": 16}])"), std::string::npos) << json;
}

// Tooltips go to the buttons in order, separators left out; the device
// script taps a button by its tooltip.
TEST_F(ToolbarTest, TooltipsNameTheButtonsForTheScript)
{
    HWND tb = MakeProgramToolbar(parent_, 0, 40, 240, 24);
    SendMessageW(tb, TB_ENABLEBUTTON, 40206, FALSE);
    std::u16string texts[] = {u"Cut", u"Copy", u"Paste", u"Delete", u"Refresh", u"Find"};
    // Six tips serve eight entries. As separators are passed over, the fifth tip belongs to
    // Refresh at index 5, not to the separator at index 4.
    const WCHAR* tips[6];
    for (int i = 0; i < 6; ++i)
        tips[i] = texts[i].c_str();
    EXPECT_EQ(SendMessageW(tb, TB_SETTOOLTIPS, 6, reinterpret_cast<LPARAM>(tips)), 0);
    // Overwrites the string behind tips[4] after the message has returned. If the toolbar kept the
    // caller's pointer, "Refresh" would no longer be found below and "changed" would be.
    texts[4] = u"changed";  // the toolbar keeps its own copies
    Take();
    struct Case {
        const char* tip;
        int command;  // 0: no command
    } cases[] = {{"Refresh", 40403}, {"Cut", 40204}, {"Paste", 0}, {"Find", 0}};
    for (const Case& c : cases) {
        Script(std::string("tap-text \"") + c.tip + "\"");
        std::vector<Heard> heard = Take();
        if (!c.command) {
            EXPECT_TRUE(heard.empty()) << c.tip;
            continue;
        }
        ASSERT_EQ(heard.size(), 3U) << c.tip;
        // The command follows the two drag notifications, hence entry 2.
        EXPECT_EQ(heard[2].wParam, WPARAM(c.command)) << c.tip;
    }
    std::string error;
    EXPECT_FALSE(device::RunCommand("tap-text \"changed\"", &error));
    // A hidden button cannot be found.
    SendMessageW(tb, TB_HIDEBUTTON, 40204, TRUE);
    EXPECT_FALSE(device::RunCommand("tap-text \"Cut\"", &error));
}

// Button texts from TB_ADDSTRINGW (by index) or a button's own pointer:
// beside the image with TBSTYLE_LIST, below it otherwise; every button as
// wide as the widest text unless TBSTYLE_AUTOSIZE (with TBSTYLE_LIST).
TEST_F(ToolbarTest, TextsSizeTheButtonsAndAreDrawnBesideOrBelowTheImage)
{
    // The expected sizes are built from the measured text, so the test does not depend on the
    // font's actual widths. The old font goes back into the context before it is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE save{}, longer{};
    GetTextExtentPoint32W(dc, u"Save", 4, &save);
    GetTextExtentPoint32W(dc, u"Longer", 6, &longer);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    const WCHAR own[] = u"Longer";
    for (bool list : {true, false}) {
        HWND tb = MakeChild(TOOLBARCLASSNAMEW, TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | (list ? TBSTYLE_LIST : 0), 9,
                            0, 40, 240, 60);
        CommandBar_AddBitmap(tb, GetModuleHandleW(nullptr), kButtonsBitmap, 6, 16, 16);
        // The strings stand end to end and an empty one closes the list, which the literal's own
        // terminator supplies. The result 0 is the index of the first string added, so "Open" is 0
        // and "Save" is 1.
        EXPECT_EQ(SendMessageW(tb, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(u"Open\0Save\0")), 0);
        // iString is read in three ways here: a small number is an index into the added strings, a
        // larger value is a pointer to the text, and -1 means no text.
        const TBBUTTON buttons[] = {
            {0, 1, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
            {1, 2, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, {0, 0}, 0, 1},
            {2, 3, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, reinterpret_cast<INT_PTR>(own)},
            {3, 4, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
        };
        SendMessageW(tb, TB_ADDBUTTONSW, 4, reinterpret_cast<LPARAM>(buttons));
        // With a longest text of 30 x 13, the text beside the image gives 16 + 4 + 30 + 8 = 58
        // wide and 16 + 6 = 22 high. Below the image it gives 30 + 8 = 38 wide and 16 + 2 + 13 + 6
        // = 37 high.
        LONG width = list ? 16 + 4 + longer.cx + 8 : std::max<LONG>(16, longer.cx) + 8;
        LONG height = list ? std::max<LONG>(16, longer.cy) + 6 : 16 + 2 + longer.cy + 6;
        EXPECT_EQ(SendMessageW(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(width, height)) << list;
        RECT r{};
        ASSERT_TRUE(SendMessageW(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)));
        // The first button says "Open" but is as wide as "Longer", so the second one starts at the
        // common width.
        EXPECT_EQ(r.left, width) << list;
        EXPECT_EQ(r.right - r.left, list ? 16 + 4 + save.cx + 8 : width) << list;  // "Save" fits itself
        // The image leads: at the left beside the text, at the top above it.
        int imageX = list ? 4 + 4 : (width - 16) / 2 + 4;
        int imageY = list ? (height - 16) / 2 + 4 : 3 + 4;
        EXPECT_EQ(PixelAt(tb, imageX, imageY), kImageColours[0]) << list;
        // Ink of the text where it belongs.
        RECT text = list ? RECT{4 + 16 + 4, 0, width - 4, height} : RECT{0, 3 + 16 + 2, width, height - 3};
        bool inked = false;
        // Looks for one pixel in the exact text colour and stops there, so the check does not rest
        // on the shapes of the letters.
        for (int y = text.top; y < text.bottom && !inked; ++y)
            for (int x = text.left; x < text.right && !inked; ++x)
                inked = PixelAt(tb, x, y) == GetSysColor(COLOR_BTNTEXT);
        EXPECT_TRUE(inked) << list;
        Take();
        Script("tap-text \"Longer\"");
        std::vector<Heard> heard = Take();
        ASSERT_EQ(heard.size(), 3U) << list;
        EXPECT_EQ(heard[2].wParam, 3U) << list;
        // The second pass makes its toolbar in the same place with the same texts, so the first
        // one has to go.
        DestroyWindow(tb);
    }
}

}  // namespace
}  // namespace qev::test
