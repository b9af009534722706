// Shows a two-page sheet of the framework on the device, driven by
// whatever device script QEV_DEVICE_SCRIPT names: for looking at the
// sheet. Prints the sheet's result.
#include <cstdio>

#include <qev/device.h>

#include "TestDialogs.h"
#include "TestPages.h"
#include "app/AppValues.h"
#include "framework/FDialog.h"
#include "framework/FPropPage.h"
#include "framework/FPropSheet.h"

namespace {

class DemoSheet : public FPropSheet {
public:
    INT_PTR Show()
    {
        first.AddToSheet(this, LanguageTemplateName(u"PageFirst").c_str());
        second.AddToSheet(this, LanguageTemplateName(u"PageSecond").c_str());
        return DoModal(nullptr, PSH_NOAPPLYNOW, IsJapanese ? u"ﾃｽﾄｼｰﾄ" : u"Test Sheet");
    }

    FPropPage first;
    FPropPage second;
};

}  // namespace

int main()
{
    qev::device::Start();
    qev::test::StartTestProgram(qev::test::DeviceIsJapanese());
    qev::test::RegisterTestPages(AppInstance);
    INT_PTR result;
    {
        DemoSheet sheet;
        result = sheet.Show();
    }
    std::printf("%d\n", int(result));
    qev::device::Stop();
    return 0;
}
