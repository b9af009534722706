// TrackPopupMenuEx on the headless device, driven by the device script:
// what the owner hears and in which order, the choice by stylus, keys and
// mnemonics, grayed entries, cascades, the popup's place at the screen's
// edges, and the popup's pixels.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include <qev/script.h>
#include <windows.h>

#include <TestDevice.h>

#include "MenuTemplate.h"
#include "MessageLog.h"

namespace qev::test {
namespace {

// A global, because the window procedure has no link to the fixture. Tests store lambdas here that
// capture their locals by reference, so SetUp and TearDown both clear it; a hook left over would
// run with dangling references in the next test.
std::function<void(HMENU)> initMenuPopup;  // what the owner does on WM_INITMENUPOPUP

// Runs the hook before LoggingProc sees the message, so a test can change the menu at the moment
// the owner is asked to prepare it. wParam of WM_INITMENUPOPUP is the handle of the menu about to
// open, which lets the hook tell the first level from the submenu.
LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITMENUPOPUP && initMenuPopup)
        initMenuPopup(reinterpret_cast<HMENU>(wParam));
    return LoggingProc(hwnd, message, wParam, lParam);
}

bool IsMenuMessage(UINT message)
{
    return message == WM_ENTERMENULOOP || message == WM_INITMENUPOPUP || message == WM_EXITMENULOOP ||
           message == WM_COMMAND;
}

class MenuPopupTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        WNDCLASSW wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = u"MenuOwner";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        RegisterClassW(&wc);
        initMenuPopup = {};
        owner_ = CreateWindowExW(0, u"MenuOwner", u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(owner_);
        // Open (10) Ctrl+O, separator, Recent ▸ {One (21), Two (22)}, Exit (11, grayed), Wrap (12, checked).

        menu_ = CreatePopupMenu();
        // Once appended with MF_POPUP below, this submenu belongs to menu_, and destroying menu_
        // in TearDown frees it too. A test that detaches it has to destroy it itself.
        recent_ = CreatePopupMenu();
        AppendMenuW(recent_, MF_STRING, 21, u"&One");
        AppendMenuW(recent_, MF_STRING, 22, u"&Two");
        AppendMenuW(menu_, MF_STRING, 10, u"&Open\tCtrl+O");
        AppendMenuW(menu_, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(recent_), u"&Recent");
        AppendMenuW(menu_, MF_STRING | MF_GRAYED, 11, u"E&xit");
        AppendMenuW(menu_, MF_STRING | MF_CHECKED, 12, u"&Wrap");
        // Delivers what creating the visible owner left in the queue, then starts a fresh log, so
        // a test's sequence holds nothing from the set-up.
        device::PumpMessages();
        MessageLog::Current() = MessageLog{};
    }
    void TearDown() override
    {
        initMenuPopup = {};
        DestroyMenu(menu_);
        DeviceTest::TearDown();
    }

    // Runs the menu with the script; `step`, when given, runs first while it is open.
    BOOL Track(const std::string& script, UINT flags, POINT at, std::function<void()> step = {})
    {
        // The steps must all be queued before TrackPopupMenuEx, because that call runs its own
        // loop and returns only when the menu has closed. Anything to be measured on an open popup
        // therefore has to happen inside a step.
        device::SetScript("");
        if (step)
            device::AddScriptStep(step);
        // Makes one step of each script line, so the menu can react between them. For "key Up\nkey
        // Return" the first newline is at 6, giving "key Up" and a start of 7; the next search
        // finds none, so "key Return" is taken whole and start becomes 17, the size. An empty
        // script adds no step.
        for (size_t start = 0; start < script.size();) {
            size_t end = script.find('\n', start);
            std::string line = script.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // The line is captured by value, since the step runs after this loop has ended.
            device::AddScriptStep([line] { EXPECT_TRUE(device::RunCommand(line)) << line; });
            start = end == std::string::npos ? script.size() : end + 1;
        }
        // With TPM_RETURNCMD the BOOL carries the chosen command id, such as 22, and 0 when
        // nothing was chosen; without it, it only tells whether the menu ran.
        BOOL result = TrackPopupMenuEx(menu_, flags, at.x, at.y, owner_, nullptr);
        // WM_COMMAND is posted, not sent, so it can still be waiting when the call returns;
        // pumping here brings it to the log before the test looks.
        PumpLogged();
        return result;
    }

    // The owner's menu messages, in order.
    MessageLog MenuLog() const
    {
        MessageLog log;
        for (const LoggedMsg& entry : MessageLog::Current().Entries()) {
            if (entry.hwnd == owner_ && IsMenuMessage(entry.message))
                log.Add(entry);
        }
        return log;
    }

    // Walks the top-level windows from the top of the z-order, so with a cascade open 0 is the
    // submenu and 1 its parent. Gives null when fewer than n + 1 popups are visible.
    static HWND Popup(int n = 0)
    {
        HWND found = nullptr;
        for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
            WCHAR name[16] = {};
            GetClassNameW(top, name, 16);
            // The order of the tests matters: n is lowered only for a visible menu window. For n =
            // 1 the first popup sees 1 and is passed over, the second sees 0 and is taken, and a
            // third sees -1, so the match is never overwritten.
            if (std::u16string(name) == u"#32768" && IsWindowVisible(top) && n-- == 0)
                found = top;
        }
        return found;
    }

    HWND owner_ = nullptr;
    HMENU menu_ = nullptr;
    HMENU recent_ = nullptr;
};

TEST_F(MenuPopupTest, TheOwnerHearsTheLoopAndTheChoiceInOrder)
{
    // With TPM_RETURNCMD the id belongs in `result` and `command` stays 0. `notify` comes last
    // with a default, so only the TPM_NONOTIFY rows need to name it.
    struct Case {
        const char* what;
        const char* script;
        UINT flags;
        BOOL result;
        UINT command;     // posted WM_COMMAND, 0 for none
        bool cascade;     // a second WM_INITMENUPOPUP for the submenu
        bool notify = true;
    } cases[] = {
        {"a tap chooses", "tap-text \"Open\"", 0, TRUE, 10, false},
        {"TPM_RETURNCMD returns it instead", "tap-text \"Open\"", TPM_RETURNCMD, 10, 0, false},
        {"TPM_NONOTIFY tells nothing", "tap-text \"Open\"", TPM_NONOTIFY | TPM_RETURNCMD, 10, 0, false, false},
        {"TPM_NONOTIFY alone sends no command", "tap-text \"Open\"", TPM_NONOTIFY, TRUE, 0, false, false},
        {"Escape closes", "key Escape", 0, TRUE, 0, false},
        {"Escape with TPM_RETURNCMD gives 0", "key Escape", TPM_RETURNCMD, 0, 0, false},
        {"a tap outside closes", "tap 5 310", TPM_RETURNCMD, 0, 0, false},
        {"a grayed entry cannot be chosen", "tap-text \"Exit\"\nkey Escape", 0, TRUE, 0, false},
        {"a separator cannot be chosen", "tap 60 84\nkey Escape", 0, TRUE, 0, false},
        {"Down selects the first entry", "key Down\nkey Return", 0, TRUE, 10, false},
        {"Up wraps to the last", "key Up\nkey Return", 0, TRUE, 12, false},
        {"Return on a grayed entry does nothing", "key Up\nkey Up\nkey Return\nkey Escape", 0, TRUE, 0, false},
        {"a mnemonic chooses", "type \"w\"", 0, TRUE, 12, false},
        {"a mnemonic's case does not matter", "type \"O\"", 0, TRUE, 10, false},
        {"a mnemonic opens a submenu", "type \"r\"\ntype \"t\"", 0, TRUE, 22, true},
        {"Right opens, Return chooses its first", "key Down\nkey Down\nkey Right\nkey Return", 0, TRUE, 21, true},
        {"Left closes the submenu only", "type \"r\"\nkey Left\nkey Down\nkey Down\nkey Return", 0, TRUE, 12, true},
        {"Escape closes the submenu only", "type \"r\"\nkey Escape\nkey Escape", 0, TRUE, 0, true},
        {"a tap opens a cascade, another chooses", "tap-text \"Recent\"\ntap-text \"Two\"", 0, TRUE, 22, true},
    };
    // The rows share one owner and menu, so each must close its popups before the next. Keys skip
    // the separator but do stop on grayed entries: two Ups from nothing reach Wrap, then Exit. In
    // the Left row the selection is still on Recent once the submenu closes, so two Downs pass
    // Exit and land on Wrap, 12.
    for (const Case& c : cases) {
        MessageLog::Current().Clear();
        EXPECT_EQ(Track(c.script, c.flags, POINT{10, 60}), c.result) << c.what;
        std::vector<Msg> expected;
        // Under TPM_NONOTIFY the expected list stays empty, which checks that not even the loop
        // messages reach the owner. TRUE as wParam of the enter and exit messages marks a popup
        // from TrackPopupMenu as opposed to a menu bar.
        if (c.notify) {
            expected.push_back({WM_ENTERMENULOOP, Sent | WParam, TRUE});
            expected.push_back({WM_INITMENUPOPUP, Sent | WParam, reinterpret_cast<WPARAM>(menu_)});
            if (c.cascade)
                expected.push_back({WM_INITMENUPOPUP, Sent | WParam, reinterpret_cast<WPARAM>(recent_)});
            expected.push_back({WM_EXITMENULOOP, Sent | WParam, TRUE});
        }
        // The command comes after WM_EXITMENULOOP, so a program handling it is already out of the
        // menu loop and may open another menu.
        if (c.command)
            expected.push_back({WM_COMMAND, Posted | WParam, c.command});
        ExpectSequence(MenuLog(), expected, c.what);
        EXPECT_EQ(Popup(), nullptr) << c.what;
        EXPECT_EQ(device::ScriptStatus(), 0) << c.what << ": " << device::ScriptError();
    }
    EXPECT_TRUE(IsWindow(owner_));
}

TEST_F(MenuPopupTest, InitMenuPopupNamesTheEntryAndItsChangesShow)
{
    std::vector<LPARAM> positions;
    initMenuPopup = [&](HMENU menu) {
        // The owner grays Two and checks One each time, as a program sets its commands' state.
        if (menu == recent_) {
            EnableMenuItem(menu, 22, MF_BYCOMMAND | MF_GRAYED);
            CheckMenuItem(menu, 21, MF_BYCOMMAND | MF_CHECKED);
        }
    };
    std::string tree;
    // Tapping the grayed Two leaves both popups open, hence two Escapes: one for the submenu and
    // one for the first level.
    BOOL result = Track("tap-text \"Recent\"\ntap-text \"Two\"\nkey Escape\nkey Escape", TPM_RETURNCMD, POINT{10, 60},
                        {});
    EXPECT_EQ(result, 0);  // Two was grayed before its popup showed
    for (const LoggedMsg& entry : MessageLog::Current().Entries()) {
        if (entry.message == WM_INITMENUPOPUP)
            positions.push_back(entry.lParam);
    }
    // The low word of lParam is the position of the entry that opens the menu, and separators
    // count: Open is 0, the separator 1, Recent 2. The first level has no such entry and gives 0.
    // The high word is FALSE because neither is a window menu.
    EXPECT_EQ(positions, (std::vector<LPARAM>{MAKELPARAM(0, FALSE), MAKELPARAM(2, FALSE)}));

    device::SetScript("");
    device::AddScriptStep([&] { device::RunCommand("tap-text \"Recent\""); });
    // The tree has to be read between opening the submenu and the first Escape, while both popups
    // exist; it is compared only after the loop has returned.
    device::AddScriptStep([&] {
        tree = device::WindowTreeJson();
        device::RunCommand("key Escape");
    });
    device::AddScriptStep([&] { device::RunCommand("key Escape"); });
    TrackPopupMenuEx(menu_, 0, 10, 60, owner_, nullptr);
    // The bracket right after Two also pins the list: the submenu shows these two entries and no
    // others. In the tree a separator has empty text and command 0, and an entry that opens a
    // submenu has command -1.
    EXPECT_NE(tree.find("\"entries\": [{\"text\": \"One\", \"command\": 21, \"enabled\": true, \"checked\": true}, "
                        "{\"text\": \"Two\", \"command\": 22, \"enabled\": false, \"checked\": false}]"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("{\"text\": \"Open\", \"command\": 10, \"enabled\": true, \"checked\": false}, "
                        "{\"text\": \"\", \"command\": 0, \"enabled\": true, \"checked\": false, \"separator\": true}, "
                        "{\"text\": \"Recent\", \"command\": -1, "),
              std::string::npos)
        << tree;
}

TEST_F(MenuPopupTest, DoubledAmpersandsAreNoMnemonic)
{
    HMENU menu = CreatePopupMenu();
    // "&&" stands for a literal ampersand, so the only mnemonic here is the s of "save". If the
    // "a" after the first pair were taken for one, typing "a" would match this entry as well as
    // the second, which has to win with 2.
    AppendMenuW(menu, MF_STRING, 1, u"&&a && &save");
    AppendMenuW(menu, MF_STRING, 2, u"&after");
    struct Case {
        const char* keys;
        UINT command;
    } cases[] = {{"type \"s\"", 1}, {"type \"a\"", 2}};
    for (const Case& c : cases) {
        device::SetScript("");
        device::AddScriptStep([&] { EXPECT_TRUE(device::RunCommand(c.keys)); });
        EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 60, owner_, nullptr), BOOL(c.command)) << c.keys;
    }
    // Never attached to another menu, so nothing else frees it.
    DestroyMenu(menu);
}

TEST_F(MenuPopupTest, ASubmenuOpensEvenWhenItsEntryWentOnInitMenuPopup)
{
    // Pulls the entry away at the most awkward moment, when the owner is told that the entry's
    // submenu is about to open. The submenu must then be tracked by its own handle, not looked up
    // again through its parent.
    initMenuPopup = [&](HMENU menu) {
        if (menu != recent_)
            return;
        // RemoveMenu only detaches the submenu, where DeleteMenu would destroy it along with the
        // entry. Each removal moves later entries up, so position 2 is next Exit and then Wrap,
        // until Open and the separator are left.
        RemoveMenu(menu_, 2, MF_BYPOSITION);  // Recent itself, kept alive
        while (GetMenuItemCount(menu_) > 2)
            DeleteMenu(menu_, 2, MF_BYPOSITION);
    };
    int open = 0;
    device::SetScript("");
    device::AddScriptStep([] { device::RunCommand("type \"r\""); });
    device::AddScriptStep([&] {
        // Tells two popups, one and none apart, so a failure shows how far the cascade got.
        open = Popup(1) ? 2 : Popup(0) ? 1 : 0;
        device::RunCommand("tap-text \"Two\"");
    });
    EXPECT_EQ(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 10, 60, owner_, nullptr), 22);
    EXPECT_EQ(open, 2);
    // Detached by the hook, the submenu is no longer freed with menu_.
    DestroyMenu(recent_);
}

TEST_F(MenuPopupTest, ChangesWhileThePopupIsOpenShowAtOnce)
{
    RECT before{}, after{};
    std::string tree;
    device::SetScript("");
    device::AddScriptStep([&] { device::RunCommand("type \"r\""); });
    device::AddScriptStep([&] {
        // With the submenu open the first level is the lower of the two popups, number 1. After
        // DestroyMenu below it is the only one left, so the same window is then number 0.
        before = RectOf(Popup(1));
        EnableMenuItem(menu_, 10, MF_BYCOMMAND | MF_GRAYED);
        AppendMenuW(menu_, MF_STRING, 13, u"&Added");
        DestroyMenu(recent_);  // its open popup closes, the first level stays
        after = RectOf(Popup(0));
        tree = device::WindowTreeJson();
        // Choosing the entry added a moment ago shows that the first level still takes taps after
        // its submenu was destroyed under it; the call then returns 13.
        device::RunCommand("tap-text \"Added\"");
    });
    EXPECT_EQ(TrackPopupMenuEx(menu_, TPM_RETURNCMD, 10, 60, owner_, nullptr), 13);
    EXPECT_EQ(after.top, before.top);
    // An entry is 20 pixels high at 96 dpi. The top edge stays where it was, so the popup grows
    // downwards.
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 20);  // one entry more
    EXPECT_NE(tree.find("{\"text\": \"Open\", \"command\": 10, \"enabled\": false"), std::string::npos) << tree;
    EXPECT_EQ(tree.find("\"One\""), std::string::npos) << tree;
}

TEST_F(MenuPopupTest, ThePopupGoesWhereTheFlagsSayAndStaysOnTheScreen)
{
    SIZE size{};
    // A first run at the corner only measures the popup, as its width depends on the text. The
    // sizes feed the expected positions below, and the two asserts stop the test if they are too
    // small for the edge cases to reach an edge.
    Track("key Escape", 0, POINT{0, 0}, [&] {
        RECT r = RectOf(Popup());
        size = SIZE{r.right - r.left, r.bottom - r.top};
    });
    ASSERT_GT(size.cx, 40);
    ASSERT_GT(size.cy, 60);
    struct Case {
        const char* what;
        UINT flags;
        POINT at;
        POINT topLeft;  // expected
    } cases[] = {
        {"left top", TPM_LEFTALIGN | TPM_TOPALIGN, {10, 60}, {10, 60}},
        {"right bottom", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {200, 300}, {200 - size.cx, 300 - size.cy}},
        {"centred", TPM_CENTERALIGN | TPM_VCENTERALIGN, {120, 160}, {120 - size.cx / 2, 160 - size.cy / 2}},
        {"left top at the far corner opens back", 0, {235, 315}, {235 - size.cx, 315 - size.cy}},
        {"right bottom at the near corner opens forward", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {5, 5}, {5, 5}},
        {"centred at the left edge is pushed on", TPM_CENTERALIGN, {2, 100}, {0, 100}},
        {"centred at the bottom edge is pushed up", TPM_VCENTERALIGN, {100, 318}, {100, 320 - size.cy}},
    };
    // On the 240 x 320 screen an aligned popup without room flips to the other side of the point:
    // from x = 235 it ends at 235 instead of being pushed to 240. A centred one is pushed just far
    // enough: at x = 2 half its width would lie off the screen, so left becomes 0, and at y = 318
    // its top becomes 320 minus its height.
    for (const Case& c : cases) {
        RECT r{};
        // The measuring step runs before the script's Escape, while the popup is still open.
        Track("key Escape", c.flags, c.at, [&] { r = RectOf(Popup()); });
        EXPECT_EQ(r.left, c.topLeft.x) << c.what;
        EXPECT_EQ(r.top, c.topLeft.y) << c.what;
        EXPECT_EQ(r.right - r.left, size.cx) << c.what;
    }
}

TEST_F(MenuPopupTest, AnExcludedRectangleIsKeptClear)
{
    struct Case {
        const char* what;
        UINT flags;
        RECT exclude;
        POINT topLeft;
    } cases[] = {
        {"beside it", 0, {0, 50, 100, 100}, {100, 60}},
        {"below it with TPM_VERTICAL", TPM_VERTICAL, {0, 50, 100, 100}, {10, 100}},
        {"not in the way", 0, {150, 0, 200, 40}, {10, 60}},
    };
    // The point (10, 60) lies inside the first rectangle. By default the popup keeps its y and
    // moves right to x = 100; with TPM_VERTICAL it keeps its x and moves down to y = 100. The last
    // rectangle ends at y = 40, above the popup, so nothing moves.
    for (const Case& c : cases) {
        // TrackPopupMenuEx needs the structure's size in its first member, ahead of the rectangle.
        TPMPARAMS params{sizeof(TPMPARAMS), c.exclude};
        RECT r{};
        device::SetScript("");
        device::AddScriptStep([&] {
            r = RectOf(Popup());
            device::RunCommand("key Escape");
        });
        EXPECT_TRUE(TrackPopupMenuEx(menu_, c.flags, 10, 60, owner_, &params)) << c.what;
        EXPECT_EQ(r.left, c.topLeft.x) << c.what;
        EXPECT_EQ(r.top, c.topLeft.y) << c.what;
    }
}

TEST_F(MenuPopupTest, ASubmenuCascadesBesideItsEntry)
{
    struct Case {
        const char* what;
        POINT at;
        bool leftOfParent;
    } cases[] = {{"room on the right", {10, 60}, false}, {"no room on the right", {110, 60}, true}};
    for (const Case& c : cases) {
        RECT parent{}, child{};
        Track("type \"r\"\nkey Escape\nkey Escape", 0, c.at);
        device::SetScript("");
        device::AddScriptStep([] { device::RunCommand("type \"r\""); });
        device::AddScriptStep([&] {
            parent = RectOf(Popup(1));
            child = RectOf(Popup(0));  // the newer popup is above
            device::RunCommand("key Escape");
        });
        device::AddScriptStep([] { device::RunCommand("key Escape"); });
        TrackPopupMenuEx(menu_, 0, c.at.x, c.at.y, owner_, nullptr);
        // The edges must meet exactly, with neither a gap nor an overlap, on whichever side the
        // child opens.
        if (c.leftOfParent)
            EXPECT_EQ(child.right, parent.left) << c.what;
        else
            EXPECT_EQ(child.left, parent.right) << c.what;
        // Its first entry lines up with Recent, the third entry of the parent.
        EXPECT_GT(child.top, parent.top) << c.what;
        // Recent starts 1 + 20 + 7 = 28 pixels down, after the border, Open and the separator. The
        // parent is 89 pixels high, so that lies above its middle at 44.
        EXPECT_LT(child.top, parent.top + (parent.bottom - parent.top) / 2) << c.what;
    }
}

TEST_F(MenuPopupTest, ASecondMenuWhileOneRunsFails)
{
    BOOL nested = TRUE;
    DWORD error = 0;
    // The second call is made from a step, while the first menu's loop is running. Its error is
    // read at once, because later calls in that loop may replace it.
    Track("key Escape", 0, POINT{10, 60}, [&] {
        nested = TrackPopupMenuEx(recent_, 0, 0, 0, owner_, nullptr);
        error = GetLastError();
    });
    EXPECT_FALSE(nested);
    EXPECT_EQ(error, DWORD(ERROR_POPUP_ALREADY_ACTIVE));
    // The outer menu has closed by now, so this failure comes from the handle, which names no
    // window, and carries a different error.
    EXPECT_FALSE(TrackPopupMenuEx(menu_, 0, 0, 0, reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x7777)), nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MenuPopupTest, DestroyingTheMenuOrTheOwnerEndsTheLoop)
{
    // The script is empty, so no key or tap closes the popup; destroying the menus in the step
    // must end the loop, with 0 for no choice.
    EXPECT_EQ(Track("", TPM_RETURNCMD, POINT{10, 60}, [&] { DestroyMenu(recent_); DestroyMenu(menu_); }), 0);
    EXPECT_EQ(Popup(), nullptr);
    // The old handle is dead. A new menu serves the second half and is what TearDown then
    // destroys.
    menu_ = CreatePopupMenu();
    AppendMenuW(menu_, MF_STRING, 1, u"One");
    EXPECT_EQ(Track("", TPM_RETURNCMD, POINT{10, 60}, [&] { DestroyWindow(owner_); }), 0);
    EXPECT_EQ(Popup(), nullptr);
}

// Pixels: white inside, a black border, the highlight bar across the
// selected entry, gray text of a grayed entry, a check mark.
class MenuPixelsTest : public MenuPopupTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // Must come before the base SetUp, which starts the device: the screen size and dpi are
        // picked up at that start. TearDown goes the other way round and restores the default only
        // after the device has stopped, for the tests that follow.
        UseScreenDpi(GetParam());
        MenuPopupTest::SetUp();
    }
    void TearDown() override
    {
        MenuPopupTest::TearDown();
        UseScreenDpi(0);
    }
    // Turns a length at 96 dpi into pixels of the current screen: S(7) is 7 at 96 and 14 at 192.
    // Both values are whole multiples of 96, so the division loses nothing.
    int S(int n) const { return n * GetParam() / 96; }

    // Counts pixels of a colour in a part of the screen.
    static int Count(HDC dc, const RECT& r, COLORREF colour)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += GetPixel(dc, x, y) == colour;
        return n;
    }
    // The darkest grey level there, and how many pixels are not white.
    static int Darkest(HDC dc, const RECT& r, int* ink)
    {
        // Starting from white, an empty rectangle gives 255 and no ink.
        int darkest = 255;
        *ink = 0;
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                COLORREF c = GetPixel(dc, x, y);
                // A coloured pixel counts by its weakest channel, so a pure blue one has level 0,
                // as dark as black.
                int level = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
                darkest = std::min(darkest, level);
                *ink += c != RGB(255, 255, 255);
            }
        }
        return darkest;
    }
};

TEST_P(MenuPixelsTest, APopupIsDrawnAsOnPocketPc)
{
    RECT r{};
    COLORREF corner = 0, inside = 0;
    int highlightFirst = 0, highlightSecond = 0, exitInk = 0, exitDarkest = 0, wrapInk = 0, wrapDarkest = 0,
        darkWrapCheck = 0;
    int itemHeight = S(20);
    device::SetScript("");
    // Selects Open, the first entry, so that there is a highlight bar to measure.
    device::AddScriptStep([] { device::RunCommand("key Down"); });
    device::AddScriptStep([&] {
        HWND popup = Popup();
        r = RectOf(popup);
        // The DC of the whole screen takes the screen coordinates of RectOf as they are, border
        // included.
        HDC dc = GetDC(nullptr);
        corner = GetPixel(dc, r.left, r.top);
        inside = GetPixel(dc, r.left + S(3), r.bottom - S(3));
        int border = S(1);
        // The rows are laid out from the top edge. At 96 dpi Open covers 1 to 21, the separator 21
        // to 28, Recent 28 to 48, Exit 48 to 68 and Wrap 68 to 88, with the lower border as the
        // last line.
        RECT first{r.left + border, r.top + border, r.right - border, r.top + border + itemHeight};
        RECT second{first.left, first.bottom, first.right, first.bottom + S(7)};  // the separator
        RECT exit{first.left, second.bottom + itemHeight, first.right, second.bottom + 2 * itemHeight};
        RECT wrapCheck{first.left, exit.bottom, first.left + S(16), exit.bottom + itemHeight};
        highlightFirst = Count(dc, first, GetSysColor(COLOR_HIGHLIGHT));
        highlightSecond = Count(dc, second, GetSysColor(COLOR_HIGHLIGHT));
        exitDarkest = Darkest(dc, exit, &exitInk);
        RECT wrap{first.left, exit.bottom, first.right, exit.bottom + itemHeight};
        wrapDarkest = Darkest(dc, wrap, &wrapInk);
        darkWrapCheck = Count(dc, wrapCheck, RGB(0, 0, 0));
        ReleaseDC(nullptr, dc);
        device::RunCommand("key Escape");
    });
    TrackPopupMenuEx(menu_, 0, S(10), S(60), owner_, nullptr);
    EXPECT_EQ(r.left, S(10));
    // Two borders, four entries and the separator: 2 + 80 + 7 = 89 pixels at 96 dpi and 4 + 160 +
    // 14 = 178 at 192.
    EXPECT_EQ(r.bottom - r.top, 2 * S(1) + 4 * itemHeight + S(7));
    EXPECT_EQ(corner, RGB(0, 0, 0));
    EXPECT_EQ(inside, RGB(255, 255, 255));
    // The bar fills the entry but for the text drawn over it.
    EXPECT_GT(highlightFirst, (r.right - r.left - 2 * S(1)) * itemHeight / 2);
    // The bar must end with its entry and not spill into the separator below.
    EXPECT_EQ(highlightSecond, 0);
    // Grayed text is gray ink, nothing darker; enabled text is black.
    EXPECT_GT(exitInk, S(10));
    EXPECT_GE(exitDarkest, 100);
    EXPECT_LT(exitDarkest, 200);
    EXPECT_GT(wrapInk, S(10));
    EXPECT_LT(wrapDarkest, 40);
    // Only the first S(16) columns of the row are counted, so this black is the check mark's.
    EXPECT_GT(darkWrapCheck, S(6));
}

TEST_P(MenuPixelsTest, AMnemonicIsUnderlined)
{
    // The same entry with and without its "&": the underline is the difference.
    int ink[2] = {};
    const char16_t* texts[] = {u"Open", u"&Open"};
    for (int i = 0; i < 2; ++i) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, texts[i]);
        device::SetScript("");
        device::AddScriptStep([&] {
            RECT r = RectOf(Popup());
            // Cuts off the S(1) border, which would otherwise count as ink.
            InflateRect(&r, -S(2), -S(2));
            HDC dc = GetDC(nullptr);
            Darkest(dc, r, &ink[i]);
            ReleaseDC(nullptr, dc);
            device::RunCommand("key Escape");
        });
        TrackPopupMenuEx(menu, 0, S(10), S(60), owner_, nullptr);
        DestroyMenu(menu);
    }
    // At least 4 more inked pixels at 96 dpi, 8 at 192. Had the "&" been drawn instead of removed,
    // the two texts would differ too, but so would their letters.
    EXPECT_GE(ink[1] - ink[0], S(4));
}

INSTANTIATE_TEST_SUITE_P(Dpi, MenuPixelsTest, ::testing::Values(96, 192));

TEST_F(MenuPopupTest, JapaneseEntriesRenderAndAreFoundByTheirText)
{
    HMENU menu = CreatePopupMenu();
    // The id is above 32767, so it must not pass through a signed 16-bit value on its way back:
    // 40101 would come out as -25435.
    AppendMenuW(menu, MF_STRING, 40101, u"ﾚｼﾞｽﾄﾘの取り込み...");
    AppendMenuW(menu, MF_STRING, 40103, u"終了");
    int dark = 0;
    device::SetScript("");
    device::AddScriptStep([&] {
        RECT r = RectOf(Popup());
        HDC dc = GetDC(nullptr);
        // Looks only at the first entry's row and leaves out 16 pixels at either side, so neither
        // the border nor the check mark column is counted as text.
        for (int y = r.top + 2; y < r.top + 20; ++y)
            for (int x = r.left + 16; x < r.right - 16; ++x)
                dark += GetPixel(dc, x, y) != RGB(255, 255, 255);
        ReleaseDC(nullptr, dc);
        EXPECT_TRUE(device::RunCommand("tap-text \"ﾚｼﾞｽﾄﾘの取り込み...\""));
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 60, owner_, nullptr), 40101);
    EXPECT_GT(dark, 40);
    DestroyMenu(menu);
}

}  // namespace
}  // namespace qev::test
