/*
 * Runs property sheets whose pages and callback answer from records a test fills in, and logs what
 * they receive in one list. PageRecord puts a pointer to the answers in the page's lParam;
 * TestPageProc picks it up at WM_INITDIALOG and files it under the window's handle for later
 * messages. TestSheetCallback answers from one shared SheetAnswers and notes the sheet's handle
 * there for the steps. RunSheet queues the steps before it enters PropertySheetW, so they run
 * inside the sheet's own loop. The log, the window map and the sheet's answers are statics;
 * SheetTest resets the log and the sheet's answers before each test.
 */
#include "SheetSupport.h"

#include <algorithm>
#include <cstdlib>
#include <map>

#include <aygshell.h>
#include <qev/resources.h>
#include <qev/script.h>

namespace qev::test {

namespace {

// An entry lives from the page's WM_INITDIALOG to its WM_DESTROY. The map does not own the answers
// it points to.
std::map<HWND, PageAnswers*>& PageWindows()
{
    static std::map<HWND, PageAnswers*> pages;
    return pages;
}

void Log(const std::string& who, const std::string& what)
{
    Events().push_back(who + " " + what);
}

// A code without a name gives null, on which TestPageProc neither logs the notice nor claims to
// have handled it.
const char* NotificationName(UINT code)
{
    switch (code) {
    case PSN_SETACTIVE: return "setactive";
    case PSN_KILLACTIVE: return "killactive";
    case PSN_APPLY: return "apply";
    case PSN_RESET: return "reset";
    case PSN_HELP: return "help";
    case PSN_QUERYCANCEL: return "querycancel";
    }
    return nullptr;
}

// Codes without an answer of their own, such as PSN_RESET and PSN_HELP, get 0.
LRESULT Answer(const PageAnswers& answers, UINT code)
{
    switch (code) {
    case PSN_SETACTIVE: return answers.setActive;
    case PSN_KILLACTIVE: return answers.killActive;
    case PSN_APPLY: return answers.apply;
    case PSN_QUERYCANCEL: return answers.queryCancel;
    }
    return 0;
}

constexpr WORD kEditId = 100;

const DLGITEMTEMPLATEW kPageItems[] = {
    {WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 4, 4, 80, 12, kEditId, WC_EDIT, u""},
};
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
// The caption in the template becomes the label of the page's tab. The third value is the number
// of controls and has to agree with the list at the end: 1 with kPageItems, 0 with null.
const DLGTEMPLATEW kAlpha = {kPageStyle, 0, 1, 0, 0, 134, 136, u"Alpha", 9, u"Tahoma", kPageItems};
const DLGTEMPLATEW kBeta = {kPageStyle, 0, 1, 0, 0, 134, 136, u"Beta", 9, u"Tahoma", kPageItems};
const DLGTEMPLATEW kGamma = {kPageStyle, 0, 0, 0, 0, 134, 136, u"Gamma", 9, u"Tahoma", nullptr};
const DLGTEMPLATEW kAlphaJ = {kPageStyle, 0, 1, 0, 0, 134, 136, u"ﾊﾞｰｼﾞｮﾝ", 9, u"Tahoma", kPageItems};
const DLGTEMPLATEW kBetaJ = {kPageStyle, 0, 1, 0, 0, 134, 136, u"ﾒﾓﾘ", 9, u"Tahoma", kPageItems};
const DLGTEMPLATEW kGammaJ = {kPageStyle, 0, 0, 0, 0, 134, 136, u"ﾊﾞｯﾃﾘ", 9, u"Tahoma", nullptr};

}  // namespace

std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

std::vector<std::string> EventsFrom(const std::string& first, size_t count)
{
    // If the event is missing, `from` is the end, nothing is left and the result is empty. With
    // five events, a match at index 3 and a count of 4, the two that remain are returned.
    auto from = std::find(Events().begin(), Events().end(), first);
    size_t left = size_t(Events().end() - from);
    return std::vector<std::string>(from, from + LONG_PTR(std::min(count, left)));
}

INT_PTR CALLBACK TestPageProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // At WM_INITDIALOG a property page gets its page record in lParam, and the record's own
        // lParam is the pointer PageRecord stored.
        auto* record = reinterpret_cast<PROPSHEETPAGEW*>(lParam);
        auto* answers = reinterpret_cast<PageAnswers*>(record->lParam);
        answers->initParam = lParam;
        answers->window = hwnd;
        PageWindows()[hwnd] = answers;
        Log(answers->name, "init");
        return TRUE;
    }
    // Messages that come before WM_INITDIALOG, or after WM_DESTROY, have no entry and are left to
    // the default handling.
    auto it = PageWindows().find(hwnd);
    if (it == PageWindows().end())
        return FALSE;
    PageAnswers& answers = *it->second;
    if (message == WM_DESTROY) {
        answers.destroyed = true;
        // A later window may get the same handle, so the entry must go with this one. `answers`
        // refers to the test's record, not to the map's entry.
        PageWindows().erase(it);
        return FALSE;
    }
    if (message != WM_NOTIFY)
        return FALSE;
    auto* notice = reinterpret_cast<PSHNOTIFY*>(lParam);
    const char* name = NotificationName(notice->hdr.code);
    if (!name)
        return FALSE;
    // For PSN_APPLY a nonzero lParam means that the sheet is closing by OK: "Beta apply ok"
    // against a plain "Beta apply".
    Log(answers.name, name + std::string(notice->hdr.code == PSN_APPLY && notice->lParam ? " ok" : ""));
    // A dialog procedure's return value only says that the message was handled; the answer itself
    // travels in DWL_MSGRESULT and counts only together with TRUE.
    SetWindowLongW(hwnd, DWL_MSGRESULT, LONG(Answer(answers, notice->hdr.code)));
    return TRUE;
}

SheetAnswers& CurrentSheetAnswers()
{
    static SheetAnswers answers;
    return answers;
}

int CALLBACK TestSheetCallback(HWND hwnd, UINT message, LPARAM lParam)
{
    SheetAnswers& answers = CurrentSheetAnswers();
    switch (message) {
    case PSCB_PRECREATE:
        // The question mark records arguments other than the expected ones, here a null window and
        // a non-null lParam, so that a comparison of the log fails on them.
        Log("cb", hwnd || !lParam ? "precreate?" : "precreate");
        return 0;
    case PSCB_GETVERSION:
        Log("cb", hwnd || lParam ? "version?" : "version");
        return answers.version;
    case PSCB_GETTITLE:
        answers.sheet = hwnd;
        Log("cb", "title");
        // A null title leaves the sheet's buffer as it was, whereas an empty one is written as an
        // empty string; the link text below works likewise.
        if (answers.title)
            wcscpy(reinterpret_cast<WCHAR*>(lParam), answers.title);
        return 0;
    case PSCB_GETLINKTEXT:
        Log("cb", "link");
        if (answers.link)
            wcscpy(reinterpret_cast<WCHAR*>(lParam), answers.link);
        return 0;
    case PSCB_INITIALIZED: {
        answers.sheet = hwnd;
        answers.header = reinterpret_cast<const PROPSHEETHEADERW*>(lParam);
        Log("cb", "initialized");
        if (!answers.menuBar)
            return 0;
        SHMENUBARINFO info{};
        info.cbSize = sizeof info;
        info.hwndParent = hwnd;
        // The bar is created without a menu resource, so its two buttons are added by hand.
        info.dwFlags = SHCMBF_EMPTYBAR;
        if (!SHCreateMenuBar(&info))
            return 0;
        TBBUTTON buttons[2] = {{0, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
                               {1, IDOK, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0}};
        SendMessageW(info.hwndMB, TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
        // The tips have to stand in the order of the buttons. The buttons have no text of their
        // own, so these are the only names given to them here.
        const WCHAR* tips[2] = {u"Cancel", u"OK"};
        SendMessageW(info.hwndMB, TB_SETTOOLTIPS, 2, reinterpret_cast<LPARAM>(tips));
        return 0;
    }
    }
    return 0;
}

void RegisterPageTemplates()
{
    // The last entry registers Gamma's template a second time, under a number instead of a name.
    static const QEV_RESOURCE table[] = {
        {RT_DIALOG, u"Alpha_E", &kAlpha, sizeof kAlpha},   {RT_DIALOG, u"Beta_E", &kBeta, sizeof kBeta},
        {RT_DIALOG, u"Gamma_E", &kGamma, sizeof kGamma},   {RT_DIALOG, u"Alpha_J", &kAlphaJ, sizeof kAlphaJ},
        {RT_DIALOG, u"Beta_J", &kBetaJ, sizeof kBetaJ},    {RT_DIALOG, u"Gamma_J", &kGammaJ, sizeof kGammaJ},
        {RT_DIALOG, MAKEINTRESOURCEW(300), &kGamma, sizeof kGamma},
    };
    QevRegisterResources(GetModuleHandleW(nullptr), table, ARRAYSIZE(table));
}

PROPSHEETPAGEW PageRecord(const WCHAR* templateName, PageAnswers* answers)
{
    // The flags stay zero, so no title is set in the record and the template's caption is used.
    PROPSHEETPAGEW record{};
    record.dwSize = sizeof record;
    record.hInstance = GetModuleHandleW(nullptr);
    record.pszTemplate = templateName;
    record.pfnDlgProc = TestPageProc;
    record.lParam = reinterpret_cast<LPARAM>(answers);
    return record;
}

INT_PTR RunSheet(std::vector<HPROPSHEETPAGE> pages, const std::vector<std::function<void()>>& steps, DWORD flags,
                 const WCHAR* caption)
{
    PROPSHEETHEADERW header{};
    header.dwSize = sizeof header;
    header.dwFlags = flags;
    header.hInstance = GetModuleHandleW(nullptr);
    header.pszCaption = caption;
    header.nPages = UINT(pages.size());
    // `pages` is this function's own copy and stays alive through the call below, so the pointer
    // holds for as long as the sheet runs.
    header.phpage = pages.data();
    header.pfnCallback = TestSheetCallback;
    device::SetScript("");
    for (const auto& step : steps)
        device::AddScriptStep(step);
    // The call returns only when the sheet has ended, so steps may capture the caller's locals by
    // reference.
    return PropertySheetW(&header);
}

VgaScreen::VgaScreen()
{
    setenv("QEV_DEVICE_SCREEN", "480x640", 1);
    setenv("QEV_DEVICE_DPI", "192", 1);
}

VgaScreen::~VgaScreen()
{
    // The variables are removed, not put back to earlier values, so one VgaScreen must not live
    // inside another.
    unsetenv("QEV_DEVICE_SCREEN");
    unsetenv("QEV_DEVICE_DPI");
}

void SheetTest::SetUp()
{
    // A script set in the environment would otherwise be there when the device starts and mix with
    // the steps of the test.
    unsetenv("QEV_DEVICE_SCRIPT");
    DeviceTest::SetUp();
    RegisterPageTemplates();
    Events().clear();
    CurrentSheetAnswers() = SheetAnswers{};
}

void SheetTest::TearDown()
{
    Events().clear();
    DeviceTest::TearDown();
}

}  // namespace qev::test
