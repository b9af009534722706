// A headless device of its own in a temporary folder, with one visible
// top-level window for the benchmark's controls.
#pragma once

#include <string>

#include <windows.h>

namespace qev::bench {

class BenchDevice {
public:
    BenchDevice();
    ~BenchDevice();
    BenchDevice(const BenchDevice&) = delete;
    BenchDevice& operator=(const BenchDevice&) = delete;
    HWND Window() const { return window_; }

private:
    std::string folder_;
    HWND window_ = nullptr;
};

// Starts the device afresh on `deviceDir` (removed first) with English
// texts, every message box answered OK.
void StartFreshDevice(const std::string& deviceDir, const std::string& runtimeDir);

}  // namespace qev::bench
