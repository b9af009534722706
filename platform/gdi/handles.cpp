// The GDI handle table: every pen, brush, font, bitmap, region, DC and icon
// the platform hands out is a slot here, named by index, generation and kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "crt/handletable.h"
#include "gdi/objects.h"

namespace qev::gdi {

namespace {

// Packs a kind, a generation and a slot number into each handle value and keeps the objects behind
// them in one table shared by the whole process. Callers insert an object, look it up by handle
// and remove it later. A lookup hands back a shared pointer, so an object in use outlives its
// removal from the table.
constexpr unsigned kIndexBits = 16;
constexpr unsigned kGenerationBits = 12;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
constexpr unsigned kKindShift = kIndexBits + kGenerationBits;

struct ObjectEncoding {
    using Handle = HGDIOBJ;
    static constexpr std::size_t kFirstSlot = 0;  // the kind keeps every handle from being 0
    static constexpr std::size_t kMaxSlots = std::size_t(kIndexMask) + 1;
    static constexpr std::uint32_t kMaxGeneration = kGenerationMask;
    static constexpr std::size_t kSlotsBeforeReuse = 0;
    static constexpr bool kReuseOldestFirst = false;
    // Kind 3, generation 5, slot 2 gives 0x30050002: the kind from bit 28, the generation in bits
    // 16 to 27, the slot below.
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned kind)
    {
        return (std::uintptr_t(kind) << kKindShift) | (std::uintptr_t(generation) << kIndexBits) | slot;
    }
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
    {
        if (value >> 32)
            return false;
        slot = value & kIndexMask;
        generation = std::uint32_t(value >> kIndexBits) & kGenerationMask;
        kind = unsigned(value >> kKindShift);
        return true;
    }
    static void Refuse() {}  // each GDI call answers a bad handle in its own way
};

crt::HandleTable<std::shared_ptr<Object>, ObjectEncoding>& Table()
{
    // Allocated once and never deleted, so code running during static destruction can still use
    // handles.
    static auto& table = *new crt::HandleTable<std::shared_ptr<Object>, ObjectEncoding>;
    return table;
}

}  // namespace

HGDIOBJ Insert(std::shared_ptr<Object> object)
{
    // Read before the move below empties the pointer; the object must not be null.
    auto kind = static_cast<unsigned>(object->kind);
    HGDIOBJ handle = Table().Insert(std::move(object), kind);
    if (!handle)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return handle;
}

std::shared_ptr<Object> Lookup(HGDIOBJ handle)
{
    std::shared_ptr<Object>* object = Table().Peek(handle);
    return object ? *object : nullptr;
}

// Reads the bits alone without asking the table, so a removed handle still reports its old kind.
Kind KindOfHandle(HGDIOBJ handle)
{
    return static_cast<Kind>(reinterpret_cast<std::uintptr_t>(handle) >> kKindShift);
}

void Remove(HGDIOBJ handle)
{
    if (Table().Peek(handle))
        Table().Remove(handle);
}

void RemoveAll(bool keepStock)
{
    // Handles are gathered first so that the table does not change while ForEach walks it.
    std::vector<HGDIOBJ> removing;
    Table().ForEach([&](HGDIOBJ handle, std::shared_ptr<Object>& object) {
        if (object && !(keepStock && object->stock))
            removing.push_back(handle);
    });
    for (HGDIOBJ handle : removing)
        Remove(handle);
}

}  // namespace qev::gdi
