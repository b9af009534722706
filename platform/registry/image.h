// The process's image of the registry: the keys it is using, each with its
// subkeys and values in creation order. The image reads what it lacks from
// the store and writes every change through to it, so that it always
// equals the store as this process sees it. It is a bounded working set:
// once it holds more than its budget, the keys not in use are dropped and
// read again when they are asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <windef.h>

#include "registry/namelist.h"
#include "registry/records.h"
#include "registry/store.h"

namespace qev::registry {

struct KeyNode {
    KeyRecord record;
    bool childrenLoaded = false;
    bool valuesLoaded = false;
    int64_t nextChildSeq = 0;
    int64_t nextValueSeq = 0;
    NameList<KeyRecord> children;
    NameList<ValueRecord> values;
    std::unordered_set<int64_t> nodesBelow;  // ids of the image's nodes for its subkeys
    size_t bytes = 0;                        // about what the node and its lists take
};

class Image {
public:
    explicit Image(Store& store) : store_(store) {}
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Forgets everything, after another process changed the store.
    void Drop();
    // Keeps the image within its budget: drops every key but the one the
    // last call used and the keys above it. Only between calls, when no
    // node is held.
    void Trim();
    // Gives the memory of what Trim dropped back to the system; for the
    // moments the program waits.
    void ReturnMemory();
    size_t Bytes() const { return bytes_; }

    // The node of key id; ERROR_KEY_DELETED when the key no longer exists.
    LONG Node(int64_t id, KeyNode*& node);
    LONG Children(KeyNode& node, NameList<KeyRecord>*& children);
    LONG Values(KeyNode& node, NameList<ValueRecord>*& values);

    // Follows names down from a key; ERROR_FILE_NOT_FOUND when one is missing.
    LONG Walk(KeyNode& from, const std::vector<std::u16string_view>& names, KeyNode*& found);
    LONG Child(KeyNode& parent, std::u16string_view name, KeyNode*& child);
    // Creates the subkey, which must not exist yet.
    LONG CreateChild(KeyNode& parent, std::u16string_view name, KeyNode*& child);
    // Removes the subkey with everything below it.
    LONG DeleteChild(KeyNode& parent, std::u16string_view name);

    LONG SetValue(KeyNode& node, std::u16string_view name, uint32_t type, const BYTE* data, size_t size);
    LONG DeleteValue(KeyNode& node, std::u16string_view name);

private:
    KeyNode& Adopt(const KeyRecord& record);
    void Forget(int64_t id);
    void Grow(KeyNode& node, size_t bytes);
    void Shrink(KeyNode& node, size_t bytes);

    Store& store_;
    std::unordered_map<int64_t, std::unique_ptr<KeyNode>> nodes_;
    size_t bytes_ = 0;     // the sum of the nodes' bytes
    int64_t lastUsed_ = 0; // the key the last lookup found
    bool trimmed_ = false; // Trim dropped keys since memory was last returned
};

}  // namespace qev::registry
