/*
 * Prepares a device, the logging class and an empty log for each window test, and wraps window
 * creation and pixel reading for the test bodies.
 */
#include "UserTest.h"

#include <cstdlib>

#include <qev/script.h>

#include "gdi/gdi.h"

namespace qev::test {

void UserTest::SetUp()
{
    setenv("QEV_DEVICE_DISPLAY", "headless", 1);
    unsetenv("QEV_DEVICE_SCRIPT");
    DeviceTest::SetUp();
    MessageLog::RegisterLoggingClass();
    // The log outlives a single test, so it is replaced whole, with its ignore list and window
    // pair.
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

}  // namespace qev::test
