// Storage: which top-level folders are storage cards, the free space of a
// volume, and the size of the object store (the device folder's volume).
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <qev/device.h>
#include <windows.h>

#include "system/system.h"

namespace {

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

// A mount point as the mount table writes it: space, tab, newline and
// backslash are octal escapes ("\040").
std::string Unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
            IsOctal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The device numbers of the file systems mounted last at the root and at
// a folder, from mountinfo ("id parent major:minor root mountpoint ...").
// False when the table cannot be read.
bool MountedDevices(const std::string& folder, std::uint64_t& device, std::uint64_t& rootDevice, bool& mounted)
{
    std::ifstream table(qev::device::Current().procDir + "/self/mountinfo");
    if (!table)
        return false;
    bool rootSeen = false;
    mounted = false;
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point;
        unsigned major = 0, minor = 0;
        char colon = 0;
        if (!(fields >> id >> parent >> numbers >> root >> point))
            continue;
        std::istringstream pair(numbers);
        if (!(pair >> major >> colon >> minor) || colon != ':')
            continue;
        point = Unescape(point);
        if (point == "/") {
            rootDevice = makedev(major, minor);
            rootSeen = true;
        } else if (point == folder) {
            device = makedev(major, minor);
            mounted = true;
        }
    }
    return rootSeen;
}

bool IsTopLevel(const std::string& hostPath)
{
    return hostPath.size() >= 2 && hostPath[0] == '/' && hostPath.find('/', 1) == std::string::npos;
}

// A count of blocks in bytes.
ULONGLONG Bytes(fsblkcnt_t blocks, unsigned long blockSize)
{
    return static_cast<ULONGLONG>(blocks) * blockSize;
}

}  // namespace

namespace qev::system {

DWORD Saturated(ULONGLONG value)
{
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<DWORD>(value);
}

DWORD ScaledPart(ULONGLONG part, ULONGLONG whole)
{
    if (part > whole)
        part = whole;
    if (whole <= 0xFFFFFFFFull)
        return static_cast<DWORD>(part);
    return static_cast<DWORD>(static_cast<unsigned __int128>(part) * 0xFFFFFFFFull / whole);
}

// Anonymous file systems such as tmpfs or proc have device major number 0;
// a card's is a real block device's.
bool IsStorageCard(const std::string& hostPath, std::uint64_t device, std::uint64_t rootDevice)
{
    return IsTopLevel(hostPath) && device != rootDevice && major(device) != 0;
}

bool IsStorageCardFolder(const std::string& hostPath)
{
    if (!IsTopLevel(hostPath))
        return false;
    std::uint64_t device = 0, rootDevice = 0;
    bool mounted = false;
    if (MountedDevices(hostPath, device, rootDevice, mounted))
        return mounted && IsStorageCard(hostPath, device, rootDevice);
    struct stat info, root;
    return stat(hostPath.c_str(), &info) == 0 && stat("/", &root) == 0 &&
           IsStorageCard(hostPath, info.st_dev, root.st_dev);
}

}  // namespace qev::system

BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                         PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes)
{
    // No folder named: the device's root.
    std::string path = lpDirectoryName ? qev::system::HostPath(lpDirectoryName) : std::string("/");
    struct stat info;
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (stat(path.c_str(), &info) != 0) {
        // What is asked for is a folder, so a missing one is a bad path.
        SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    struct statvfs volume;
    if (statvfs(path.c_str(), &volume) != 0) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = Bytes(volume.f_bavail, volume.f_frsize);
    if (lpTotalNumberOfBytes)
        lpTotalNumberOfBytes->QuadPart = Bytes(volume.f_blocks, volume.f_frsize);
    if (lpTotalNumberOfFreeBytes)
        lpTotalNumberOfFreeBytes->QuadPart = Bytes(volume.f_bfree, volume.f_frsize);
    return TRUE;
}

BOOL GetStoreInformation(LPSTORE_INFORMATION lpsi)
{
    if (!lpsi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct statvfs volume;
    if (statvfs(qev::device::Current().deviceDir.c_str(), &volume) != 0) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    // The store's counts are 32 bits wide: a larger volume reads as 4 GB
    // with its free space in the same proportion.
    ULONGLONG size = Bytes(volume.f_blocks, volume.f_frsize);
    lpsi->dwStoreSize = qev::system::Saturated(size);
    lpsi->dwFreeSize = qev::system::ScaledPart(Bytes(volume.f_bavail, volume.f_frsize), size);
    return TRUE;
}
