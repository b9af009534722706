/*
 * Keeps the process's kernel objects in one table guarded by a mutex, which owns them from
 * AddHandle until CloseHandle or CloseAllHandles. Callers hold handle values that pack a slot and
 * a generation, and each operation takes the lock for its table work alone. Closing moves objects
 * out under the lock and destroys them after it is released.
 */
#include "system/handles.h"

#include <mutex>
#include <vector>

#include <windows.h>

#include "crt/handletable.h"
#include "system/system.h"

namespace qev::system {

namespace {

// Handle values are multiples of four, as on Windows: the slot in bits
// 2-17 and its generation above, so a closed handle is refused even after
// its slot holds another object.
struct KernelEncoding {
    using Handle = HANDLE;
    static constexpr std::size_t kFirstSlot = 1;
    static constexpr std::size_t kMaxSlots = std::size_t(1) << 16;
    static constexpr std::uint32_t kMaxGeneration = 0xFFF;
    static constexpr std::size_t kSlotsBeforeReuse = 256;
    static constexpr bool kReuseOldestFirst = true;
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned)
    {
        // Slot 5 in generation 3 gives 0xC0000 | 0x14 = 0xC0014; slots start at 1, so no handle is
        // null.
        return (std::uintptr_t(generation) << 18) | (std::uintptr_t(slot) << 2);
    }
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
    {
        // Twelve generation bits above bit 17 end at bit 29, so anything higher cannot come from
        // Encode.
        if ((value & 3) || (value >> 30))
            return false;
        slot = (value >> 2) & 0xFFFF;
        generation = std::uint32_t(value >> 18);
        kind = 0;
        return true;
    }
    static void Refuse() { SetLastError(ERROR_INVALID_HANDLE); }
};

struct HandleTable {
    std::mutex lock;  // the single-instance peer thread opens and closes handles too
    crt::HandleTable<std::unique_ptr<KernelObject>, KernelEncoding> objects;
};

HandleTable& Table()
{
    // Never deleted, so the table outlives static destructors that may still close handles.
    static HandleTable& table = *new HandleTable;
    return table;
}

}  // namespace

HANDLE AddHandle(std::unique_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    HANDLE handle = table.objects.Insert(std::move(object));
    if (!handle)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

// The pointer is borrowed and the lock is gone on return, so it holds only while the handle stays
// open.
KernelObject* LookupHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    std::unique_ptr<KernelObject>* object = table.objects.Find(handle);
    return object ? object->get() : nullptr;
}

void CloseAllHandles()
{
    std::vector<std::unique_ptr<KernelObject>> closing;
    {
        HandleTable& table = Table();
        std::lock_guard<std::mutex> hold(table.lock);
        table.objects.ForEach([&](HANDLE, std::unique_ptr<KernelObject>& object) { closing.push_back(std::move(object)); });
        table.objects.Clear();
    }
}

}  // namespace qev::system

BOOL CloseHandle(HANDLE hObject)
{
    // Declared outside the locked block so the destructor runs unlocked; one that used a handle
    // would otherwise deadlock on the non-recursive mutex.
    std::unique_ptr<qev::system::KernelObject> closing;
    {
        auto& table = qev::system::Table();
        std::lock_guard<std::mutex> hold(table.lock);
        if (!table.objects.Find(hObject))
            return FALSE;
        closing = table.objects.Remove(hObject);
    }
    return TRUE;
}
