// A report list of 100,000 rows with three columns, as a big registry key
// fills the value list: appending the rows (redraw on, and off as the
// value list fills it), a full repaint, scrolling by pages, finding the
// last row by its label, and deleting all rows.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <commctrl.h>
#include <qev/device.h>
#include <qev/script.h>

#include "BenchDevice.h"

namespace {

// BM_FindLastRow spells out the label of the last row, 99999, so it has to change with this
// number.
constexpr int kRows = 100000;

// The bench device with a report list in its window.
class Device {
public:
    Device()
    {
        list_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS,
                                0, 0, 240, 240, device_.Window(), reinterpret_cast<HMENU>(11000), nullptr, nullptr);
        // With a wParam of 0 the message applies to all extended styles, not just to a chosen few.
        SendMessageW(list_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
        const WCHAR* titles[] = {u"Name", u"Type", u"Data"};
        // The columns must exist before Fill sets the texts of subitems 1 and 2. Three of 80
        // pixels fill the list's width of 240.
        for (int i = 0; i < 3; ++i) {
            LVCOLUMNW column{};
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.cx = 80;
            column.pszText = const_cast<WCHAR*>(titles[i]);
            SendMessageW(list_, LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column));
        }
        // Handles what creating the list has posted, so that it does not fall into the first
        // measurement.
        qev::device::PumpMessages();
    }
    ~Device()
    {
        DestroyWindow(list_);
    }
    HWND List() const { return list_; }

private:
    // Declared before the list: its window exists when the constructor body needs a parent, and it
    // goes away only after the destructor has destroyed the list.
    qev::bench::BenchDevice device_;
    HWND list_ = nullptr;
};

// Expects an empty list, so that the row inserted at i is also item i when its other texts are
// set. Row 10 reads "Value 10", "REG_DWORD", "0000000A (10)".
void Fill(HWND list)
{
    WCHAR name[32], data[32];
    LVITEMW item{};
    for (int i = 0; i < kRows; ++i) {
        swprintf(name, 32, u"Value %d", i);
        swprintf(data, 32, u"%08X (%d)", i, i);
        item.mask = LVIF_TEXT;
        item.iItem = i;
        item.iSubItem = 0;
        item.pszText = name;
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // LVM_SETITEMTEXTW takes the row from wParam and only the subitem and text from the
        // structure, so one structure serves all three messages.
        item.iSubItem = 1;
        item.pszText = const_cast<WCHAR*>(u"REG_DWORD");
        SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 2;
        item.pszText = data;
        SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
    }
}

void BM_InsertRows(benchmark::State& state)
{
    Device device;
    // The argument 0 fills with redraw on, 1 with redraw off.
    bool redrawOff = state.range(0) != 0;
    for (auto _ : state) {
        if (redrawOff)
            SendMessageW(device.List(), WM_SETREDRAW, FALSE, 0);
        Fill(device.List());
        if (redrawOff)
            SendMessageW(device.List(), WM_SETREDRAW, TRUE, 0);
        // Still timed, so that the repaint left pending by the fill counts as well.
        qev::device::PumpMessages();
        state.PauseTiming();
        // Empties the list for the next fill, outside the measured time.
        SendMessageW(device.List(), LVM_DELETEALLITEMS, 0, 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}
BENCHMARK(BM_InsertRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Repaint(benchmark::State& state)
{
    Device device;
    Fill(device.List());
    // Scrolls to row 50,000, so that rows from the middle of the list are painted.
    SendMessageW(device.List(), LVM_ENSUREVISIBLE, kRows / 2, FALSE);
    qev::device::PumpMessages();
    for (auto _ : state) {
        InvalidateRect(device.List(), nullptr, TRUE);
        // Paints at once; without it the invalidated areas would merge into a single later
        // repaint.
        UpdateWindow(device.List());
    }
}
BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);

void BM_ScrollPage(benchmark::State& state)
{
    Device device;
    Fill(device.List());
    qev::device::PumpMessages();
    int step = 0;
    for (auto _ : state) {
        // Every 200th step jumps back to the top. The 199 pages between cannot reach the end: even
        // with rows one pixel high, 240 to a page, they pass only 47,760 rows.
        SendMessageW(device.List(), WM_VSCROLL, (++step % 200) ? SB_PAGEDOWN : SB_TOP, 0);
        UpdateWindow(device.List());
    }
}
BENCHMARK(BM_ScrollPage)->Unit(benchmark::kMicrosecond);

void BM_FindLastRow(benchmark::State& state)
{
    Device device;
    Fill(device.List());
    // The small "v" differs from the stored "Value 99999", and the search matches because it
    // ignores case.
    std::u16string last = u"value " + std::u16string(u"99999");
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = last.c_str();
    // Starting at -1 searches from the first row, so every label is compared before the last one
    // matches.
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessageW(device.List(), LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
}
BENCHMARK(BM_FindLastRow)->Unit(benchmark::kMillisecond);

void BM_DeleteAllRows(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        // Refilling is left out of the time; only the deletion and the messages after it count.
        state.PauseTiming();
        Fill(device.List());
        state.ResumeTiming();
        SendMessageW(device.List(), LVM_DELETEALLITEMS, 0, 0);
        qev::device::PumpMessages();
    }
}
BENCHMARK(BM_DeleteAllRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
