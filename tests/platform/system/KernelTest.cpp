// The clock, local memory and the last-error value.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>
#include <windows.h>

#include "system/system.h"

namespace {

// Checks the tick count, local memory blocks and the last-error value straight through the API,
// without a device fixture. A clock hook stays in place until it is replaced, so the test that
// sets one also restores the host's clock.
TEST(KernelTest, TickCountComesFromTheClockHook)
{
    DWORD virtualTime = 1000;
    // The hook reads virtualTime by reference, so it must be gone before this scope ends.
    qev::system::SetClock([&] { return virtualTime; });
    EXPECT_EQ(GetTickCount(), 1000u);
    virtualTime += 500;
    EXPECT_EQ(GetTickCount(), 1500u);
    qev::system::SetClock({});
    // The host's monotonic clock again: its milliseconds, read between two
    // readings of that clock.
    auto hostTicks = [] {
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
    };
    DWORD before = hostTicks();
    DWORD ticks = GetTickCount();
    DWORD after = hostTicks();
    // Unsigned differences survive a wrap of the 32-bit count: before 0xFFFFFFFE, ticks 1 and
    // after 3 give 3 <= 5. A tick earlier than before becomes a huge number and fails.
    EXPECT_LE(ticks - before, after - before);
}

TEST(KernelTest, LocalAllocZeroesWhenAskedAndKnowsItsSize)
{
    auto* block = static_cast<unsigned char*>(LocalAlloc(LPTR, 4096));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(block[i], 0);
    EXPECT_EQ(LocalSize(block), 4096u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(std::max_align_t), 0u);
    EXPECT_EQ(LocalFree(block), nullptr);
    HLOCAL empty = LocalAlloc(LMEM_FIXED, 0);
    EXPECT_NE(empty, nullptr);
    EXPECT_EQ(LocalSize(empty), 0u);
    EXPECT_EQ(LocalSize(nullptr), 0u);
    EXPECT_EQ(LocalFree(empty), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(KernelTest, LastErrorIsPerThread)
{
    SetLastError(ERROR_MORE_DATA);
    std::thread([] {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        SetLastError(ERROR_INVALID_HANDLE);
    }).join();
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
}

}  // namespace
