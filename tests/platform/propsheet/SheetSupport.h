// What the property sheet tests share: a log of what the pages and the
// sheet callback saw, pages whose answers a test chooses, their templates
// in the test's resources, and a sheet run by script steps.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <commctrl.h>

#include <TestDevice.h>

namespace qev::test {

// "Alpha init", "Alpha setactive", "cb version", ... in the order they came.
std::vector<std::string>& Events();

// How a test page answers its notifications.
struct PageAnswers {
    const char* name = "";
    LRESULT setActive = 0;
    LRESULT killActive = 0;
    LRESULT apply = PSNRET_NOERROR;
    LRESULT queryCancel = 0;
    LPARAM initParam = 0;  // out: the record WM_INITDIALOG pointed to
    HWND window = nullptr; // out: the page's window
    bool destroyed = false; // out: its window was destroyed
};

// The events from the first that equals `first`, at most `count` of them.
std::vector<std::string> EventsFrom(const std::string& first, size_t count);

INT_PTR CALLBACK TestPageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The sheet callback's answers.
struct SheetAnswers {
    int version = COMCTL32_VERSION;
    const WCHAR* title = u"Sheet title";
    const WCHAR* link = u"";
    bool menuBar = true;  // the Cancel/OK menu bar at PSCB_INITIALIZED
    HWND sheet = nullptr; // out
    const PROPSHEETHEADERW* header = nullptr;  // out: what PSCB_INITIALIZED pointed to
};
SheetAnswers& CurrentSheetAnswers();
int CALLBACK TestSheetCallback(HWND hwnd, UINT message, LPARAM lParam);

// The test pages' templates, "Alpha_E", "Beta_E", "Gamma_E" (and the
// Japanese "Alpha_J" ... with Japanese captions), registered for the test module.
void RegisterPageTemplates();

// A page record for a template of the test module answering as told.
PROPSHEETPAGEW PageRecord(const WCHAR* templateName, PageAnswers* answers);

// Runs a sheet of the pages, maximised with the callback; the steps run
// one per wait of the sheet's loop, and when they run out the device
// closes the sheet (a Cancel).
INT_PTR RunSheet(std::vector<HPROPSHEETPAGE> pages, const std::vector<std::function<void()>>& steps,
                 DWORD flags = PSH_USECALLBACK | PSH_MAXIMIZE, const WCHAR* caption = u"Sheet");

// A 480 x 640 screen at 192 dpi for the devices started while it lives.
struct VgaScreen {
    VgaScreen();
    ~VgaScreen();
};

// Fixture: a fresh headless device with the templates registered.
class SheetTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace qev::test
