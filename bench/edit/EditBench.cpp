// A multi-line edit holding the hex dump of an 8192-byte value (about
// 25,600 characters), as the binary editor fills it: the text appended
// piece by piece at its end with EM_SETSEL and EM_REPLACESEL; and typing
// into the middle of that text with a repaint after every key.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <qev/device.h>
#include <qev/script.h>

#include "BenchDevice.h"

namespace {

constexpr int kValueBytes = 8192;
constexpr int kBytesPerLine = 8;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                             ES_WANTRETURN | ES_AUTOVSCROLL | ES_AUTOHSCROLL;

// The bench device with a multi-line edit in its window.
class Device {
public:
    Device()
    {
        edit_ = CreateWindowExW(0, WC_EDIT, u"", kEditStyle, 4, 40, 232, 80, device_.Window(),
                                reinterpret_cast<HMENU>(10702), nullptr, nullptr);
        font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, nullptr);
        SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        qev::device::PumpMessages();
    }
    ~Device()
    {
        DestroyWindow(edit_);
        DeleteObject(font_);
    }
    HWND Edit() const { return edit_; }

private:
    qev::bench::BenchDevice device_;
    HWND edit_ = nullptr;
    HFONT font_ = nullptr;
};

void Append(HWND edit, const WCHAR* piece)
{
    int end = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, WPARAM(end), end);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece));
}

// The binary editor's fill: one piece per line of eight bytes.
void FillHexDump(HWND edit)
{
    SetWindowTextW(edit, u"");
    WCHAR line[32];
    for (int i = 0; i < kValueBytes; i += kBytesPerLine) {
        swprintf(line, 32, u"%02X %02X %02X %02X %02X %02X %02X %02X\r\n", i & 0xFF, (i + 1) & 0xFF,
                 (i + 2) & 0xFF, (i + 3) & 0xFF, (i + 4) & 0xFF, (i + 5) & 0xFF, (i + 6) & 0xFF, (i + 7) & 0xFF);
        Append(edit, line);
    }
}

void BM_FillHexDumpByLines(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        FillHexDump(device.Edit());
        qev::device::PumpMessages();
    }
    state.counters["chars"] = double(GetWindowTextLengthW(device.Edit()));
}
BENCHMARK(BM_FillHexDumpByLines)->Unit(benchmark::kMillisecond);

// The worst case of the fill: every byte a piece of its own.
void BM_FillHexDumpByBytes(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        SetWindowTextW(device.Edit(), u"");
        WCHAR piece[8];
        for (int i = 0; i < kValueBytes; ++i) {
            swprintf(piece, 8, u"%02X ", i & 0xFF);
            Append(device.Edit(), piece);
        }
        qev::device::PumpMessages();
    }
    state.counters["chars"] = double(GetWindowTextLengthW(device.Edit()));
}
BENCHMARK(BM_FillHexDumpByBytes)->Unit(benchmark::kMillisecond);

// One key typed into the middle of the dump and the repaint it causes.
void BM_TypeInHexDump(benchmark::State& state)
{
    Device device;
    FillHexDump(device.Edit());
    SetFocus(device.Edit());
    SendMessageW(device.Edit(), EM_SETSEL, 12000, 12000);
    SendMessageW(device.Edit(), EM_SCROLLCARET, 0, 0);
    qev::device::PumpMessages();
    int typed = 0;
    for (auto _ : state) {
        qev::device::RunCommand(typed % 2 ? "key Back" : "type \"A\"");
        qev::device::PumpMessages();
        ++typed;
    }
    state.SetItemsProcessed(typed);
}
BENCHMARK(BM_TypeInHexDump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
