// Exporting a registry of 1,000,000 values (1,000 keys of 1,000 values of
// the common types) to a .reg file, with the memory the export takes, and
// the same for 3,000,000 values.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <qev/device.h>
#include <windows.h>

#include "Memory.h"
#include "Numbered.h"
#include "regfile/RegWriter.h"
#include "registry/FRegKey.h"

namespace {

using qev::bench::ResetPeak;
using qev::bench::StatusKiB;
using qev::bench::Numbered;

// The product of these two is the million that the benchmarks' argument counts in: an argument of
// 3 means 3 * 1000 keys of 1000 values each. Changing either one changes what that argument stands
// for.
constexpr int KeyCount = 1000;
constexpr int ValuesPerKey = 1000;

std::string g_folder;
int g_populatedKeys = 0;  // keys in the device now

// The remainder of index by 4 picks the type, so index 5 becomes a REG_DWORD and each type gets a
// quarter of a key's values. BM_ConvertOnly relies on remainder 0 being the string.
void SetValue(HKEY key, int index)
{
    std::u16string name = Numbered(u"Value", index);
    static const BYTE binary[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    static const char16_t text[] = u"C:\\Program Files\\Qev \"data\"";
    // The literal's own terminator follows the written \0, which gives the double null that ends a
    // REG_MULTI_SZ; sizeof counts both.
    static const char16_t multi[] = u"first\0second\0";
    // Unsigned arithmetic wraps here, and because the multiplier is odd, different indexes give
    // different numbers.
    DWORD number = DWORD(index) * 2654435761u;
    switch (index % 4) {
    case 0: RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text); break;
    case 1: RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4); break;
    case 2: RegSetValueExW(key, name.c_str(), 0, REG_BINARY, binary, sizeof binary); break;
    default: RegSetValueExW(key, name.c_str(), 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(multi), sizeof multi);
    }
}

// Grows the registry to the given number of keys, creating only those still lacking: going from
// 1000 to 3000 adds keys 1000 to 2999. The count must not be below g_populatedKeys, since nothing
// is deleted while the counter would still drop.
void Populate(int keys)
{
    for (int k = g_populatedKeys; k < keys; ++k) {
        FRegKey key(HKEY_LOCAL_MACHINE);
        std::u16string path = Numbered(u"Bench\\Group", k / 100) + u"\\" + Numbered(u"Key", k);
        if (key.Create(path.c_str()) != ERROR_SUCCESS) {
            std::fprintf(stderr, "cannot create %d\n", k);
            std::exit(1);
        }
        for (int v = 0; v < ValuesPerKey; ++v)
            SetValue(key.Handle(), v);
    }
    // Flushed and idled here so that writes still pending from the filling don't fall into a
    // measurement.
    RegFlushKey(HKEY_LOCAL_MACHINE);
    qev::device::Idle();
    g_populatedKeys = keys;
}


// The whole registry of state.range(0) million values, exported; the
// footprint after the export says whether the browsing size returns.
void BM_ExportWholeRegistry(benchmark::State& state)
{
    int keys = int(state.range(0)) * KeyCount;
    // Keys are only ever added, so the smaller argument has to run first; after the run with 3, an
    // export would hold 3,000,000 values whatever its argument.
    if (keys > g_populatedKeys)
        Populate(keys);
    // Taken after the filling, so the memory that Populate needs is not counted as the export's.
    long start = StatusKiB("VmRSS:");
    std::u16string path;
    // Widens byte by byte, which is right for ASCII only; the cast to unsigned char keeps a byte
    // above 127 from being sign-extended.
    for (char c : g_folder + "/export.reg")
        path.push_back(char16_t(static_cast<unsigned char>(c)));
    long peakGrowth = 0;
    for (auto _ : state) {
        // The peak is reset before each export, so that VmHWM less the resident size just before
        // is this pass's growth; the largest pass is reported.
        ResetPeak();
        long before = StatusKiB("VmRSS:");
        if (!WriteRegFile(path.c_str(), nullptr, u""))
            state.SkipWithError("cannot write the file");
        long growth = StatusKiB("VmHWM:") - before;
        if (growth > peakGrowth)
            peakGrowth = growth;
    }
    std::error_code ignored;
    state.counters["values"] = double(keys) * ValuesPerKey;
    state.counters["file_MiB"] = double(std::filesystem::file_size(g_folder + "/export.reg", ignored)) / 1048576.0;
    state.counters["peak_growth_KiB"] = double(peakGrowth);
    state.counters["rss_KiB"] = double(StatusKiB("VmRSS:"));
    // The browsing window waits for input again after an export.
    qev::device::Idle();
    state.counters["rss_after_vs_before_KiB"] = double(StatusKiB("VmRSS:") - start);
}
BENCHMARK(BM_ExportWholeRegistry)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(3);

// The registry's share of the export: every value of the 1,000 keys
// enumerated by index into buffers sized once per key, nothing written.
void BM_EnumerateOnly(benchmark::State& state)
{
    WCHAR name[64];
    BYTE data[256];
    for (auto _ : state) {
        size_t values = 0;
        for (int k = 0; k < KeyCount; ++k) {
            FRegKey key(HKEY_LOCAL_MACHINE);
            // Has to build the same path as Populate: key 250 lies under group 2.
            std::u16string path = Numbered(u"Bench\\Group", k / 100) + u"\\" + Numbered(u"Key", k);
            key.Open(path.c_str());
            for (DWORD index = 0;; ++index) {
                // The lengths go in as capacities and are passed by address, so they are set anew
                // for every value. The longest data SetValue stores is the string's 56 bytes, well
                // within 254.
                DWORD nameLength = 64, type = 0, size = 254;
                if (key.EnumValue(index, name, &nameLength, &type, data, &size) != ERROR_SUCCESS)
                    break;
                ++values;
            }
        }
        benchmark::DoNotOptimize(values);
    }
}
BENCHMARK(BM_EnumerateOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// The code-page conversion's share: the names and texts an export of the
// registry converts (1,000,000 names, 250,000 texts).
void BM_ConvertOnly(benchmark::State& state)
{
    // Built before the timed loop, so only the conversions are measured; the same 1000 names serve
    // for every key.
    std::u16string names[ValuesPerKey];
    for (int v = 0; v < ValuesPerKey; ++v)
        names[v] = Numbered(u"Value", v);
    const std::u16string text = u"C:\\Program Files\\Qev \"data\"";
    char out[520];
    for (auto _ : state) {
        for (int k = 0; k < KeyCount; ++k) {
            for (int v = 0; v < ValuesPerKey; ++v) {
                const std::u16string& converted = v % 4 == 0 ? text : names[v];
                benchmark::DoNotOptimize(WideCharToMultiByte(CP_ACP, 0, names[v].c_str(), int(names[v].size()), out,
                                                             sizeof out, nullptr, nullptr));
                // Only every fourth value has a text to convert, as in SetValue: 250 per key,
                // 250,000 over 1000 keys.
                if (v % 4 == 0)
                    benchmark::DoNotOptimize(WideCharToMultiByte(CP_ACP, 0, converted.c_str(),
                                                                 int(converted.size()), out, sizeof out, nullptr,
                                                                 nullptr));
            }
        }
    }
}
BENCHMARK(BM_ConvertOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array.
    char pattern[] = "/tmp/qev-bench-export-XXXXXX";
    if (!mkdtemp(pattern))
        return 1;
    g_folder = pattern;
    qev::device::Options options;
    options.deviceDir = g_folder;
    options.runtimeDir = g_folder + "/run";
    std::filesystem::create_directory(options.runtimeDir);
    std::filesystem::permissions(options.runtimeDir, std::filesystem::perms::owner_all);
    options.locale = "C";
    qev::device::Start(options);
    // BM_EnumerateOnly doesn't fill the registry itself, so its keys must exist even when a filter
    // runs it alone.
    Populate(KeyCount);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Stopped before the folder is removed, because the device's directories lie inside it.
    qev::device::Stop();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
    return 0;
}
