// A key with 10,000 subkeys in the tree view, as the key tree shows a big
// registry key: inserting the children sorted and expanding the key, a
// full repaint of the expanded tree, a key press that moves the selection
// (with the repaint that follows), and deleting everything.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <commctrl.h>
#include <qev/script.h>

#include "BenchDevice.h"

namespace {

constexpr int kChildren = 10000;

// The bench device with a tree view in its window.
class Device {
public:
    Device()
    {
        tree_ = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS |
                                    TVS_HASLINES | TVS_EDITLABELS | TVS_SHOWSELALWAYS,
                                0, 0, 240, 120, device_.Window(), reinterpret_cast<HMENU>(12000), nullptr, nullptr);
        images_ = ImageList_Create(16, 16, ILC_MASK, 4, 4);
        TreeView_SetImageList(tree_, images_, TVSIL_NORMAL);
        SetFocus(tree_);
        qev::device::PumpMessages();
    }
    ~Device()
    {
        DestroyWindow(tree_);
        ImageList_Destroy(images_);
    }
    HWND Tree() const { return tree_; }

    HTREEITEM Insert(HTREEITEM parent, const std::u16string& text, HTREEITEM after)
    {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = after;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
        insert.item.pszText = const_cast<LPWSTR>(text.c_str());
        insert.item.iImage = 1;
        insert.item.iSelectedImage = 2;
        return TreeView_InsertItem(tree_, &insert);
    }

    // The device item and one key under it, with 10,000 subkeys in the
    // order a registry enumerates them (not alphabetical), expanded.
    HTREEITEM Fill()
    {
        HTREEITEM top = Insert(TVI_ROOT, u"My Device", TVI_LAST);
        HTREEITEM key = Insert(top, u"HKEY_LOCAL_MACHINE", TVI_SORT);
        for (int i = 0; i < kChildren; ++i)
            Insert(key, Name(i), TVI_SORT);
        TreeView_Expand(tree_, top, TVE_EXPAND);
        TreeView_Expand(tree_, key, TVE_EXPAND);
        TreeView_SelectItem(tree_, key);
        qev::device::PumpMessages();
        return key;
    }

    static std::u16string Name(int i)
    {
        unsigned scrambled = (unsigned(i) * 2654435761u) % 1000003u;
        std::u16string name = u"Key";
        for (char c : std::to_string(scrambled))
            name.push_back(char16_t(c));
        return name;
    }

private:
    qev::bench::BenchDevice device_;
    HWND tree_ = nullptr;
    HIMAGELIST images_ = nullptr;
};

void BM_InsertSortedAndExpand(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        device.Fill();
        state.PauseTiming();
        TreeView_DeleteAllItems(device.Tree());
        qev::device::PumpMessages();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}

void BM_Repaint(benchmark::State& state)
{
    Device device;
    device.Fill();
    for (auto _ : state) {
        InvalidateRect(device.Tree(), nullptr, TRUE);
        UpdateWindow(device.Tree());
    }
}

void BM_KeyMovesTheSelection(benchmark::State& state)
{
    Device device;
    device.Fill();
    bool down = true;
    for (auto _ : state) {
        SendMessageW(device.Tree(), WM_KEYDOWN, down ? VK_DOWN : VK_UP, 0);
        UpdateWindow(device.Tree());
        down = !down;
    }
}

void BM_DeleteAll(benchmark::State& state)
{
    Device device;
    for (auto _ : state) {
        state.PauseTiming();
        device.Fill();
        state.ResumeTiming();
        TreeView_DeleteAllItems(device.Tree());
    }
    state.SetItemsProcessed(state.iterations() * kChildren);
}

BENCHMARK(BM_InsertSortedAndExpand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyMovesTheSelection)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeleteAll)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
