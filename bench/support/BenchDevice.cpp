#include "BenchDevice.h"

#include <cstdlib>
#include <filesystem>

#include <qev/device.h>

namespace qev::bench {

BenchDevice::BenchDevice()
{
    // Both variables are settled before the device starts, so values left in the caller's shell do
    // not carry over into the run.
    setenv("QEV_DEVICE_DISPLAY", "headless", 1);
    unsetenv("QEV_DEVICE_SCRIPT");
    char pattern[] = "/tmp/qev-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    std::filesystem::create_directories(folder_ + "/device");
    std::filesystem::create_directories(folder_ + "/run");
    std::filesystem::permissions(folder_ + "/run", std::filesystem::perms::owner_all);
    device::Options options;
    options.deviceDir = folder_ + "/device";
    options.runtimeDir = folder_ + "/run";
    options.locale = "C";
    device::Start(options);
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"BenchWindow";
    RegisterClassW(&wc);
    window_ = CreateWindowExW(0, u"BenchWindow", u"Bench", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
}

BenchDevice::~BenchDevice()
{
    // The window goes while the device still runs, and the folder only after Stop.
    DestroyWindow(window_);
    device::Stop();
    std::filesystem::remove_all(folder_);
}

void StartFreshDevice(const std::string& deviceDir, const std::string& runtimeDir)
{
    std::filesystem::remove_all(deviceDir);
    device::Options options;
    options.deviceDir = deviceDir;
    options.runtimeDir = runtimeDir;
    options.locale = "C";
    device::Start(options);
    device::SetMessageBoxHandler([](const device::MessageBoxRequest&) { return IDOK; });
}

}  // namespace qev::bench
