// The platform put together as the process starts: the layers below learn
// from here how to start the device and the window system, and which
// display back end serves the window manager, before any platform call can
// ask for them.
#include <qev/device.h>

#include "display/display.h"
#include "lifecycle/lifecycle.h"
#include "system/system.h"
#include "user/assembly.h"

// Every program that links the platform keeps this symbol (the platform's
// link options ask for it), and with it the assembly below.
extern "C" const int qev_platform_assembly = 1;

namespace qev::lifecycle {

namespace {

constexpr user::DisplayHooks kDisplay{
    display::Now, display::Wait, display::Poll, display::Interactive, display::BringToFront, display::ProgramWindowShown,
};

void StopDevice()
{
    device::Stop();
}

struct Assembly {
    Assembly()
    {
        system::InstallDeviceLifecycle(EnsureDeviceStarted, StopDevice);
        user::InstallWindowSystemStart(StartWindowSystem);
        user::InstallDisplay(kDisplay);
    }
};

const Assembly assembly;

}  // namespace

}  // namespace qev::lifecycle
