// The table of open key handles. A handle names a slot and the slot's
// generation, and the slot holds the id of the key, so a handle stays valid
// when the image is rebuilt and fails cleanly once it is closed.
#pragma once

#include <cstddef>
#include <cstdint>

#include <windef.h>

#include "crt/handletable.h"

namespace qev::registry {

// How an open key's handle is spelled: 0x6GGGSSSS-style values, a tag no
// root or window handle carries, a 13-bit generation and a 16-bit slot.
struct KeyHandleEncoding {
    using Handle = HKEY;
    static constexpr std::size_t kFirstSlot = 0;
    static constexpr std::size_t kMaxSlots = std::size_t(1) << 16;
    static constexpr std::uint32_t kMaxGeneration = 0x1FFF;
    // Slots are not reused until this many exist, and then oldest first,
    // so a stale handle rarely meets its slot's new key.
    static constexpr std::size_t kSlotsBeforeReuse = 64;
    static constexpr bool kReuseOldestFirst = true;
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned kind);
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind);
    static void Refuse() {}  // the registry answers with error codes, not the last error
};

class HandleTable {
public:
    // A handle for key id; nullptr when the table is full.
    HKEY Open(int64_t id);
    // The key id of a root or open handle; ERROR_INVALID_HANDLE otherwise.
    LONG Lookup(HKEY key, int64_t& id) const;
    // Releases an open handle; roots need no closing.
    LONG Close(HKEY key);
    // Invalidates every open handle.
    void Clear();

private:
    mutable crt::HandleTable<int64_t, KeyHandleEncoding> keys_;  // the key id of each open handle
};

}  // namespace qev::registry
