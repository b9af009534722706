#include "registry/image.h"

#include <malloc.h>

#include <winerror.h>

namespace qev::registry {

namespace {

// What the image may hold before it drops the keys not in use: enough for
// the keys a window shows and a walk through the tree, far below what a
// registry of millions of values would take.
constexpr size_t kBudgetBytes = size_t(8) << 20;
// Bookkeeping of a record beside its name and data: the strings, the list
// and its hash index.
constexpr size_t kRecordOverhead = 96;
constexpr size_t kNodeOverhead = sizeof(KeyNode) + 128;

size_t Footprint(const KeyRecord& key)
{
    return kRecordOverhead + key.name.size() * sizeof(char16_t);
}

size_t Footprint(const ValueRecord& value)
{
    return kRecordOverhead + value.name.size() * sizeof(char16_t) + value.data.size();
}

}  // namespace

void Image::Drop()
{
    nodes_.clear();
    bytes_ = 0;
}

void Image::Grow(KeyNode& node, size_t bytes)
{
    node.bytes += bytes;
    bytes_ += bytes;
}

void Image::Shrink(KeyNode& node, size_t bytes)
{
    bytes = bytes < node.bytes ? bytes : node.bytes;
    node.bytes -= bytes;
    bytes_ -= bytes < bytes_ ? bytes : bytes_;
}

void Image::Trim()
{
    if (bytes_ <= kBudgetBytes)
        return;
    std::unordered_map<int64_t, std::unique_ptr<KeyNode>> kept;
    for (int64_t id = lastUsed_; id;) {
        auto found = nodes_.find(id);
        if (found == nodes_.end())
            break;
        id = found->second->record.parent;
        kept.emplace(found->first, std::move(found->second));
    }
    nodes_.clear();
    nodes_.swap(kept);
    bytes_ = 0;
    for (auto& [id, node] : nodes_) {
        for (auto below = node->nodesBelow.begin(); below != node->nodesBelow.end();)
            below = nodes_.count(*below) ? std::next(below) : node->nodesBelow.erase(below);
        bytes_ += node->bytes;
    }
    trimmed_ = true;
}

void Image::ReturnMemory()
{
    // What was dropped goes back to the system, so that the footprint
    // returns after a walk through a large registry; once the walk is
    // over, since giving it back costs time.
    if (trimmed_)
        malloc_trim(0);
    trimmed_ = false;
}

// Every node's parent is in the image too, so that deleting a key can find
// every node below it through nodesBelow.
LONG Image::Node(int64_t id, KeyNode*& node)
{
    node = nullptr;
    if (auto found = nodes_.find(id); found != nodes_.end()) {
        node = found->second.get();
        lastUsed_ = id;
        return ERROR_SUCCESS;
    }
    KeyRecord record;
    bool exists = false;
    LONG error = store_.ReadKey(id, record, exists);
    if (error != ERROR_SUCCESS)
        return error;
    if (!exists)
        return ERROR_KEY_DELETED;
    if (record.parent) {
        KeyNode* parent = nullptr;
        error = Node(record.parent, parent);
        if (error != ERROR_SUCCESS)
            return error;
    }
    node = &Adopt(record);
    lastUsed_ = id;
    return ERROR_SUCCESS;
}

KeyNode& Image::Adopt(const KeyRecord& record)
{
    auto& slot = nodes_[record.id];
    if (!slot) {
        slot = std::make_unique<KeyNode>();
        slot->record = record;
        Grow(*slot, kNodeOverhead + Footprint(record));
        if (auto parent = nodes_.find(record.parent); parent != nodes_.end())
            parent->second->nodesBelow.insert(record.id);
    }
    return *slot;
}

void Image::Forget(int64_t id)
{
    auto found = nodes_.find(id);
    if (found == nodes_.end())
        return;
    std::unique_ptr<KeyNode> node = std::move(found->second);
    nodes_.erase(found);
    Shrink(*node, node->bytes);
    if (auto parent = nodes_.find(node->record.parent); parent != nodes_.end())
        parent->second->nodesBelow.erase(id);
    std::vector<int64_t> below(node->nodesBelow.begin(), node->nodesBelow.end());
    for (int64_t child : below)
        Forget(child);
}

namespace {

// Reads a key's subkeys or values into its list once; nextSeq follows the
// last one read, so that what is added later comes after it.
template <typename T, typename Read>
LONG LoadOnce(NameList<T>& list, bool& loaded, int64_t& nextSeq, size_t& bytes, Read read)
{
    bytes = 0;
    if (loaded)
        return ERROR_SUCCESS;
    list.Clear();
    LONG error = read([&](T&& item) {
        nextSeq = item.seq + 1;
        bytes += Footprint(item);
        list.Add(std::move(item));
    });
    if (error != ERROR_SUCCESS) {
        list.Clear();
        bytes = 0;
        return error;
    }
    loaded = true;
    return ERROR_SUCCESS;
}

// The named entry of a list that loaded (loaded is the load's result;
// list is read only after the load set it).
template <typename T>
LONG FindExisting(LONG loaded, NameList<T>* const& list, std::u16string_view name, T*& item)
{
    item = nullptr;
    if (loaded != ERROR_SUCCESS)
        return loaded;
    item = list->Find(name);
    return item ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace

LONG Image::Children(KeyNode& node, NameList<KeyRecord>*& children)
{
    children = &node.children;
    size_t bytes = 0;
    LONG error = LoadOnce(node.children, node.childrenLoaded, node.nextChildSeq, bytes,
                          [&](auto add) { return store_.ReadChildren(node.record.id, add); });
    Grow(node, bytes);
    return error;
}

LONG Image::Values(KeyNode& node, NameList<ValueRecord>*& values)
{
    values = &node.values;
    size_t bytes = 0;
    LONG error = LoadOnce(node.values, node.valuesLoaded, node.nextValueSeq, bytes,
                          [&](auto add) { return store_.ReadValues(node.record.id, add); });
    Grow(node, bytes);
    return error;
}

LONG Image::Child(KeyNode& parent, std::u16string_view name, KeyNode*& child)
{
    child = nullptr;
    NameList<KeyRecord>* children = nullptr;
    KeyRecord* record = nullptr;
    LONG error = FindExisting(Children(parent, children), children, name, record);
    // The listed record already holds all that a node needs, so no ReadKey call is made here.
    if (error == ERROR_SUCCESS)
        child = &Adopt(*record);
    return error;
}

LONG Image::Walk(KeyNode& from, const std::vector<std::u16string_view>& names, KeyNode*& found)
{
    found = &from;
    for (std::u16string_view name : names) {
        // Child clears its output before searching, so found is null after a failure. Passing
        // found as both source and output works because the parent is bound as a reference to the
        // node, not to the pointer. An empty names list yields from itself.
        LONG error = Child(*found, name, found);
        if (error != ERROR_SUCCESS)
            return error;
    }
    return ERROR_SUCCESS;
}

LONG Image::CreateChild(KeyNode& parent, std::u16string_view name, KeyNode*& child)
{
    child = nullptr;
    NameList<KeyRecord>* children = nullptr;
    LONG error = Children(parent, children);
    if (error != ERROR_SUCCESS)
        return error;
    KeyRecord record;
    record.name = name;
    record.parent = parent.record.id;
    record.seq = parent.nextChildSeq;
    error = store_.InsertKey(record.parent, name, record.seq, record.id);
    if (error != ERROR_SUCCESS)
        return error;
    ++parent.nextChildSeq;
    Grow(parent, Footprint(record));
    children->Add(record);
    child = &Adopt(record);
    // A key just made has nothing below it: nothing to read.
    child->childrenLoaded = true;
    child->valuesLoaded = true;
    return ERROR_SUCCESS;
}

LONG Image::DeleteChild(KeyNode& parent, std::u16string_view name)
{
    NameList<KeyRecord>* children = nullptr;
    KeyRecord* record = nullptr;
    LONG error = FindExisting(Children(parent, children), children, name, record);
    if (error != ERROR_SUCCESS)
        return error;
    int64_t id = record->id;
    error = store_.DeleteTree(id);
    if (error != ERROR_SUCCESS)
        return error;
    Forget(id);
    Shrink(parent, Footprint(*record));
    children->Remove(name);
    return ERROR_SUCCESS;
}

LONG Image::SetValue(KeyNode& node, std::u16string_view name, uint32_t type, const BYTE* data, size_t size)
{
    NameList<ValueRecord>* values = nullptr;
    LONG error = Values(node, values);
    if (error != ERROR_SUCCESS)
        return error;
    size_t hash = HashFolded(name);
    ValueRecord* existing = values->Find(name, hash);
    ValueRecord record;
    record.type = type;
    record.data.assign(reinterpret_cast<const char*>(data), size);
    if (existing) {
        record.seq = existing->seq;
        error = store_.UpdateValue(node.record.id, record);
        if (error == ERROR_SUCCESS) {
            Shrink(node, existing->data.size());
            Grow(node, record.data.size());
            existing->type = type;
            existing->data = std::move(record.data);
        }
        return error;
    }
    record.name = name;
    record.seq = node.nextValueSeq;
    error = store_.InsertValue(node.record.id, record);
    if (error != ERROR_SUCCESS)
        return error;
    ++node.nextValueSeq;
    Grow(node, Footprint(record));
    values->Add(std::move(record), hash);
    return ERROR_SUCCESS;
}

LONG Image::DeleteValue(KeyNode& node, std::u16string_view name)
{
    NameList<ValueRecord>* values = nullptr;
    ValueRecord* existing = nullptr;
    LONG error = FindExisting(Values(node, values), values, name, existing);
    if (error != ERROR_SUCCESS)
        return error;
    error = store_.DeleteValue(node.record.id, existing->seq);
    if (error == ERROR_SUCCESS) {
        Shrink(node, Footprint(*existing));
        values->Remove(name);
    }
    return error;
}

}  // namespace qev::registry
