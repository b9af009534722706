// Shows the Options sheet on the device over a plain owner window, driven
// by whatever device script QEV_DEVICE_SCRIPT names: for looking at the
// sheet. Prints the sheet's result.
#include <cstdio>

#include <qev/device.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "options/FOptionsSheet.h"
#include "resources/Icons.h"
#include "resources/OptionsPages.h"

int main()
{
    qev::device::Start();
    qev::test::StartTestProgram(qev::test::DeviceIsJapanese());
    RegisterIcons(AppInstance);
    RegisterOptionsPages(AppInstance);
    HWND owner = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr,
                                 AppInstance, nullptr);
    INT_PTR result = OptionsCommand(owner);
    DestroyWindow(owner);
    std::printf("%d\n", int(result));
    qev::device::Stop();
    return 0;
}
