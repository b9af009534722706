// The records of the registry as both the store and the image hold them.
#pragma once

#include <cstdint>
#include <string>

namespace qev::registry {

// A key as its parent lists it.
struct KeyRecord {
    std::u16string name;
    int64_t id = 0;
    int64_t parent = 0;  // 0 for the four roots
    int64_t seq = 0;     // creation order among its siblings
};

struct ValueRecord {
    std::u16string name;  // empty for the key's default value
    uint32_t type = 0;
    std::string data;     // the bytes as stored; small data stays inside the string
    int64_t seq = 0;      // creation order among the key's values
};

// The ids of the four root keys, in the order of their handles
// 0x80000000 to 0x80000003.
constexpr int64_t kFirstRootId = 1;
constexpr int64_t kRootCount = 4;

}  // namespace qev::registry
