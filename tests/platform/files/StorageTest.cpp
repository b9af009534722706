// Storage cards in the root listing (from a fixture mount table) and the
// free space of a volume.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <sys/statvfs.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"
#include "system/system.h"

namespace {

using qev::test::U16;
using qev::test::U8;

constexpr DWORD kCard = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

// A mount table in the host's form: the system's own partitions, /tmp a
// block device's file system at the top level, and a USB stick below
// /media that the test's host does not have.
const char kMounts[] =
    "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
    "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
    "30 28 254:1 / /boot rw - ext4 /dev/vda1 rw\n"
    "40 28 8:17 / /tmp rw,nosuid - vfat /dev/sdb1 rw\n"
    "41 28 254:0 /usr /usr ro,relatime - ext4 /dev/vda rw\n"
    "43 28 8:33 / /media/nobody/no-such-stick rw - vfat /dev/sdc1 rw\n";

class StorageTest : public qev::test::DeviceTest {
protected:
    void StartWith(const std::string& table, const std::string& cards = "")
    {
        if (!table.empty())
            qev::test::WriteFile(proc_.Path() + "/self/mountinfo", table);
        qev::device::Options options;
        options.procDir = proc_.Path();
        options.cards = cards;
        StartDevice(options);
    }

    // The card bits of each folder the root listing names.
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

    // A folder of the test's own to name as a card.
    std::string Folder(const std::string& path)
    {
        std::string folder = cardsDir_.Path() + "/" + path;
        std::filesystem::create_directories(folder);
        return folder;
    }

    qev::test::TempDir proc_;
    qev::test::TempDir cardsDir_;
};

// No folder right under the root is a card: /boot and a top-level block
// device are the host's own, and a card the host does not have is none.
TEST_F(StorageTest, TheRootsOwnFoldersAreNoCards)
{
    StartWith(kMounts);
    for (const WCHAR* pattern : {u"\\*", u"\\*.*"}) {
        std::map<std::string, DWORD> folders = RootFolders(pattern);
        for (const char* name : {"tmp", "boot", "usr", "proc", "dev", "etc"}) {
            if (std::filesystem::is_directory(std::string("/") + name)) {
                ASSERT_TRUE(folders.count(name)) << name;
                EXPECT_EQ(folders[name], DWORD(FILE_ATTRIBUTE_DIRECTORY)) << name;
            }
        }
        EXPECT_FALSE(folders.count("no-such-stick"));
        EXPECT_FALSE(folders.count("."));
        EXPECT_FALSE(folders.count(".."));
    }
    EXPECT_EQ(GetFileAttributesW(u"\\tmp") & kCard, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(u"\\") & kCard, DWORD(FILE_ATTRIBUTE_DIRECTORY));
}

// Named cards sit in the root under their folders' last names (numbered
// when two share one), and device paths below a card's name lead into its
// folder; the system partitions and folders that are not there are none.
TEST_F(StorageTest, NamedCardsAppearInTheRootAndTheirPathsLeadIntoThem)
{
    std::string stick = Folder("media/STICK");
    std::string other = Folder("mnt/stick");
    std::string spaced = Folder("run/Photos Card");
    std::string tmp = Folder("x/tmp");
    StartWith(kMounts, stick + ":" + other + "/:" + spaced + ":/:/boot:/boot/efi:" + cardsDir_.Path() + "/gone:" + tmp);
    std::map<std::string, DWORD> folders = RootFolders(u"\\*");
    for (const char* card : {"STICK", "stick2", "Photos Card", "tmp"})
        EXPECT_EQ(folders[card], kCard) << card;
    EXPECT_FALSE(folders.count("gone"));
    EXPECT_FALSE(folders.count("stick"));
    EXPECT_EQ(RootFolders(u"\\st*").size(), 2u);

    const struct {
        const WCHAR* path;
        std::string host;
    } cases[] = {
        {u"\\STICK\\a.reg", stick + "/a.reg"},
        {u"\\stick\\b.reg", stick + "/b.reg"},
        {u"\\stick2\\c.reg", other + "/c.reg"},
        {u"\\Photos Card\\sub\\d.reg", spaced + "/sub/d.reg"},
        {u"\\tmp\\e.reg", tmp + "/e.reg"},  // the card hides the host's /tmp
        {u"\\STICKS\\f.reg", "/STICKS/f.reg"},
    };
    std::filesystem::create_directories(spaced + "/sub");
    for (const auto& c : cases)
        EXPECT_EQ(qev::system::HostPath(c.path), c.host) << U8(c.path);
    FILE* file = _wfopen(u"\\stick2\\c.reg", u"wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(std::filesystem::exists(other + "/c.reg"));

    EXPECT_EQ(GetFileAttributesW(u"\\STICK"), kCard);
    EXPECT_EQ(GetFileAttributesW(u"\\boot") & kCard, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    ULARGE_INTEGER available{}, total{}, free{};
    EXPECT_TRUE(GetDiskFreeSpaceExW(u"\\Photos Card", &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
}

// The variable names the cards when the device's options do not.
TEST_F(StorageTest, QevDeviceCardsNamesTheCards)
{
    std::string card = Folder("SD");
    setenv("QEV_DEVICE_CARDS", card.c_str(), 1);
    StartWith(kMounts);
    unsetenv("QEV_DEVICE_CARDS");
    EXPECT_EQ(RootFolders(u"\\SD")["SD"], kCard);
    EXPECT_EQ(qev::system::HostPath(u"\\SD\\x"), card + "/x");
}

// A fixture of volume sizes answers the store and free-space queries for
// its folders, so that they are the same on every host; a store above
// 4 GB saturates with its free part in the same proportion.
TEST_F(StorageTest, AVolumeFixtureGivesFixedSizes)
{
    std::string card = Folder("Storage Card");
    std::string volumes = cardsDir_.Path() + "/volumes";
    qev::test::WriteFile(volumes, "17179869184 8589934592 4294967296 " + DeviceDir() +
                                      "\n1073741824 536870912 268435456 " + card + "\n");
    qev::device::Options options;
    options.procDir = proc_.Path();
    options.cards = card;
    options.volumes = volumes;
    StartDevice(options);
    ULARGE_INTEGER available{}, total{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"\\Storage Card", &available, &total, &free));
    EXPECT_EQ(total.QuadPart, 1073741824u);
    EXPECT_EQ(free.QuadPart, 536870912u);
    EXPECT_EQ(available.QuadPart, 268435456u);
    STORE_INFORMATION store{};
    ASSERT_TRUE(GetStoreInformation(&store));
    EXPECT_EQ(store.dwStoreSize, 0xFFFFFFFFu);
    EXPECT_EQ(store.dwFreeSize, 0xFFFFFFFFu / 4);  // 4 of 16 GB available
    // A folder the fixture does not name is the host's own.
    EXPECT_TRUE(GetDiskFreeSpaceExW(u"\\", nullptr, &total, nullptr));
    EXPECT_NE(total.QuadPart, 1073741824u);
}

TEST_F(StorageTest, WithoutAMountTableThereAreNoCards)
{
    StartWith("");  // the fixture /proc has no mount table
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
