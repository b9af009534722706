// The options the device runs with: what a start asked for, with the
// defaults filled in from the environment, and the start and stop that the
// device's lifecycle installs for the calls made before the device started.
#include <qev/device.h>

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "system/system.h"

namespace qev::system {

namespace {

device::Options current;
// What the last start was asked for, so that a platform call after a stop
// brings back the same device rather than the user's default one.
device::Options requested;
void (*deviceStart)() = nullptr;
void (*deviceStop)() = nullptr;

using device::Options;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string DefaultDeviceDir()
{
    std::string dir = Environment("QEV_DEVICE_DIR");
    if (!dir.empty())
        return dir;
    std::string data = Environment("XDG_DATA_HOME");
    if (!data.empty())
        return data + "/qev-device";
    std::string home = Environment("HOME");
    return (home.empty() ? std::string("/tmp") : home) + "/.local/share/qev-device";
}

std::string DefaultRuntimeDir()
{
    std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (!runtime.empty())
        return runtime + "/qev-device";
    return "/tmp/qev-device-" + std::to_string(getuid());
}

// POSIX order of the variables that name the language of messages.
std::string DefaultLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = Environment(name);
        if (!value.empty())
            return value;
    }
    return "C";
}

Options WithDefaults(const Options& options)
{
    Options filled = options;
    if (filled.deviceDir.empty())
        filled.deviceDir = DefaultDeviceDir();
    if (filled.runtimeDir.empty())
        filled.runtimeDir = DefaultRuntimeDir();
    if (filled.locale.empty())
        filled.locale = DefaultLocale();
    if (filled.procDir.empty())
        filled.procDir = Environment("QEV_DEVICE_PROC");
    if (filled.procDir.empty())
        filled.procDir = "/proc";
    if (filled.sysDir.empty())
        filled.sysDir = Environment("QEV_DEVICE_SYS");
    if (filled.sysDir.empty())
        filled.sysDir = "/sys";
    if (filled.volumes.empty())
        filled.volumes = Environment("QEV_DEVICE_VOLUMES");
    if (filled.trace.empty())
        filled.trace = Environment("QEV_DEBUG");
    if (filled.cards.empty())
        filled.cards = Environment("QEV_DEVICE_CARDS");
    return filled;
}

}  // namespace

void InstallDeviceLifecycle(void (*start)(), void (*stop)())
{
    deviceStart = start;
    deviceStop = stop;
}

void EnsureDeviceStarted()
{
    if (deviceStart)
        deviceStart();
}

void StopDevice()
{
    if (deviceStop)
        deviceStop();
}

const device::Options& UseOptions(const device::Options& options)
{
    requested = options;
    current = WithDefaults(options);
    return current;
}

const device::Options& RequestedOptions()
{
    return requested;
}

}  // namespace qev::system

namespace qev::device {

const Options& Current()
{
    system::EnsureDeviceStarted();
    return system::current;
}

}  // namespace qev::device
