// Shows the framework's test dialog on the device, driven by whatever
// device script QEV_DEVICE_SCRIPT names: for looking at the dialog.
#include <cstdio>

#include <aygshell.h>
#include <qev/device.h>

#include "TestDialogs.h"
#include "app/AppValues.h"
#include "framework/FDialog.h"

int main()
{
    qev::device::Start();
    AppInstance = GetModuleHandleW(nullptr);
    qev::test::RegisterTestDialogs(AppInstance);
    IsJapanese = (GetUserDefaultLangID() & 0xFFFF) == 0x0411;
    HDC dc = GetDC(nullptr);
    DpiX = GetDeviceCaps(dc, LOGPIXELSX);
    DpiY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    SHInitExtraControls();
    FDialog dialog;
    INT_PTR result = dialog.DoModal(nullptr, LanguageTemplateName(u"DlgTest").c_str());
    std::printf("%d\n", int(result));
    qev::device::Stop();
    return 0;
}
