// Pasting 200,000 values from the program's clipboard of values into an
// empty key, after Copy and after Cut: a move must cost what a copy costs.
#include <benchmark/benchmark.h>

#include <string>

#include <qev/device.h>
#include <windows.h>

#include "BenchDevice.h"
#include "Check.h"
#include "Numbered.h"
#include "registry/FRegKey.h"
#include "registry/ValueClipboard.h"

namespace {

using qev::bench::Check;
using qev::bench::Numbered;

constexpr int kValues = 200000;
const WCHAR kFrom[] = u"BenchFrom";
const WCHAR kTo[] = u"BenchTo";

// The source key full of values, the destination empty, and the clipboard
// holding every value as Cut or Copy leaves it.
void Prepare(FValueClipboard& clipboard, ClipKind kind)
{
    RegDeleteKeyW(HKEY_CURRENT_USER, kTo);
    FRegKey from(HKEY_CURRENT_USER);
    Check(from.Create(kFrom), "create the source key");
    clipboard.Start(kind);
    for (int i = 0; i < kValues; ++i) {
        std::u16string name = Numbered(u"Value", i);
        DWORD data = DWORD(i);
        Check(RegSetValueExW(from.Handle(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), 4),
              "set a value");
        clipboard.Add(HKEY_CURRENT_USER, kFrom, name.c_str());
    }
    qev::device::Idle();
}

void PasteAll(benchmark::State& state, ClipKind kind)
{
    qev::bench::BenchDevice device;
    FValueClipboard clipboard;
    for (auto _ : state) {
        state.PauseTiming();
        Prepare(clipboard, kind);
        state.ResumeTiming();
        Check(clipboard.Paste(HKEY_CURRENT_USER, kTo), "paste");
        qev::device::Idle();
    }
    state.counters["values"] = kValues;
}

void BM_PasteAfterCopy(benchmark::State& state)
{
    PasteAll(state, ClipCopy);
}
BENCHMARK(BM_PasteAfterCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PasteAfterCut(benchmark::State& state)
{
    PasteAll(state, ClipCut);
}
BENCHMARK(BM_PasteAfterCut)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
