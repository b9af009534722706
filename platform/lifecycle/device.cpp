// The device lifecycle: the options in force and starting and stopping the
// services behind them.
#include <qev/device.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <unistd.h>

#include <windows.h>

#include "crt/crt.h"
#include "gdi/gdi.h"
#include "registry/registry.h"
#include "system/system.h"
#include "user/user.h"

namespace qev::device {

namespace {

Options current;
// What the last Start was asked for, so that a platform call after Stop
// brings back the same device rather than the user's default one.
Options requested;
std::atomic<bool> running{false};
// Guards starting and stopping; recursive so that a service started from
// here may call platform functions that ask for the device (which is
// marked running before its services start, so they do not start it again).
std::recursive_mutex lifecycle;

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
        filled.procDir = "/proc";
    if (filled.sysDir.empty())
        filled.sysDir = "/sys";
    if (filled.cards.empty())
        filled.cards = Environment("QEV_DEVICE_CARDS");
    return filled;
}

// The device folder holds the user's registry: made for the user alone
// when it does not exist yet.
void CreatePrivateFolder(const std::string& dir)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::create_directories(dir, error))
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
}

// A store that cannot be used is told to the user, as the device's own
// message, not only on standard error.
void ShowStoreFault(const std::string& text)
{
    MessageBoxW(nullptr, qev::crt::FromUtf8(text).c_str(), u"Device registry", MB_OK | MB_ICONERROR);
}

void StopServices()
{
    qev::user::StopWindowSystem();
    // The next start reads the screen's size and resolution afresh; GDI
    // objects still held from before are gone and fail as stale handles.
    qev::gdi::Reset();
    qev::registry::Stop();
    qev::system::CloseAllHandles();
    running = false;
}

}  // namespace

void Start(const Options& options)
{
    std::lock_guard<std::recursive_mutex> hold(lifecycle);
    if (running)
        StopServices();
    requested = options;
    current = WithDefaults(options);
    CreatePrivateFolder(current.deviceDir);
    running = true;
    qev::registry::SetFaultNotice(ShowStoreFault);
    qev::registry::Start(current.deviceDir);
}

void Stop()
{
    std::lock_guard<std::recursive_mutex> hold(lifecycle);
    if (running)
        StopServices();
}

const Options& Current()
{
    qev::system::EnsureDeviceStarted();
    return current;
}

void Idle()
{
    if (running)
        qev::registry::Idle();
}

}  // namespace qev::device

namespace qev::system {

void EnsureDeviceStarted()
{
    if (device::running)
        return;
    std::lock_guard<std::recursive_mutex> hold(device::lifecycle);
    if (!device::running)
        device::Start(device::requested);
}

}  // namespace qev::system
