// The DWORD editor: the number in hexadecimal at first, the switch between
// the bases, and the text read back by the rules of wcstoul.
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "editors/DlgEditDword.h"

namespace qev::test {
namespace {

using DwordEditorTest = EditorTest;

// One run of the editor: the steps, the result and the number after it.
struct DwordCase {
    const char* what;
    DWORD initial;
    // The text after "type " is taken as it stands, so "type " alone empties the edit and "type
    // 0x1f" types two leading spaces.
    std::vector<std::string> steps;  // "=T": the edit shows T; "type T"; other device commands
    INT_PTR result;
    // Checked after Cancel as well, because a switch of the base already stores the number.
    DWORD number;
};

// A switch reads the text in the old base, stores the number and writes it in the new base. In the
// Cancel case, decimal 7 is stored by the switch to hexadecimal, and the 99 typed later is never
// read, so 7 remains instead of 0x20. Tapping the base already chosen does none of this, so "zz"
// stays until the switch to decimal reads it as 0.
const DwordCase kDwordCases[] = {
    {"all ones in both bases", 0xFFFFFFFF,
     {"=FFFFFFFF", "tap-text \"Decimal\"", "=-1", "tap-text \"Hexadecimal\"", "=FFFFFFFF", "tap-text \"OK\""}, IDOK,
     0xFFFFFFFF},
    {"minus one typed in decimal", 0x10, {"=10", "tap-text \"Decimal\"", "=16", "type -1", "tap-text \"OK\""}, IDOK,
     0xFFFFFFFF},
    {"hex digits up to the first other", 0, {"type 12G4", "tap-text \"OK\""}, IDOK, 0x12},
    {"decimal 2^32 saturates", 0, {"tap-text \"Decimal\"", "type 4294967296", "tap-text \"OK\""}, IDOK, 0xFFFFFFFF},
    {"an empty text is 0", 0x1234, {"type ", "tap-text \"OK\""}, IDOK, 0},
    {"spaces and a 0x prefix", 0, {"type   0x1f", "tap-text \"OK\""}, IDOK, 0x1F},
    {"a plus sign in decimal, shown in hex", 0,
     {"tap-text \"Decimal\"", "=0", "type +15", "tap-text \"Hexadecimal\"", "=F", "tap-text \"OK\""}, IDOK, 15},
    {"the high bit shows negative", 0x80000000, {"tap-text \"Decimal\"", "=-2147483648", "key Return"}, IDOK,
     0x80000000},
    {"the chosen base again changes nothing", 5,
     {"type zz", "tap-text \"Hexadecimal\"", "=zz", "tap-text \"Decimal\"", "=0", "tap-text \"Decimal\"", "=0",
      "tap 225 13"},
     IDOK, 0},
    {"Cancel after a switch keeps the rewritten number", 0x20,
     {"tap-text \"Decimal\"", "type 7", "tap-text \"Hexadecimal\"", "=7", "type 99", "tap-text \"Cancel\""}, IDCANCEL,
     7},
};

TEST_F(DwordEditorTest, BasesAndConversions)
{
    for (const DwordCase& c : kDwordCases) {
        SCOPED_TRACE(c.what);
        DlgEditDword editor;
        Begin(&editor);
        // Only queues the steps, in the order of the table; they run inside the Edit call below.
        for (const std::string& step : c.steps) {
            if (step[0] == '=')
                ExpectData(step.substr(1));
            else if (step.rfind("type ", 0) == 0)
                Type(step.substr(5));
            else
                Command(step);
        }
        DWORD number = c.initial;
        EXPECT_EQ(editor.Edit(nullptr, u"Count", &number), c.result);
        EXPECT_EQ(number, c.number);
        // A command of the script that failed would show here with its error text, even if the
        // number came out right.
        EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(DwordEditorTest, InitialTextsAndTheHexButtonChecked)
{
    DlgEditDword editor;
    Begin(&editor);
    Step([&] {
        HWND dialog = editor.Handle();
        EXPECT_EQ(ItemText(dialog, 10701), "Count");
        // 11201 is the button for hexadecimal and 11202 the one for decimal. The number appears in
        // upper case without a prefix.
        EXPECT_EQ(IsDlgButtonChecked(dialog, 11201), UINT(BST_CHECKED));
        EXPECT_EQ(IsDlgButtonChecked(dialog, 11202), UINT(BST_UNCHECKED));
        EXPECT_EQ(U8(DataText(dialog)), "ABC0");
    });
    Command("tap-text \"Cancel\"");
    DWORD number = 0xABC0;
    EXPECT_EQ(editor.Edit(nullptr, u"Count", &number), IDCANCEL);
    EXPECT_EQ(number, 0xABC0u);
}

TEST_F(DwordEditorTest, JapaneseBaseButtons)
{
    StartProgram(true);
    DlgEditDword editor;
    Begin(&editor);
    // Decimal is signed: 0xFFFFFFFE shows as -2. The typed -3 is read back as 2^32 - 3, which is
    // FFFFFFFD in hexadecimal.
    Command("tap-text \"10 進(D)\"");
    ExpectData("-2");
    Type("-3");
    Command("tap-text \"16 進(H)\"");
    ExpectData("FFFFFFFD");
    Command("tap-text \"OK\"");
    DWORD number = 0xFFFFFFFE;
    EXPECT_EQ(editor.Edit(nullptr, u"Count", &number), IDOK);
    EXPECT_EQ(number, 0xFFFFFFFDu);
    EXPECT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

TEST_F(DwordEditorTest, WithoutNameOrNumber)
{
    // With null for both the name and the number, the two fields stay empty; the data edit doesn't
    // show 0. Switching the base and pressing OK must still work with no number to store into.
    DlgEditDword editor;
    Begin(&editor);
    Step([&] { EXPECT_EQ(ItemText(editor.Handle(), 10701), ""); });
    ExpectData("");
    Command("tap-text \"Decimal\"");
    Command("tap-text \"OK\"");
    EXPECT_EQ(editor.Edit(nullptr, nullptr, nullptr), IDOK);
}

}  // namespace
}  // namespace qev::test
