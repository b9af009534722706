/*
 * Runs the program's real main window inside a test: a device is started, the program's globals
 * and resources are set up on it, and a frame is then created that the helpers tap, type into and
 * read back. The order is fixed, because the start-up code reads the screen's resolution and the
 * frame needs the registered resources. Input goes in either as single commands between message
 * pumps or as a queue of steps consumed by the program's own loop. Results come back from the
 * controls, the device's window tree and the registry.
 */
#include "FrameHost.h"

#include <cstdlib>
#include <regex>

#include <qev/resources.h>
#include <qev/script.h>

#include "PaneHost.h"
#include "app/AppValues.h"
#include "app/RunUserInterface.h"
#include "mainframe/ViewSettings.h"
#include "resources/AboutPages.h"
#include "resources/Accelerators.h"
#include "resources/Bitmaps.h"
#include "resources/EditorDialogs.h"
#include "resources/FindDialogs.h"
#include "resources/Icons.h"
#include "resources/MenuBars.h"
#include "resources/Menus.h"
#include "resources/OptionsPages.h"
#include "resources/RegFileDialogs.h"
#include "resources/StringTable.h"

namespace qev::test {

namespace {

const WCHAR kSettingsKey[] = u"Software\\Brackwill\\Qev";

}  // namespace

void StartMainProgram(bool japanese, ProgramResources resources)
{
    // Only the resources asked for: none an earlier test of this process left.
    QevClearResources();
    // Set first, since the registrations and both LoadStringW calls below take this instance.
    AppInstance = GetModuleHandleW(nullptr);
    RegisterStringTable(AppInstance);
    RegisterMenuBars(AppInstance);
    RegisterBitmaps(AppInstance);
    RegisterMenus(AppInstance);
    if (resources.accelerators)
        RegisterAccelerators(AppInstance);
    if (resources.icons)
        RegisterIcons(AppInstance);
    RegisterEditorDialogs(AppInstance);
    RegisterOptionsPages(AppInstance);
    RegisterRegFileDialogs(AppInstance);
    RegisterFindDialogs(AppInstance);
    RegisterAboutPages(AppInstance);
    IsJapanese = japanese;
    // The resolution is that of the device now running, so a device must be started before this
    // function is called.
    HDC dc = GetDC(nullptr);
    DpiX = GetDeviceCaps(dc, LOGPIXELSX);
    DpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    LoadStringW(AppInstance, IDS_APP_NAME, AppName, ARRAYSIZE(AppName));
    LoadStringW(AppInstance, IDS_APP_CLASS_NAME, AppClassName, ARRAYSIZE(AppClassName));
}

void FrameTest::SetUp()
{
    // Cleared before the device starts, so that neither the calling shell nor an earlier test
    // decides its screen, resolution or script.
    unsetenv("QEV_DEVICE_SCRIPT");
    unsetenv("QEV_DEVICE_SCREEN");
    unsetenv("QEV_DEVICE_DPI");
    DeviceTest::SetUp();
    StartMainProgram(false, resources_);
}

void FrameTest::TearDown()
{
    frame_.reset();
    unsetenv("QEV_DEVICE_SCREEN");
    DeviceTest::TearDown();
}

// QEV_DEVICE_DPI is left alone here, so a test can set it just before the call. The old frame is
// gone afterwards and OpenFrame has to be called again.
void FrameTest::RestartDevice(const std::string& screen, bool japanese)
{
    frame_.reset();
    if (screen.empty())
        unsetenv("QEV_DEVICE_SCREEN");
    else
        setenv("QEV_DEVICE_SCREEN", screen.c_str(), 1);
    StartDevice(japanese ? "ja_JP.UTF-8" : "C");
    StartMainProgram(japanese, resources_);
}

bool FrameTest::OpenFrame()
{
    // These settings are global and outlive a frame; without the reset a second frame in one test
    // would begin with the first one's.
    SetDefaultViewSettings();
    frame_ = std::make_unique<FMainFrame>();
    if (!CreateMainWindow(*frame_, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                          WS_VISIBLE | WS_CLIPCHILDREN, 0, 0x40000010))
        return false;
    frame_->ShowWindow(SW_SHOWNORMAL);
    UpdateWindow(frame_->Handle());
    device::PumpMessages();
    return true;
}

void FrameTest::CloseFrame()
{
    // The handle is checked because a test may have closed the window itself.
    if (frame_ && frame_->Handle())
        DestroyWindow(frame_->Handle());
    frame_.reset();
    device::Idle();
}

std::string FrameTest::StatusText() const
{
    WCHAR text[300] = u"";
    SendMessageW(frame_->StatusBar().Handle(), SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return U8(text);
}

RECT FrameTest::PaneArea() const
{
    RECT area;
    frame_->GetPaneArea(&area, false);
    return area;
}

void Drive(const std::string& command)
{
    std::string error;
    // A failed assertion returns from this function only; the calling test carries on.
    ASSERT_TRUE(device::RunCommand(command, &error)) << command << ": " << error;
    device::PumpMessages();
}

HTREEITEM TapKey(HWND tree, const std::vector<std::string>& labels)
{
    HTREEITEM item = labels.empty() ? TreeView_GetRoot(tree) : ExpandPath(tree, labels);
    EXPECT_NE(item, nullptr);
    // The tap below finds its target by text, not by handle, so the item must be scrolled into
    // view and painted first.
    TreeView_EnsureVisible(tree, item);
    device::PumpMessages();
    Drive("tap-text \"" + (labels.empty() ? ItemLabel(tree, item) : labels.back()) + "\"");
    return item;
}

void SelectRows(HWND list, std::initializer_list<int> rows)
{
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    // Row -1 addresses all rows, and the zero state clears their selection. The mask leaves the
    // focused row as it was.
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED;
    for (int row : rows)
        SendMessageW(list, LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
}

std::vector<Step> Hold(const std::string& point)
{
    return {Do("down " + point), Do("wait 600"), Do("up " + point)};
}

std::string RowPoint(HWND list, int row)
{
    RECT rect = RowPartRect(list, row, LVIR_LABEL);
    return ScreenPoint(list, rect.left + 10, (rect.top + rect.bottom) / 2);
}

std::string ItemPoint(HWND tree, HTREEITEM item)
{
    RECT rect = ItemLabelRect(tree, item);
    return ScreenPoint(tree, (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
}

// The groups are run end to end as one sequence, so the result of Hold can stand beside lists of
// single steps. The quit step queued last is what makes the message loop return.
void RunSteps(FMainFrame& frame, const std::vector<std::vector<Step>>& steps)
{
    device::SetScript("");
    for (const std::vector<Step>& group : steps)
        for (const Step& step : group)
            device::AddScriptStep(step);
    device::AddScriptStep([] { PostQuitMessage(0); });
    RunMessageLoop(frame);
    device::SetScript("");
}

std::map<UINT, bool> PopupEntries()
{
    std::map<UINT, bool> entries;
    // The popup's own part of the window tree: tool bars list commands too.
    const std::string tree = device::WindowTreeJson();
    const size_t start = tree.find("\"entries\"");
    if (start == std::string::npos)
        return entries;
    // The cut ends at the first closing bracket after the entries begin.
    const std::string json = tree.substr(start, tree.find(']', start) - start);
    static const std::regex entry(R"re("command"\s*:\s*(\d+)\s*,\s*"enabled"\s*:\s*(true|false))re");
    for (auto it = std::sregex_iterator(json.begin(), json.end(), entry); it != std::sregex_iterator(); ++it)
        if ((*it)[1] != "0")  // a separator
            entries[UINT(std::stoul((*it)[1]))] = (*it)[2] == "true";
    return entries;
}

std::string ScreenPoint(HWND window, int x, int y)
{
    POINT point{x, y};
    // With the client area starting at screen y 26, client point (100, 92) becomes "100 118", the
    // form the down and tap commands take.
    ClientToScreen(window, &point);
    return std::to_string(point.x) + " " + std::to_string(point.y);
}

RECT PlaceInParent(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    // A RECT is mapped as two points, its top left and bottom right corners.
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

long long StoredSetting(const WCHAR* name)
{
    HKEY key;
    // A settings key that cannot be opened gives the same answer as a missing value.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return -1;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return -1;
    return type == REG_DWORD && size == sizeof value ? value : -2;
}

// Call it before OpenFrame when the new window is to start with the value.
void StoreSetting(const WCHAR* name, DWORD value)
{
    PutValue(HKEY_CURRENT_USER, kSettingsKey, name, REG_DWORD, &value, sizeof value);
}

}  // namespace qev::test
