// The fixture of the window-system tests: a fresh device on the headless
// screen, no device script, message boxes on the screen's own path unless
// a test installs a recorder.
#pragma once

#include <TestDevice.h>

#include "MessageLog.h"

namespace qev::test {

class UserTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A top-level or child window of the logging class.
    HWND MakeWindow(const WCHAR* title, DWORD style, int x, int y, int w, int h, HWND parent = nullptr,
                    int id = 0, void* param = nullptr);
    MessageLog& Log() { return MessageLog::Current(); }
    // The screen pixel as 0xRRGGBB.
    unsigned Pixel(int x, int y) const;
};

}  // namespace qev::test
