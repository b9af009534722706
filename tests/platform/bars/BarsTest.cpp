/*
 * Builds the stage for the bar tests: a top-level parent that writes down what its bars send it,
 * and helpers that make bars, poke them with the stylus and look at the screen. SetUp points
 * g_heard at an emptied list before it creates the parent, ParentProc appends to that list, and
 * Take hands out a copy and empties it. A test therefore calls Take before the step it examines
 * and again after it. The helpers that create windows or run script commands pump messages before
 * they return, so queued work is done by then.
 */
#include "BarsTest.h"

#include <cstdlib>

#include <qev/resources.h>
#include <qev/script.h>

#include "qev_bars_fixtures.h"

namespace qev::test {

const COLORREF kImageColours[6] = {RGB(255, 0, 0),   RGB(0, 160, 0),   RGB(0, 0, 255),
                                   RGB(200, 0, 200), RGB(0, 160, 160), RGB(128, 64, 0)};

// The first number of a button is its image in the strip, the second the command it sends. A
// separator has no command, and its first number is a width, with 0 leaving the width to the
// toolbar.
const TBBUTTON kProgramButtons[8] = {
    {0, 40204, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {1, 40205, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {2, 40206, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {3, 40202, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, 0},
    {4, 40403, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1},
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, 0},
    {5, 40208, TBSTATE_INDETERMINATE, TBSTYLE_BUTTON, {0, 0}, 0, -1},
};

namespace {

const WCHAR kParentClass[] = u"BarsParent";
// Null until the first SetUp; while it is null, ParentProc passes everything to DefWindowProcW.
std::vector<Heard>* g_heard = nullptr;

int HeightOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
}

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_heard && message == WM_COMMAND) {
        auto from = reinterpret_cast<HWND>(lParam);
        // The height is measured now, not when the test looks, because the sender may have changed
        // its size by then.
        g_heard->push_back(Heard{message, wParam, from, 0, 0, HeightOf(from), {}, 0});
        return 0;
    }
    if (g_heard && message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        int item = 0;
        // Only for these codes is lParam read as an NMTOOLBARW. Another notification may carry a
        // shorter record, so its item stays 0.
        if (header->code == TBN_BEGINDRAG || header->code == TBN_ENDDRAG || header->code == TBN_DROPDOWN)
            item = reinterpret_cast<const NMTOOLBARW*>(lParam)->iItem;
        g_heard->push_back(Heard{message, wParam, header->hwndFrom, header->code, item, HeightOf(header->hwndFrom), {}, 0});
        return 0;
    }
    if (g_heard && message == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        g_heard->push_back(Heard{message, wParam, item->hwndItem, item->itemID, 0, 0, item->rcItem, item->itemData});
        // TRUE tells the sender that the item has been drawn, although nothing is painted here.
        return TRUE;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterFixtures()
{
    const QEV_RESOURCE table[] = {
        {RT_BITMAP, MAKEINTRESOURCEW(kButtonsBitmap), qev_bars_fixtures_buttons_png, qev_bars_fixtures_buttons_png_size},
    };
    // Registered under the same module handle that MakeProgramToolbar passes to
    // CommandBar_AddBitmap.
    QevRegisterResources(GetModuleHandleW(nullptr), table, ARRAYSIZE(table));
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = kParentClass;
    RegisterClassW(&wc);
}

}  // namespace

void BarsTest::SetUp()
{
    unsetenv("QEV_DEVICE_SCRIPT");
    DeviceTest::SetUp();
    RegisterFixtures();
    static std::vector<Heard> heard;
    heard.clear();
    g_heard = &heard;
    parent_ = CreateWindowExW(0, kParentClass, u"Parent", WS_VISIBLE | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent_);
    device::PumpMessages();
}

// The variables must be set before SetUp, which starts the device again, and are removed
// afterwards so that they don't reach the next test. SetUp also replaces parent_ and empties the
// list, so window handles and client sizes taken earlier are out of date.
void BarsTest::StartVga()
{
    device::Stop();
    setenv("QEV_DEVICE_SCREEN", "480x640", 1);
    setenv("QEV_DEVICE_DPI", "192", 1);
    SetUp();
    unsetenv("QEV_DEVICE_SCREEN");
    unsetenv("QEV_DEVICE_DPI");
}

HWND BarsTest::MakeChild(const WCHAR* cls, DWORD style, int id, int x, int y, int w, int h, HWND parent)
{
    // For a child window the menu argument carries the control id, which comes back as wParam in
    // the messages the parent records.
    HWND hwnd = CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent ? parent : parent_,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    device::PumpMessages();
    return hwnd;
}

HWND BarsTest::MakeProgramToolbar(HWND parent, int x, int y, int w, int h)
{
    // The mask keeps the control's own styles, 0x1844; MakeChild adds WS_CHILD and WS_VISIBLE.
    HWND toolbar = MakeChild(TOOLBARCLASSNAMEW, 0x50001844 & 0xFFFF, 13301, x, y, w, h, parent);
    // The toolbar must know the record size before it is given buttons.
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    CommandBar_AddBitmap(toolbar, GetModuleHandleW(nullptr), kButtonsBitmap, 5, 16, 16);
    SendMessageW(toolbar, TB_ADDBUTTONSW, 8, reinterpret_cast<LPARAM>(kProgramButtons));
    device::PumpMessages();
    return toolbar;
}

std::vector<Heard> BarsTest::Take()
{
    std::vector<Heard> taken = *g_heard;
    g_heard->clear();
    return taken;
}

void BarsTest::Script(const std::string& command)
{
    std::string error;
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(device::RunCommand(command, &error)) << command << ": " << error;
    device::PumpMessages();
}

void BarsTest::Stylus(const std::string& verb, HWND hwnd, int x, int y)
{
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    Script(verb + " " + std::to_string(pt.x) + " " + std::to_string(pt.y));
}

COLORREF BarsTest::PixelAt(HWND hwnd, int x, int y)
{
    device::PumpMessages();
    POINT pt{x, y};
    ClientToScreen(hwnd, &pt);
    // Reads the screen rather than the window's own context, so the result includes clipping and
    // whatever covers the window.
    HDC screen = GetDC(nullptr);
    COLORREF pixel = GetPixel(screen, pt.x, pt.y);
    ReleaseDC(nullptr, screen);
    return pixel;
}

RECT BarsTest::WindowRectIn(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    // A RECT is mapped as two points. The result is relative to the direct parent: for a toolbar
    // in a rebar that is the rebar, not parent_.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace qev::test
