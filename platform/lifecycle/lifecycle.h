// The device put together: the pieces of the lifecycle module as its own
// files share them. Internal to platform/lifecycle.
#pragma once

namespace qev::lifecycle {

// Starts the device with the options last asked for unless it runs; what
// a platform call made before the device started runs.
void EnsureDeviceStarted();

// Starts the window system on first use: the device, the screen, the
// display back end, the window manager, the common controls and the
// channel to the device's other processes.
void StartWindowSystem();
// Destroys every window without messages and stops the display, when the
// device stops.
void StopWindowSystem();

}  // namespace qev::lifecycle
