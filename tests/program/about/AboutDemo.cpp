// Shows the program's About sheet on the device, driven by whatever device
// script QEV_DEVICE_SCRIPT names: for looking at its pages. Prints the
// sheet's result.
#include <cstdio>

#include <qev/device.h>

#include "TestDialogs.h"
#include "about/FAboutSheet.h"
#include "app/AppValues.h"
#include "resources/AboutPages.h"
#include "resources/Icons.h"
#include "resources/StringTable.h"

int main()
{
    qev::device::Start();
    qev::test::StartTestProgram(qev::test::DeviceIsJapanese());
    RegisterStringTable(AppInstance);
    RegisterIcons(AppInstance);
    RegisterAboutPages(AppInstance);
    INT_PTR result;
    {
        FAboutSheet sheet;
        result = sheet.Show(nullptr);
    }
    std::printf("%d\n", int(result));
    qev::device::Stop();
    return 0;
}
