// The GDI handle table: every pen, brush, font, bitmap, region, DC and icon
// the platform hands out is a slot here, named by index, generation and kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "gdi/objects.h"

namespace qev::gdi {

namespace {

// Objects live in a growing table, and a handle packs a slot's index, its generation and the
// object's kind into 32 bits. Insert reuses freed slots before adding new ones, Lookup checks all
// three parts, and Remove advances the generation so that old handles to the slot stop matching.
// The table and the free list are shared by all these functions without a lock, so calls must not
// overlap.
constexpr unsigned kIndexBits = 16;
constexpr unsigned kGenerationBits = 12;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kGenerationMask = (1u << kGenerationBits) - 1;
constexpr unsigned kKindShift = kIndexBits + kGenerationBits;

struct Slot {
    std::shared_ptr<Object> object;
    std::uint32_t generation = 1;
};

std::vector<Slot> slots;
std::vector<std::uint32_t> freeSlots;

std::uint32_t Encode(std::uint32_t index, std::uint32_t generation, Kind kind)
{
    // Index 5, generation 2 and kind 3 give 0x30020005.
    return (static_cast<std::uint32_t>(kind) << kKindShift) | (generation << kIndexBits) | index;
}

HGDIOBJ ToHandle(std::uint32_t value)
{
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(value));
}

}  // namespace

HGDIOBJ Insert(std::shared_ptr<Object> object)
{
    std::uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        // The index field allows 65536 slots; one more would spill into the generation bits.
        if (slots.size() > kIndexMask) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    // Read before the move below empties the pointer.
    Kind kind = object->kind;
    slots[index].object = std::move(object);
    return ToHandle(Encode(index, slots[index].generation, kind));
}

// The caller gets a shared reference, so the object survives a Remove while it is in use.
std::shared_ptr<Object> Lookup(HGDIOBJ handle)
{
    std::uintptr_t value = reinterpret_cast<std::uintptr_t>(handle);
    // Handles fill only the low 32 bits, so a wider value cannot come from this table.
    if (value >> 32)
        return nullptr;
    std::uint32_t index = value & kIndexMask;
    std::uint32_t generation = (value >> kIndexBits) & kGenerationMask;
    if (index >= slots.size() || slots[index].generation != generation || !slots[index].object)
        return nullptr;
    const std::shared_ptr<Object>& object = slots[index].object;
    if (static_cast<std::uint32_t>(object->kind) != (value >> kKindShift))
        return nullptr;
    return object;
}

// Reads the kind bits alone, so a removed handle still reports its old kind; only Lookup tells
// whether it is live.
Kind KindOfHandle(HGDIOBJ handle)
{
    return static_cast<Kind>(reinterpret_cast<std::uintptr_t>(handle) >> kKindShift);
}

void Remove(HGDIOBJ handle)
{
    if (!Lookup(handle))
        return;
    std::uint32_t index = reinterpret_cast<std::uintptr_t>(handle) & kIndexMask;
    // Moving the object out first lets its destructor use the table.
    std::shared_ptr<Object> object = std::move(slots[index].object);
    slots[index].object.reset();
    // Generation 0 is never used, so a zeroed handle never matches.
    slots[index].generation = (slots[index].generation % kGenerationMask) + 1;
    // The local reference is released after this, when the slot is already free for reuse.
    freeSlots.push_back(index);
}

// Slots and generations are kept, so handles from before stay invalid when their slots are filled
// again.
void RemoveAll(bool keepStock)
{
    for (std::uint32_t index = 0; index < slots.size(); ++index) {
        const std::shared_ptr<Object>& object = slots[index].object;
        if (object && !(keepStock && object->stock))
            Remove(ToHandle(Encode(index, slots[index].generation, object->kind)));
    }
}

}  // namespace qev::gdi
