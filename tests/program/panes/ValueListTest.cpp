// The value list in a plain window on a fresh device: its columns, the rows
// of each type in both languages, the registry's order, and the single-value
// operations that keep the rows and the registry in step, also when the key
// goes away underneath.
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <qev/script.h>

#include "PaneHost.h"
#include "app/AppValues.h"

namespace qev::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const WCHAR kKey[] = u"Software\\Panes";

// The value as the registry holds it: type and bytes, or type 0xFFFFFFFF
// when there is none.
struct Stored {
    // REG_NONE is 0, so a zero here could not be told from a value stored without a type.
    DWORD type = 0xFFFFFFFF;
    std::string data;
    bool operator==(const Stored&) const = default;
    friend void PrintTo(const Stored& stored, std::ostream* out)
    {
        *out << "type " << stored.type << ", " << stored.data.size() << " bytes";
    }
};

// Reads the registry directly instead of asking the list, so a test sees what was really written.
// A missing key and a missing value both give the default Stored. So does data over 64 bytes,
// because the query then fails; larger values need a bigger buffer here.
Stored Lookup(const WCHAR* name)
{
    Stored stored;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return stored;
    BYTE data[64];
    DWORD size = sizeof data;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, data, &size) == ERROR_SUCCESS) {
        stored.type = type;
        stored.data.assign(reinterpret_cast<const char*>(data), size);
    }
    RegCloseKey(key);
    return stored;
}

// The names of the key's values in the registry's order.
std::vector<std::string> StoredNames()
{
    std::vector<std::string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return names;
    WCHAR name[300];
    for (DWORD i = 0;; ++i) {
        // Set again for each name, because the call replaces the buffer's size with the length of
        // the name it found. After "one" it would be 3, too small for "three", and the loop would
        // end early.
        DWORD length = 300;
        if (RegEnumValueW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(U8(name));
    }
    RegCloseKey(key);
    return names;
}

Stored Dword(DWORD value)
{
    // Copies the number's bytes as they lie in memory, which is how PutDword hands them to the
    // registry, so both sides of a comparison have the same byte order.
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&value), sizeof value)};
}

// Creates the key but no host, so that a test can write values and set the language before the
// panes are built by Show or by emplacing host_. List and ListWindow may be called only after
// that.
class ValueListTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        PutKey(HKEY_CURRENT_USER, kKey);
    }

    void PutDword(const WCHAR* name, DWORD value) { PutValue(HKEY_CURRENT_USER, kKey, name, REG_DWORD, &value, 4); }

    // The host with the test key shown.
    void Show()
    {
        // emplace destroys an earlier host before it constructs the new one. PaneHost depends on
        // that order: its destructor clears the pointer that the constructor sets, so the other
        // way round the new host would get no notifications.
        host_.emplace();
        List().SetKey(HKEY_CURRENT_USER, kKey);
        device::PumpMessages();
    }

    FValueList& List() { return host_->List(); }
    HWND ListWindow() { return host_->List().Handle(); }

    std::optional<PaneHost> host_;
};

TEST_F(ValueListTest, TheControlAndItsColumnsInBothLanguages)
{
    struct Case {
        bool japanese;
        const char* name;
        const char* data;
    };
    for (const Case& c : {Case{false, "Name", "Data"}, Case{true, "名前", "ﾃﾞｰﾀ"}}) {
        SCOPED_TRACE(c.name);
        // Set before the host is built, because the headings checked below are those the list
        // receives when it is created.
        IsJapanese = c.japanese;
        host_.emplace();
        HWND list = ListWindow();
        EXPECT_EQ(GetDlgCtrlID(list), 11000);
        // The columns are wider than the list: it adds its scroll bar.
        EXPECT_EQ(DWORD(GetWindowLongW(list, GWL_STYLE)) & ~(WS_VISIBLE | WS_HSCROLL | WS_VSCROLL), 0x40010349u);
        EXPECT_EQ(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), 0x30);
        const char* headers[] = {c.name, c.data};
        // Together 250 pixels, against the 240 that the host gives the list.
        const int widths[] = {100, 150};
        for (int i = 0; i < 2; ++i) {
            WCHAR text[32] = u"";
            LVCOLUMNW column{};
            column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = 32;
            ASSERT_TRUE(SendMessageW(list, LVM_GETCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column)));
            EXPECT_EQ(U8(text), headers[i]);
            EXPECT_EQ(column.cx, widths[i]);
            EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
        }
        HIMAGELIST images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
        EXPECT_EQ(ImageList_GetImageCount(images), 3);
        // No key shown yet.
        EXPECT_TRUE(ListRows(list).empty());
        // Filled with other text first, so the check below shows that GetKey empties the path when
        // no key is shown, and does not merely leave it alone.
        WCHAR path[KeyTextSize] = u"stale";
        EXPECT_EQ(List().GetKey(path), nullptr);
        EXPECT_EQ(std::u16string(path), u"");
        host_.reset();
    }
}

TEST_F(ValueListTest, EachTypeHasItsImageAndDataText)
{
    struct Case {
        const char16_t* name;
        DWORD type;
        std::string data;
        int image;
        const char* english;
        const char* japanese;
    };
    // The explicit length keeps the embedded zeros, where a plain conversion would stop after "a".
    // The five units are a, zero, b, zero and the literal's own terminator, which makes the 10
    // bytes in the expected text.
    const std::u16string multi(u"a\0b\0", 5);
    // Ten characters and a terminator are 11 units, hence the 22 bytes in the expected text.
    const std::u16string expand(u"%windir%\\x");
    // The order matters: the values are written in this order and compared with the rows by index.
    // Data is given as little-endian bytes, so 78 56 34 12 is the number 12345678 in hexadecimal.
    // The decimal in brackets is signed, which is why four FF bytes read as -1.
    const Case cases[] = {
        {u"text", REG_SZ, std::string("a\0b\0c\0\0\0", 8), 0, "\"abc\"", "\"abc\""},
        {u"empty text", REG_SZ, std::string("\0\0", 2), 0, "\"\"", "\"\""},
        // Data stored without its terminating zero shows just its text.
        {u"unterminated", REG_SZ, std::string("h\0i\0", 4), 0, "\"hi\"", "\"hi\""},
        {u"expand", REG_EXPAND_SZ,
         std::string(reinterpret_cast<const char*>(expand.c_str()), (expand.size() + 1) * 2), 0,
         "(22 length binary value)", "(長さ 22 のﾊﾞｲﾅﾘ)"},
        {u"minus one", REG_DWORD, std::string("\xFF\xFF\xFF\xFF", 4), 2, "FFFFFFFF (-1)", "FFFFFFFF (-1)"},
        {u"twenty-six", REG_DWORD, std::string("\x1A\0\0\0", 4), 2, "0000001A (26)", "0000001A (26)"},
        {u"big", REG_DWORD, std::string("\x78\x56\x34\x12", 4), 2, "12345678 (305419896)", "12345678 (305419896)"},
        // Too short to be a number: shown by its size, like raw bytes.
        {u"short", REG_DWORD, std::string("\x01\x02", 2), 2, "(2 length binary value)", "(長さ 2 のﾊﾞｲﾅﾘ)"},
        {u"multi", REG_MULTI_SZ, std::string(reinterpret_cast<const char*>(multi.data()), multi.size() * 2), 1,
         "(10 length multi string)", "(長さ 10 のﾏﾙﾁｽﾄﾘﾝｸﾞ)"},
        {u"nothing", REG_BINARY, std::string(), 2, "(0 length binary value)", "(長さ 0 のﾊﾞｲﾅﾘ)"},
        {u"bytes", REG_BINARY, std::string("\x01\x02\x03", 3), 2, "(3 length binary value)", "(長さ 3 のﾊﾞｲﾅﾘ)"},
        {u"none", REG_NONE, std::string("\x00", 1), 2, "(1 length binary value)", "(長さ 1 のﾊﾞｲﾅﾘ)"},
        {u"link", 6, std::string("ab", 2), 2, "(2 length binary value)", "(長さ 2 のﾊﾞｲﾅﾘ)"},
        {u"qword", 11, std::string(8, '\x7F'), 2, "(8 length binary value)", "(長さ 8 のﾊﾞｲﾅﾘ)"},
    };
    for (const Case& c : cases)
        PutValue(HKEY_CURRENT_USER, kKey, c.name, c.type, c.data.data(), DWORD(c.data.size()));

    // The values are written once and stay in the registry; each round only rebuilds the host.
    // Both languages are therefore checked against the same bytes.
    for (bool japanese : {false, true}) {
        SCOPED_TRACE(japanese ? "Japanese" : "English");
        IsJapanese = japanese;
        Show();
        Rows rows = ListRows(ListWindow());
        // Must stop the test on a mismatch, because the loop uses the row index to read cases.
        ASSERT_EQ(rows.size(), std::size(cases));
        for (size_t i = 0; i < rows.size(); ++i) {
            const Case& c = cases[i];
            EXPECT_EQ(rows[i], (std::vector<std::string>{U8(c.name), japanese ? c.japanese : c.english}));
            EXPECT_EQ(RowImage(ListWindow(), int(i)), c.image) << U8(c.name);
        }
    }
}

TEST_F(ValueListTest, RowsKeepTheRegistryOrderAndTheHeaderDoesNotSort)
{
    PutDword(u"zulu", 1);
    PutDword(u"alpha", 2);
    PutDword(u"mike", 3);
    Show();
    // The names are not in alphabetical order, so a list that sorted them by name would fail the
    // comparison, both before and after the taps.
    const Rows expected = {{"zulu", "00000001 (1)"}, {"alpha", "00000002 (2)"}, {"mike", "00000003 (3)"}};
    EXPECT_EQ(ListRows(ListWindow()), expected);

    HWND header = reinterpret_cast<HWND>(SendMessageW(ListWindow(), LVM_GETHEADER, 0, 0));
    RECT rect;
    GetWindowRect(header, &rect);
    // The first column is 100 pixels wide and the second 150, so an offset of 20 lands in the Name
    // heading and one of 150 in the Data heading. GetWindowRect gives screen coordinates, which
    // the tap is sent in.
    for (int x : {rect.left + 20, rect.left + 150}) {
        ASSERT_TRUE(device::RunCommand("tap " + std::to_string(x) + " " + std::to_string((rect.top + rect.bottom) / 2)));
        device::PumpMessages();
    }
    EXPECT_EQ(ListRows(ListWindow()), expected);
}

TEST_F(ValueListTest, SetKeySelectsTheFirstRowAndTheDefaultValueHasNoLabel)
{
    PutString(HKEY_CURRENT_USER, kKey, u"", u"default data");
    PutDword(u"second", 2);
    Show();
    EXPECT_EQ(ListRows(ListWindow()), (Rows{{"", "\"default data\""}, {"second", "00000002 (2)"}}));
    // SetKey both selects the first row and gives it the focus; the two states are separate in a
    // list view and are checked one by one.
    EXPECT_EQ(SelectedRows(ListWindow()), std::vector<int>{0});
    EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED), 0);
    WCHAR path[KeyTextSize];
    EXPECT_EQ(List().GetKey(path), HKEY_CURRENT_USER);
    EXPECT_EQ(std::u16string(path), kKey);

    // The default value is found by its empty name.
    DWORD type = 0;
    // Goes in as the room in the buffer and comes back as the size of the data, so it has to be
    // set before a read.
    DWORD size = ValueBufferSize;
    ASSERT_TRUE(List().ReadValue(u"", &type, ValueBuffer, &size));
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(std::u16string(reinterpret_cast<const WCHAR*>(ValueBuffer)), u"default data");

    // An empty key lists nothing and selects nothing; so does no key.
    PutKey(HKEY_CURRENT_USER, u"Software\\Empty");
    List().SetKey(HKEY_CURRENT_USER, u"Software\\Empty");
    EXPECT_TRUE(ListRows(ListWindow()).empty());
    EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETSELECTEDCOUNT, 0, 0), 0);
    // Brings the rows back first, so that the call with a null key has something to clear.
    List().SetKey(HKEY_CURRENT_USER, kKey);
    List().SetKey(nullptr, u"");
    EXPECT_TRUE(ListRows(ListWindow()).empty());
}

TEST_F(ValueListTest, ValuesTooLargeOrWithTooLongNamesAreLeftOut)
{
    // One byte above the limit and, below, exactly at it. With a limit of 8192 the value of 8193
    // bytes is left out and the one of 8192 is listed.
    const std::string big(ValueBufferSize + 1, 'x');
    const std::string full(ValueBufferSize, 'y');
    // Names have a limit as well: 260 characters are left out, 259 are still listed. Values
    // written after a skipped one must appear all the same, which "after" checks.
    const std::u16string longName(260, u'n');
    const std::u16string longestName(259, u'n');
    PutDword(u"before", 1);
    PutValue(HKEY_CURRENT_USER, kKey, u"big", REG_BINARY, big.data(), DWORD(big.size()));
    PutValue(HKEY_CURRENT_USER, kKey, u"full", REG_BINARY, full.data(), DWORD(full.size()));
    PutDword(longName.c_str(), 2);
    PutDword(longestName.c_str(), 3);
    PutDword(u"after", 4);
    Show();
    EXPECT_EQ(ListRows(ListWindow()), (Rows{{"before", "00000001 (1)"},
                                             {"full", "(8192 length binary value)"},
                                             {U8(longestName), "00000003 (3)"},
                                             {"after", "00000004 (4)"}}));
}

TEST_F(ValueListTest, CreateModifyAndDeleteKeepRowsAndRegistryInStep)
{
    PutDword(u"First", 1);
    PutDword(u"Second", 2);
    Show();
    FValueList& list = List();

    const DWORD seven = 7;
    // CreateValue returns the index of the new row, counted from zero, so a third value gives 2. A
    // refusal gives -1.
    EXPECT_EQ(list.CreateValue(u"Third", REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4), 2);
    EXPECT_EQ(Lookup(u"Third"), Dword(7));
    // A name already listed, in any case, is refused and nothing written.
    EXPECT_EQ(list.CreateValue(u"first", REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4), -1);
    EXPECT_EQ(Lookup(u"First"), Dword(1));

    const WCHAR text[] = u"new";
    // The row keeps the value's own spelling of its name.
    EXPECT_TRUE(list.ModifyValue(u"SECOND", REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text));
    // sizeof counts the terminator, so the stored text is four units, or 8 bytes. Lookup finds the
    // value although it was modified under another letter case, since registry names ignore case.
    EXPECT_EQ(Lookup(u"Second"), (Stored{REG_SZ, std::string(reinterpret_cast<const char*>(text), sizeof text)}));
    EXPECT_FALSE(list.ModifyValue(u"Missing", REG_DWORD, reinterpret_cast<const BYTE*>(&seven), 4));
    EXPECT_EQ(Lookup(u"Missing"), Stored{});
    EXPECT_EQ(ListRows(ListWindow()), (Rows{{"First", "00000001 (1)"}, {"Second", "\"new\""}, {"Third", "00000007 (7)"}}));
    // The value was a number before, so the row's picture has to follow the new type and not just
    // its text.
    EXPECT_EQ(RowImage(ListWindow(), 1), TextValueImage);

    DWORD type = 0;
    BYTE data[16];
    DWORD size = sizeof data;
    EXPECT_TRUE(list.ReadValue(u"third", &type, data, &size));
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_FALSE(list.ReadValue(u"Missing", &type, data, &size));

    // The name matches in any letter case. The second call finds neither row nor value and reports
    // false.
    EXPECT_TRUE(list.DeleteValue(u"first"));
    EXPECT_EQ(Lookup(u"First"), Stored{});
    EXPECT_FALSE(list.DeleteValue(u"First"));
    EXPECT_EQ(ListRows(ListWindow()), (Rows{{"Second", "\"new\""}, {"Third", "00000007 (7)"}}));
    // Refusals for a duplicate or missing name are told by the return value alone; none of the
    // calls above puts up a box.
    EXPECT_TRUE(boxes_.Lines().empty());
}

TEST_F(ValueListTest, AFailedWriteIsShownAndTheRowKept)
{
    struct Case {
        bool japanese;
        const char* line;
    };
    const Case cases[] = {
        {false, "Error: Can't set registry value 87"},
        {true, "ｴﾗｰ: ﾚｼﾞｽﾄﾘの設定に失敗しました 87"},
    };
    PutDword(u"Kept", 5);
    for (const Case& c : cases) {
        IsJapanese = c.japanese;
        Show();
        // Boxes add up over the rounds, so without this the second round would count the first
        // one's too.
        boxes_.Clear();
        // More data than a value may hold: the registry refuses the write.
        const BYTE byte = 0;
        // Only one byte lies behind the pointer, so this relies on the size being refused before
        // the data is read.
        EXPECT_FALSE(List().ModifyValue(u"Kept", REG_BINARY, &byte, 0x7FFFFFFF));
        ASSERT_EQ(boxes_.Lines().size(), 1u);
        EXPECT_EQ(boxes_.Boxes()[0].owner, ListWindow());
        EXPECT_EQ(boxes_.Lines()[0], c.line);
        EXPECT_EQ(ListRows(ListWindow()), (Rows{{"Kept", "00000005 (5)"}}));
        EXPECT_EQ(Lookup(u"Kept"), Dword(5));
    }
}

// Three values are used so that the renamed one sits in the middle, where a row that was removed
// and appended again would show at once.
TEST_F(ValueListTest, RenamingKeepsTheRowsPlaceAndNeverLosesData)
{
    PutDword(u"one", 1);
    PutDword(u"two", 2);
    PutDword(u"three", 3);
    Show();
    FValueList& list = List();

    EXPECT_TRUE(list.RenameValue(u"two", u"deux", ValueBuffer, ValueBufferSize));
    EXPECT_EQ(ListRows(ListWindow()), (Rows{{"one", "00000001 (1)"}, {"deux", "00000002 (2)"}, {"three", "00000003 (3)"}}));
    EXPECT_EQ(Lookup(u"deux"), Dword(2));
    EXPECT_EQ(Lookup(u"two"), Stored{});

    // Only the letter case changes: the same value under the new spelling.
    EXPECT_TRUE(list.RenameValue(u"one", u"ONE", ValueBuffer, ValueBufferSize));
    // The lookup ignores case and would succeed under either spelling, so it proves only that the
    // data survived. The names listed next prove the new spelling.
    EXPECT_EQ(Lookup(u"one"), Dword(1));
    // In the registry a renamed value moves to the end: one, two, three becomes one, three, deux
    // and then three, deux, ONE. The rows keep their places, so until the list is filled again the
    // two orders differ.
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"three", "deux", "ONE"}));
    EXPECT_EQ(ListRows(ListWindow())[0], (std::vector<std::string>{"ONE", "00000001 (1)"}));

    // Refused: another value's name, an empty name, a name not listed.
    EXPECT_FALSE(list.RenameValue(u"three", u"Deux", ValueBuffer, ValueBufferSize));
    EXPECT_FALSE(list.RenameValue(u"three", u"", ValueBuffer, ValueBufferSize));
    EXPECT_FALSE(list.RenameValue(u"missing", u"four", ValueBuffer, ValueBufferSize));
    // A refusal must leave both sides alone: the value to be renamed and the one whose name was
    // asked for.
    EXPECT_EQ(Lookup(u"three"), Dword(3));
    EXPECT_EQ(Lookup(u"deux"), Dword(2));
    EXPECT_EQ(Lookup(u"four"), Stored{});
    EXPECT_EQ(ListRows(ListWindow()), (Rows{{"ONE", "00000001 (1)"}, {"deux", "00000002 (2)"}, {"three", "00000003 (3)"}}));
    EXPECT_TRUE(boxes_.Lines().empty());
}

TEST_F(ValueListTest, ALabelEditRenamesTheEditedRow)
{
    PutDword(u"one", 1);
    PutDword(u"two", 2);
    PutDword(u"three", 3);
    Show();
    HWND list = ListWindow();
    // The host gives the focus to the tree, and a list view must have the focus before it accepts
    // a label edit.
    SetFocus(list);
    // Rows 0 and 2 selected; the edit is of row 2, not of the first selected.
    LVITEMW state{};
    state.state = state.stateMask = LVIS_SELECTED;
    // Row 0 is already selected by SetKey. Setting the state of one row leaves the others as they
    // are, so both are selected afterwards.
    SendMessageW(list, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));

    struct Case {
        int row;
        const char* typed;
        Rows rows;
    };
    // The cases build on each other: the second starts from the rows that the first one left,
    // which is why "drei" is in both.
    const Case cases[] = {
        {2, "drei", {{"one", "00000001 (1)"}, {"two", "00000002 (2)"}, {"drei", "00000003 (3)"}}},
        // A refused rename leaves the old label.
        {1, "one", {{"one", "00000001 (1)"}, {"two", "00000002 (2)"}, {"drei", "00000003 (3)"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND edit = reinterpret_cast<HWND>(SendMessageW(list, LVM_EDITLABELW, WPARAM(c.row), 0));
        ASSERT_NE(edit, nullptr);
        SetWindowTextW(edit, U16(c.typed).c_str());
        // Return ends the edit. The list then notifies its parent, and the host passes the typed
        // text to EndLabelEdit, whose answer decides whether the label stays.
        ASSERT_TRUE(device::RunCommand("key Return"));
        device::PumpMessages();
        EXPECT_EQ(ListRows(list), c.rows);
    }
    EXPECT_EQ(Lookup(u"drei"), Dword(3));
    EXPECT_EQ(Lookup(u"two"), Dword(2));
    EXPECT_EQ(Lookup(u"one"), Dword(1));
}

TEST_F(ValueListTest, TheSelectedNamesComeInRowOrder)
{
    for (const WCHAR* name : {u"a", u"b", u"c", u"d"})
        PutDword(name, 0);
    Show();
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    // Row 3 is selected before row 1, and row 0 already is, so the expected a, b, d shows that the
    // order of selecting does not matter.
    SendMessageW(ListWindow(), LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
    SendMessageW(ListWindow(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));

    std::vector<std::string> names;
    WCHAR name[ValueNameSize];
    // FirstSelected starts the walk and NextSelected goes on from the last row it gave. Each
    // returns false when no selected row is left, and name is then not used.
    for (bool more = List().FirstSelected(name, ValueNameSize); more; more = List().NextSelected(name, ValueNameSize))
        names.push_back(U8(name));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "d"}));
    // Asking again starts over.
    ASSERT_TRUE(List().FirstSelected(name, ValueNameSize));
    EXPECT_EQ(std::u16string(name), u"a");

    List().SetKey(nullptr, u"");
    EXPECT_FALSE(List().FirstSelected(name, ValueNameSize));
}

TEST_F(ValueListTest, AKeyDeletedUnderneathChangesNothing)
{
    PutDword(u"Shown", 1);
    Show();
    // Done behind the list's back: its rows and its key path stay as they were, and the calls
    // below must each notice for themselves that the key is gone.
    ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, kKey), ERROR_SUCCESS);
    FValueList& list = List();
    const DWORD two = 2;
    const BYTE* data = reinterpret_cast<const BYTE*>(&two);
    DWORD type = 0;
    DWORD size = ValueBufferSize;

    EXPECT_FALSE(list.ReadValue(u"Shown", &type, ValueBuffer, &size));
    EXPECT_FALSE(list.ModifyValue(u"Shown", REG_DWORD, data, 4));
    EXPECT_EQ(list.CreateValue(u"New", REG_DWORD, data, 4), -1);
    EXPECT_FALSE(list.DeleteValue(u"Shown"));
    EXPECT_FALSE(list.RenameValue(u"Shown", u"Other", ValueBuffer, ValueBufferSize));
    // The rows stay until the next reload; nothing was shown, nothing
    // brought the key back.
    EXPECT_EQ(ListRows(ListWindow()), (Rows{{"Shown", "00000001 (1)"}}));
    EXPECT_TRUE(boxes_.Lines().empty());
    HKEY key = nullptr;
    // A list that wrote through RegCreateKeyExW, as PutValue does, would have made the key again,
    // and this open would succeed.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND);

    // Reading the key again is what brings the rows in line; a key that cannot be found gives an
    // empty list.
    list.Reload();
    EXPECT_TRUE(ListRows(ListWindow()).empty());
}

}  // namespace
}  // namespace qev::test
