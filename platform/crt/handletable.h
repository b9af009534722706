// One handle table for every kind of handle the platform hands out: a
// handle names a slot and the slot's generation, so a handle that outlived
// its object never reaches the slot's next one, and a handle of another
// table or kind is refused. Each table keeps its own encoding, ownership
// and error as parameters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <type_traits>
#include <utility>
#include <vector>

namespace qev::crt {

// What a table's Encoding supplies:
//   using Handle = ...;                         the handle type (a pointer type)
//   static constexpr std::size_t kFirstSlot;    slots below it are never handed out
//   static constexpr std::size_t kMaxSlots;     slots the encoding can name
//   static constexpr std::uint32_t kMaxGeneration;  generations run 1..kMaxGeneration
//   static constexpr std::size_t kSlotsBeforeReuse; freed slots wait until this many exist
//   static constexpr bool kReuseOldestFirst;    freed slots come back oldest (or newest) first
//   static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned kind);
//   static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind);
//   static void Refuse();                       reports a refused handle (the platform's last error)
// Holder is how the table owns an object: std::shared_ptr<T>,
// std::unique_ptr<T> or a plain value; a default-made Holder is "none".
template <class Holder, class Encoding>
class HandleTable {
public:
    using Handle = typename Encoding::Handle;
    static constexpr unsigned kAnyKind = ~0u;

    // Enters the object and answers its handle; a null handle when every
    // slot the encoding can name is taken.
    Handle Insert(Holder object, unsigned kind = 0)
    {
        std::size_t slot;
        if (!free_.empty() && slots_.size() >= Encoding::kSlotsBeforeReuse) {
            if (Encoding::kReuseOldestFirst) {
                slot = free_.front();
                free_.pop_front();
            } else {
                slot = free_.back();
                free_.pop_back();
            }
        } else {
            if (slots_.size() < Encoding::kFirstSlot)
                slots_.resize(Encoding::kFirstSlot);
            if (slots_.size() >= Encoding::kMaxSlots)
                return Handle{};
            slot = slots_.size();
            slots_.emplace_back();
        }
        Slot& entry = slots_[slot];
        entry.object = std::move(object);
        entry.kind = kind;
        entry.used = true;
        return ToHandle(Encoding::Encode(slot, entry.generation, kind));
    }

    // The holder of a live handle of the kind (kAnyKind: of any kind), or
    // nullptr, refused as the encoding reports it.
    Holder* Find(Handle handle, unsigned kind = kAnyKind)
    {
        Holder* holder = Peek(handle, kind);
        if (!holder)
            Encoding::Refuse();
        return holder;
    }
    const Holder* Find(Handle handle, unsigned kind = kAnyKind) const
    {
        return const_cast<HandleTable*>(this)->Find(handle, kind);
    }

    // The same without reporting anything.
    Holder* Peek(Handle handle, unsigned kind = kAnyKind)
    {
        std::size_t slot = 0;
        return Decoded(handle, kind, slot) ? &slots_[slot].object : nullptr;
    }

    // Takes the object out of the table and moves the slot's generation on,
    // so the handle is stale from now; an empty holder (refused) when the
    // handle is not live.
    Holder Remove(Handle handle)
    {
        std::size_t slot = 0;
        if (!Decoded(handle, kAnyKind, slot)) {
            Encoding::Refuse();
            return Holder{};
        }
        Slot& entry = slots_[slot];
        // Moved out first, so that the object's destructor may use the table.
        Holder object = std::move(entry.object);
        entry.object = Holder{};
        entry.used = false;
        entry.generation = entry.generation >= Encoding::kMaxGeneration ? 1 : entry.generation + 1;
        free_.push_back(slot);
        return object;
    }

    // Calls f(handle, holder) for every live entry, in slot order.
    template <class F>
    void ForEach(F f)
    {
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            Slot& entry = slots_[slot];
            if (entry.used)
                f(ToHandle(Encoding::Encode(slot, entry.generation, entry.kind)), entry.object);
        }
    }

    // Forgets every entry; every handle handed out so far is stale.
    void Clear()
    {
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot].used)
                Remove(ToHandle(Encoding::Encode(slot, slots_[slot].generation, slots_[slot].kind)));
        }
    }

private:
    struct Slot {
        Holder object{};
        std::uint32_t generation = 1;
        unsigned kind = 0;
        bool used = false;
    };

    static Handle ToHandle(std::uintptr_t value)
    {
        if constexpr (std::is_pointer_v<Handle>)
            return reinterpret_cast<Handle>(value);
        else
            return static_cast<Handle>(value);
    }

    bool Decoded(Handle handle, unsigned kind, std::size_t& slot) const
    {
        std::uintptr_t value;
        if constexpr (std::is_pointer_v<Handle>)
            value = reinterpret_cast<std::uintptr_t>(handle);
        else
            value = static_cast<std::uintptr_t>(handle);
        std::uint32_t generation = 0;
        unsigned encodedKind = 0;
        if (!value || !Encoding::Decode(value, slot, generation, encodedKind))
            return false;
        if (slot < Encoding::kFirstSlot || slot >= slots_.size())
            return false;
        const Slot& entry = slots_[slot];
        return entry.used && entry.generation == generation && entry.kind == encodedKind &&
               (kind == kAnyKind || kind == entry.kind);
    }

    std::vector<Slot> slots_;
    std::deque<std::size_t> free_;
};

}  // namespace qev::crt
