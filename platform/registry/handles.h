// The table of open key handles. A handle names a slot and the slot's
// generation, and the slot holds the id of the key, so a handle stays valid
// when the image is rebuilt and fails cleanly once it is closed.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include <windef.h>

namespace qev::registry {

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
    struct Slot {
        int64_t id = 0;  // 0 while the slot is free
        uint32_t generation = 0;
    };
    bool Decode(HKEY key, size_t& slot) const;

    std::vector<Slot> slots_;
    std::deque<uint32_t> free_;  // reused oldest first, so a stale handle rarely meets its slot's new key
};

}  // namespace qev::registry
