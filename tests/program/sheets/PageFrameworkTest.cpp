// The property sheet and page framework on the headless device: a sheet of
// two pages run modally by a device script, in English and Japanese. The
// pages are made when first shown and bound to their objects; the sheet's
// notifications reach the typed handlers in the order the sheet sends
// them, and their answers steer it; a missing template and a faulting
// handler are reported and the sheet goes on.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <aygshell.h>
#include <qev/script.h>

#include <TestDevice.h>

#include "TestDialogs.h"
#include "TestPages.h"
#include "app/AppValues.h"
#include "framework/FDialog.h"
#include "framework/FPropPage.h"
#include "framework/FPropSheet.h"
#include "framework/Procs.h"
#include "framework/WindowMaps.h"

namespace qev::test {
namespace {

using Log = std::vector<std::string>;

// A page that writes each handler it runs into the log as "Name.Handler"
// and answers the sheet as its fields say.
class RecordingPage : public FPropPage {
public:
    RecordingPage(const char* name, Log& log) : name_(name), log_(log) {}

    BOOL OnInitDialog(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        Write(Handle() == hwnd ? "InitDialog" : "InitDialog unbound");
        return FPropPage::OnInitDialog(hwnd, message, wParam, lParam);
    }
    BOOL OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (LOWORD(wParam) == kPageFault)
            throw std::runtime_error("page fault");
        return FPropPage::OnCommand(hwnd, message, wParam, lParam);
    }
    LRESULT OnApply() override { Write("Apply"); return apply; }
    void OnHelp() override { Write("Help"); }
    BOOL OnKillActive() override { Write("KillActive"); return keep; }
    BOOL OnQueryCancel() override { Write("QueryCancel"); return stay; }
    void OnReset() override { Write("Reset"); }
    LRESULT OnSetActive() override { Write("SetActive"); return activate; }
    LRESULT OnWizBack() override { Write("WizBack"); return wizBack; }
    BOOL OnWizFinish() override { Write("WizFinish"); return wizFinish; }
    LRESULT OnWizNext() override { Write("WizNext"); return wizNext; }

    // Back to the answers of a page that accepts everything.
    void Accept()
    {
        apply = PSNRET_NOERROR;
        keep = stay = wizFinish = FALSE;
        activate = wizBack = wizNext = 0;
    }

    LRESULT apply = PSNRET_NOERROR;
    BOOL keep = FALSE;
    BOOL stay = FALSE;
    LRESULT activate = 0;
    LRESULT wizBack = 0;
    BOOL wizFinish = FALSE;
    LRESULT wizNext = 0;

private:
    void Write(const char* handler) { log_.push_back(name_ + "." + handler); }

    std::string name_;
    Log& log_;
};

// The two-page sheet as the program's sheets are made: the pages are
// members, added in tab order, the sheet run with its caption.
class TestSheet : public FPropSheet {
public:
    explicit TestSheet(Log& log) : first("First", log), second("Second", log) {}

    INT_PTR Show(DWORD flags = 0)
    {
        first.AddToSheet(this, LanguageTemplateName(u"PageFirst").c_str());
        second.AddToSheet(this, LanguageTemplateName(u"PageSecond").c_str());
        return DoModal(nullptr, flags, Caption());
    }
    static const WCHAR* Caption() { return IsJapanese ? u"ﾃｽﾄｼｰﾄ" : u"Test Sheet"; }

    RecordingPage first;
    RecordingPage second;
};

class PageFrameworkTest : public DeviceTest {
protected:
    void SetUp() override
    {
        UseHeadlessScreen();
        DeviceTest::SetUp();
        Start(false);
    }

    void Start(bool japanese)
    {
        if (japanese)
            StartDevice("ja_JP.UTF-8");
        StartTestProgram(japanese);
        RegisterTestPages(AppInstance);
    }

    // Runs the sheet with the script and a step after it; the pages'
    // windows are gone and unbound once it returns.
    INT_PTR Run(TestSheet& sheet, const std::string& script, std::function<void()> step = {}, DWORD flags = 0)
    {
        device::SetScript(script);
        if (step)
            device::AddScriptStep(step);
        INT_PTR result = sheet.Show(flags);
        EXPECT_EQ(device::ScriptStatus(), 0) << script << ": " << device::ScriptError();
        EXPECT_TRUE(DialogMap::Entries().empty()) << script;
        for (const RecordingPage* page : {&sheet.first, &sheet.second})
            EXPECT_TRUE(!page->Handle() || !IsWindow(page->Handle())) << script;
        return result;
    }

    Log log_;
};

std::string Joined(const Log& log)
{
    std::string text;
    for (const std::string& line : log)
        text += line + "\n";
    return text;
}

Log Then(Log log, const Log& more)
{
    log.insert(log.end(), more.begin(), more.end());
    return log;
}

const Log kFirstShown = {"First.InitDialog", "First.SetActive"};
const Log kBothShown = Then(kFirstShown, {"First.KillActive", "Second.InitDialog", "Second.SetActive"});

// How the user leaves the sheet, the result, and the handlers that run:
// a page is made only when its tab is first shown, OK applies every page
// made after the one shown let go, Cancel asks the page shown and resets
// every page made.
struct RunCase {
    const char* script;   // English
    const char* scriptJ;  // Japanese
    INT_PTR result;
    Log handlers;
};

const RunCase kRuns[] = {
    {"tap-text \"OK\"", "tap-text \"OK\"", 1, Then(kFirstShown, {"First.KillActive", "First.Apply"})},
    {"tap-text \"ok\"", "tap-text \"ok\"", 1, Then(kFirstShown, {"First.KillActive", "First.Apply"})},
    {"tap-text \"Cancel\"", "tap-text \"ｷｬﾝｾﾙ\"", 0, Then(kFirstShown, {"First.QueryCancel", "First.Reset"})},
    {"key Escape", "key Escape", 0, Then(kFirstShown, {"First.QueryCancel", "First.Reset"})},
    {"", "", 0, Then(kFirstShown, {"First.QueryCancel", "First.Reset"})},
    {"tap-text \"Second\"\ntap-text \"OK\"", "tap-text \"ﾍﾟｰｼﾞ2\"\ntap-text \"OK\"", 1,
     Then(kBothShown, {"Second.KillActive", "First.Apply", "Second.Apply"})},
    {"key ctrl+Tab\ntap-text \"Cancel\"", "key ctrl+Tab\ntap-text \"ｷｬﾝｾﾙ\"", 0,
     Then(kBothShown, {"Second.QueryCancel", "First.Reset", "Second.Reset"})},
    {"key ctrl+Tab\ntap-text \"First\"\ntap-text \"OK\"", "key ctrl+Tab\ntap-text \"ﾍﾟｰｼﾞ1\"\ntap-text \"OK\"", 1,
     Then(kBothShown, {"Second.KillActive", "First.SetActive", "First.KillActive", "First.Apply", "Second.Apply"})},
};

TEST_F(PageFrameworkTest, HandlersRunInTheSheetsOrderInBothLanguages)
{
    for (bool japanese : {false, true}) {
        Start(japanese);
        for (const RunCase& c : kRuns) {
            const char* script = japanese ? c.scriptJ : c.script;
            Log log;
            TestSheet sheet(log);
            EXPECT_EQ(Run(sheet, script), c.result) << script;
            EXPECT_EQ(Joined(log), Joined(c.handlers)) << script;
            // A page never shown was never made nor bound.
            if (c.handlers.size() < kBothShown.size()) {
                EXPECT_EQ(sheet.second.Handle(), nullptr) << script;
            }
        }
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// The pages' answers, stored as the message result, keep a page or the
// sheet, or pass a page over.
TEST_F(PageFrameworkTest, AnswersSteerTheSheet)
{
    struct Case {
        const char* what;
        std::function<void(TestSheet&)> answer;
        const char* script;
        INT_PTR result;
        Log handlers;
    };
    const Case cases[] = {
        {"the first page keeps the focus", [](TestSheet& s) { s.first.keep = TRUE; },
         "tap-text \"Second\"\ntap-text \"OK\"\ntap-text \"Cancel\"", 0,
         Then(kFirstShown, {"First.KillActive", "First.KillActive", "First.QueryCancel", "First.Reset"})},
        {"the first page refuses the apply", [](TestSheet& s) { s.first.apply = PSNRET_INVALID_NOCHANGEPAGE; },
         "tap-text \"OK\"\ntap-text \"Cancel\"", 0,
         Then(kFirstShown, {"First.KillActive", "First.Apply", "First.QueryCancel", "First.Reset"})},
        {"the first page keeps the sheet open", [](TestSheet& s) { s.first.stay = TRUE; },
         "tap-text \"Cancel\"\ntap-text \"OK\"", 1,
         Then(kFirstShown, {"First.QueryCancel", "First.KillActive", "First.Apply"})},
        {"the second page is passed over", [](TestSheet& s) { s.second.activate = -1; },
         "tap-text \"Second\"\ntap-text \"OK\"", 1,
         Then(kBothShown, {"First.KillActive", "First.Apply", "Second.Apply"})},
    };
    for (const Case& c : cases) {
        Log log;
        TestSheet sheet(log);
        c.answer(sheet);
        EXPECT_EQ(Run(sheet, c.script), c.result) << c.what;
        EXPECT_EQ(Joined(log), Joined(c.handlers)) << c.what;
    }
    EXPECT_TRUE(boxes_.Boxes().empty());
}

// Every property-sheet notification through PageProc: the handler it
// calls, the answer stored in DWL_MSGRESULT, and TRUE; any other code
// calls nothing and answers FALSE.
TEST_F(PageFrameworkTest, NotifyRoutesEachCodeAndStoresTheAnswer)
{
    constexpr LONG kUntouched = 0x5A5A;
    struct Case {
        UINT code;
        const char* handler;  // nullptr: none runs
        LONG stored;          // kUntouched: no result is stored
        INT_PTR returned;
    };
    const Case cases[] = {
        {PSN_SETACTIVE, "First.SetActive", -1, TRUE},
        {PSN_KILLACTIVE, "First.KillActive", TRUE, TRUE},
        {PSN_APPLY, "First.Apply", PSNRET_INVALID_NOCHANGEPAGE, TRUE},
        {PSN_RESET, "First.Reset", kUntouched, TRUE},
        {PSN_HELP, "First.Help", kUntouched, TRUE},
        {PSN_WIZBACK, "First.WizBack", 5, TRUE},
        {PSN_WIZNEXT, "First.WizNext", 7, TRUE},
        {PSN_WIZFINISH, "First.WizFinish", TRUE, TRUE},
        {PSN_QUERYCANCEL, "First.QueryCancel", TRUE, TRUE},
        {PSN_FIRST - 4, nullptr, kUntouched, FALSE},
        {NM_CLICK, nullptr, kUntouched, FALSE},
    };
    Log log;
    TestSheet sheet(log);
    bool checked = false;
    Run(sheet, "", [&] {
        HWND page = sheet.first.Handle();
        ASSERT_TRUE(IsWindow(page));
        RecordingPage& first = sheet.first;
        first.activate = -1;
        first.keep = first.stay = first.wizFinish = TRUE;
        first.apply = PSNRET_INVALID_NOCHANGEPAGE;
        first.wizBack = 5;
        first.wizNext = 7;
        for (const Case& c : cases) {
            log.clear();
            SetWindowLongW(page, DWL_MSGRESULT, kUntouched);
            PSHNOTIFY notice{{GetParent(page), 0, c.code}, 0};
            EXPECT_EQ(PageProc(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice)), c.returned) << int(c.code);
            EXPECT_EQ(GetWindowLongW(page, DWL_MSGRESULT), c.stored) << int(c.code);
            EXPECT_EQ(Joined(log), c.handler ? std::string(c.handler) + "\n" : "") << int(c.code);
        }
        // A page that overrides nothing accepts with the result 0.
        FPropPage plain;
        plain.SetHandle(page);
        DialogMap::Insert(&plain);
        SetWindowLongW(page, DWL_MSGRESULT, kUntouched);
        PSHNOTIFY apply{{GetParent(page), 0, PSN_APPLY}, TRUE};
        EXPECT_EQ(PageProc(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply)), TRUE);
        EXPECT_EQ(GetWindowLongW(page, DWL_MSGRESULT), PSNRET_NOERROR);
        DialogMap::Remove(&plain);
        first.Accept();
        log.clear();
        checked = true;
    });
    EXPECT_TRUE(checked);
}

// PageProc serves the object most recently bound to the page's window,
// only when it is a page, and nothing for a window without one.
TEST_F(PageFrameworkTest, PageProcServesTheMostRecentBinding)
{
    Log log;
    TestSheet sheet(log);
    bool checked = false;
    Run(sheet, "", [&] {
        HWND page = sheet.first.Handle();
        ASSERT_EQ(DialogMap::Find(page), &sheet.first);
        PSHNOTIFY apply{{GetParent(page), 0, PSN_APPLY}, TRUE};
        auto notify = [&] { return PageProc(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply)); };
        RecordingPage later("Later", log);
        later.SetHandle(page);
        DialogMap::Insert(&later);
        log.clear();
        EXPECT_EQ(notify(), TRUE);
        FDialog dialog;
        dialog.SetHandle(page);
        DialogMap::Insert(&dialog);
        EXPECT_EQ(notify(), FALSE);
        DialogMap::Remove(&dialog);
        DialogMap::Remove(&later);
        EXPECT_EQ(notify(), TRUE);
        EXPECT_EQ(Joined(log), "Later.Apply\nFirst.Apply\n");
        // The sheet's own window is no page, and a page record without
        // an object binds nothing.
        EXPECT_EQ(PageProc(GetParent(page), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&apply)), FALSE);
        EXPECT_EQ(PageProc(GetParent(page), WM_INITDIALOG, 0, 0), FALSE);
        EXPECT_EQ(DialogMap::Find(GetParent(page)), nullptr);
        log.clear();
        checked = true;
    });
    EXPECT_TRUE(checked);
}

TEST_F(PageFrameworkTest, AFaultInAPageIsReportedAndTheSheetGoesOn)
{
    for (bool japanese : {false, true}) {
        Start(japanese);
        boxes_.Clear();
        Log log;
        TestSheet sheet(log);
        EXPECT_EQ(Run(sheet, "tap-text \"Fault\"\ntap-text \"OK\""), 1);
        EXPECT_EQ(boxes_.Lines(), std::vector<std::string>{japanese ? "致命的なｴﾗｰ: FPropPage" : "Fatal: FPropPage"});
        ASSERT_EQ(boxes_.Boxes().size(), 1u);
        EXPECT_EQ(boxes_.Boxes()[0].owner, sheet.first.Handle());
        EXPECT_EQ(Joined(log), Joined(Then(kFirstShown, {"First.KillActive", "First.Apply"})));
    }
}

// A sheet whose first page has no template: reported without an owner,
// not added, and the sheet runs with the page that remains.
TEST_F(PageFrameworkTest, AMissingTemplateIsReportedAndTheSheetRunsWithTheRest)
{
    Log log;
    FPropSheet sheet;
    RecordingPage missing("Missing", log), second("Second", log);
    EXPECT_EQ(missing.AddToSheet(&sheet, u"PageMissing_E"), nullptr);
    EXPECT_EQ(missing.Sheet(), &sheet);
    HPROPSHEETPAGE made = second.AddToSheet(&sheet, u"pagesecond_e");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(second.PageHandle(), made);
    EXPECT_EQ(sheet.PageCount(), 1);
    EXPECT_EQ(sheet.Page(0), made);
    ASSERT_EQ(boxes_.Lines(), std::vector<std::string>{"Fatal: DIALOG[PageMissing_E]"});
    EXPECT_EQ(boxes_.Boxes()[0].owner, nullptr);
    device::SetScript("tap-text \"OK\"");
    EXPECT_EQ(sheet.DoModal(nullptr, 0, u"Test Sheet"), 1);
    EXPECT_EQ(Joined(log), "Second.InitDialog\nSecond.SetActive\nSecond.KillActive\nSecond.Apply\n");
    EXPECT_EQ(missing.Handle(), nullptr);
}

TEST_F(PageFrameworkTest, ASheetHoldsAHundredPagesAndDropsTheRest)
{
    FPropSheet sheet;
    for (ULONG_PTR i = 1; i <= MAXPROPPAGES + 1; ++i)
        sheet.AddPage(reinterpret_cast<HPROPSHEETPAGE>(i));
    EXPECT_EQ(sheet.PageCount(), MAXPROPPAGES);
    EXPECT_EQ(sheet.Page(MAXPROPPAGES - 1), reinterpret_cast<HPROPSHEETPAGE>(ULONG_PTR(MAXPROPPAGES)));
    EXPECT_EQ(sheet.Page(MAXPROPPAGES), nullptr);
    EXPECT_EQ(sheet.Page(-1), nullptr);
}

// The sheet fills the screen between the navigation bar and its menu bar,
// with the caption as the title above the pages and the templates'
// captions on the tabs.
TEST_F(PageFrameworkTest, TheSheetIsFullScreenWithItsTitleAndTabs)
{
    struct Case {
        bool japanese;
        const char* title;
        const char* tabs[2];
    } cases[] = {{false, "Test Sheet", {"First", "Second"}}, {true, "ﾃｽﾄｼｰﾄ", {"ﾍﾟｰｼﾞ1", "ﾍﾟｰｼﾞ2"}}};
    for (const Case& c : cases) {
        Start(c.japanese);
        Log log;
        TestSheet sheet(log);
        std::string tree;
        RECT frame{}, bar{};
        Run(sheet, "", [&] {
            HWND shown = GetParent(sheet.first.Handle());
            GetWindowRect(shown, &frame);
            GetWindowRect(SHFindMenuBar(shown), &bar);
            tree = device::WindowTreeJson();
        });
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.top, 26);
        EXPECT_EQ(frame.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_EQ(frame.bottom, bar.top);
        EXPECT_EQ(bar.bottom, GetSystemMetrics(SM_CYSCREEN));
        for (const char* text : {c.title, c.tabs[0], c.tabs[1]})
            EXPECT_NE(tree.find(std::string("\"") + text + "\""), std::string::npos) << text << "\n" << tree;
        EXPECT_EQ(SheetTitle, TestSheet::Caption());
        EXPECT_EQ(SheetLinkText, nullptr);
    }
}

// Apply Now reaches the pages unless the caller's flags say PSH_NOAPPLYNOW.
TEST_F(PageFrameworkTest, TheCallersFlagsReachTheSheet)
{
    for (DWORD flags : {DWORD(0), DWORD(PSH_NOAPPLYNOW)}) {
        Log log;
        TestSheet sheet(log);
        Run(sheet, "", [&] {
            SendMessageW(GetParent(sheet.first.Handle()), PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        }, flags);
        Log applied = Then(kFirstShown, {"First.KillActive", "First.Apply"});
        EXPECT_EQ(Joined(log), Joined(Then(flags ? kFirstShown : applied, {"First.QueryCancel", "First.Reset"})))
            << flags;
    }
}

TEST_F(PageFrameworkTest, SheetCallbackHandsOutTitleAndVersion)
{
    std::u16string longTitle(300, u'x');
    struct Case {
        const WCHAR* title;
        UINT message;
        int result;
        std::u16string buffer;  // after the call, from "unset"
    } cases[] = {
        {u"Options", PSCB_GETVERSION, 0x020C, u"unset"},
        {u"Options", PSCB_GETTITLE, 0, u"Options"},
        {u"ｵﾌﾟｼｮﾝ", PSCB_GETTITLE, 0, u"ｵﾌﾟｼｮﾝ"},
        {nullptr, PSCB_GETTITLE, 0, u"unset"},
        {longTitle.c_str(), PSCB_GETTITLE, 0, std::u16string(255, u'x')},
        {u"Options", PSCB_GETLINKTEXT, 0, u"unset"},
        {u"Options", PSCB_PRECREATE, 0, u"unset"},
        {u"Options", 99, 0, u"unset"},
    };
    for (const Case& c : cases) {
        SheetTitle = c.title;
        SheetLinkText = nullptr;
        WCHAR buffer[256] = u"unset";
        EXPECT_EQ(SheetCallback(nullptr, c.message, reinterpret_cast<LPARAM>(buffer)), c.result) << c.message;
        EXPECT_EQ(std::u16string(buffer), c.buffer) << c.message;
    }
}

}  // namespace
}  // namespace qev::test
