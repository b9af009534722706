// The binary editor: the hex dump it opens with, up to the largest value
// the buffer holds, and the typed hex read back token by token.
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "editors/DlgEditBin.h"
#include "resources/EditorDialogs.h"

namespace qev::test {
namespace {

using BinaryEditorTest = EditorTest;

// Passed to Edit as the buffer's size, and the same limit that the refused-text cases name in
// their message and exceed by one byte. The line count, the text length and the last line checked
// below are derived from it too.
constexpr DWORD kCapacity = 8192;

struct DumpCase {
    std::vector<BYTE> data;
    std::string text;
};

TEST_F(BinaryEditorTest, HexDumpOfEightBytesALine)
{
    // A full line of eight bytes ends in CR LF without a space before it, while a shorter last
    // line keeps its trailing space: ten bytes give one full line and then "08 09 ". Exactly eight
    // bytes still end with the line break.
    const DumpCase cases[] = {
        {Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), "00 01 02 03 04 05 06 07\r\n08 09 "},
        {Bytes({0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30, 0x40, 0xFF}), "AB CD EF 10 20 30 40 FF\r\n"},
        {{}, ""},
        {Bytes({0x7F}), "7F "},
    };
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(Hex(c.data));
        // The 0xEE fill lies behind the data, so a dump that read past size would show "EE" in the
        // text.
        std::vector<BYTE> buffer(kCapacity, 0xEE);
        std::copy(c.data.begin(), c.data.end(), buffer.begin());
        DWORD size = DWORD(c.data.size());
        DlgEditBin editor;
        // The steps are queued before Edit is called, because Edit returns only when the dialog
        // closes and the script runs in between.
        Begin(&editor);
        ExpectData(c.text);
        Command("tap-text \"OK\"");
        EXPECT_EQ(editor.Edit(nullptr, u"Blob", buffer.data(), &size, kCapacity), IDOK);
        EXPECT_EQ(size, DWORD(c.data.size()));
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.data);
    }
}

TEST_F(BinaryEditorTest, LargestValueFillsAThousandLinesInTheEditorsFont)
{
    std::vector<BYTE> buffer(kCapacity);
    // Multiplying by 7 modulo 256 steps through all 256 byte values before repeating. The last
    // line starts at index 8184, and 8184 * 7 = 57288, which leaves 200, or C8.
    for (DWORD i = 0; i < kCapacity; ++i)
        buffer[i] = BYTE(i * 7);
    std::vector<BYTE> original = buffer;
    DWORD size = kCapacity;
    DlgEditBin editor;
    Begin(&editor);
    // Filled by the queued step through its pointer while Edit runs, so it has to outlive the call
    // and can be checked only afterwards.
    std::u16string text;
    ReadData(&text);
    Step([&] {
        HWND dialog = editor.Handle();
        HWND edit = GetDlgItem(dialog, IDC_VALUE_DATA);
        // 8192 bytes at eight a line make 1024 lines, and the break after the last one opens an
        // empty line, 1025.
        EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1025);
        // Filling in the dump must not count as an edit by the user.
        EXPECT_FALSE(SendMessageW(edit, EM_GETMODIFY, 0, 0));
        EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
        EXPECT_NE(font, nullptr);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(dialog, IDC_VALUE_NAME, WM_GETFONT, 0, 0)), font);
        EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE);
    });
    Command("tap-text \"OK\"");
    EXPECT_EQ(editor.Edit(nullptr, u"Blob", buffer.data(), &size, kCapacity), IDOK);
    // Eight bytes take 16 digits and 7 spaces, and CR LF adds 2, so a full line is 25 characters.
    EXPECT_EQ(text.size(), 1024u * 25u);
    EXPECT_EQ(U8(text.substr(0, 25)), "00 07 0E 15 1C 23 2A 31\r\n");
    EXPECT_EQ(U8(text.substr(text.size() - 25)), "C8 CF D6 DD E4 EB F2 F9\r\n");
    EXPECT_EQ(size, kCapacity);
    EXPECT_EQ(buffer, original);
}

struct ParseCase {
    const char* typed;
    std::vector<BYTE> data;
};

TEST_F(BinaryEditorTest, TypedHexIsReadBackTokenByToken)
{
    // Any run of spaces, tabs or line breaks separates tokens, and one digit is enough for a byte.
    // A longer token keeps its low byte, so "123" gives 0x23. Blank text gives a size of 0.
    const ParseCase cases[] = {
        {"1 2 3", Bytes({1, 2, 3})},
        {"ab AB", Bytes({0xAB, 0xAB})},
        {"", {}},
        {"7 1a 123", Bytes({0x07, 0x1A, 0x23})},
        {"00\t01  02\n\n03 ", Bytes({0, 1, 2, 3})},
        {"00 01 02 03 04 05 06 07 08 09\nff", Bytes({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF})},
        {"  \n\t\n", {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<BYTE> buffer(kCapacity, 0xEE);
        // Starting from four bytes of 0xEE, a run that ignored the typed text would return "EE EE
        // EE EE " and fail, even where no data is expected.
        DWORD size = 4;
        DlgEditBin editor;
        Begin(&editor);
        Type(c.typed);
        Command("tap-text \"OK\"");
        EXPECT_EQ(editor.Edit(nullptr, u"Blob", buffer.data(), &size, kCapacity), IDOK);
        EXPECT_EQ(Hex(std::vector<BYTE>(buffer.begin(), buffer.begin() + size)), Hex(c.data));
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Text that is no data leaves the dialog open with the data as it was.
TEST_F(BinaryEditorTest, RefusedTextKeepsTheDialogAndTheData)
{
    struct Case {
        bool japanese;
        std::string text;  // set as if pasted
        std::string box;
        // The selection expected on the refused token, or 0 and 0 where it isn't checked. In the
        // first case "01 02" and CR LF take 7 characters, so "0x3" spans 7 to 10.
        DWORD selStart, selEnd;
    } cases[] = {
        {false, "01 02\r\n0x3 04", "Error: Not a hexadecimal byte: 0x3", 7, 10},
        {true, "zz", "ｴﾗｰ: 16 進のﾊﾞｲﾄではありません: zz", 0, 2},
        {false, std::string(8193 * 3, ' '), "Error: The data is longer than 8192 bytes.", 0, 0},
        {true, std::string(8193 * 3, ' '), "ｴﾗｰ: ﾃﾞｰﾀが 8192 ﾊﾞｲﾄを超えています", 0, 0},
    };
    for (Case& c : cases) {
        // A leading space marks the generated texts. Putting a 1 at every third position turns
        // them into 8193 tokens, one more than the buffer holds.
        if (c.text[0] == ' ') {
            for (size_t i = 0; i < c.text.size(); i += 3)
                c.text[i] = '1';
        }
        SCOPED_TRACE(c.box);
        StartProgram(c.japanese);
        // Drops the previous round's box, since Lines is compared with exactly one entry below.
        boxes_.Clear();
        std::vector<BYTE> buffer(kCapacity + 8, 0x55);
        DWORD size = 3;
        DlgEditBin editor;
        Begin(&editor);
        Step([&] {
            HWND edit = GetDlgItem(editor.Handle(), IDC_VALUE_DATA);
            SetWindowTextW(edit, U16(c.text).c_str());
            // Setting the text by message leaves the edit's modify flag clear, so it is set here
            // as real typing would do.
            SendMessageW(edit, EM_SETMODIFY, TRUE, 0);
            // Sent rather than posted, so OK has been handled when the checks below look at the
            // window, the selection and the focus.
            SendMessageW(editor.Handle(), WM_COMMAND, IDOK, 0);
            EXPECT_TRUE(IsWindow(editor.Handle()));
            if (c.selEnd > 0) {
                DWORD start = 0, end = 0;
                SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
                EXPECT_EQ(start, c.selStart);
                EXPECT_EQ(end, c.selEnd);
            }
            EXPECT_EQ(GetFocus(), edit);
        });
        // The refused OK left the dialog open, so it takes Cancel to make Edit return.
        Command(c.japanese ? "tap-text \"ｷｬﾝｾﾙ\"" : "tap-text \"Cancel\"");
        EXPECT_EQ(editor.Edit(nullptr, u"Blob", buffer.data(), &size, kCapacity), IDCANCEL);
        EXPECT_EQ(size, 3u);
        EXPECT_EQ(buffer[0], 0x55);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{c.box});
    }
}

}  // namespace
}  // namespace qev::test
