// The subkeys or values of one key in the image: kept in creation order for
// enumeration by index, and found by name through a hash index.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "registry/names.h"

namespace qev::registry {

// T carries its name in a member `name`. Removal leaves a hole that the next
// access by index closes, so that removing many entries in a row costs one
// pass instead of one per entry.
template <typename T>
class NameList {
public:
    NameList() : index_(0, Hash{this}, Equal{this}) {}
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;

    size_t Size()
    {
        Compact();
        return items_.size();
    }

    T& At(size_t position)
    {
        Compact();
        return items_[position];
    }

    T* Find(std::u16string_view name) { return Find(name, HashFolded(name)); }

    // A name's hash, worked out once, serves both the look-up that misses
    // and the addition that follows it.
    T* Find(std::u16string_view name, size_t hash)
    {
        auto found = index_.find(Hashed{name, hash});
        return found == index_.end() ? nullptr : &items_[*found];
    }

    T& Add(T item)
    {
        size_t hash = HashFolded(item.name);
        return Add(std::move(item), hash);
    }

    T& Add(T item, size_t hash)
    {
        items_.push_back(std::move(item));
        hashes_.push_back(hash);
        index_.insert(static_cast<uint32_t>(items_.size() - 1));
        return items_.back();
    }

    void Remove(std::u16string_view name)
    {
        auto found = index_.find(Hashed{name, HashFolded(name)});
        if (found == index_.end())
            return;
        holes_.push_back(*found);
        index_.erase(found);
    }

    void Clear()
    {
        index_.clear();
        items_.clear();
        hashes_.clear();
        holes_.clear();
    }

    // Visits every entry in creation order.
    template <typename F>
    void ForEach(F visit)
    {
        Compact();
        for (T& item : items_)
            visit(item);
    }

private:
    struct Hashed {
        std::u16string_view name;
        size_t hash;
    };
    struct Hash {
        NameList* list;
        using is_transparent = void;
        size_t operator()(uint32_t position) const { return list->hashes_[position]; }
        size_t operator()(const Hashed& key) const { return key.hash; }
    };
    struct Equal {
        NameList* list;
        using is_transparent = void;
        std::u16string_view Name(uint32_t position) const { return list->items_[position].name; }
        std::u16string_view Name(const Hashed& key) const { return key.name; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const { return SameName(Name(a), Name(b)); }
    };

    void Compact()
    {
        if (holes_.empty())
            return;
        std::vector<bool> removed(items_.size());
        for (uint32_t hole : holes_)
            removed[hole] = true;
        size_t kept = 0;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (removed[i])
                continue;
            if (kept != i) {
                items_[kept] = std::move(items_[i]);
                hashes_[kept] = hashes_[i];
            }
            ++kept;
        }
        items_.resize(kept);
        hashes_.resize(kept);
        holes_.clear();
        index_.clear();
        for (uint32_t i = 0; i < items_.size(); ++i)
            index_.insert(i);
    }

    std::vector<T> items_;
    std::vector<size_t> hashes_;  // each item's folded-name hash, by position
    std::unordered_set<uint32_t, Hash, Equal> index_;
    std::vector<uint32_t> holes_;
};

}  // namespace qev::registry
