// Starting the window system on first use and stopping it with the device.
#include "controls/controls.h"
#include "controls/imagelist.h"
#include "display/display.h"
#include "gdi/gdi.h"
#include "system/system.h"
#include "user/classes.h"
#include "user/menu.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

bool started = false;
bool starting = false;

}  // namespace

void EnsureWindowSystem()
{
    if (started || starting)
        return;
    starting = true;
    system::EnsureDeviceStarted();
    gdi::Screen();
    display::Start();
    InitShell();
    InitScreenMessageBox();
    RegisterClasses();
    controls::RegisterClasses();
    StartPeerChannel();
    starting = false;
    started = true;
}

void StopWindowSystem()
{
    ResetMenus();      // menus live without any window, and go with the device all the same
    ResetClipboard();  // and so does the clipboard
    if (!started)
        return;
    started = false;
    StopPeerChannel();
    ResetFocus();
    ResetInput();
    ResetQueue();
    ResetTimers();
    ResetWindows();
    controls::ResetImageLists();
    display::Stop();
}

}  // namespace qev::user
