// The fixture of the window-system tests: a fresh device on the headless
// screen, no device script, message boxes on the screen's own path unless
// a test installs a recorder.
#pragma once

#include <functional>
#include <string>
#include <vector>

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
    // Runs the lines as the device runs them, one per wait for input, then
    // the steps, in a loop that logs what it dispatches.
    void RunScript(const std::string& lines, const std::vector<std::function<void()>>& steps = {});
};

}  // namespace qev::test
