// The cost of a SendMessageW round trip to a window procedure, and of a
// posted message through PeekMessageW and DispatchMessageW.
#include <cstdlib>

#include <benchmark/benchmark.h>
#include <windows.h>

#include <qev/device.h>

namespace {

// Answers WM_USER with wParam plus one. The rest must go to DefWindowProcW, since a zero answer to
// WM_NCCREATE would make the window's creation fail.
LRESULT CALLBACK Echo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
        return LRESULT(wParam + 1);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND MakeWindow()
{
    setenv("QEV_DEVICE_DISPLAY", "headless", 1);
    // The static runs its initializer once, so both benchmarks share one window and the class is
    // registered a single time.
    static HWND hwnd = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Echo;
        wc.lpszClassName = u"BenchEcho";
        RegisterClassW(&wc);
        return CreateWindowExW(0, u"BenchEcho", u"", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }();
    return hwnd;
}

void SendRoundTrip(benchmark::State& state)
{
    HWND hwnd = MakeWindow();
    WPARAM value = 0;
    for (auto _ : state) {
        // Each answer is the next message's wParam, so after n sends the value is n.
        value = WPARAM(SendMessageW(hwnd, WM_USER, value, 0));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(SendRoundTrip);

void PostAndDispatch(benchmark::State& state)
{
    HWND hwnd = MakeWindow();
    MSG msg;
    for (auto _ : state) {
        PostMessageW(hwnd, WM_USER, 1, 0);
        // Takes out one message for each one posted, so the queue does not grow.
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        benchmark::DoNotOptimize(DispatchMessageW(&msg));
    }
}
BENCHMARK(PostAndDispatch);

}  // namespace

BENCHMARK_MAIN();
