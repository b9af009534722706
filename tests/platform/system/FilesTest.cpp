// Device paths, streams by UTF-16 name, file attributes and the module path.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"
#include "crt/crt.h"
#include "system/system.h"

namespace {

// Its own name, so its cases stand apart from other suites' in CTest.
class FilesTest : public qev::test::DeviceTest {};
using qev::test::U16;
using qev::test::DevicePath;

// Reads by host path and in binary, so a test sees the exact bytes on disk. A file that cannot be
// opened reads as an empty string.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HostPathTest, DevicePathsStartAtTheHostRoot)
{
    // A leading backslash marks a device path, and then all its backslashes become slashes.
    // Anything else comes back unchanged, so the backslash in "relative\name" stays part of the
    // name.
    const struct {
        const WCHAR* path;
        const char* host;
    } cases[] = {
        {u"\\", "/"},
        {u"\\My Documents\\a.reg", "/My Documents/a.reg"},
        {u"\\Storage Card\\日本.reg", "/Storage Card/日本.reg"},
        {u"relative\\name", "relative\\name"},  // a host path keeps its characters
        {u"/tmp/x", "/tmp/x"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qev::system::HostPath(c.path), c.host);
    EXPECT_EQ(qev::system::HostPath(nullptr), "");
}

TEST_F(FilesTest, StreamsOpenByDevicePathAndUtf16Name)
{
    std::string host = DeviceDir() + "/レジストリ.reg";
    // The file is created through its device path and read back through the host path, which shows
    // that both name the same file.
    FILE* out = _wfopen(DevicePath(host).c_str(), u"wb");
    ASSERT_NE(out, nullptr);
    std::fputs("REGEDIT4\r\n", out);
    std::fclose(out);
    EXPECT_EQ(ReadAll(host), "REGEDIT4\r\n");

    // This time the host path itself is given in UTF-16; _wfopen takes either form.
    FILE* in = _wfopen(U16(host).c_str(), u"rt");  // Windows' text letter is accepted
    ASSERT_NE(in, nullptr);
    char line[32];
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    // Text mode does not shorten the line end: both \r and \n are still in the buffer.
    EXPECT_STREQ(line, "REGEDIT4\r\n");  // and the bytes stay as they are
    std::fclose(in);
}

// A host name that is no UTF-8 is listed with lone surrogates, and the
// listed name opens, reads its attributes and deletes that very file.
TEST_F(FilesTest, NamesThatAreNoUtf8AreListedAndOpenedAsThemselves)
{
    const std::string name = "latin1 \xE9t\xE9.reg";
    std::string host = DeviceDir() + "/" + name;
    std::ofstream(host, std::ios::binary) << "REGEDIT4\r\n";
    std::ofstream(DeviceDir() + "/latin1 \xEF\xBF\xBDt\xEF\xBF\xBD.reg", std::ios::binary) << "other";

    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW(DevicePath(DeviceDir() + "/latin1 ?t?.reg").c_str(), &data);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    std::vector<std::u16string> names;
    do
        names.push_back(data.cFileName);
    while (FindNextFileW(search, &data));
    FindClose(search);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(std::find(names.begin(), names.end(), std::u16string(u"latin1 \xDCE9t\xDCE9.reg")), names.end());

    std::u16string path = DevicePath(DeviceDir()) + u"\\latin1 \xDCE9t\xDCE9.reg";
    FILE* in = _wfopen(path.c_str(), u"rb");
    ASSERT_NE(in, nullptr);
    char line[32] = {};
    ASSERT_NE(std::fgets(line, sizeof line, in), nullptr);
    EXPECT_STREQ(line, "REGEDIT4\r\n");
    std::fclose(in);
    EXPECT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(DeleteFileW(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(host));
    EXPECT_EQ(ReadAll(DeviceDir() + "/latin1 \xEF\xBF\xBDt\xEF\xBF\xBD.reg"), "other");
}

TEST_F(FilesTest, StreamsRefuseBadModesAndMissingFiles)
{
    // The path has an existing folder but no file. An unknown mode letter, a null mode, and an
    // empty or null name all answer null as well.
    std::u16string missing = DevicePath(DeviceDir() + "/none.reg");
    EXPECT_EQ(_wfopen(missing.c_str(), u"rb"), nullptr);
    EXPECT_EQ(_wfopen(missing.c_str(), u"q"), nullptr);
    EXPECT_EQ(_wfopen(missing.c_str(), nullptr), nullptr);
    EXPECT_EQ(_wfopen(u"", u"rb"), nullptr);
    EXPECT_EQ(_wfopen(nullptr, u"rb"), nullptr);
    // A folder is no file, also for reading.
    EXPECT_EQ(_wfopen(DevicePath(DeviceDir()).c_str(), u"rb"), nullptr);
}

// A FIFO would keep an open for reading waiting for a writer; it and a
// device node are refused at once, in every mode.
TEST_F(FilesTest, StreamsRefuseFifosAndDevices)
{
    std::string fifo = DeviceDir() + "/pipe.reg";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& host : {fifo, std::string("/dev/null")}) {
        for (const WCHAR* mode : {u"rb", u"r+b", u"wb", u"ab"}) {
            errno = 0;
            EXPECT_EQ(_wfopen(U16(host).c_str(), mode), nullptr) << host;
            EXPECT_EQ(errno, EACCES) << host;
        }
    }
}

TEST_F(FilesTest, FileAttributesOfWhatExists)
{
    std::string file = DeviceDir() + "/plain.reg";
    std::string locked = DeviceDir() + "/locked.reg";
    std::string hidden = DeviceDir() + "/.hidden";
    std::string folder = DeviceDir() + "/folder";
    for (const std::string& path : {file, locked, hidden})
        std::ofstream(path) << "x";
    // The mode changes only after the loop has written the file, as a read-only file could not be
    // opened for writing by an ordinary user.
    chmod(locked.c_str(), 0444);
    mkdir(folder.c_str(), 0555);
    // The comparison is exact. FILE_ATTRIBUTE_NORMAL stands only where no other attribute applies,
    // and the folder without write permission carries two flags at once.
    const struct {
        std::u16string path;
        DWORD attributes;
    } cases[] = {
        {DevicePath(file), FILE_ATTRIBUTE_NORMAL},
        {DevicePath(locked), FILE_ATTRIBUTE_READONLY},
        {DevicePath(hidden), FILE_ATTRIBUTE_HIDDEN},
        {DevicePath(DeviceDir()), FILE_ATTRIBUTE_DIRECTORY},
        {DevicePath(folder), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileAttributesW(c.path.c_str()), c.attributes) << qev::test::U8(c.path);
    // The root, and a mount that is not of a block device, are no storage cards.
    for (const WCHAR* path : {u"\\", u"\\proc"}) {
        DWORD attributes = GetFileAttributesW(path);
        // The mask ignores other attributes, such as read-only, which depend on the host and the
        // user. The directory flag must be set and the temporary flag, which marks a storage card,
        // must not.
        EXPECT_EQ(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY), DWORD(FILE_ATTRIBUTE_DIRECTORY));
    }
}

TEST_F(FilesTest, FileAttributesOfWhatIsMissing)
{
    // A missing file in an existing folder and a missing folder give different errors; an empty
    // path counts as the latter.
    const struct {
        std::u16string path;
        DWORD error;
    } cases[] = {
        {DevicePath(DeviceDir() + "/none.reg"), ERROR_FILE_NOT_FOUND},
        {DevicePath(DeviceDir() + "/no folder/none.reg"), ERROR_PATH_NOT_FOUND},
        {u"", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(GetFileAttributesW(c.path.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(GetLastError(), c.error) << qev::test::U8(c.path);
    }
}

// A desktop mounts removable media below /media, /run/media and /mnt; the
// system's own partitions, wherever mounted, are never cards.
TEST(StorageCardTest, CardsAreTheMountsBelowTheRemovableMediaFolders)
{
    const char table[] =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
        "30 28 254:1 / /boot rw - ext4 /dev/vda1 rw\n"
        "31 30 254:2 / /boot/efi rw - vfat /dev/vda2 rw\n"
        "32 28 254:3 / /home rw - ext4 /dev/vda3 rw\n"
        "40 28 8:17 / /media/user/STICK rw,nosuid - vfat /dev/sdb1 rw\n"
        "41 28 8:33 / /run/media/user/Photos\\040Card rw - exfat /dev/sdc1 rw\n"
        "42 28 8:49 / /mnt/backup/ rw - ext4 /dev/sdd1 rw\n"
        "43 28 0:55 / /media/user/phone rw - fuse.jmtpfs jmtpfs rw\n"  // a phone over MTP
        "44 28 8:49 / /mnt/backup rw - ext4 /dev/sdd1 rw\n"             // mounted over again
        "45 28 0:24 / /mnt rw - tmpfs tmpfs rw\n"                       // the folder itself
        "46 28 8:65 / /media rw - ext4 /dev/sde1 rw\n"
        "47 28 8:81 / /srv/media/x rw - ext4 /dev/sdf1 rw\n"
        "48 28 8:97 / /mediathek rw - ext4 /dev/sdg1 rw\n"
        "a line that is no mount\n";
    const std::vector<std::string> cards = {"/media/user/STICK", "/run/media/user/Photos Card", "/mnt/backup",
                                            "/media/user/phone"};
    EXPECT_EQ(qev::system::CardMountPoints(table), cards);
    EXPECT_EQ(qev::system::CardMountPoints(""), std::vector<std::string>{});
}

TEST(ModuleFileNameTest, IsTheRealExecutable)
{
    std::string exe = std::filesystem::read_symlink("/proc/self/exe");
    WCHAR path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(qev::test::U8(path), exe);
    // The length counts UTF-16 units without the terminator.
    EXPECT_EQ(length, U16(exe).size());

    WCHAR small[5];
    SetLastError(0);
    // Five units hold four characters and the terminator. The result is the buffer size, not the
    // length copied, and the shortened text is still terminated, which the string built on the
    // next line relies on.
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
    EXPECT_EQ(std::u16string(small), U16(exe.substr(0, 4)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(GetModuleFileNameW(self, path, MAX_PATH), length);
    // A handle that names no module gives length 0.
    EXPECT_EQ(GetModuleFileNameW(reinterpret_cast<HMODULE>(0x5678), path, MAX_PATH), 0u);
}

// The kernel marks the link of an executable removed while it runs with
// " (deleted)"; the path is the file's own without it, whether a new file
// took its place (a rebuild) or none did.
TEST_F(FilesTest, TheModulePathLeavesOutTheKernelsDeletedMark)
{
    qev::test::TempDir proc;
    std::filesystem::create_directories(proc.Path() + "/self");
    std::string rebuilt = DeviceDir() + "/qev";
    std::string literal = DeviceDir() + "/named (deleted)";
    std::ofstream(rebuilt) << "new";
    std::ofstream(literal) << "a file of that very name";
    const struct {
        std::string target;
        std::string path;
    } cases[] = {
        {rebuilt, rebuilt},
        {rebuilt + " (deleted)", rebuilt},
        {DeviceDir() + "/gone/qev (deleted)", DeviceDir() + "/gone/qev"},
        {literal, literal},
        {DeviceDir() + "/latin1 \xE9 (deleted)", DeviceDir() + "/latin1 \xE9"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(proc.Path() + "/self/exe");
        std::filesystem::create_symlink(c.target, proc.Path() + "/self/exe");
        qev::device::Options options;
        options.procDir = proc.Path();
        StartDevice(options);
        WCHAR path[MAX_PATH] = {};
        EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), qev::crt::FromFileName(c.path).size()) << c.target;
        EXPECT_EQ(qev::crt::ToFileName(path), c.path);
    }
    StartDevice(qev::device::Options{});  // a later start in this process reads the host's /proc again
}

TEST(ModuleFileNameTest, ModuleHandleByName)
{
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").filename();
    HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_EQ(GetModuleHandleW(U16(exe).c_str()), self);
    // The host's file name matches with or without ".EXE" added; a module name that is not the
    // program's own gives null.
    EXPECT_EQ(GetModuleHandleW(U16(exe + ".EXE").c_str()), self);
    EXPECT_EQ(GetModuleHandleW(u"coredll.dll"), nullptr);
}

}  // namespace
