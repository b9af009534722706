/*
 * Turns key ids into HKEY values and back. An open key's value packs a tag, a generation and a
 * slot, and the slot holds the id. Root keys take no slot: Lookup derives their ids from their
 * distance to HKEY_CLASSES_ROOT.
 */
#include "registry/handles.h"

#include <winerror.h>
#include <winreg.h>

#include "registry/records.h"

namespace qev::registry {

namespace {

constexpr uintptr_t kTag = 0x60000000u;
constexpr uintptr_t kTagMask = 0xE0000000u;
constexpr unsigned kSlotBits = 16;
constexpr uintptr_t kSlotMask = (uintptr_t(1) << kSlotBits) - 1;

uintptr_t RootValue(HKEY key)
{
    return reinterpret_cast<uintptr_t>(key);
}

}  // namespace

std::uintptr_t KeyHandleEncoding::Encode(std::size_t slot, std::uint32_t generation, unsigned)
{
    // Slot 5 in generation 2 gives 0x60020005.
    return kTag | (uintptr_t(generation) << kSlotBits) | slot;
}

bool KeyHandleEncoding::Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
{
    if ((value & ~uintptr_t(0xFFFFFFFFu)) != 0 || (value & kTagMask) != kTag)
        return false;
    slot = value & kSlotMask;
    // The shift leaves the tag above the generation, and the mask drops it: 0x60020005 becomes
    // 0x6002, then 2.
    generation = uint32_t(value >> kSlotBits) & kMaxGeneration;
    kind = 0;
    return true;
}

HKEY HandleTable::Open(int64_t id)
{
    return keys_.Insert(id);
}

LONG HandleTable::Lookup(HKEY key, int64_t& id) const
{
    uintptr_t value = RootValue(key);
    uintptr_t first = RootValue(HKEY_CLASSES_ROOT);
    if (value >= first && value < first + kRootCount) {
        id = kFirstRootId + int64_t(value - first);
        return ERROR_SUCCESS;
    }
    const int64_t* open = keys_.Peek(key);
    if (!open)
        return ERROR_INVALID_HANDLE;
    id = *open;
    return ERROR_SUCCESS;
}

LONG HandleTable::Close(HKEY key)
{
    int64_t id;
    if (Lookup(key, id) != ERROR_SUCCESS)
        return ERROR_INVALID_HANDLE;
    // A root passes Lookup too but has no slot to remove.
    if (keys_.Peek(key))
        keys_.Remove(key);
    return ERROR_SUCCESS;  // a root needs no closing
}

void HandleTable::Clear()
{
    keys_.Clear();
}

}  // namespace qev::registry
