// Program memory: the host's physical memory and swap from meminfo of the
// device's /proc, and the process's own address space.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <qev/device.h>
#include <windows.h>

#include "system/system.h"

namespace {

// The user half of a 64-bit address space, 128 TiB.
constexpr ULONGLONG kAddressSpace = 1ull << 47;

// "Name:   1234 kB" lines, in bytes.
std::map<std::string, ULONGLONG> ReadKiloBytes(const std::string& path)
{
    std::map<std::string, ULONGLONG> values;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::istringstream rest(line.substr(colon + 1));
        ULONGLONG number = 0;
        std::string unit;
        // Lines whose value does not start with a number, such as "State: S (sleeping)" in the
        // status file, are left out of the map.
        if (!(rest >> number))
            continue;
        rest >> unit;
        // "MemTotal: 2048 kB" is stored as 2097152; a number without the unit stays as it is. A
        // file that cannot be opened gives an empty map, so each look-up then answers its
        // fallback.
        values[line.substr(0, colon)] = unit == "kB" ? number * 1024 : number;
    }
    return values;
}

ULONGLONG Value(const std::map<std::string, ULONGLONG>& values, const char* name, ULONGLONG fallback = 0)
{
    auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

}  // namespace

using qev::system::Saturated;
using qev::system::ScaledPart;

void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer)
{
    if (!lpBuffer)
        return;
    const std::string proc = qev::device::Current().procDir;
    auto memory = ReadKiloBytes(proc + "/meminfo");
    ULONGLONG total = Value(memory, "MemTotal");
    // Kernels before 3.14 have no estimate of available memory.
    ULONGLONG available = Value(memory, "MemAvailable",
                                Value(memory, "MemFree") + Value(memory, "Buffers") + Value(memory, "Cached"));
    if (available > total)
        available = total;
    ULONGLONG swapTotal = Value(memory, "SwapTotal");
    ULONGLONG swapFree = std::min(Value(memory, "SwapFree"), swapTotal);
    ULONGLONG used = Value(ReadKiloBytes(proc + "/self/status"), "VmSize");

    MEMORYSTATUS status{};
    status.dwLength = sizeof(MEMORYSTATUS);
    status.dwMemoryLoad = total ? static_cast<DWORD>((total - available) * 100 / total) : 0;
    // Desktop Windows saturates both figures of a large host; the device
    // scales the available one too, so that its gauge shows how full the
    // host really is.
    status.dwTotalPhys = Saturated(total);
    status.dwAvailPhys = ScaledPart(available, total);
    status.dwTotalPageFile = Saturated(total + swapTotal);
    status.dwAvailPageFile = ScaledPart(available + swapFree, total + swapTotal);
    status.dwTotalVirtual = Saturated(kAddressSpace);
    status.dwAvailVirtual = Saturated(used < kAddressSpace ? kAddressSpace - used : 0);
    *lpBuffer = status;
}
