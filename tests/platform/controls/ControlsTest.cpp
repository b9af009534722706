// The basic controls: the edit's text, line and selection messages and
// its notifications, typing and the stylus, scrolling; buttons' clicks,
// checks and radio groups; statics.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <qev/script.h>

#include <TestDevice.h>

#include "MessageLog.h"
#include "gdi/gdi.h"

namespace qev::test {
namespace {

using Notes = std::vector<std::pair<int, int>>;  // (control id, notification code)

// The parent is a window of the logging class. Controls are made as its children, driven by
// messages or script commands, and judged by their own state and by the WM_COMMAND messages in the
// log. The log is shared by the whole program, so it is emptied at set-up, by Make() and by
// TakeNotes().
class ControlsTest : public DeviceTest {
protected:
    void SetUp() override
    {
        setenv("QEV_DEVICE_DISPLAY", "headless", 1);
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        MessageLog::RegisterLoggingClass();
        // Replaced as a whole, so nothing logged by an earlier test is left when the parent is
        // created.
        MessageLog::Current() = MessageLog{};
        parent_ = CreateWindowExW(0, u"TestWindow", u"Parent", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent_);
        device::PumpMessages();
    }

    // For a child window the menu argument carries the control's id, which comes back in the low
    // word of WM_COMMAND.
    HWND Make(const WCHAR* cls, const WCHAR* text, DWORD style, int id, int x = 10, int y = 10, int w = 150, int h = 24)
    {
        HWND hwnd = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        device::PumpMessages();
        // Drops what the creation caused. It also drops notes from controls made earlier, so take
        // those before making another control.
        MessageLog::Current().Clear();
        return hwnd;
    }

    // The WM_COMMAND notifications the parent received since the last call.
    Notes TakeNotes()
    {
        Notes notes;
        for (const LoggedMsg& entry : MessageLog::Current().Entries()) {
            // The low word is the control's id and the high word its notification code.
            if (entry.hwnd == parent_ && entry.message == WM_COMMAND)
                notes.emplace_back(LOWORD(entry.wParam), HIWORD(entry.wParam));
        }
        // Empties the whole log, not just the notifications. A test that looks for other messages
        // has to read them before it calls this.
        MessageLog::Current().Clear();
        return notes;
    }

    void Run(const std::string& command)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(device::RunCommand(command)) << command;
        PumpLogged();
    }
    void TapAt(HWND hwnd, int x, int y)
    {
        POINT pt{x, y};
        // Script commands use screen coordinates, while the tests reckon in the client area.
        ClientToScreen(hwnd, &pt);
        Run("tap " + std::to_string(pt.x) + " " + std::to_string(pt.y));
    }
    void Tap(HWND hwnd)
    {
        RECT r;
        // A client rectangle starts at 0, 0, so half of right and bottom is the centre.
        GetClientRect(hwnd, &r);
        TapAt(hwnd, r.right / 2, r.bottom / 2);
    }

    static std::u16string Text(HWND hwnd)
    {
        // One character more than the length, for the terminating zero. The second resize cuts the
        // string back to the count actually copied.
        std::u16string text(size_t(GetWindowTextLengthW(hwnd)) + 1, u'\0');
        text.resize(size_t(GetWindowTextW(hwnd, text.data(), int(text.size()))));
        return text;
    }
    // The clipboard's text ("<none>" without one), and a text put there by
    // another window.
    static std::u16string Clipboard()
    {
        OpenClipboard(nullptr);
        HANDLE data = GetClipboardData(CF_UNICODETEXT);
        // Copied before the clipboard is closed, because the block belongs to the clipboard and
        // must not be used after that.
        std::u16string text = data ? static_cast<const WCHAR*>(data) : u"<none>";
        CloseClipboard();
        return text;
    }
    void SetClipboard(const std::u16string& text)
    {
        // With LMEM_FIXED the handle is the address of the memory, so it can be written through
        // directly. Once SetClipboardData has taken the block the system owns it, and it must not
        // be freed here.
        HANDLE block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
        std::copy_n(text.c_str(), text.size() + 1, static_cast<WCHAR*>(block));
        OpenClipboard(parent_);
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, block);
        CloseClipboard();
    }
    static std::pair<DWORD, DWORD> Selection(HWND edit)
    {
        DWORD start = 0, end = 0;
        // The positions are taken through the two pointers, which hold full DWORDs; the packed
        // return value has just 16 bits for each. The smaller position comes first, whichever end
        // the caret is at.
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }

    HWND parent_ = nullptr;
};

constexpr DWORD kMultiLine = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_BORDER;

TEST_F(ControlsTest, EditLineMessagesOnMultiLineText)
{
    HWND edit = Make(WC_EDIT, u"first\r\n\r\nthird line\r\n", kMultiLine, 1, 10, 10, 200, 100);
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 4);
    // The offsets count both characters of a line break. "first" takes 0 to 4 and its break 5 and
    // 6, so the empty line starts at 7. Its break takes 7 and 8, so "third line" starts at 9, and
    // after its 10 characters and the last break the closing empty line starts at 21.
    struct Line {
        int index;
        LRESULT start;
        LRESULT length;
    } lines[] = {{0, 0, 5}, {1, 7, 0}, {2, 9, 10}, {3, 21, 0}};
    for (const Line& line : lines) {
        EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, line.index, 0), line.start) << line.index;
        // The length is asked for by a character position, not by a line number, hence line.start
        // and not the index.
        EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, WPARAM(line.start), 0), line.length) << line.index;
        EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, WPARAM(line.start), 0), line.index) << line.index;
    }
    // A line past the end gives -1, while a character past the end, as in the next check, counts
    // as on the last line.
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, 4, 0), -1);
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, 100, 0), 3);
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, 12, 0), 10);  // any character of the line
    SendMessageW(edit, EM_SETSEL, 10, 10);
    EXPECT_EQ(SendMessageW(edit, EM_LINEINDEX, WPARAM(-1), 0), 9);  // the caret's line
    // EM_GETLINE: the buffer's first word is its size; no terminating zero.
    WCHAR buffer[16];
    for (auto [capacity, expected] : {std::pair{4, u"thir"}, std::pair{15, u"third line"}}) {
        // The filler shows where the copying stopped: the character after the text must still be
        // #. With a size of 4 that is buffer[4] after "thir", with 15 it is buffer[10] after
        // "third line".
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        *reinterpret_cast<WORD*>(buffer) = WORD(capacity);
        LRESULT n = SendMessageW(edit, EM_GETLINE, 2, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(std::u16string(buffer, size_t(n)), expected);
        EXPECT_EQ(buffer[n], u'#');
    }
    *reinterpret_cast<WORD*>(buffer) = 15;
    EXPECT_EQ(SendMessageW(edit, EM_GETLINE, 9, reinterpret_cast<LPARAM>(buffer)), 0);
}

// Two edits side by side show which changes each reports. TakeNotes() after every step ties the
// notes to that step alone.
TEST_F(ControlsTest, EditNotificationsAndTheModifiedFlag)
{
    HWND single = Make(WC_EDIT, u"", WS_BORDER | ES_AUTOHSCROLL, 1);
    HWND multi = Make(WC_EDIT, u"", kMultiLine, 2, 10, 40, 150, 60);
    SetWindowTextW(single, u"abc");
    EXPECT_EQ(TakeNotes(), (Notes{{1, EN_UPDATE}, {1, EN_CHANGE}}));
    SetWindowTextW(multi, u"abc");
    EXPECT_EQ(TakeNotes(), Notes{});  // a multi-line edit does not report a text set by the program
    EXPECT_FALSE(SendMessageW(multi, EM_GETMODIFY, 0, 0));
    SendMessageW(multi, EM_SETSEL, 3, 3);
    EXPECT_EQ(TakeNotes(), Notes{});
    // The caret was set to 3, the end of "abc", so the text is added there. Unlike SetWindowTextW,
    // this message makes a multi-line edit notify and sets its modified flag.
    SendMessageW(multi, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"\r\nde"));
    EXPECT_EQ(TakeNotes(), (Notes{{2, EN_UPDATE}, {2, EN_CHANGE}}));
    EXPECT_EQ(Text(multi), u"abc\r\nde");
    EXPECT_TRUE(SendMessageW(multi, EM_GETMODIFY, 0, 0));
    SendMessageW(multi, EM_SETMODIFY, FALSE, 0);
    EXPECT_FALSE(SendMessageW(multi, EM_GETMODIFY, 0, 0));
    SetFocus(multi);
    EXPECT_EQ(TakeNotes(), (Notes{{2, EN_SETFOCUS}}));
    Run("type \"x\"");
    EXPECT_EQ(TakeNotes(), (Notes{{2, EN_UPDATE}, {2, EN_CHANGE}}));
    EXPECT_EQ(Text(multi), u"abc\r\ndex");
    EXPECT_TRUE(SendMessageW(multi, EM_GETMODIFY, 0, 0));
    SetFocus(single);
    // The edit losing the focus reports before the one gaining it.
    EXPECT_EQ(TakeNotes(), (Notes{{2, EN_KILLFOCUS}, {1, EN_SETFOCUS}}));
}

// All steps act on the same edit, so each row starts from the text and selection left by the row
// before. Right on the selection 0 to 2 just drops it at its end, 2. Shift+End then selects 2 to
// 11, and Back removes that piece and leaves "he".
TEST_F(ControlsTest, EditKeysMoveSelectAndDelete)
{
    HWND edit = Make(WC_EDIT, u"hello world", WS_BORDER | ES_AUTOHSCROLL, 1);
    SetFocus(edit);
    struct Step {
        const char* command;
        DWORD start, end;
        const char16_t* text;
    } steps[] = {
        {"key Home", 0, 0, u"hello world"},
        {"key shift+Right", 0, 1, u"hello world"},
        {"key shift+Right", 0, 2, u"hello world"},
        {"key Right", 2, 2, u"hello world"},
        {"key shift+End", 2, 11, u"hello world"},
        {"key Back", 2, 2, u"he"},
        {"key Back", 1, 1, u"h"},
        {"key Home", 0, 0, u"h"},
        {"key Delete", 0, 0, u""},
        {"type \"ab\"", 2, 2, u"ab"},
        {"key Left", 1, 1, u"ab"},
        {"type \"Z\"", 2, 2, u"aZb"},
    };
    for (const Step& step : steps) {
        Run(step.command);
        EXPECT_EQ(Selection(edit), (std::pair{step.start, step.end})) << step.command;
        EXPECT_EQ(Text(edit), step.text) << step.command;
    }
}

TEST_F(ControlsTest, EditLineBreaksCountAsOneCharacterForTheCaret)
{
    HWND edit = Make(WC_EDIT, u"ab\r\ncd", kMultiLine, 1, 10, 10, 200, 80);
    SetFocus(edit);
    // The text is a, b, CR, LF, c, d at 0 to 5. Left from 4 has to jump over both characters of
    // the break to 2, and Back has to delete both, giving "abcd".
    SendMessageW(edit, EM_SETSEL, 4, 4);  // start of "cd"
    Run("key Left");
    EXPECT_EQ(Selection(edit), (std::pair{DWORD(2), DWORD(2)}));
    Run("key Right");
    EXPECT_EQ(Selection(edit), (std::pair{DWORD(4), DWORD(4)}));
    Run("key Back");
    EXPECT_EQ(Text(edit), u"abcd");
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1);
    Run("key Return");
    EXPECT_EQ(Text(edit), u"ab\r\ncd");
    Run("key Up");
    // A position of -1 asks for the line the caret is on.
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, WPARAM(-1), 0), 0);
    Run("key Down");
    EXPECT_EQ(SendMessageW(edit, EM_LINEFROMCHAR, WPARAM(-1), 0), 1);
}

// The filters work on each character typed: of "a1b2" a number edit keeps "12", and the letters
// are dropped without ending the input.
TEST_F(ControlsTest, EditStylesFilterInput)
{
    struct Case {
        DWORD style;
        const char* typed;
        const char16_t* text;
    } cases[] = {
        {ES_READONLY, "abc", u""},
        {ES_NUMBER, "a1b2", u"12"},
        {ES_UPPERCASE, "abC", u"ABC"},
        {ES_LOWERCASE, "AbC", u"abc"},
        {0, "a\tb", u"ab"},  // a single-line edit takes no tab
    };
    int id = 1;
    for (const Case& c : cases) {
        HWND edit = Make(WC_EDIT, u"", WS_BORDER | c.style, id++);
        SetFocus(edit);
        Run(std::string("type \"") + c.typed + "\"");
        EXPECT_EQ(Text(edit), c.text) << c.typed;
        DestroyWindow(edit);
    }
}

TEST_F(ControlsTest, EditLimitStopsInputAndSaysSo)
{
    HWND edit = Make(WC_EDIT, u"", WS_BORDER, 1);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 32767);
    SendMessageW(edit, EM_LIMITTEXT, 5, 0);
    SetFocus(edit);
    // Drops the note about the focus, so what follows comes from the typing.
    TakeNotes();
    Run("type \"abcdefg\"");
    EXPECT_EQ(Text(edit), u"abcde");
    Notes notes = TakeNotes();
    // The accepted characters send notes of their own, so EN_MAXTEXT is looked for among them
    // rather than compared with an exact list.
    EXPECT_NE(std::find(notes.begin(), notes.end(), std::pair{1, int(EN_MAXTEXT)}), notes.end());
    // From 0 to -1 selects everything. The replaced text does not count against the limit, so 5
    // characters of the new text fit and "01234" stays.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"0123456789"));
    EXPECT_EQ(Text(edit), u"01234");
    SetWindowTextW(edit, u"0123456789");  // the program's own text is not limited
    EXPECT_EQ(Text(edit), u"0123456789");
}

// One edit and one clipboard run through the whole table, so the order of the rows matters.
// Pasting "hello world" at 11 gives 22 characters; the first undo takes them away and the second
// brings them back. Near the end, "c" is copied and cut from "abc", then pasted at the start of
// "ab" to give "cab".
TEST_F(ControlsTest, EditKeysCutCopyPasteUndoAndSelectAll)
{
    HWND edit = Make(WC_EDIT, u"hello world", WS_BORDER | ES_AUTOHSCROLL, 1);
    SetFocus(edit);
    struct Step {
        const char* command;
        const char16_t* text;
        // Here start is where the selection began and end is where the caret is, so start can be
        // the larger: Shift+Home from 22 is written 22, 0. The check below orders the two, as
        // EM_GETSEL does.
        DWORD start, end;
        const char16_t* clipboard;
    } steps[] = {
        {"key ctrl+a", u"hello world", 0, 11, u"<none>"},
        {"key ctrl+c", u"hello world", 0, 11, u"hello world"},
        {"key End", u"hello world", 11, 11, u"hello world"},
        {"key ctrl+v", u"hello worldhello world", 22, 22, u"hello world"},
        {"key ctrl+z", u"hello world", 11, 11, u"hello world"},
        {"key ctrl+z", u"hello worldhello world", 22, 22, u"hello world"},  // undoing the undo redoes
        {"key shift+Home", u"hello worldhello world", 22, 0, u"hello world"},
        {"key ctrl+x", u"", 0, 0, u"hello worldhello world"},
        {"type \"abc\"", u"abc", 3, 3, u"hello worldhello world"},
        {"key ctrl+z", u"", 0, 0, u"hello worldhello world"},  // the typing goes as one step
        {"key ctrl+z", u"abc", 3, 3, u"hello worldhello world"},
        {"key shift+Left", u"abc", 3, 2, u"hello worldhello world"},
        {"key ctrl+Insert", u"abc", 3, 2, u"c"},
        {"key shift+Delete", u"ab", 2, 2, u"c"},
        {"key Home", u"ab", 0, 0, u"c"},
        {"key shift+Insert", u"cab", 1, 1, u"c"},
        {"key Delete", u"cb", 1, 1, u"c"},
    };
    for (const Step& step : steps) {
        Run(step.command);
        EXPECT_EQ(Text(edit), step.text) << step.command;
        EXPECT_EQ(Selection(edit), (std::pair{std::min(step.start, step.end), std::max(step.start, step.end)}))
            << step.command;
        EXPECT_EQ(Clipboard(), step.clipboard) << step.command;
    }
}

// A pasted text is judged as a whole in a number edit: "12a" is refused and the selected "1"
// stays, whereas typing would keep the digits. Changes such as upper case are made to the edit's
// text and never to the clipboard.
TEST_F(ControlsTest, EditClipboardMessagesFollowTheEditsStyle)
{
    struct Case {
        const char* what;
        DWORD style;
        const char16_t* text;       // the edit's text, all of it selected
        UINT message;
        const char16_t* clipboard;  // before the message
        const char16_t* after;      // the edit's text after it
        const char16_t* clipboardAfter;
    } cases[] = {
        {"single line pastes one line", 0, u"", WM_PASTE, u"one\r\ntwo", u"one", u"one\r\ntwo"},
        {"multi-line pastes all", kMultiLine, u"", WM_PASTE, u"one\r\ntwo", u"one\r\ntwo", u"one\r\ntwo"},
        {"numbers only", ES_NUMBER, u"1", WM_PASTE, u"12a", u"1", u"12a"},
        {"numbers pasted", ES_NUMBER, u"1", WM_PASTE, u"123", u"123", u"123"},
        {"upper case", ES_UPPERCASE, u"", WM_PASTE, u"abc", u"ABC", u"abc"},
        {"read-only pastes nothing", ES_READONLY, u"keep", WM_PASTE, u"new", u"keep", u"new"},
        {"read-only cuts nothing", ES_READONLY, u"keep", WM_CUT, u"old", u"keep", u"old"},
        {"read-only copies", ES_READONLY, u"keep", WM_COPY, u"old", u"keep", u"keep"},
        {"password copies nothing", ES_PASSWORD, u"secret", WM_COPY, u"old", u"secret", u"old"},
        {"clear leaves the clipboard", 0, u"gone", WM_CLEAR, u"old", u"", u"old"},
    };
    int id = 1;
    for (const Case& c : cases) {
        HWND edit = Make(WC_EDIT, c.text, WS_BORDER | c.style, id++, 10, 10, 200, 60);
        // With all of the text selected, an accepted paste replaces it and a refused one leaves
        // it, so the two cannot be confused.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        SetClipboard(c.clipboard);
        SendMessageW(edit, c.message, 0, 0);
        EXPECT_EQ(Text(edit), c.after) << c.what;
        EXPECT_EQ(Clipboard(), c.clipboardAfter) << c.what;
        DestroyWindow(edit);
    }

    // The limit holds for a paste as for typing.
    HWND limited = Make(WC_EDIT, u"", WS_BORDER, id++);
    // A paste that is too long is cut to what fits, "abc" of "abcdef", and not refused.
    SendMessageW(limited, EM_LIMITTEXT, 3, 0);
    SetClipboard(u"abcdef");
    SendMessageW(limited, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(limited), u"abc");
}

TEST_F(ControlsTest, EditUndoBufferEmptiesWhenTheProgramSetsTheText)
{
    HWND edit = Make(WC_EDIT, u"", WS_BORDER, 1);
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    // The wParam of EM_REPLACESEL says whether the change can be undone.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"one"));
    EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"two"));
    // The replacement made with FALSE also discards the undo of "one" before it, since the saved
    // state no longer fits the text.
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));  // a change that cannot be undone
    EXPECT_FALSE(SendMessageW(edit, EM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), u"onetwo");
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"three"));
    SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    SendMessageW(edit, WM_CLEAR, 0, 0);  // nothing selected: nothing to undo either
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    // Selects "one", so this time WM_CLEAR has something to delete and leaves an undo step behind.
    SendMessageW(edit, EM_SETSEL, 0, 3);
    SendMessageW(edit, WM_CLEAR, 0, 0);
    EXPECT_TRUE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    SetWindowTextW(edit, u"new");
    EXPECT_FALSE(SendMessageW(edit, EM_CANUNDO, 0, 0));
    TakeNotes();
    // An undo with nothing to undo returns FALSE, leaves the text alone and sends no notes.
    EXPECT_FALSE(SendMessageW(edit, WM_UNDO, 0, 0));
    EXPECT_EQ(Text(edit), u"new");
    EXPECT_EQ(TakeNotes(), Notes{});
}

TEST_F(ControlsTest, EditDialogCodes)
{
    HWND single = Make(WC_EDIT, u"", WS_BORDER, 1);
    HWND wantsReturn = Make(WC_EDIT, u"", kMultiLine, 2, 10, 40, 150, 60);
    HWND noReturn = Make(WC_EDIT, u"", ES_MULTILINE | WS_BORDER, 3, 10, 110, 150, 60);
    MSG enter{nullptr, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG tab{nullptr, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // The key being asked about travels as a MSG in lParam, and the answer depends on it: an edit
    // with ES_WANTRETURN claims Return, but leaves Tab to the dialog so the user can still move
    // on.
    auto code = [](HWND hwnd, MSG* msg) { return SendMessageW(hwnd, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)); };
    LRESULT base = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    EXPECT_EQ(code(single, &enter), base);
    EXPECT_EQ(code(wantsReturn, &enter), base | DLGC_WANTALLKEYS);
    EXPECT_EQ(code(noReturn, &enter), base);
    EXPECT_EQ(code(wantsReturn, &tab), base);
}

TEST_F(ControlsTest, EditStylusPlacesTheCaretAndDragSelects)
{
    HWND edit = Make(WC_EDIT, u"abcdefghij", WS_BORDER, 1, 10, 10, 200, 24);
    RECT client;
    GetClientRect(edit, &client);
    // Near the right edge, well past the ten letters, so the caret goes to the end of the text,
    // 10. The tap at x = 0 below puts it before the first letter.
    TapAt(edit, client.right - 2, client.bottom / 2);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), (std::pair{DWORD(10), DWORD(10)}));
    TapAt(edit, 0, client.bottom / 2);
    EXPECT_EQ(Selection(edit), (std::pair{DWORD(0), DWORD(0)}));
    POINT from{1, client.bottom / 2}, to{client.right - 2, client.bottom / 2};
    ClientToScreen(edit, &from);
    ClientToScreen(edit, &to);
    // Down, move and up are run one by one, and each is pumped before the next, so the edit sees a
    // real drag.
    Run("down " + std::to_string(from.x) + " " + std::to_string(from.y));
    Run("move " + std::to_string(to.x) + " " + std::to_string(to.y));
    Run("up " + std::to_string(to.x) + " " + std::to_string(to.y));
    EXPECT_EQ(Selection(edit), (std::pair{DWORD(0), DWORD(10)}));
    LRESULT pos = SendMessageW(edit, EM_POSFROMCHAR, 5, 0);
    // EM_POSFROMCHAR packs x and y of the character's corner in one value. One pixel is added to
    // each to land inside the character, and the low word of the answer is its index again.
    LRESULT back = SendMessageW(edit, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos) + 1, HIWORD(pos) + 1));
    EXPECT_EQ(LOWORD(back), 5);
}

TEST_F(ControlsTest, EditScrollsWithTheCaretAndItsScrollBar)
{
    HWND edit = Make(WC_EDIT, u"", kMultiLine | WS_VSCROLL, 1, 10, 10, 150, 80);
    std::u16string text;
    for (int i = 0; i < 50; ++i)
        text += u"line " + std::u16string(1, char16_t(u'A' + i % 26)) + u"\r\n";
    SetWindowTextW(edit, text.c_str());
    // Fifty lines that end in a break, plus the empty line after the last one.
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 51);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SendMessageW(edit, EM_SETSEL, WPARAM(text.size()), LPARAM(text.size()));
    // Setting the selection moves the caret; this message is what brings it into view.
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
    int first = int(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0));
    // The exact line depends on the height of the font, so just a lower bound is checked.
    EXPECT_GT(first, 40);
    device::PumpMessages();
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(edit, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    // The bar counts lines from 0, so 51 lines end at 50, and its position is the first visible
    // line.
    EXPECT_EQ(si.nMax, 50);
    EXPECT_EQ(si.nPos, first);
    EXPECT_GT(si.nPage, 1u);
    SendMessageW(edit, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    // Scrolls by a number of lines from where the view is, here from 0 to 3.
    SendMessageW(edit, EM_LINESCROLL, 0, 3);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 3);
    // The stylus on the bar's lower arrow scrolls one line.
    RECT window, client;
    GetWindowRect(edit, &window);
    GetClientRect(edit, &client);
    // The scroll bar lies outside the client area, so the point is half a bar's width to the right
    // of it, and 3 pixels above the bottom to be on the lower arrow.
    POINT arrow{client.right + GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom - 3};
    ClientToScreen(edit, &arrow);
    Run("tap " + std::to_string(arrow.x) + " " + std::to_string(arrow.y));
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 4);
}

TEST_F(ControlsTest, EditAppendsPieceByPieceAtTheEnd)
{
    HWND edit = Make(WC_EDIT, u"", kMultiLine | WS_VSCROLL | WS_HSCROLL, 1, 10, 10, 200, 100);
    std::u16string expected;
    for (int i = 0; i < 300; ++i) {
        const char16_t* piece = i % 3 == 2 ? u"7F\r\n" : u"0A ";
        SendMessageW(edit, EM_SETSEL, WPARAM(-2), -1);  // any start: the end
        int length = GetWindowTextLengthW(edit);
        // The length is asked for anew in every round because the text has grown; the caret set
        // there is where the next piece goes in.
        SendMessageW(edit, EM_SETSEL, WPARAM(length), length);
        SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece));
        expected += piece;
    }
    EXPECT_EQ(Text(edit), expected);
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 101);
    EXPECT_EQ(SendMessageW(edit, EM_LINELENGTH, WPARAM(SendMessageW(edit, EM_LINEINDEX, 57, 0)), 0), 8);
    EXPECT_GT(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 90);  // the caret stayed in view
}

TEST_F(ControlsTest, EditDrawsItsText)
{
    HWND edit = Make(WC_EDIT, u"", WS_BORDER, 1, 10, 10, 150, 24);
    // Counts the pixels in the edit that are not white. The margins keep the border out of the
    // count, and the mask drops the top byte, which holds no colour.
    auto inkInside = [&] {
        device::PumpMessages();
        RECT r;
        GetWindowRect(edit, &r);
        int ink = 0;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 4; x < r.right - 2; ++x)
                ink += (gdi::Screen().At(x, y) & 0xFFFFFF) != 0xFFFFFF;
        return ink;
    };
    // An empty edit has to give 0, which shows that neither border nor background is counted as
    // text.
    EXPECT_EQ(inkInside(), 0);
    SetWindowTextW(edit, u"Text");
    EXPECT_GT(inkInside(), 10);
}

TEST_F(ControlsTest, PushButtonClicks)
{
    HWND button = Make(WC_BUTTON, u"Push", BS_PUSHBUTTON | WS_TABSTOP, 7);
    Tap(button);
    EXPECT_EQ(TakeNotes(), (Notes{{7, BN_CLICKED}}));
    EXPECT_EQ(GetFocus(), button);
    // Pressed, dragged off and released: no click.
    RECT r;
    GetWindowRect(button, &r);
    Run("down " + std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2));
    EXPECT_TRUE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Beyond the lower right corner, so the release happens off the button and must cancel the
    // press.
    Run("move " + std::to_string(r.right + 20) + " " + std::to_string(r.bottom + 20));
    Run("up " + std::to_string(r.right + 20) + " " + std::to_string(r.bottom + 20));
    EXPECT_EQ(TakeNotes(), Notes{});
    EXPECT_FALSE(SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    // Space reaches the button because the first tap gave it the focus and the cancelled drag did
    // not take it away.
    Run("key Space");
    EXPECT_EQ(TakeNotes(), (Notes{{7, BN_CLICKED}}));
    SendMessageW(button, BM_CLICK, 0, 0);
    EXPECT_EQ(TakeNotes(), (Notes{{7, BN_CLICKED}}));
    // A disabled button must send nothing, even for a tap right on its centre.
    EnableWindow(button, FALSE);
    Tap(button);
    EXPECT_EQ(TakeNotes(), Notes{});
}

// The automatic styles change their state on a click, with BS_AUTO3STATE going through three. A
// plain BS_CHECKBOX only reports the click and stays unchecked, as its program is expected to set
// the state. All three styles send one BN_CLICKED per click.
TEST_F(ControlsTest, CheckBoxesAndTheirStates)
{
    struct Case {
        DWORD style;
        std::vector<LRESULT> checks;  // after each of three clicks
    } cases[] = {
        {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
        {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
    };
    int id = 1;
    for (const Case& c : cases) {
        HWND box = Make(WC_BUTTON, u"Box", c.style, id);
        for (LRESULT expected : c.checks) {
            SendMessageW(box, BM_CLICK, 0, 0);
            EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), expected) << c.style;
        }
        EXPECT_EQ(TakeNotes(), (Notes{{id, BN_CLICKED}, {id, BN_CLICKED}, {id, BN_CLICKED}}));
        SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_EQ(SendMessageW(box, BM_GETCHECK, 0, 0), BST_CHECKED);
        EXPECT_EQ(TakeNotes(), Notes{});  // BM_SETCHECK does not notify
        DestroyWindow(box);
        ++id;
    }
}

// A group runs from a button with WS_GROUP up to the next one that has it, in the order the
// buttons were made. So A, B and C form one group and D starts another.
TEST_F(ControlsTest, AutomaticRadioButtonsClearTheirGroupOnly)
{
    HWND a = Make(WC_BUTTON, u"A", BS_AUTORADIOBUTTON | WS_GROUP, 1, 10, 10);
    HWND b = Make(WC_BUTTON, u"B", BS_AUTORADIOBUTTON, 2, 10, 40);
    HWND c = Make(WC_BUTTON, u"C", BS_AUTORADIOBUTTON, 3, 10, 70);
    HWND other = Make(WC_BUTTON, u"D", BS_AUTORADIOBUTTON | WS_GROUP, 4, 10, 100);
    // D is checked beforehand, so it would show if the taps on A and C reached past their group.
    SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
    Tap(a);
    Tap(c);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(c, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(TakeNotes(), (Notes{{1, BN_CLICKED}, {3, BN_CLICKED}}));
}

// These codes tell the dialog manager how to treat a button: which one is the default, which
// belong to a radio group, and that a group box is no more than a static.
TEST_F(ControlsTest, ButtonDialogCodes)
{
    struct Case {
        DWORD style;
        LRESULT code;
    } cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON}, {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON}, {BS_AUTOCHECKBOX, DLGC_BUTTON},
        {BS_GROUPBOX, DLGC_STATIC},
    };
    for (const Case& c : cases) {
        HWND button = Make(WC_BUTTON, u"B", c.style, 1);
        EXPECT_EQ(SendMessageW(button, WM_GETDLGCODE, 0, 0), c.code) << c.style;
        DestroyWindow(button);
    }
}

TEST_F(ControlsTest, GroupBoxesAndPlainStaticsLetTheStylusThrough)
{
    HWND group = Make(WC_BUTTON, u"Base", BS_GROUPBOX, 1, 10, 10, 150, 60);
    HWND label = Make(WC_STATIC, u"Label", SS_LEFT, 2, 10, 100, 150, 20);
    HWND notify = Make(WC_STATIC, u"Tap me", SS_LEFT | SS_NOTIFY, 3, 10, 130, 150, 20);
    for (HWND through : {group, label}) {
        Tap(through);
        // The log is searched before TakeNotes() is called, because that empties it. The emptying
        // also gives the second control a fresh log.
        bool parentTapped = false;
        for (const LoggedMsg& entry : MessageLog::Current().Entries())
            parentTapped = parentTapped || (entry.hwnd == parent_ && entry.message == WM_LBUTTONDOWN);
        EXPECT_TRUE(parentTapped);
        EXPECT_EQ(TakeNotes(), Notes{});
    }
    // SS_NOTIFY makes a static take the tap itself and report it to the parent.
    Tap(notify);
    EXPECT_EQ(TakeNotes(), (Notes{{3, STN_CLICKED}}));
}

TEST_F(ControlsTest, StaticTextAndIcon)
{
    HWND label = Make(WC_STATIC, u"Before", SS_LEFT, 1);
    SetWindowTextW(label, u"After");
    EXPECT_EQ(Text(label), u"After");
    EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    HWND icon = Make(WC_STATIC, u"", SS_ICON, 2, 10, 40, 32, 32);
    HICON shown = LoadIconW(nullptr, IDI_ASTERISK);
    // Setting an icon returns the one shown before, and there is none yet, so the result is 0.
    EXPECT_EQ(SendMessageW(icon, STM_SETICON, reinterpret_cast<WPARAM>(shown), 0), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(icon, STM_GETICON, 0, 0)), shown);
    // STM_SETIMAGE returns the icon set by STM_SETICON, so both messages work on the same icon.
    // The 0 passed here takes it away.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(icon, STM_SETIMAGE, IMAGE_ICON, 0)), shown);
}

}  // namespace
}  // namespace qev::test
