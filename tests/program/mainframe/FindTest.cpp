// Find, run through the main window as the user runs it in either
// language: Ctrl+F or F3, the dialog filled in and started, and the match
// shown in the tree and the list; one table of cases over a registry made
// for it.
#include <string>
#include <vector>

#include <qev/script.h>

#include "FrameHost.h"
#include "PaneHost.h"
#include "display/backend.h"
#include "mainframe/DlgFindProgress.h"
#include "resources/FindDialogs.h"
#include "system/system.h"

namespace qev::test {
namespace {

void PutDword(HKEY root, const std::u16string& path, const std::u16string& name, DWORD value)
{
    PutValue(root, path, name, REG_DWORD, &value, sizeof value);
}

void PutText(HKEY root, const std::u16string& path, const std::u16string& name, DWORD type, const std::u16string& text)
{
    PutValue(root, path, name, type, text.c_str(), DWORD((text.size() + 1) * sizeof(WCHAR)));
}

// Every kind of match, each text found in one place only (or in an order
// the cases follow), below keys whose names sort otherwise than they were
// made.
void PutRegistry()
{
    const std::u16string find = u"Find";
    PutString(HKEY_CURRENT_USER, find, u"Sorted", u"first");
    PutString(HKEY_CURRENT_USER, find, u"the zqName", u"plain");
    PutText(HKEY_CURRENT_USER, find, u"Text", REG_SZ, u"some ZQTEXT here");
    PutText(HKEY_CURRENT_USER, find, u"Expand", REG_EXPAND_SZ, u"%zqexp%\\bin");
    const WCHAR multi[] = u"one\0two zqmulti\0";
    PutValue(HKEY_CURRENT_USER, find, u"Multi", REG_MULTI_SZ, multi, sizeof multi);
    PutDword(HKEY_CURRENT_USER, find, u"Hex", 0x00ABCDEF);
    PutDword(HKEY_CURRENT_USER, find, u"Negative", 0xFFFFFFFB);
    const WCHAR binary[] = u"zqbin";
    PutValue(HKEY_CURRENT_USER, find, u"Binary", REG_BINARY, binary, sizeof binary);
    PutString(HKEY_CURRENT_USER, find, u"zqwhole2", u"");
    PutString(HKEY_CURRENT_USER, find, u"ZQWHOLE", u"");
    PutString(HKEY_CURRENT_USER, find, u"", u"zqdefault");
    PutString(HKEY_CURRENT_USER, find, u"Twice", u"zqtwice");
    PutString(HKEY_CURRENT_USER, find, u"Twice zqtwice", u"zqtwice");
    // Made in the other order than the tree sorts them.
    PutKey(HKEY_CURRENT_USER, find + u"\\b zqord");
    PutKey(HKEY_CURRENT_USER, find + u"\\A zqord");
    PutString(HKEY_CURRENT_USER, find + u"\\Inside zqin", u"v zqin", u"zqin");
    PutString(HKEY_CURRENT_USER, find + u"\\Deep\\Deeper\\Deepest", u"Far", u"zqdeep");
    for (int i = 0; i < 30; ++i)
        PutString(HKEY_CURRENT_USER, find + u"\\Long", U16("Row " + std::to_string(100 + i)), u"x");
    PutString(HKEY_CURRENT_USER, find + u"\\Long", u"Row zqlast", u"x");
    PutKey(HKEY_CLASSES_ROOT, u"ZqRoot");
    PutKey(HKEY_LOCAL_MACHINE, u"ZqRoot");
    PutKey(HKEY_USERS, u"Some\\ZqRoot");
}

struct Case {
    const char* what;
    std::vector<std::string> start;  // the key tapped first (none: the device item)
    const char* startRow;            // the row then focused in the list, or null
    const char* text;                // typed into the dialog
    std::vector<int> untick;         // check boxes unticked: 0 Keys, 1 Values, 2 Data, and 3 ticks whole string
    int nexts;                       // F3 presses after the search
    const char* key;                 // the status bar afterwards
    const char* row;                 // the only selected row with the list focused; null: the tree has the focus
    bool finished;                   // the end of the registry was told
};

const std::vector<std::string> kFind = {"HKEY_CURRENT_USER", "Find"};

const Case kCases[] = {
    {"key name, any case", {}, nullptr, "ZQORD", {}, 0, "HKEY_CURRENT_USER\\Find\\A zqord", nullptr, false},
    {"subkeys in the tree's order", {}, nullptr, "zqord", {}, 1, "HKEY_CURRENT_USER\\Find\\b zqord", nullptr, false},
    {"value name", kFind, nullptr, "zqname", {}, 0, "HKEY_CURRENT_USER\\Find", "the zqName", false},
    {"string data", kFind, nullptr, "zqtext", {}, 0, "HKEY_CURRENT_USER\\Find", "Text", false},
    {"expandable string as stored", kFind, nullptr, "%zqexp%", {}, 0, "HKEY_CURRENT_USER\\Find", "Expand", false},
    {"a multi-string's later string", kFind, nullptr, "two zqmulti", {3}, 0, "HKEY_CURRENT_USER\\Find", "Multi",
     false},
    {"DWORD in hexadecimal", kFind, nullptr, "00abcdef", {3}, 0, "HKEY_CURRENT_USER\\Find", "Hex", false},
    {"DWORD in decimal", kFind, nullptr, "11259375", {3}, 0, "HKEY_CURRENT_USER\\Find", "Hex", false},
    {"negative DWORD in decimal", kFind, nullptr, "-5", {3}, 0, "HKEY_CURRENT_USER\\Find", "Negative", false},
    {"default value's data", kFind, nullptr, "zqdefault", {}, 0, "HKEY_CURRENT_USER\\Find", "", false},
    {"binary data never matches", kFind, nullptr, "zqbin", {}, 0, "HKEY_CURRENT_USER\\Find", nullptr, true},
    {"data not looked at", kFind, nullptr, "zqtext", {2}, 0, "HKEY_CURRENT_USER\\Find", nullptr, true},
    {"whole string only", kFind, nullptr, "zqwhole", {3}, 0, "HKEY_CURRENT_USER\\Find", "ZQWHOLE", false},
    {"part of a string", kFind, nullptr, "zqwhole", {}, 0, "HKEY_CURRENT_USER\\Find", "zqwhole2", false},
    {"a row matching twice is shown once", kFind, nullptr, "zqtwice", {}, 2, "HKEY_CURRENT_USER\\Find",
     "Twice zqtwice", true},
    {"key name before its values", kFind, nullptr, "zqin", {}, 0, "HKEY_CURRENT_USER\\Find\\Inside zqin", nullptr,
     false},
    {"F3 goes on to the value", kFind, nullptr, "zqin", {}, 1, "HKEY_CURRENT_USER\\Find\\Inside zqin", "v zqin",
     false},
    {"a key the tree has not read", kFind, nullptr, "zqdeep", {}, 0, "HKEY_CURRENT_USER\\Find\\Deep\\Deeper\\Deepest",
     "Far", false},
    {"a row far down comes into view", kFind, nullptr, "zqlast", {}, 0, "HKEY_CURRENT_USER\\Find\\Long", "Row zqlast",
     false},
    {"from a selected value", kFind, "Twice", "zqtwice", {}, 0, "HKEY_CURRENT_USER\\Find", "Twice zqtwice", false},
    {"roots in their order", {}, nullptr, "zqroot", {}, 0, "HKEY_CLASSES_ROOT\\ZqRoot", nullptr, false},
    {"then the next root", {}, nullptr, "zqroot", {}, 1, "HKEY_LOCAL_MACHINE\\ZqRoot", nullptr, false},
    {"and the last", {}, nullptr, "zqroot", {}, 2, "HKEY_USERS\\Some\\ZqRoot", nullptr, false},
    {"no wrap at the end", {}, nullptr, "zqroot", {}, 3, "HKEY_USERS\\Some\\ZqRoot", nullptr, true},
    {"a root's own name", {"HKEY_CLASSES_ROOT"}, nullptr, "hkey_current_user", {3}, 0, "HKEY_CURRENT_USER", nullptr,
     false},
};

const char* const kTicksE[] = {"Keys", "Values", "Data", "Match whole string only"};
const char* const kTicksJ[] = {"ｷｰ", "値", "ﾃﾞｰﾀ", "完全に一致するものだけを検索"};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

class FindTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        PutRegistry();
    }

    // The selected tree item and, for each of its parents, that it is
    // expanded; false when one is not, or the item is out of view.
    bool SelectionInView()
    {
        HTREEITEM item = TreeView_GetSelection(Tree());
        if (!item)
            return false;
        RECT label = ItemLabelRect(Tree(), item);
        RECT client;
        GetClientRect(Tree(), &client);
        for (HTREEITEM up = TreeView_GetParent(Tree(), item); up; up = TreeView_GetParent(Tree(), up)) {
            TVITEMW state{};
            state.mask = TVIF_STATE;
            state.hItem = up;
            state.stateMask = TVIS_EXPANDED;
            if (!TreeView_GetItem(Tree(), &state) || !(state.state & TVIS_EXPANDED))
                return false;
        }
        return label.top >= client.top && label.bottom <= client.bottom;
    }

    bool RowInView(int row)
    {
        RECT cell{LVIR_LABEL, 0, 0, 0};
        RECT client;
        GetClientRect(List(), &client);
        return SendMessageW(List(), LVM_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&cell)) &&
               cell.top >= client.top && cell.bottom <= client.bottom;
    }

    void RunCases(bool japanese)
    {
        const char* const* ticks = japanese ? kTicksJ : kTicksE;
        const std::string finished = japanese ? "検索: ﾚｼﾞｽﾄﾘの検索が終了しました。"
                                              : "Find: Finished searching through the registry.";
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.what);
            boxes_.Clear();
            ASSERT_TRUE(OpenFrame());
            if (!c.start.empty())
                TapKey(Tree(), c.start);
            if (c.startRow) {
                SetFocus(List());
                int row = Frame().ValueList().FindRow(U16(c.startRow).c_str());
                ASSERT_GE(row, 0);
                LVITEMW state{};
                state.state = state.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
                SendMessageW(List(), LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
            }
            std::vector<Step> steps = {Do("key ctrl+f"), Do("type " + Quoted(c.text))};
            for (int tick : c.untick)
                steps.push_back(Do("tap-text " + Quoted(ticks[tick])));
            steps.push_back(Do("key Return"));
            for (int i = 0; i < c.nexts; ++i)
                steps.push_back(Do("key F3"));
            RunSteps(Frame(), {steps});

            EXPECT_EQ(StatusText(), c.key);
            EXPECT_TRUE(SelectionInView());
            if (c.row) {
                EXPECT_EQ(GetFocus(), List());
                std::vector<int> selected = SelectedRows(List());
                ASSERT_EQ(selected.size(), 1u);
                EXPECT_EQ(ListRows(List())[size_t(selected[0])][0], c.row);
                EXPECT_EQ(SendMessageW(List(), LVM_GETNEXTITEM, WPARAM(-1), MAKELPARAM(LVNI_FOCUSED, 0)), selected[0]);
                EXPECT_TRUE(RowInView(selected[0]));
            } else {
                EXPECT_EQ(GetFocus(), Tree());
            }
            EXPECT_EQ(boxes_.Lines(), c.finished ? std::vector<std::string>{finished} : std::vector<std::string>{});
            for (const device::MessageBoxRequest& box : boxes_.Boxes())
                EXPECT_EQ(box.type & MB_ICONMASK, UINT(MB_ICONINFORMATION));
            CloseFrame();
            // The window's end asked the loop of the next case to end.
            MSG quit;
            PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        }
    }
};

TEST_F(FindTest, EachKindOfMatchInTheTreesOrderInEnglish)
{
    RunCases(false);
}

TEST_F(FindTest, EachKindOfMatchInTheTreesOrderInJapanese)
{
    RestartDevice("", true);
    PutRegistry();
    RunCases(true);
}

// The dialog keeps what was last searched, F3 opens it before the first
// search, and OK with nothing to find leaves it open.
TEST_F(FindTest, TheDialogRemembersAndRefusesNothingToFind)
{
    ASSERT_TRUE(OpenFrame());
    struct Seen {
        std::string title, text;
        std::vector<bool> ticks;
    };
    std::vector<Seen> seen;
    auto look = [&] {
        HWND dialog = GetActiveWindow();
        Seen now{WindowText(dialog), WindowText(GetFocus()), {}};
        for (int id : {IDC_FIND_KEYS, IDC_FIND_VALUES, IDC_FIND_DATA, IDC_FIND_WHOLE})
            now.ticks.push_back(IsDlgButtonChecked(dialog, id) == BST_CHECKED);
        seen.push_back(now);
    };
    RunSteps(Frame(), {{Do("key F3"), look, Do("key Return"), look, Do("type \"zqord\""), Do("tap-text \"Keys\""),
                        Do("tap-text \"Values\""), Do("tap-text \"Data\""), Do("key Return"), look,
                        Do("tap-text \"Keys\""), Do("key Return")}});
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].title, "Find");
    EXPECT_EQ(seen[0].text, "");
    EXPECT_EQ(seen[0].ticks, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(seen[1].title, "Find");
    EXPECT_EQ(seen[2].title, "Find");
    EXPECT_EQ(seen[2].ticks, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Find\\A zqord");

    // Escape closes it and nothing moves; the next opening shows the last
    // search's settings.
    seen.clear();
    RunSteps(Frame(), {{Do("key ctrl+f"), look, Do("type \"zqroot\""), Do("key Escape")}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "zqord");
    EXPECT_EQ(seen[0].ticks, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Find\\A zqord");
    EXPECT_EQ(GetFocus(), Tree());
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// A search that runs for half a second shows the box; its Cancel stops the
// search and leaves the selection where it was.
TEST_F(FindTest, CancelInTheProgressBoxStops)
{
    for (int i = 0; i < 200; ++i)
        PutKey(HKEY_CURRENT_USER, U16("Many\\Key " + std::to_string(i)));
    ASSERT_TRUE(OpenFrame());
    TapKey(Tree(), kFind);
    // Time passes as the search computes: 10 ms each time it looks at the clock.
    system::SetClock([] {
        display::AdvanceHeadlessClock(10);
        return device::Clock();
    });
    // What the box showed when Cancel was tapped.
    static std::string caption, text;
    auto startTheClock = [this] {
        // Time passes as the search computes: 10 ms each time it looks.
        system::SetClock([] {
            display::AdvanceHeadlessClock(10);
            return device::Clock();
        });
        // Taps Cancel once the box has been up for a while.
        SetTimer(Window(), 77, FindProgressDelay + 200, [](HWND hwnd, UINT, UINT_PTR timer, DWORD) {
            KillTimer(hwnd, timer);
            HWND box = GetActiveWindow();
            caption = WindowText(box);
            text = WindowText(GetDlgItem(box, IDC_FIND_KEY));
            std::string error;
            EXPECT_TRUE(device::RunCommand("tap-text \"Cancel\"", &error)) << error;
        });
    };
    RunSteps(Frame(), {{Do("key ctrl+f"), Do("type \"nowhere at all\""), startTheClock, Do("key Return")}});
    system::SetClock([] { return device::Clock(); });
    EXPECT_EQ(caption, "Find");
    EXPECT_EQ(text.rfind("Searching HKEY_CURRENT_USER\\Many\\Key ", 0), 0u) << text;
    EXPECT_EQ(StatusText(), "HKEY_CURRENT_USER\\Find");
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_TRUE(IsWindowEnabled(Window()));
}

}  // namespace
}  // namespace qev::test
