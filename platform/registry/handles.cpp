/*
 * Turns key ids into handle values and back. Open packs a slot number and that slot's generation
 * under the tag, Decode takes them apart and checks both against the slot, and Lookup tries the
 * fixed root handles before Decode. Close and Clear free a slot by zeroing its id but keep its
 * generation, which the next Open of that slot advances, so older values stop matching until the
 * 13 bits wrap.
 */
#include "registry/handles.h"

#include <winerror.h>
#include <winreg.h>

#include "registry/records.h"

namespace qev::registry {

namespace {

// Open handles are 0x6GGGSSSS-style values: a tag no root or window handle
// carries, a 13-bit generation and a 16-bit slot.
constexpr uintptr_t kTag = 0x60000000u;
constexpr uintptr_t kTagMask = 0xE0000000u;
constexpr unsigned kSlotBits = 16;
constexpr uintptr_t kSlotMask = (uintptr_t(1) << kSlotBits) - 1;
constexpr uint32_t kGenerationMask = 0x1FFF;
constexpr size_t kMaxSlots = size_t(1) << kSlotBits;
// Slots are not reused until this many exist, which keeps reuse rare.
constexpr size_t kMinSlotsBeforeReuse = 64;

uintptr_t RootValue(HKEY key)
{
    return reinterpret_cast<uintptr_t>(key);
}

}  // namespace

HKEY HandleTable::Open(int64_t id)
{
    size_t slot;
    // Below 64 slots the table grows even when free_ has entries. At 65536 slots only a freed one
    // can serve, and without one the result is null.
    if (!free_.empty() && slots_.size() >= kMinSlotsBeforeReuse) {
        slot = free_.front();
        free_.pop_front();
    } else if (slots_.size() < kMaxSlots) {
        slot = slots_.size();
        slots_.push_back(Slot{});
    } else {
        return nullptr;
    }
    Slot& entry = slots_[slot];
    entry.id = id;
    entry.generation = (entry.generation + 1) & kGenerationMask;
    // The first use of slot 5 gives generation 1 and the value 0x60010005; its next use gives
    // 0x60020005.
    uintptr_t value = kTag | (uintptr_t(entry.generation) << kSlotBits) | slot;
    return reinterpret_cast<HKEY>(value);
}

bool HandleTable::Decode(HKEY key, size_t& slot) const
{
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    if ((value & ~uintptr_t(0xFFFFFFFFu)) != 0 || (value & kTagMask) != kTag)
        return false;
    slot = value & kSlotMask;
    uint32_t generation = uint32_t(value >> kSlotBits) & kGenerationMask;
    return slot < slots_.size() && slots_[slot].id != 0 && slots_[slot].generation == generation;
}

LONG HandleTable::Lookup(HKEY key, int64_t& id) const
{
    uintptr_t value = RootValue(key);
    uintptr_t first = RootValue(HKEY_CLASSES_ROOT);
    if (value >= first && value < first + kRootCount) {
        // HKEY_LOCAL_MACHINE, 0x80000002, lies 2 past the first root and gives id 3.
        id = kFirstRootId + int64_t(value - first);
        return ERROR_SUCCESS;
    }
    size_t slot;
    if (!Decode(key, slot))
        return ERROR_INVALID_HANDLE;
    id = slots_[slot].id;
    return ERROR_SUCCESS;
}

LONG HandleTable::Close(HKEY key)
{
    int64_t id;
    if (Lookup(key, id) != ERROR_SUCCESS)
        return ERROR_INVALID_HANDLE;
    size_t slot;
    if (!Decode(key, slot))
        return ERROR_SUCCESS;  // a root
    slots_[slot].id = 0;
    free_.push_back(uint32_t(slot));
    return ERROR_SUCCESS;
}

void HandleTable::Clear()
{
    // Emptying the queue first keeps slots that were already free from being queued twice.
    free_.clear();
    for (size_t slot = 0; slot < slots_.size(); ++slot) {
        slots_[slot].id = 0;
        free_.push_back(uint32_t(slot));
    }
}

}  // namespace qev::registry
