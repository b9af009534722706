// The device lifecycle: starting and stopping the services behind the
// options in force.
#include <qev/device.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <system_error>

#include <windows.h>

#include "crt/crt.h"
#include "crt/trace.h"
#include "gdi/gdi.h"
#include "lifecycle/lifecycle.h"
#include "registry/registry.h"
#include "system/system.h"

namespace qev::device {

namespace {

std::atomic<bool> running{false};
// Guards starting and stopping; recursive so that a service started from
// here may call platform functions that ask for the device (which is
// marked running before its services start, so they do not start it again).
std::recursive_mutex lifecycle;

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
// message in the device's language, not only on standard error.
void ShowStoreFault(const qev::registry::FaultText& text)
{
    bool japanese = qev::system::IsJapaneseLocale();
    MessageBoxW(nullptr, qev::crt::FromUtf8(japanese ? text.japanese : text.english).c_str(),
                japanese ? u"ﾃﾞﾊﾞｲｽのﾚｼﾞｽﾄﾘ" : u"Device registry", MB_OK | MB_ICONERROR);
}

void StopServices()
{
    qev::lifecycle::StopWindowSystem();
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
    const Options& current = qev::system::UseOptions(options);
    qev::crt::SetTraceChannels(current.trace);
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

void Idle()
{
    if (running)
        qev::registry::Idle();
}

}  // namespace qev::device

namespace qev::lifecycle {

void EnsureDeviceStarted()
{
    if (device::running)
        return;
    std::lock_guard<std::recursive_mutex> hold(device::lifecycle);
    if (!device::running)
        device::Start(system::RequestedOptions());
}

}  // namespace qev::lifecycle
