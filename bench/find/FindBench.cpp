// Find on the big registry: a million DWORD values over 10,000 keys, and a
// text that matches nothing, so that every key name, value name and number
// is looked at once. The figure to keep below one second is the search's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <qev/device.h>
#include <windows.h>

#include "BenchDevice.h"
#include "Numbered.h"
#include "registry/FRegFind.h"
#include "registry/FRegKey.h"

namespace {

using qev::bench::Numbered;

constexpr int kKeys = 10000;
constexpr int kValuesPerKey = 100;

void Check(LONG result, const char* what)
{
    if (result != ERROR_SUCCESS) {
        std::fprintf(stderr, "cannot %s: %ld\n", what, long(result));
        std::exit(1);
    }
}

void Populate()
{
    for (int k = 0; k < kKeys; ++k) {
        FRegKey key(HKEY_LOCAL_MACHINE);
        Check(key.Create((u"Bench\\" + Numbered(u"Key", k)).c_str()), "create a key");
        for (int v = 0; v < kValuesPerKey; ++v) {
            DWORD data = DWORD(k * kValuesPerKey + v);
            Check(RegSetValueExW(key.Handle(), Numbered(u"Value", v).c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&data), sizeof data),
                  "set a value");
        }
    }
    qev::device::Idle();
}

void BM_FindNothingInAMillionValues(benchmark::State& state)
{
    qev::bench::BenchDevice device;
    Populate();
    FindSettings settings;
    settings.text = u"no such text";
    for (auto _ : state) {
        FRegFind find(settings);
        FindPlace match;
        if (find.Find(FindPlace{}, nullptr, &match) != FindResult::Finished)
            std::abort();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys * kValuesPerKey);
}
BENCHMARK(BM_FindNothingInAMillionValues)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
