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
#include "app/AppValues.h"
#include "mainframe/DlgFindProgress.h"
#include "registry/FRegFind.h"
#include "registry/FRegKey.h"
#include "resources/FindDialogs.h"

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
    AppInstance = GetModuleHandleW(nullptr);
    RegisterFindDialogs(AppInstance);
    Populate();
    FindSettings settings;
    settings.text = u"no such text";
    for (auto _ : state) {
        // As the command runs it: the wait cursor, and the clock looked at
        // for the progress box on every key.
        DlgFindProgress progress(device.Window());
        FRegFind find(settings);
        FindPlace match;
        if (find.Find(FindPlace{}, &progress, &match) != FindResult::Finished)
            std::abort();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys * kValuesPerKey);
}
BENCHMARK(BM_FindNothingInAMillionValues)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

// The floor under the search: every key opened and every value read, in
// the registry's order, without looking at them.
void BM_ReadEveryValueOnce(benchmark::State& state)
{
    qev::bench::BenchDevice device;
    Populate();
    for (auto _ : state) {
        HKEY bench;
        Check(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Bench", 0, KEY_READ, &bench), "open the keys");
        WCHAR name[FindNameSize];
        BYTE data[FindDataSize];
        for (DWORD k = 0;; ++k) {
            DWORD length = FindNameSize;
            if (RegEnumKeyExW(bench, k, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            HKEY key;
            Check(RegOpenKeyExW(bench, name, 0, KEY_READ, &key), "open a key");
            for (DWORD v = 0;; ++v) {
                DWORD nameLength = FindNameSize, type = 0, size = sizeof data;
                if (RegEnumValueW(key, v, name, &nameLength, nullptr, &type, data, &size) != ERROR_SUCCESS)
                    break;
            }
            RegCloseKey(key);
        }
        RegCloseKey(bench);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kKeys * kValuesPerKey);
}
BENCHMARK(BM_ReadEveryValueOnce)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

BENCHMARK_MAIN();
