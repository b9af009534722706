// The panes on a big registry: the key tree expanding a key of 5,000
// subkeys (each read once more for its expand marker), and the value list
// loading a key of 5,000 values of the common types.
#include <benchmark/benchmark.h>

#include <string>

#include <qev/device.h>
#include <qev/script.h>
#include <windows.h>

#include "BenchDevice.h"
#include "Check.h"
#include "Numbered.h"
#include "app/AppValues.h"
#include "panes/FKeyTree.h"
#include "panes/FValueList.h"
#include "registry/FRegKey.h"
#include "resources/Icons.h"

namespace {

using qev::bench::Check;
using qev::bench::Numbered;

constexpr int kSubkeys = 5000;
constexpr int kValues = 5000;
const WCHAR kKeysPath[] = u"BenchKeys";
const WCHAR kValuesPath[] = u"BenchValues";

// Subkeys in an order that is not alphabetical, each with a subkey of its
// own so that every one gets an expand marker.
void PopulateKeys()
{
    for (int i = 0; i < kSubkeys; ++i) {
        FRegKey key(HKEY_LOCAL_MACHINE);
        std::u16string path = std::u16string(kKeysPath) + u"\\" + Numbered(u"Key", (i * 7919) % kSubkeys) + u"\\Inner";
        Check(key.Create(path.c_str()), "create a key");
    }
}

void PopulateValues()
{
    FRegKey key(HKEY_LOCAL_MACHINE);
    Check(key.Create(kValuesPath), "create the value key");
    static const char16_t text[] = u"\\Windows\\Start Menu\\Programs";
    static const char16_t multi[] = u"PPP\0NE20001\0";
    static const BYTE binary[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int i = 0; i < kValues; ++i) {
        std::u16string name = Numbered(u"Value", i);
        DWORD number = DWORD(i) * 2654435761u;
        const BYTE* data = reinterpret_cast<const BYTE*>(text);
        DWORD size = sizeof text;
        DWORD type = REG_SZ;
        switch (i % 4) {
        case 1: type = REG_DWORD, data = reinterpret_cast<const BYTE*>(&number), size = 4; break;
        case 2: type = REG_BINARY, data = binary, size = sizeof binary; break;
        case 3: type = REG_MULTI_SZ, data = reinterpret_cast<const BYTE*>(multi), size = sizeof multi; break;
        }
        Check(RegSetValueExW(key.Handle(), name.c_str(), 0, type, data, size), "set a value");
    }
}

class Panes {
public:
    Panes()
    {
        AppInstance = GetModuleHandleW(nullptr);
        RegisterIcons(AppInstance);
        PopulateKeys();
        PopulateValues();
        qev::device::Idle();
        tree_.Create(device_.Window(), 12000);
        MoveWindow(tree_.Handle(), 0, 0, 240, 140, TRUE);
        tree_.ShowWindow(SW_SHOW);
        list_.Create(device_.Window(), 11000);
        MoveWindow(list_.Handle(), 0, 140, 240, 128, TRUE);
        list_.ShowWindow(SW_SHOW);
        qev::device::PumpMessages();
    }
    FKeyTree& Tree() { return tree_; }
    FValueList& List() { return list_; }

private:
    qev::bench::BenchDevice device_;
    FKeyTree tree_;
    FValueList list_;
};

Panes& ThePanes()
{
    static Panes panes;
    return panes;
}

// The key item below parent whose key has the name, found through the
// tree's own nodes.
HTREEITEM ChildNamed(const FKeyTree& tree, HTREEITEM parent, const WCHAR* name)
{
    HWND window = tree.Handle();
    for (HTREEITEM child = TreeView_GetChild(window, parent); child; child = TreeView_GetNextSibling(window, child)) {
        const FKeyNode* node = tree.NodeOf(child);
        if (node && wcscmp(node->Name(), name) == 0)
            return child;
    }
    return nullptr;
}

// A fresh tree, then the big key read and expanded as on a first tap of
// its button.
void BM_ExpandBigKey(benchmark::State& state)
{
    FKeyTree& tree = ThePanes().Tree();
    HWND window = tree.Handle();
    for (auto _ : state) {
        state.PauseTiming();
        tree.Rebuild();
        HTREEITEM machine = ChildNamed(tree, TreeView_GetRoot(window), u"HKEY_LOCAL_MACHINE");
        tree.ExpandKey(machine);
        TreeView_Expand(window, machine, TVE_EXPAND);
        HTREEITEM big = ChildNamed(tree, machine, kKeysPath);
        state.ResumeTiming();
        tree.ExpandKey(big);
        TreeView_Expand(window, big, TVE_EXPAND);
        qev::device::PumpMessages();
    }
    state.counters["subkeys"] = kSubkeys;
}
BENCHMARK(BM_ExpandBigKey)->Unit(benchmark::kMillisecond);

// The tree filled anew: the device label and the four roots.
void BM_Rebuild(benchmark::State& state)
{
    FKeyTree& tree = ThePanes().Tree();
    for (auto _ : state) {
        tree.Rebuild();
        qev::device::PumpMessages();
    }
}
BENCHMARK(BM_Rebuild)->Unit(benchmark::kMicrosecond);

// The value list showing the big key, repaint included.
void BM_ShowBigKey(benchmark::State& state)
{
    FValueList& list = ThePanes().List();
    for (auto _ : state) {
        list.SetKey(HKEY_LOCAL_MACHINE, kValuesPath);
        qev::device::PumpMessages();
    }
    state.counters["values"] = kValues;
}
BENCHMARK(BM_ShowBigKey)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
