// The string and multi-string editors: the texts they open with, the lines
// a multi-string shows, and what OK makes of the edited text.
#include <cstring>
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "editors/DlgEditMStr.h"
#include "editors/DlgEditStr.h"
#include "resources/EditorDialogs.h"

namespace qev::test {
namespace {

using StringEditorsTest = EditorTest;

// A size in bytes. The multi-string editor takes its capacity in bytes and gets this value whole,
// while the string editor counts characters and gets half of it, 4096.
constexpr DWORD kCapacity = 8192;

TEST_F(StringEditorsTest, StringOpensWithNameAndTextAndOkKeepsTheTypedText)
{
    std::vector<WCHAR> buffer(kCapacity / 2, 0);
    std::u16string initial = u"C:\\Windows";
    std::copy(initial.begin(), initial.end(), buffer.begin());
    DlgEditStr editor;
    Begin(&editor);
    Step([&] {
        HWND dialog = editor.Handle();
        EXPECT_EQ(WindowText(dialog), "Edit String");
        EXPECT_EQ(ItemText(dialog, IDC_VALUE_NAME), "Path");
        EXPECT_TRUE(GetWindowLongW(GetDlgItem(dialog, IDC_VALUE_NAME), GWL_STYLE) & ES_READONLY);
        EXPECT_FALSE(GetWindowLongW(GetDlgItem(dialog, IDC_VALUE_DATA), GWL_STYLE) & ES_MULTILINE);
    });
    ExpectData("C:\\Windows");
    // The result expected below is the typed text alone, so typing has to replace the opening
    // text, not add to it.
    Type("\\Temp ü");
    Command("tap-text \"OK\"");
    // Edit returns only when the dialog ends, so the checks, the typing and the tap are queued
    // before this call and run while it waits.
    EXPECT_EQ(editor.Edit(nullptr, u"Path", buffer.data(), kCapacity / 2), IDOK);
    EXPECT_EQ(U8(buffer.data()), "\\Temp ü");
}

TEST_F(StringEditorsTest, StringCancelLeavesTheBuffer)
{
    WCHAR buffer[16] = u"old";
    DlgEditStr editor;
    Begin(&editor);
    Type("new");
    Command("tap-text \"Cancel\"");
    // A null name is accepted, and Cancel must not copy the edit's "new" over the caller's text.
    EXPECT_EQ(editor.Edit(nullptr, nullptr, buffer, 16), IDCANCEL);
    EXPECT_EQ(U8(buffer), "old");
}

// A long string survives an OK whole, and typing stops at the buffer.
TEST_F(StringEditorsTest, StringLongerThanAThousandCharactersIsKept)
{
    std::u16string longText(3000, u'x');
    // One odd character in the middle makes a cut or shifted copy show in the comparison.
    longText[1500] = u'y';
    // Room for two more characters and the terminator.
    std::vector<WCHAR> buffer(longText.size() + 3, 0);
    std::copy(longText.begin(), longText.end(), buffer.begin());
    DlgEditStr editor;
    Begin(&editor);
    Step([&] {
        HWND edit = GetDlgItem(editor.Handle(), IDC_VALUE_DATA);
        SetFocus(edit);
        // The caret goes to the end with nothing selected, so the typing adds to the text. From
        // 3000 characters the limit of 3002 lets "ab" in and drops the "c".
        SendMessageW(edit, EM_SETSEL, longText.size(), LPARAM(longText.size()));
    });
    Command("type \"abc\"");
    Command("tap-text \"OK\"");
    EXPECT_EQ(editor.Edit(nullptr, u"Long", buffer.data(), DWORD(buffer.size())), IDOK);
    EXPECT_EQ(std::u16string(buffer.data()), longText + u"ab");
    EXPECT_TRUE(boxes_.Boxes().empty());
}

struct FillCase {
    const char* what;
    std::u16string data;  // the value's characters, zeros included
    std::string text;     // what the edit shows
};

// The lengths are given because a plain literal would end at its first zero. Each string becomes a
// line with its own line break, and the list's final zero adds none: a, zero, zero, b, zero, zero
// gives "a", an empty line and "b".
const FillCase kFillCases[] = {
    {"two strings", std::u16string(u"a\0b\0\0", 5), "a\r\nb\r\n"},
    {"an empty string between", std::u16string(u"a\0\0b\0\0", 6), "a\r\n\r\nb\r\n"},
    {"one zero", std::u16string(u"\0", 1), ""},
    {"nothing", u"", ""},
    {"only the final zero after a string", std::u16string(u"abc\0", 4), "abc\r\n"},
    {"the last string without its zero", std::u16string(u"a\0b", 3), "a\r\nb\r\n"},
    {"a list of empty strings", std::u16string(u"\0\0\0", 3), "\r\n\r\n"},
};

TEST_F(StringEditorsTest, MultiStringShowsOneStringALine)
{
    for (const FillCase& c : kFillCases) {
        SCOPED_TRACE(c.what);
        std::vector<WCHAR> buffer(kCapacity / 2 + 4, 0);
        std::copy(c.data.begin(), c.data.end(), buffer.begin());
        DWORD size = DWORD(c.data.size() * 2);
        DlgEditMStr editor;
        Begin(&editor);
        ExpectData(c.text);
        Command("tap-text \"OK\"");
        // The size goes in and comes out in bytes. An unedited list is not rebuilt: "a\0b" stays
        // at 6 bytes, though its lines read back would make 10.
        EXPECT_EQ(editor.Edit(nullptr, u"List", buffer.data(), &size, kCapacity), IDOK);
        // Not changed, so the data stays as it was.
        EXPECT_EQ(size, DWORD(c.data.size() * 2));
        EXPECT_EQ(std::u16string(buffer.data(), c.data.size()), c.data);
    }
}

struct ParseCase {
    const char* typed;
    std::u16string data;
};

// Each line gets a zero and the list one more, so "a", an empty line and "b" make 6 characters. A
// line break at the end starts no further string: "one\ntwo\n" is 4 + 4 + 1 = 9. No text at all
// gives a single zero.
const ParseCase kParseCases[] = {
    {"a\n\nb", std::u16string(u"a\0\0b\0\0", 6)},
    {"one\ntwo\n", std::u16string(u"one\0two\0\0", 9)},
    {"", std::u16string(u"\0", 1)},
    {"x\n\n", std::u16string(u"x\0\0\0", 4)},
    {"日本語", std::u16string(u"日本語\0\0", 5)},
};

TEST_F(StringEditorsTest, MultiStringReadsTheLinesBack)
{
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.typed);
        std::vector<WCHAR> buffer(kCapacity / 2 + 4, 0);
        std::u16string old(u"old\0", 4);
        std::copy(old.begin(), old.end(), buffer.begin());
        DWORD size = 8;
        DlgEditMStr editor;
        Begin(&editor);
        Type(c.typed);
        Command("tap-text \"OK\"");
        EXPECT_EQ(editor.Edit(nullptr, u"List", buffer.data(), &size, kCapacity), IDOK);
        EXPECT_EQ(size, DWORD(c.data.size() * 2));
        EXPECT_EQ(std::u16string(buffer.data(), size / 2), c.data);
    }
}

TEST_F(StringEditorsTest, MultiStringTooLongForTheBufferIsRefused)
{
    std::vector<WCHAR> buffer(64, 0);
    DWORD size = 0;
    DlgEditMStr editor;
    Begin(&editor);
    Type("0123456789\n0123456789\n0123456789\n0123456789");  // 4 x 11 characters and the final zero: 90 bytes
    Command("tap-text \"OK\"");
    Step([&] { EXPECT_TRUE(IsWindow(editor.Handle())); });
    Command("tap-text \"Cancel\"");
    // The limit is the 80 passed here, not the buffer's own 128 bytes. The refused OK leaves the
    // dialog open, so Cancel has to end it, and the size stays 0.
    EXPECT_EQ(editor.Edit(nullptr, u"List", buffer.data(), &size, 80), IDCANCEL);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{"Error: The data is longer than 80 bytes."});
}

}  // namespace
}  // namespace qev::test
