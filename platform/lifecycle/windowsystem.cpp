// Starting the window system on first use and stopping it with the device.
#include "controls/controls.h"
#include "controls/imagelist.h"
#include "display/display.h"
#include "gdi/gdi.h"
#include "lifecycle/lifecycle.h"
#include "system/system.h"
#include "user/assembly.h"

namespace qev::lifecycle {

namespace {

bool started = false;
// Set while StartWindowSystem runs, so a service that asks for the window system during its own
// start returns at once instead of starting everything again.
bool starting = false;

}  // namespace

void StartWindowSystem()
{
    if (started || starting)
        return;
    starting = true;
    system::EnsureDeviceStarted();
    gdi::Screen();
    display::Start();
    user::StartWindowManager();
    controls::RegisterClasses();
    user::StartPeerChannel();
    starting = false;
    started = true;
}

void StopWindowSystem()
{
    // Comes before the check, so it runs even when the window system never started.
    user::ResetWindowlessState();
    if (!started)
        return;
    started = false;
    user::StopWindowManager();
    controls::ResetImageLists();
    display::Stop();
}

}  // namespace qev::lifecycle
