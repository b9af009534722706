// The handle table every kind of platform handle is kept in: live handles
// find their object, stale, foreign and wrong-kind ones are refused, slots
// come back with a new generation, and a full table says so.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "crt/handletable.h"

namespace {

// Drives the table through a deliberately tiny encoding, so that running out of slots and wrapping
// the generation take only a few inserts. The encoding packs slot, generation and kind into a
// pointer-sized value and unpacks it again, while the table decides whether the decoded parts name
// a live entry. Refused lookups reach this shared counter through the encoding's hook, so a test
// that checks it must zero it first. The two template parameters select the reuse order and how
// many slots must exist before a freed one is used again.
int refusals = 0;

// A small encoding to reach the edges: bit 0 free, 3 slot bits, 2
// generation bits, 2 kind bits, a tag above them.
template <bool kOldestFirst, std::size_t kWait>
struct SmallEncoding {
    using Handle = void*;
    static constexpr std::size_t kFirstSlot = 1;
    // Counts the reserved slot 0, so seven objects fit at once.
    static constexpr std::size_t kMaxSlots = 8;
    static constexpr std::uint32_t kMaxGeneration = 3;
    static constexpr std::size_t kSlotsBeforeReuse = kWait;
    static constexpr bool kReuseOldestFirst = kOldestFirst;
    static constexpr std::uintptr_t kTag = 0x500;
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned kind)
    {
        // Nothing is masked, so a part beyond its range would spill into its neighbour. Slot 1,
        // generation 1, kind 1 gives 0x500 | 0x40 | 0x10 | 0x2 = 0x552.
        return kTag | (std::uintptr_t(kind) << 6) | (std::uintptr_t(generation) << 4) | (slot << 1);
    }
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
    {
        // Checks only the tag and bit 0. Slot 0 or a stale generation still decodes, and the table
        // itself has to refuse it.
        if ((value & ~std::uintptr_t(0xFF)) != kTag || (value & 1))
            return false;
        slot = (value >> 1) & 7;
        generation = (value >> 4) & 3;
        kind = unsigned(value >> 6) & 3;
        return true;
    }
    static void Refuse() { ++refusals; }
};

using Table = qev::crt::HandleTable<std::shared_ptr<std::string>, SmallEncoding<false, 0>>;

void* Value(std::uintptr_t v) { return reinterpret_cast<void*>(v); }

TEST(HandleTableTest, LiveHandlesFindTheirObjectAndOthersAreRefused)
{
    Table table;
    void* a = table.Insert(std::make_shared<std::string>("a"), 1);
    void* b = table.Insert(std::make_shared<std::string>("b"), 2);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    for (void* h : {a, b})
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(h) & 1, 0u) << "bit 0 stays free";
    ASSERT_TRUE(table.Find(a));
    EXPECT_EQ(**table.Find(a), "a");
    EXPECT_EQ(**table.Find(b, 2), "b");
    refusals = 0;
    // Each entry spoils one part of a handle. With a in generation 1 and kind 1, flipping both
    // kind bits gives kind 2, and flipping both generation bits gives generation 2.
    const struct {
        const char* what;
        void* handle;
        unsigned kind;
    } refused[] = {
        {"null", nullptr, Table::kAnyKind},
        {"the wrong kind", a, 2},
        {"another kind's bits", Value(reinterpret_cast<std::uintptr_t>(a) ^ (3u << 6)), Table::kAnyKind},
        {"bit 0 set", Value(reinterpret_cast<std::uintptr_t>(a) | 1), Table::kAnyKind},
        {"another tag", Value(reinterpret_cast<std::uintptr_t>(a) ^ 0x100), Table::kAnyKind},
        {"a slot never handed out", Value(SmallEncoding<false, 0>::Encode(5, 1, 0)), Table::kAnyKind},
        {"the reserved slot", Value(SmallEncoding<false, 0>::Encode(0, 1, 0)), Table::kAnyKind},
        {"another generation", Value(reinterpret_cast<std::uintptr_t>(a) ^ (3u << 4)), Table::kAnyKind},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(table.Find(c.handle, c.kind), nullptr) << c.what;
        EXPECT_EQ(table.Peek(c.handle, c.kind), nullptr) << c.what;
    }
    EXPECT_EQ(refusals, int(std::size(refused)));  // Find reports, Peek does not
}

TEST(HandleTableTest, ARemovedHandleStaysStaleWhenItsSlotComesBack)
{
    Table table;
    void* first = table.Insert(std::make_shared<std::string>("first"));
    std::shared_ptr<std::string> taken = table.Remove(first);
    ASSERT_TRUE(taken);
    EXPECT_EQ(*taken, "first");
    refusals = 0;
    // The value moved out with the first removal, so a second one yields an empty pointer and
    // counts as a refusal.
    EXPECT_EQ(table.Remove(first), nullptr);
    EXPECT_EQ(refusals, 1);
    // The slot is reused with generations 2, 3, then 1 again, never 0.
    std::set<void*> seen{first};
    void* handle = first;
    for (int i = 0; i < 2; ++i) {
        handle = table.Insert(std::make_shared<std::string>("next"));
        EXPECT_TRUE(seen.insert(handle).second);
        EXPECT_EQ(table.Find(first), nullptr);
        // Emptying the slot each round makes the next insert take the same slot with the next
        // generation.
        table.Remove(handle);
    }
    // With two generation bits and 0 skipped, the fourth use of a slot repeats the first handle
    // value, so staleness is only detected within that cycle.
    EXPECT_EQ(table.Insert(std::make_shared<std::string>("wrapped")), first);
}

TEST(HandleTableTest, AFullTableAnswersNullAndFreedSlotsReturnInTheirOrder)
{
    Table newest;
    std::vector<void*> handles;
    for (std::size_t i = 1; i < 8; ++i)
        handles.push_back(newest.Insert(std::make_shared<std::string>(std::to_string(i))));
    EXPECT_EQ(newest.Insert(std::make_shared<std::string>("one too many")), nullptr);
    newest.Remove(handles[1]);
    newest.Remove(handles[4]);
    void* again = newest.Insert(std::make_shared<std::string>("again"));
    // 0xE masks out all but the three slot bits, since the generation differs after reuse.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(again) & 0xE, reinterpret_cast<std::uintptr_t>(handles[4]) & 0xE)
        << "newest freed first";

    // Oldest first, and only once four slots exist (the reserved one counts).
    qev::crt::HandleTable<int, SmallEncoding<true, 4>> oldest;
    auto slotOf = [](void* h) { return reinterpret_cast<std::uintptr_t>(h) & 0xE; };
    void* x = oldest.Insert(1);
    oldest.Remove(x);
    void* y = oldest.Insert(2);
    EXPECT_NE(slotOf(y), slotOf(x)) << "no reuse yet";
    void* z = oldest.Insert(3);
    // Slot 0 and those of x, y and z make four, so the slot of x, free since the start, is now
    // taken.
    EXPECT_EQ(slotOf(oldest.Insert(4)), slotOf(x)) << "four slots: reused";
    oldest.Remove(z);
    oldest.Remove(y);
    EXPECT_EQ(slotOf(oldest.Insert(5)), slotOf(z)) << "the oldest freed first";
}

TEST(HandleTableTest, ForEachVisitsTheLiveAndClearMakesEveryHandleStale)
{
    qev::crt::HandleTable<std::unique_ptr<int>, SmallEncoding<false, 0>> table;
    void* a = table.Insert(std::make_unique<int>(1));
    void* b = table.Insert(std::make_unique<int>(2), 3);
    table.Insert(std::make_unique<int>(3));
    table.Remove(table.Find(a) ? a : nullptr);
    int sum = 0;
    std::vector<void*> visited;
    table.ForEach([&](void* handle, std::unique_ptr<int>& value) {
        sum += *value;
        visited.push_back(handle);
    });
    // The entry holding 1 is gone, leaving 2 + 3.
    EXPECT_EQ(sum, 5);
    ASSERT_EQ(visited.size(), 2u);
    // The visit runs in slot order, so b comes before the later insert.
    EXPECT_EQ(visited[0], b);
    table.Clear();
    EXPECT_EQ(table.Peek(b), nullptr);
    int left = 0;
    table.ForEach([&](void*, std::unique_ptr<int>&) { ++left; });
    EXPECT_EQ(left, 0);
}

}  // namespace
