// Program memory from a fixture meminfo, and the object store's size.
#include <cstdio>
#include <string>

#include <sys/statvfs.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

// Checks the memory figures reported for made-up meminfo texts, and the store size against the
// real volume. Status() writes the text into a temporary proc folder, starts the device on that
// folder and asks for the figures, so each case runs on a fresh start. The store test needs no
// fixture text: it compares with statvfs on the device folder.
class MemoryTest : public qev::test::DeviceTest {
protected:
    // An empty meminfo removes the file instead of writing an empty one; the folder is shared by
    // the cases of a test, so the previous case's file would otherwise still be read.
    MEMORYSTATUS Status(const std::string& meminfo, const std::string& status = "VmSize:\t  1024 kB\n")
    {
        std::string path = proc_.Path() + "/meminfo";
        if (meminfo.empty())
            std::remove(path.c_str());
        else
            qev::test::WriteFile(path, meminfo);
        qev::test::WriteFile(proc_.Path() + "/self/status", status);
        qev::device::Options options;
        options.procDir = proc_.Path();
        StartDevice(options);
        MEMORYSTATUS memory{};
        GlobalMemoryStatus(&memory);
        return memory;
    }

    qev::test::TempDir proc_;
};

constexpr DWORD kMiB = 1024 * 1024;
constexpr DWORD kFull = 0xFFFFFFFF;

TEST_F(MemoryTest, PhysicalMemoryAndSwapFromMeminfo)
{
    // Load is the used share in whole per cent, rounded down: 16 of 64 MiB available gives 75, and
    // 1 of 32 GiB gives 96, not 97. The page file figures are memory plus swap, so 64 + 32 = 96
    // MiB in total and 16 + 32 = 48 available. With 3 GiB of memory and 2 of swap the total of 5
    // GiB saturates, and the 3 GiB available become 3/5 of kFull.
    const struct {
        const char* what;
        std::string meminfo;
        DWORD totalPhys, availPhys, load, totalPage, availPage;
    } cases[] = {
        {"a small device",
         "MemTotal:          65536 kB\nMemFree:            1024 kB\nMemAvailable:      16384 kB\n"
         "SwapTotal:         32768 kB\nSwapFree:          32768 kB\n",
         64 * kMiB, 16 * kMiB, 75, 96 * kMiB, 48 * kMiB},
        {"an old kernel without MemAvailable",
         "MemTotal: 4096 kB\nMemFree: 1024 kB\nBuffers: 512 kB\nCached: 512 kB\n",
         4 * kMiB, 2 * kMiB, 50, 4 * kMiB, 2 * kMiB},
        // Above 4 GiB the total saturates and the available amount shrinks
        // by the same factor, so free / total stays the host's proportion.
        {"32 GiB with 1 GiB available keeps its 1/32",
         "MemTotal: 33554432 kB\nMemAvailable: 1048576 kB\nSwapTotal: 0 kB\nSwapFree: 0 kB\n",
         kFull, kFull / 32, 96, kFull, kFull / 32},
        {"8 GiB half available keeps its half",
         "MemTotal: 8388608 kB\nMemAvailable: 4194304 kB\nSwapTotal: 8388608 kB\nSwapFree: 0 kB\n",
         kFull, kFull / 2, 50, kFull, kFull / 4},
        {"3 GiB fits, the page file with 2 GiB of swap does not",
         "MemTotal: 3145728 kB\nMemAvailable: 1048576 kB\nSwapTotal: 2097152 kB\nSwapFree: 2097152 kB\n",
         3072 * kMiB, 1024 * kMiB, 66, kFull, DWORD(kFull * 3ull / 5)},
        {"all of 16 GiB available is all of the saturated total",
         "MemTotal: 16777216 kB\nMemAvailable: 16777216 kB\n",
         kFull, kFull, 0, kFull, kFull},
        {"an available amount above the total is cut to it",
         "MemTotal: 1024 kB\nMemAvailable: 2048 kB\nSwapTotal: 10 kB\nSwapFree: 20 kB\n",
         kMiB, kMiB, 0, kMiB + 10240, kMiB + 10240},
        {"no meminfo at all", "", 0, 0, 0, 0, 0},
        {"lines that are no numbers are skipped", "MemTotal: lots\nMemAvailable: 8 kB\n", 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        MEMORYSTATUS memory = Status(c.meminfo);
        EXPECT_EQ(memory.dwLength, sizeof(MEMORYSTATUS)) << c.what;
        EXPECT_EQ(memory.dwTotalPhys, c.totalPhys) << c.what;
        EXPECT_EQ(memory.dwAvailPhys, c.availPhys) << c.what;
        EXPECT_EQ(memory.dwMemoryLoad, c.load) << c.what;
        EXPECT_EQ(memory.dwTotalPageFile, c.totalPage) << c.what;
        EXPECT_EQ(memory.dwAvailPageFile, c.availPage) << c.what;
        EXPECT_EQ(memory.dwTotalVirtual, kFull) << c.what;  // a 64-bit address space
    }
    GlobalMemoryStatus(nullptr);  // nothing to fill, and no crash
}

TEST_F(MemoryTest, TheStoreIsTheDeviceFoldersVolume)
{
    STORE_INFORMATION store{};
    ASSERT_TRUE(GetStoreInformation(&store));
    struct statvfs volume;
    ASSERT_EQ(statvfs(DeviceDir().c_str(), &volume), 0);
    // f_blocks counts in units of f_frsize, and the product is taken in 64 bits because a volume
    // easily exceeds a DWORD.
    ULONGLONG total = ULONGLONG(volume.f_blocks) * volume.f_frsize;
    EXPECT_EQ(store.dwStoreSize, total > kFull ? kFull : DWORD(total));
    // Only a bound, since free space can change between two readings.
    EXPECT_LE(store.dwFreeSize, store.dwStoreSize);
    SetLastError(0);
    EXPECT_FALSE(GetStoreInformation(nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

}  // namespace
