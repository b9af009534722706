// The editors' templates in both languages: titles, the texts of labels
// and buttons in order, and the kind of data edit each has.
#include <string>
#include <vector>

#include "EditorSupport.h"
#include "app/AppValues.h"
#include "resources/EditorDialogs.h"

namespace qev::test {
namespace {

using TemplatesTest = EditorTest;

struct TemplateCase {
    const WCHAR* name;
    const char* title;
    std::vector<std::string> texts;  // of the labels, the group box and the buttons
    bool multiline;
};

// What a child of the dialog shows: "Class text", and "hidden" for hidden ones.
std::vector<std::string> Children(HWND dialog)
{
    std::vector<std::string> out;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        WCHAR cls[32];
        GetClassNameW(child, cls, 32);
        std::string name = U8(cls);
        if (name != "Static" && name != "Button")
            continue;
        out.push_back(WindowText(child));
    }
    return out;
}

TEST_F(TemplatesTest, TitlesTextsAndEditsInBothLanguages)
{
    const std::vector<std::string> linesE = {"Value &name:", "&Value data:"};
    const std::vector<std::string> linesJ = {"値の名前(&N):", "値のﾃﾞｰﾀ(&V):"};
    const TemplateCase cases[] = {
        {u"DlgEditStr_E", "Edit String", linesE, false},
        {u"DlgEditStr_J", "文字列の編集", linesJ, false},
        {u"DlgEditMStr_E", "Edit Multi string", linesE, true},
        {u"DlgEditMStr_J", "MULTI_SZ の編集", linesJ, true},
        {u"DlgEditBin_E", "Edit Binary Value", linesE, true},
        {u"DlgEditBin_J", "ﾊﾞｲﾅﾘの編集", linesJ, true},
        {u"DlgEditDword_E", "Edit DWORD Value",
         {"&Name of Value:", "&Value Data:", "Base", "&Hexadecimal", "&Decimal"}, false},
        {u"DlgEditDword_J", "DWORD 値の編集", {"値の名前(&N):", "値のﾃﾞｰﾀ(&V):", "ﾍﾞｰｽ", "16 進(&H)", "10 進(&D)"}, false},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.title);
        FDialog dialog;
        device::SetScript("");
        Step([&] {
            HWND hwnd = dialog.Handle();
            EXPECT_EQ(WindowText(hwnd), c.title);
            EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
            EXPECT_EQ(Children(hwnd), c.texts);
            HWND name = GetDlgItem(hwnd, IDC_VALUE_NAME), data = GetDlgItem(hwnd, IDC_VALUE_DATA);
            EXPECT_TRUE(GetWindowLongW(name, GWL_STYLE) & ES_READONLY);
            LONG style = GetWindowLongW(data, GWL_STYLE);
            EXPECT_EQ((style & ES_MULTILINE) != 0, c.multiline);
            EXPECT_EQ((style & ES_WANTRETURN) != 0, c.multiline);
            EXPECT_FALSE(style & ES_READONLY);
            // The data edit is 12 dialog units high, or 48 where it holds lines.
            RECT d, units = {0, 0, 4, c.multiline ? 48 : 12};
            GetWindowRect(data, &d);
            MapDialogRect(hwnd, &units);
            EXPECT_EQ(d.bottom - d.top, units.bottom);
            // The input-panel preference control, hidden off the dialog.
            bool sipPref = false;
            for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                WCHAR cls[32];
                GetClassNameW(child, cls, 32);
                if (U8(cls) == "SIPPREF")
                    sipPref = !IsWindowVisible(child);
            }
            EXPECT_TRUE(sipPref);
        });
        Command("key Escape");
        EXPECT_EQ(dialog.DoModal(nullptr, c.name), IDCANCEL);
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
}  // namespace qev::test
