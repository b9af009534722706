// Every text of the program's dialogs and pages, and the About sheet's
// drawn labels, measured in the font it is drawn with against the room its
// control gives it, and every control within the screen: in English and
// Japanese, at 96 and 192 dpi.
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>
#include <aygshell.h>
#include <commctrl.h>

#include "FrameHost.h"
#include "app/AppValues.h"
#include "resources/AboutPages.h"
#include "resources/StringTable.h"

namespace qev::test {
namespace {

// Creates each dialog and page template on a test device and lists the controls whose text needs
// more room than their client area has, or that reach past the screen. The single test restarts
// the device for each pair of resolution and language, and the measuring relies on the dpi set by
// that restart. Misfits walks the templates and asks Misfit about each child window, while
// DrawnMisfits measures the labels that are painted without a control. Both return sentences, so
// an empty list means that everything fits. A new template takes part once its stem, without _E or
// _J, is in this table.
const WCHAR* const kTemplates[] = {u"DlgEditStr",  u"DlgEditMStr", u"DlgEditBin",      u"DlgEditDword",
                                   u"DlgExport",   u"DlgFind",     u"DlgFindProgress", u"PageAssoc",
                                   u"FAboutApp",   u"FAboutMemory", u"FAboutBattery"};

// The texts the About page puts into its template's fields.
const struct {
    // Templates that lack this control are passed over in Misfits, so one table can be tried on
    // all of them.
    int control;
    UINT string;
} kAboutTexts[] = {{IDC_ABOUT_NAME, IDS_APP_NAME},         {IDC_ABOUT_VERSION, IDS_ABOUT_VERSION},
                   {IDC_ABOUT_MAKER1, IDS_ABOUT_MAKER1}, {IDC_ABOUT_MAKER2, IDS_ABOUT_MAKER2},
                   {IDC_ABOUT_MAKER3, IDS_ABOUT_MAKER3}};

// The Memory and Battery pages' labels, drawn bold in 188 design units.
const char* const kDrawnLabelsE[] = {"Rest of program memory", "Rest of data memory", "Main Battery",
                                     "Backup Battery"};
const char* const kDrawnLabelsJ[] = {"空きﾌﾟﾛｸﾞﾗﾑ実行用ﾒﾓﾘ", "空きﾃﾞｰﾀ記憶用ﾒﾓﾘ", "ﾒｲﾝﾊﾞｯﾃﾘ", "ﾊﾞｯｸｱｯﾌﾟﾊﾞｯﾃﾘ"};
constexpr int kDrawnLabelWidth = 188;
// Passed to CreateFontW scaled and negated, so it is the character height: -12 at 96 dpi, -24 at
// 192.
constexpr int kDrawnLabelHeight = 12;

// Leaves each message to the dialog manager, so no page code runs and the About texts have to be
// filled in by Misfits.
INT_PTR CALLBACK Quiet(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Turns a length at 96 dpi into device pixels; adding 48, half the divisor, rounds to the nearest.
// At 192 dpi, 13 gives 2544 / 96 = 26.
int Scaled(int n)
{
    return (n * DpiX + 48) / 96;
}

std::u16string Text(HWND window)
{
    WCHAR text[512] = u"";
    GetWindowTextW(window, text, 512);
    return text;
}

// The text without its mnemonic marks, as it is drawn.
std::u16string Drawn(const std::u16string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops the mark and keeps the character after it, so "&File" gives "File" and "A && B"
        // gives "A & B". A mark at the very end stays.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

// The pieces a wrapping text cannot break: words, and each East Asian
// character on its own.
std::vector<std::u16string> Unbreakable(const std::u16string& text)
{
    // Starts with one empty piece so that back() is valid. "ab 日c" gives "ab", "", "日" and "c";
    // the empty pieces do no harm, as the caller looks for the widest.
    std::vector<std::u16string> units(1);
    for (char16_t c : text) {
        // The bound also takes in half-width katakana such as ｱ (FF71), so these texts may break
        // at each character too.
        bool eastAsian = c >= 0x2E80;
        if (c == u' ' || eastAsian)
            units.emplace_back();
        if (c != u' ')
            units.back().push_back(c);
        if (eastAsian)
            units.emplace_back();
    }
    return units;
}

// Measures one unwrapped line in the font selected into dc and counts each & as a character, so
// callers select the font and strip the marks first.
SIZE Extent(HDC dc, const std::u16string& text)
{
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    return size;
}

class TextsFitTest : public FrameTest {
protected:
    // The variable belongs to the process and would outlive the test, so it is removed here, which
    // also runs after a failed ASSERT.
    void TearDown() override
    {
        unsetenv("QEV_DEVICE_DPI");
        FrameTest::TearDown();
    }

    // What does not fit in one control, or "" when all of it does.
    static std::string Misfit(HWND control)
    {
        WCHAR className[32] = u"";
        GetClassNameW(control, className, 32);
        std::u16string kind = className;
        std::u16string text = Text(control);
        LONG style = GetWindowLongW(control, GWL_STYLE);
        // What passes this line and is not a Static is measured as a button below.
        if (text.empty() || kind == u"Edit")
            return "";
        RECT room;
        GetClientRect(control, &room);
        HDC dc = GetDC(control);
        // A DC from GetDC starts with the default font, so the control's own must be selected or
        // the widths would be those of another font.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        // The style bit means SS_NOPREFIX in a Static only; a button uses the same bit for
        // something else, hence the check of the kind.
        std::u16string drawn = (kind == u"Static" && (style & SS_NOPREFIX)) ? text : Drawn(text);
        SIZE line = Extent(dc, drawn);
        int needWidth = line.cx;
        int needHeight = line.cy;
        if (kind == u"Static") {
            // A wrapping text needs room for each word and for its lines.
            RECT lines{0, 0, room.right, 0};
            // DT_CALCRECT draws nothing and sets the bottom of lines to the height of the text
            // wrapped at the control's width. DrawTextW handles the & marks itself, so it gets the
            // raw text.
            UINT format = DT_CALCRECT | DT_WORDBREAK | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
            if ((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP)
                format = DT_CALCRECT | DT_SINGLELINE;
            DrawTextW(dc, text.c_str(), int(text.size()), &lines, format);
            needHeight = lines.bottom;
            needWidth = 0;
            // A word wider than the control adds no line, so the height would not show it; the
            // widest piece is therefore measured separately.
            for (const std::u16string& unit : Unbreakable(drawn))
                needWidth = std::max<int>(needWidth, Extent(dc, unit).cx);
            if ((style & SS_TYPEMASK) == SS_LEFTNOWORDWRAP)
                needWidth = line.cx;
        } else {
            // Width needed beside the text: at 96 dpi 10 pixels for a group box, 6 for a push
            // button and 17 for other types, and twice that at 192 dpi.
            LONG type = style & BS_TYPEMASK;
            if (type == BS_GROUPBOX)
                needWidth += Scaled(6) + 2 * Scaled(2);
            else if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                needWidth += 2 * Scaled(3);
            else
                needWidth += Scaled(13) + Scaled(4);
        }
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        if (needWidth <= room.right && needHeight <= room.bottom)
            return "";
        return "\"" + U8(text) + "\" needs " + std::to_string(needWidth) + "x" + std::to_string(needHeight) +
               ", has " + std::to_string(room.right) + "x" + std::to_string(room.bottom);
    }

    std::vector<std::string> Misfits(bool japanese)
    {
        std::vector<std::string> misfits;
        // The control classes must be registered before the templates are created, since a dialog
        // naming an unknown class fails to create.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES};
        InitCommonControlsEx(&controls);
        SHInitExtraControls();
        HWND host = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr,
                                    AppInstance, nullptr);
        for (const WCHAR* stem : kTemplates) {
            std::u16string name = std::u16string(stem) + (japanese ? u"_J" : u"_E");
            HRSRC found = FindResourceW(AppInstance, name.c_str(), RT_DIALOG);
            // EXPECT and not ASSERT, which googletest allows only in functions that return void.
            EXPECT_NE(found, nullptr) << U8(name);
            auto tmpl = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(AppInstance, found)));
            HWND dialog = CreateDialogIndirectParamW(AppInstance, tmpl, host, Quiet, 0);
            EXPECT_NE(dialog, nullptr) << U8(name);
            for (const auto& about : kAboutTexts) {
                WCHAR text[256];
                if (GetDlgItem(dialog, about.control) && LoadStringW(AppInstance, about.string, text, 256) > 0)
                    SetDlgItemTextW(dialog, about.control, text);
            }
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                std::string misfit = Misfit(child);
                if (!misfit.empty())
                    misfits.push_back(U8(name) + ": " + misfit);
                // Nor may the screen's edge cut a control that shows.
                RECT place;
                GetWindowRect(child, &place);
                // Tests the control's own style bit; IsWindowVisible would also be false whenever
                // the dialog itself is hidden. The right and bottom edges are exclusive, so a
                // control ending at 240 on a 240 pixel screen passes.
                if ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) &&
                    (place.right > GetSystemMetrics(SM_CXSCREEN) || place.bottom > GetSystemMetrics(SM_CYSCREEN)))
                    misfits.push_back(U8(name) + ": control " + std::to_string(GetDlgCtrlID(child)) + " ends at " +
                                      std::to_string(place.right) + "," + std::to_string(place.bottom));
            }
            DestroyWindow(dialog);
        }
        DestroyWindow(host);
        return misfits;
    }

    // The drawn pages' labels in their bold font and their box.
    std::vector<std::string> DrawnMisfits(bool japanese)
    {
        std::vector<std::string> misfits;
        HDC dc = GetDC(nullptr);
        HFONT bold = CreateFontW(-Scaled(kDrawnLabelHeight), 0, 0, 0, 600, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, nullptr);
        HGDIOBJ old = SelectObject(dc, bold);
        for (const char* label : japanese ? kDrawnLabelsJ : kDrawnLabelsE) {
            SIZE size = Extent(dc, U16(label));
            if (size.cx > Scaled(kDrawnLabelWidth))
                misfits.push_back(std::string(label) + " needs " + std::to_string(size.cx) + ", has " +
                                  std::to_string(Scaled(kDrawnLabelWidth)));
        }
        // The font has to leave the DC before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bold);
        ReleaseDC(nullptr, dc);
        return misfits;
    }
};

TEST_F(TextsFitTest, EveryTemplateTextFitsInBothLanguagesAtBothResolutions)
{
    const struct {
        const char* screen;
        const char* dpi;
    } devices[] = {{"240x320", "96"}, {"480x640", "192"}};
    for (const auto& device : devices) {
        for (bool japanese : {false, true}) {
            SCOPED_TRACE(std::string(device.dpi) + " dpi, " + (japanese ? "Japanese" : "English"));
            // Set before the restart so that the new device starts with it; the ASSERT on DpiX
            // stops the test if it did not take effect.
            setenv("QEV_DEVICE_DPI", device.dpi, 1);
            RestartDevice(device.screen, japanese);
            ASSERT_EQ(DpiX, std::atoi(device.dpi));
            EXPECT_EQ(Misfits(japanese), std::vector<std::string>{});
            EXPECT_EQ(DrawnMisfits(japanese), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace qev::test
