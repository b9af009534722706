// Speed of the device registry: filling it with a million values and
// committing them, and enumerating a key of 100,000 values by index.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <qev/device.h>
#include <windows.h>

namespace {

// A device on a fresh temporary folder for the life of the object.
class ScratchDevice {
public:
    ScratchDevice()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern(base && *base ? base : "/tmp");
        pattern.append("/qev-bench-XXXXXX");
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir_ = pattern;
        qev::device::Options options;
        options.deviceDir = dir_;
        options.runtimeDir = dir_;
        options.runtimeDir.append("/runtime");
        options.locale.push_back('C');  // the plain form of "C" trips a false -Wrestrict in g++ 12
        qev::device::Start(options);
    }
    ~ScratchDevice()
    {
        qev::device::Stop();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    ScratchDevice(const ScratchDevice&) = delete;
    ScratchDevice& operator=(const ScratchDevice&) = delete;

private:
    std::string dir_;
};

HKEY Create(HKEY parent, const WCHAR* path)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(parent, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        std::abort();
    return key;
}

void Name(WCHAR* buffer, size_t capacity, const char* format, unsigned number)
{
    char narrow[32];
    std::snprintf(narrow, sizeof narrow, format, number);
    size_t i = 0;
    for (; narrow[i] && i + 1 < capacity; ++i)
        buffer[i] = WCHAR(narrow[i]);
    buffer[i] = 0;
}

void SetValues(HKEY key, unsigned count, unsigned first)
{
    WCHAR name[32];
    for (unsigned n = 0; n < count; ++n) {
        Name(name, 32, "Value%05u", n);
        DWORD data = first + n;
        if (RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), 4) != ERROR_SUCCESS)
            std::abort();
    }
}

// 1,000,000 values over 10,000 keys, committed, from an empty store.
void BM_SetMillionValuesAndCommit(benchmark::State& state)
{
    constexpr unsigned kKeys = 10000, kValuesPerKey = 100;
    for (auto _ : state) {
        state.PauseTiming();
        {
            ScratchDevice device;
            HKEY root = Create(HKEY_LOCAL_MACHINE, u"Bench");
            RegFlushKey(root);
            state.ResumeTiming();
            WCHAR name[32];
            for (unsigned k = 0; k < kKeys; ++k) {
                Name(name, 32, "Key%05u", k);
                HKEY key = Create(root, name);
                SetValues(key, kValuesPerKey, k * kValuesPerKey);
                RegCloseKey(key);
            }
            if (RegFlushKey(root) != ERROR_SUCCESS)
                std::abort();
            state.PauseTiming();
            RegCloseKey(root);
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys * kValuesPerKey);
}
BENCHMARK(BM_SetMillionValuesAndCommit)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// Enumerates indexes [first, first + count) of a key of 100,000 values;
// the whole key, and its first and last thousand to show a flat cost.
void BM_EnumerateValuesByIndex(benchmark::State& state)
{
    constexpr unsigned kValues = 100000;
    const DWORD first = DWORD(state.range(0)), count = DWORD(state.range(1));
    ScratchDevice device;
    HKEY key = Create(HKEY_LOCAL_MACHINE, u"Big");
    SetValues(key, kValues, 0);
    RegFlushKey(key);
    WCHAR name[64];
    BYTE data[16];
    for (auto _ : state) {
        for (DWORD index = first; index < first + count; ++index) {
            DWORD length = 64, type = 0, size = sizeof data;
            if (RegEnumValueW(key, index, name, &length, nullptr, &type, data, &size) != ERROR_SUCCESS)
                std::abort();
        }
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_index"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    RegCloseKey(key);
}
BENCHMARK(BM_EnumerateValuesByIndex)
    ->Args({0, 100000})
    ->Args({0, 1000})
    ->Args({99000, 1000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
