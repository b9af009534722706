/*
 * Gives each test a headless device with an empty message log, and plays scripted input through
 * the same logged loop that tests later check.
 */
#include "UserTest.h"

#include <cstdlib>

#include <qev/script.h>

#include "gdi/gdi.h"

namespace qev::test {

void UserTest::SetUp()
{
    // Both variables are settled before the base SetUp, so whatever it starts already sees them.
    setenv("QEV_DEVICE_DISPLAY", "headless", 1);
    unsetenv("QEV_DEVICE_SCRIPT");
    DeviceTest::SetUp();
    MessageLog::RegisterLoggingClass();
    // The log is shared, so entries and ignored messages would otherwise carry over from the
    // previous test.
    MessageLog::Current() = MessageLog{};
    device::PumpMessages();
}

void UserTest::TearDown()
{
    DeviceTest::TearDown();
}

HWND UserTest::MakeWindow(const WCHAR* title, DWORD style, int x, int y, int w, int h, HWND parent, int id,
                          void* param)
{
    return CreateWindowExW(0, u"TestWindow", title, style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, param);
}

unsigned UserTest::Pixel(int x, int y) const
{
    return gdi::Screen().At(x, y) & 0xFFFFFF;
}

void UserTest::RunScript(const std::string& lines, const std::vector<std::function<void()>>& steps)
{
    device::SetScript(lines);
    for (const auto& step : steps)
        device::AddScriptStep(step);
    bool done = false;
    device::AddScriptStep([&done] {
        done = true;
        // WaitMessage blocks on an empty queue, so setting done alone could leave the loop asleep.
        PostMessageW(nullptr, WM_NULL, 0, 0);  // wakes the loop
    });
    while (!done) {
        WaitMessage();
        PumpLogged();
    }
    ASSERT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
}

}  // namespace qev::test
