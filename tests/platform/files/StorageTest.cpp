// Storage cards in the root listing (from a fixture mount table) and the
// free space of a volume.
#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include <sys/statvfs.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

using qev::test::U16;
using qev::test::U8;

constexpr DWORD kCard = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

// A mount table in the host's form: /tmp is a card's file system, /usr a
// bind mount of the root's, /proc and /dev/shm anonymous ones.
const char kMounts[] =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "40 28 8:17 / /tmp rw,nosuid - vfat /dev/sdb1 rw\n"
    "41 28 254:0 /usr /usr ro,relatime - ext4 /dev/vda rw\n"
    "42 28 0:24 / /dev/shm rw - tmpfs tmpfs rw\n"
    "43 28 8:33 / /media/card rw - vfat /dev/sdc1 rw\n"
    "44 28 8:49 / /Storage\\040Card rw - vfat /dev/sdd1 rw\n";

class StorageTest : public qev::test::DeviceTest {
protected:
    void StartWithMounts(const std::string& table)
    {
        if (!table.empty())
            qev::test::WriteFile(proc_.Path() + "/self/mountinfo", table);
        qev::device::Options options;
        options.procDir = proc_.Path();
        StartDevice(options);
    }

    // The attributes of each top-level folder the root listing names.
    std::map<std::string, DWORD> RootFolders(const WCHAR* pattern)
    {
        std::map<std::string, DWORD> folders;
        WIN32_FIND_DATAW data;
        HANDLE search = FindFirstFileW(pattern, &data);
        EXPECT_NE(search, INVALID_HANDLE_VALUE);
        if (search == INVALID_HANDLE_VALUE)
            return folders;
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                folders[U8(data.cFileName)] = data.dwFileAttributes & kCard;
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return folders;
    }

    qev::test::TempDir proc_;
};

TEST_F(StorageTest, TheRootListsStorageCardsAsTemporaryFolders)
{
    StartWithMounts(kMounts);
    for (const WCHAR* pattern : {u"\\*", u"\\*.*"}) {
        std::map<std::string, DWORD> folders = RootFolders(pattern);
        EXPECT_EQ(folders["tmp"], kCard);
        const struct {
            const char* name;
            const char* why;
        } plain[] = {
            {"usr", "the root's own file system mounted again"},
            {"proc", "an anonymous file system"},
            {"dev", "only a folder below it is mounted"},
            {"etc", "no mount at all"},
        };
        for (const auto& c : plain) {
            ASSERT_TRUE(folders.count(c.name)) << c.name;
            EXPECT_EQ(folders[c.name], DWORD(FILE_ATTRIBUTE_DIRECTORY)) << c.name << ": " << c.why;
        }
        EXPECT_FALSE(folders.count("."));
        EXPECT_FALSE(folders.count(".."));
    }
    // Attributes by path agree with the listing.
    EXPECT_EQ(GetFileAttributesW(u"\\tmp") & kCard, kCard);
    EXPECT_EQ(GetFileAttributesW(u"\\usr") & kCard, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(u"\\") & kCard, DWORD(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(StorageTest, WithoutAMountTableFolderDevicesDecide)
{
    StartWithMounts("");  // the fixture /proc has no mount table
    std::map<std::string, DWORD> folders = RootFolders(u"\\*");
    EXPECT_EQ(folders["proc"], DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(folders["etc"], DWORD(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(StorageTest, FreeSpaceOfAVolume)
{
    std::u16string folder = U16(DeviceDir());
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(folder.c_str(), &available, &total, &free));
    struct statvfs volume;
    ASSERT_EQ(statvfs(DeviceDir().c_str(), &volume), 0);
    EXPECT_EQ(total.QuadPart, ULONGLONG(volume.f_blocks) * volume.f_frsize);
    EXPECT_LE(available.QuadPart, free.QuadPart);  // reserved blocks are free but not the caller's
    EXPECT_LE(free.QuadPart, total.QuadPart);
    EXPECT_GT(total.QuadPart, 0u);

    // Each count is optional, and no folder means the device's root.
    EXPECT_TRUE(GetDiskFreeSpaceExW(folder.c_str(), nullptr, &total, nullptr));
    EXPECT_TRUE(GetDiskFreeSpaceExW(nullptr, nullptr, &total, nullptr));
    ASSERT_EQ(statvfs("/", &volume), 0);
    EXPECT_EQ(total.QuadPart, ULONGLONG(volume.f_blocks) * volume.f_frsize);
    EXPECT_TRUE(GetDiskFreeSpaceExW(u"\\", nullptr, &total, nullptr));
    EXPECT_EQ(total.QuadPart, ULONGLONG(volume.f_blocks) * volume.f_frsize);

    std::string file = DeviceDir() + "/file.reg";
    qev::test::WriteFile(file, "x");
    const struct {
        std::u16string path;
        DWORD error;
    } cases[] = {
        {U16(DeviceDir() + "/none"), ERROR_PATH_NOT_FOUND},
        {U16(DeviceDir() + "/none/deeper"), ERROR_PATH_NOT_FOUND},
        {U16(file), ERROR_DIRECTORY},
        {u"", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        // A failure left behind by an earlier host call must not colour the answer.
        errno = EACCES;
        EXPECT_FALSE(GetDiskFreeSpaceExW(c.path.c_str(), &available, &total, &free)) << U8(c.path);
        EXPECT_EQ(GetLastError(), c.error) << U8(c.path);
    }
}

}  // namespace
