// Property sheets: the records and their sizes, pages made when first
// shown, the order of the page notifications when the sheet shows,
// switches, applies and cancels (and when pages refuse), the sheet
// callback's codes, and the PSM_ messages.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include <aygshell.h>
#include <qev/script.h>

#include "SheetSupport.h"

namespace qev::test {
namespace {

using Steps = std::vector<std::function<void()>>;
using Log = std::vector<std::string>;

// The documented fields in order, pointer-sized where they hold pointers:
// 40 bytes each on the 32-bit device.
static_assert(offsetof(PROPSHEETPAGEW, hInstance) == 8);
// pcRefParent is the last of eight pointer-sized fields after the two DWORDs: offset 36 of 40
// bytes with 4-byte pointers, 64 of 72 with 8-byte ones.
static_assert(offsetof(PROPSHEETPAGEW, pcRefParent) == 8 + 8 * sizeof(void*) - sizeof(void*));
static_assert(sizeof(PROPSHEETPAGEW) == 8 + 8 * sizeof(void*));
static_assert(offsetof(PROPSHEETHEADERW, hwndParent) == 8);
static_assert(offsetof(PROPSHEETHEADERW, pfnCallback) == sizeof(PROPSHEETHEADERW) - sizeof(void*));
// With 8-byte pointers the page count is padded to a full slot, which makes 8 + 8 * 8 = 72.
static_assert(sizeof(PROPSHEETHEADERW) == (sizeof(void*) == 4 ? 40 : 72));

// The three answer records are members, so they outlive any sheet a test runs. Each page's lParam
// points to its record: a step changes a field there and the page answers the next notification
// with it, and results such as the window come back the same way.
class PropSheetTest : public SheetTest {
protected:
    // The flags are added to those PageRecord chose. The handle belongs to the test until a sheet
    // takes it.
    HPROPSHEETPAGE Page(const WCHAR* name, PageAnswers* answers, DWORD flags = 0)
    {
        PROPSHEETPAGEW record = PageRecord(name, answers);
        record.dwFlags |= flags;
        HPROPSHEETPAGE page = CreatePropertySheetPageW(&record);
        EXPECT_TRUE(page);
        return page;
    }
    std::vector<HPROPSHEETPAGE> ThreePages()
    {
        return {Page(u"Alpha_E", &a_), Page(u"Beta_E", &b_), Page(u"Gamma_E", &c_)};
    }
    // The window noted by the sheet callback, so it is of use only from steps that run while a
    // sheet is open.
    static HWND Sheet() { return CurrentSheetAnswers().sheet; }
    // Acts like a click on the button with this id. It is sent, not posted, so the pages'
    // notifications are in the log when it returns.
    static void Command(WORD id) { SendMessageW(Sheet(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    static void Select(int index) { SendMessageW(Sheet(), PSM_SETCURSEL, WPARAM(index), 0); }
    // Marks where a step begins in the log.
    static std::function<void()> Mark(const std::string& text)
    {
        // The text is captured by value because the step runs long after Mark has returned.
        return [text] { Events().push_back("-- " + text); };
    }

    PageAnswers a_{"Alpha"}, b_{"Beta"}, c_{"Gamma"};
};

TEST_F(PropSheetTest, RecordsOfOtherSizesAreRefused)
{
    PROPSHEETPAGEW record = PageRecord(u"Alpha_E", &a_);
    // One byte short of the 32-bit size, one short of the size in this build, nothing, and far too
    // much.
    const DWORD pageSizes[] = {0, 39, sizeof record - 1, 1 << 20};
    for (DWORD size : pageSizes) {
        record.dwSize = size;
        // Cleared on each round, so that an error left by the round before can't satisfy the
        // check.
        SetLastError(0);
        EXPECT_EQ(CreatePropertySheetPageW(&record), nullptr) << size;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER)) << size;
    }
    EXPECT_EQ(CreatePropertySheetPageW(nullptr), nullptr);
    // With the size right again the call gets as far as looking for the template, and fails with a
    // different error.
    record.dwSize = sizeof record;
    record.pszTemplate = u"NoSuchPage_E";
    EXPECT_EQ(CreatePropertySheetPageW(&record), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_RESOURCE_NAME_NOT_FOUND));

    // A good page, so that the header's size is the only thing wrong in the loop below. dwFlags is
    // 0, which makes phpage an array of handles.
    HPROPSHEETPAGE page = Page(u"Alpha_E", &a_);
    PROPSHEETHEADERW header{};
    header.nPages = 1;
    header.phpage = &page;
    const DWORD headerSizes[] = {0, sizeof header - 1, sizeof header + 1};
    for (DWORD size : headerSizes) {
        header.dwSize = size;
        EXPECT_EQ(PropertySheetW(&header), -1) << size;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
    header.dwSize = sizeof header;
    // The header is correct now, but the value in the array never came from
    // CreatePropertySheetPageW.
    HPROPSHEETPAGE foreign[] = {reinterpret_cast<HPROPSHEETPAGE>(0x1234)};
    header.phpage = foreign;
    EXPECT_EQ(PropertySheetW(&header), -1);
    EXPECT_EQ(PropertySheetW(nullptr), -1);
    // The refused sheets left the page to its owner.
    EXPECT_TRUE(DestroyPropertySheetPage(page));
    // The first call succeeded, so no refused sheet had destroyed the page; the second finds the
    // handle used up.
    EXPECT_FALSE(DestroyPropertySheetPage(page));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(Events().empty());
}

TEST_F(PropSheetTest, PagesAreMadeWhenFirstShownAndNotifiedInOrder)
{
    LPARAM given = 0;
    DLGPROC proc = nullptr;
    INT_PTR result = RunSheet(ThreePages(), {
        [&] {
            // WM_INITDIALOG pointed to the sheet's own copy of the record, with the program's value.
            auto* record = reinterpret_cast<PROPSHEETPAGEW*>(a_.initParam);
            // Read while the sheet is open and kept in locals, because the record belongs to the
            // sheet.
            given = record->lParam;
            proc = record->pfnDlgProc;
        },
        Mark("to Beta"), [] { Select(1); },
        Mark("back to Alpha"), [] { Select(0); },
        Mark("ok"), [] { Command(IDOK); },
    });
    EXPECT_EQ(result, 1);
    // A page gets its init between the old page's killactive and its own setactive. Going back to
    // Alpha brings only a setactive, since its window was kept.
    EXPECT_EQ(Events(), (Log{
        "cb version", "cb precreate", "cb title", "cb link",
        "Alpha init", "Alpha setactive", "cb initialized",
        "-- to Beta", "Alpha killactive", "Beta init", "Beta setactive",
        "-- back to Alpha", "Beta killactive", "Alpha setactive",
        // OK: the page shown lets go, then every page made applies; Gamma was never made.
        "-- ok", "Alpha killactive", "Alpha apply ok", "Beta apply ok",
    }));
    EXPECT_TRUE(a_.destroyed && b_.destroyed);
    EXPECT_EQ(given, reinterpret_cast<LPARAM>(&a_));
    EXPECT_EQ(proc, TestPageProc);
    EXPECT_EQ(c_.window, nullptr);
}

TEST_F(PropSheetTest, CancelAsksThePageShownThenResetsEveryPageMade)
{
    // Going straight from Alpha to Gamma leaves Beta unmade, which is why no Beta entry appears
    // among the resets.
    INT_PTR result = RunSheet(ThreePages(), {
        [] { Select(2); },
        Mark("cancel refused"), [this] { c_.queryCancel = TRUE; Command(IDCANCEL); },
        Mark("cancel"), [this] { c_.queryCancel = FALSE; Command(IDCANCEL); },
    });
    EXPECT_EQ(result, 0);
    // Ten entries come before the first mark: seven from opening the sheet on Alpha, then Alpha
    // killactive, Gamma init and Gamma setactive.
    EXPECT_EQ(Log(Events().begin() + 10, Events().end()), (Log{
        "-- cancel refused", "Gamma querycancel",
        "-- cancel", "Gamma querycancel", "Alpha reset", "Gamma reset",
    }));
    EXPECT_TRUE(a_.destroyed && c_.destroyed);
}

TEST_F(PropSheetTest, PagesRefuseToLoseTheFocusAndToApply)
{
    // Each step sets the answers before it sends the message that asks for them, and the step
    // after it checks which page is shown. Answers stay in force until changed, so a refusal has
    // to be withdrawn before the next case.
    INT_PTR result = RunSheet(ThreePages(), {
        Mark("Alpha keeps the focus"), [this] { a_.killActive = TRUE; Select(1); },
        [this] { EXPECT_EQ(PropSheet_GetCurrentPageHwnd(Sheet()), a_.window); a_.killActive = FALSE; Select(1); },
        Mark("Alpha invalid"), [this] { a_.apply = PSNRET_INVALID; Command(IDOK); },
        [this] { EXPECT_EQ(PropSheet_GetCurrentPageHwnd(Sheet()), a_.window); },
        Mark("Beta invalid, no change"), [this] { a_.apply = PSNRET_NOERROR; b_.apply = PSNRET_INVALID_NOCHANGEPAGE; Command(IDOK); },
        [this] { EXPECT_EQ(PropSheet_GetCurrentPageHwnd(Sheet()), a_.window); },
        Mark("Beta skips"), [this] { b_.apply = PSNRET_NOERROR; b_.setActive = -1; Select(1); },
        [this] { EXPECT_EQ(PropSheet_GetCurrentPageHwnd(Sheet()), c_.window); },
    });
    EXPECT_EQ(result, 0);  // the device closed it: a cancel
    // 99 is more than the log holds, so this takes everything from the mark on. In "Alpha invalid"
    // Beta is the page shown: it lets go, Alpha refuses to apply, and Beta is not asked to apply
    // at all.
    EXPECT_EQ(EventsFrom("-- Alpha keeps the focus", 99), (Log{
        "-- Alpha keeps the focus", "Alpha killactive",
        "Alpha killactive", "Beta init", "Beta setactive",
        // PSNRET_INVALID: the sheet stays and shows the page that refused.
        "-- Alpha invalid", "Beta killactive", "Alpha apply ok", "Alpha setactive",
        // PSNRET_INVALID_NOCHANGEPAGE: the sheet stays on the page shown.
        "-- Beta invalid, no change", "Alpha killactive", "Alpha apply ok", "Beta apply ok",
        // -1 from PSN_SETACTIVE passes the page over.
        "-- Beta skips", "Alpha killactive", "Beta setactive", "Gamma init", "Gamma setactive",
        "Gamma querycancel", "Alpha reset", "Beta reset", "Gamma reset",
    }));
}

TEST_F(PropSheetTest, TheCallbackIsAskedForTheVersionTitleAndLink)
{
    // The version the callback returns decides the rest: only with COMCTL32_VERSION does the sheet
    // go on to ask for a title and a link.
    struct Case {
        int version;
        Log callbacks;
        bool tabsAtBottom;
    } cases[] = {
        {COMCTL32_VERSION, {"cb version", "cb precreate", "cb title", "cb link", "cb initialized"}, true},
        {0, {"cb version", "cb precreate", "cb initialized"}, false},  // the desktop sheet: no title, tabs on top
    };
    for (const Case& c : cases) {
        // The log and the callback's answers are shared by all sheets, so each case clears the one
        // and sets the other.
        Events().clear();
        CurrentSheetAnswers().version = c.version;
        LONG style = 0;
        // The style is read in a step because the tab control exists only while the sheet is open.
        // No step closes the sheet, so the device does.
        RunSheet({Page(u"Gamma_E", &c_)}, {[&] { style = GetWindowLongW(PropSheet_GetTabControl(Sheet()), GWL_STYLE); }});
        Log callbacks;
        for (const std::string& e : Events()) {
            // True for entries that start with "cb ", which leaves out those of the page.
            if (e.rfind("cb ", 0) == 0)
                callbacks.push_back(e);
        }
        EXPECT_EQ(callbacks, c.callbacks) << c.version;
        EXPECT_EQ((style & TCS_BOTTOM) != 0, c.tabsAtBottom) << c.version;
    }
}

// Indexed by the callback's message code: PSPCB_RELEASE is 1 and PSPCB_CREATE is 2, hence three
// entries.
UINT pageCallbacks[3];
UINT CALLBACK CountingPageCallback(HWND hwnd, UINT message, PROPSHEETPAGEW* record)
{
    EXPECT_EQ(hwnd, nullptr);
    EXPECT_EQ(record->pfnDlgProc, TestPageProc);
    ++pageCallbacks[message];
    Events().push_back("page " + std::string(message == PSPCB_CREATE ? "create" : "release"));
    // For PSPCB_CREATE a return of 0 would stop the page from being made.
    return 1;
}

TEST_F(PropSheetTest, PageCallbacksReferenceCountsAndRecordsGivenByValue)
{
    std::fill(std::begin(pageCallbacks), std::end(pageCallbacks), 0u);  // also when the test runs again
    UINT live = 0;
    PROPSHEETPAGEW records[2] = {PageRecord(u"Alpha_E", &a_), PageRecord(u"Beta_E", &b_)};
    for (PROPSHEETPAGEW& record : records) {
        // Assigned, not added: these flags replace the ones PageRecord set.
        record.dwFlags = PSP_USECALLBACK | PSP_USEREFPARENT | PSP_USETITLE;
        record.pfnCallback = CountingPageCallback;
        // Both pages count in the same variable. The sheet writes to it through this pointer until
        // the pages are released, so it must outlive the sheet.
        record.pcRefParent = &live;
    }
    records[0].pszTitle = u"First";
    records[1].dwFlags |= PSP_PREMATURE;  // made with the sheet, not when shown
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    // PSH_PROPSHEETPAGE says that ppsp holds the records themselves. The sheet makes the pages
    // from them, so the test has no handles to destroy.
    header.dwFlags = PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_MAXIMIZE;
    header.pszCaption = u"Records";
    header.nPages = 2;
    header.ppsp = records;
    header.pfnCallback = TestSheetCallback;
    std::u16string firstLabel;
    UINT liveWhileRunning = 0;
    // RunSheet takes page handles, so a sheet made from records sets up its script by hand.
    device::SetScript("");
    device::AddScriptStep([&] {
        liveWhileRunning = live;
        WCHAR text[32] = {};
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = text;
        // The tab control copies the label into the caller's buffer, up to this many characters.
        item.cchTextMax = 32;
        SendMessageW(PropSheet_GetTabControl(Sheet()), TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        firstLabel = text;
        Command(IDOK);
    });
    EXPECT_EQ(PropertySheetW(&header), 1);
    // One reference for each page while the sheet runs, and none once it has returned.
    EXPECT_EQ(liveWhileRunning, 2u);
    EXPECT_EQ(live, 0u);
    EXPECT_EQ(firstLabel, u"First");
    EXPECT_EQ(pageCallbacks[PSPCB_CREATE], 2u);
    EXPECT_EQ(pageCallbacks[PSPCB_RELEASE], 2u);
    auto premature = std::find(Events().begin(), Events().end(), "Beta init");
    auto shown = std::find(Events().begin(), Events().end(), "Alpha init");
    // Alpha is the first page shown, yet Beta is made before it. Were Beta never made, the search
    // would give the end of the log and this would fail.
    EXPECT_LT(premature, shown);
}

TEST_F(PropSheetTest, SheetMessagesAddSelectRetitleApplyAndRemovePages)
{
    HWND tab = nullptr;
    std::u16string caption;
    LRESULT sibling = 0, applied = 0, added = 0;
    // Uses b_, so the added page logs as Beta although its template is Alpha_J.
    HPROPSHEETPAGE extra = Page(u"Alpha_J", &b_);
    INT_PTR result = RunSheet({Page(u"Alpha_E", &a_)}, {
        [&] {
            HWND sheet = Sheet();
            tab = PropSheet_GetTabControl(sheet);
            EXPECT_EQ(GetParent(tab), sheet);
            EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), a_.window);
            EXPECT_EQ(GetParent(a_.window), sheet);
            EXPECT_EQ(GetFocus(), GetDlgItem(a_.window, 100));  // the first control of the page shown
            SendMessageW(sheet, WM_HELP, 0, 0);
            added = SendMessageW(sheet, PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(extra));
            EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
            // The page is chosen by its handle in lParam; the 0 in wParam is not the index wanted,
            // as the tab's selection of 1 shows.
            EXPECT_TRUE(SendMessageW(sheet, PSM_SETCURSEL, 0, reinterpret_cast<LPARAM>(extra)));
            EXPECT_EQ(SendMessageW(tab, TCM_GETCURSEL, 0, 0), 1);
            EXPECT_EQ(GetFocus(), tab);  // not left behind in the page put away
            // The sheet passes the question to its pages until one gives an answer other than 0;
            // here none does.
            sibling = SendMessageW(sheet, PSM_QUERYSIBLINGS, 1, 2);
            // PSH_PROPTITLE has the sheet put "Properties for" before the text, so the caption is
            // more than what was sent.
            SendMessageW(sheet, PSM_SETTITLEW, PSH_PROPTITLE, reinterpret_cast<LPARAM>(u"Thing"));
            WCHAR text[64] = {};
            GetWindowTextW(sheet, text, 64);
            caption = text;
            PropSheet_Changed(sheet, a_.window);
            // Applies without closing the sheet, and the pages log "apply" where OK gives "apply
            // ok".
            applied = SendMessageW(sheet, PSM_APPLY, 0, 0);
            // Page 1 is the page shown, so the sheet has to bring Alpha back, which is the
            // setactive after the two applies in the log.
            EXPECT_TRUE(SendMessageW(sheet, PSM_REMOVEPAGE, 1, 0));
            EXPECT_EQ(PropSheet_GetCurrentPageHwnd(sheet), a_.window);
            PropSheet_PressButton(sheet, PSBTN_CANCEL);
        },
    });
    EXPECT_NE(std::find(Events().begin(), Events().end(), "Alpha help"), Events().end());
    EXPECT_TRUE(added);
    EXPECT_EQ(sibling, 0);
    EXPECT_EQ(caption, u"Properties for Thing");
    EXPECT_TRUE(applied);
    EXPECT_EQ(result, 1);  // cancelled after an apply went through: changes were saved
    EXPECT_FALSE(DestroyPropertySheetPage(extra));  // the sheet destroyed the removed page
    // Beta has no reset here: it had left the sheet before the cancel, so only Alpha is asked and
    // reset.
    EXPECT_EQ(EventsFrom("Beta init", 99), (Log{"Beta init", "Beta setactive", "Beta killactive", "Alpha apply",
                                                 "Beta apply", "Alpha setactive", "Alpha querycancel", "Alpha reset"}));
    EXPECT_TRUE(b_.destroyed);
}

TEST_F(PropSheetTest, TheSheetFillsTheScreenDownToItsMenuBar)
{
    RECT sheet{}, bar{}, tabs{}, page{};
    bool okButton = false;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    device::SetScript("");
    // The step captures owner by reference. The window is created further down, but the step runs
    // only in the sheet's loop, after that.
    device::AddScriptStep([&] {
        GetWindowRect(Sheet(), &sheet);
        GetWindowRect(SHFindMenuBar(Sheet()), &bar);
        GetWindowRect(PropSheet_GetTabControl(Sheet()), &tabs);
        GetWindowRect(a_.window, &page);
        okButton = GetWindowLongW(Sheet(), GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN;
        // The sheet is modal: its owner is disabled while it runs, and is enabled and active again
        // after PropertySheetW returns.
        ownerEnabled = IsWindowEnabled(owner);
        EXPECT_EQ(GetActiveWindow(), Sheet());
    });
    owner = CreateWindowExW(0, u"Static", u"Owner", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    PROPSHEETHEADERW header{};
    HPROPSHEETPAGE pages[] = {Page(u"Alpha_E", &a_)};
    header.dwSize = sizeof header;
    header.dwFlags = PSH_USECALLBACK | PSH_MAXIMIZE;
    header.hwndParent = owner;
    header.pszCaption = u"Sheet";
    header.nPages = 1;
    header.phpage = pages;
    header.pfnCallback = TestSheetCallback;
    // The only step takes measurements and closes nothing, so the device ends the sheet as a
    // cancel.
    EXPECT_EQ(PropertySheetW(&header), 0);
    // The callback was given the caller's own header, not a copy.
    EXPECT_EQ(CurrentSheetAnswers().header, &header);
    EXPECT_EQ(sheet.top, 26);
    EXPECT_EQ(sheet.bottom, bar.top);
    EXPECT_EQ(bar.bottom, 320);
    EXPECT_EQ(tabs.bottom, sheet.bottom);  // no link text: the tabs reach the bottom
    // With the sheet's top at 26 the page starts at 50. It ends 20 pixels above the bottom of the
    // tab control, where the tabs are.
    EXPECT_EQ(page.top, sheet.top + 24);   // under the title
    EXPECT_EQ(page.bottom, tabs.bottom - 20);
    EXPECT_EQ(page.right - page.left, 240);
    EXPECT_TRUE(okButton);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(PropSheetTest, WithoutMaximiseTheSheetFitsItsLargestPage)
{
    RECT sheet{}, page{}, tabs{};
    // The flags passed at the end leave out PSH_MAXIMIZE, which RunSheet would set by default. The
    // caption's OK button is there all the same.
    RunSheet({Page(u"Alpha_E", &a_), Page(u"Gamma_E", &c_)}, {[&] {
                 GetWindowRect(Sheet(), &sheet);
                 GetWindowRect(a_.window, &page);
                 GetWindowRect(PropSheet_GetTabControl(Sheet()), &tabs);
                 EXPECT_TRUE(GetWindowLongW(Sheet(), GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN);
             }},
             PSH_USECALLBACK);
    EXPECT_EQ(sheet.top, 26);
    EXPECT_EQ(page.top, sheet.top + 24);
    EXPECT_EQ(page.right - page.left, sheet.right - sheet.left);
    EXPECT_EQ(tabs.bottom, sheet.bottom);
    EXPECT_EQ(page.bottom, tabs.bottom - 20);
    // A dialog unit is wider than one pixel here, so 134 units come to more than 134 pixels, yet
    // less than the screen's 240.
    EXPECT_LT(sheet.right - sheet.left, 240);  // the pages' 134 dialog units
    EXPECT_GT(sheet.right - sheet.left, 134);
}

}  // namespace
}  // namespace qev::test
