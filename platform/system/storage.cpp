// Storage: the free space of a volume, and the size of the object store
// (the device folder's volume).
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <qev/device.h>
#include <windows.h>

#include "system/system.h"

namespace {

// A count of blocks in bytes.
ULONGLONG Bytes(fsblkcnt_t blocks, unsigned long blockSize)
{
    return static_cast<ULONGLONG>(blocks) * blockSize;
}

// Sizes of a volume in bytes.
struct VolumeSize {
    ULONGLONG total = 0;
    ULONGLONG free = 0;       // free blocks, the reserved ones included
    ULONGLONG available = 0;  // what the caller may use
};

// The fixed size the device's volume file gives the folder, if any: lines
// of "TOTAL FREE AVAILABLE FOLDER", the folder being the rest of the line.
bool FixtureVolume(const std::string& folder, VolumeSize* size)
{
    const std::string& file = qev::device::Current().volumes;
    if (file.empty())
        return false;
    std::ifstream lines(file);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string path;
        VolumeSize found;
        if (!(fields >> found.total >> found.free >> found.available >> std::ws) || !std::getline(fields, path))
            continue;
        if (path == folder) {
            *size = found;
            return true;
        }
    }
    return false;
}

// The sizes of the volume that holds a folder; false when it cannot be asked.
bool VolumeOf(const std::string& folder, VolumeSize* size)
{
    if (FixtureVolume(folder, size))
        return true;
    struct statvfs volume;
    if (statvfs(folder.c_str(), &volume) != 0)
        return false;
    size->total = Bytes(volume.f_blocks, volume.f_frsize);
    size->free = Bytes(volume.f_bfree, volume.f_frsize);
    size->available = Bytes(volume.f_bavail, volume.f_frsize);
    return true;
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
    VolumeSize volume;
    if (!VolumeOf(path, &volume)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = volume.available;
    if (lpTotalNumberOfBytes)
        lpTotalNumberOfBytes->QuadPart = volume.total;
    if (lpTotalNumberOfFreeBytes)
        lpTotalNumberOfFreeBytes->QuadPart = volume.free;
    return TRUE;
}

BOOL GetStoreInformation(LPSTORE_INFORMATION lpsi)
{
    if (!lpsi) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    VolumeSize volume;
    if (!VolumeOf(qev::device::Current().deviceDir, &volume)) {
        SetLastError(ERROR_NOT_READY);
        return FALSE;
    }
    // The store's counts are 32 bits wide: a larger volume reads as 4 GB
    // with its free space in the same proportion.
    lpsi->dwStoreSize = qev::system::Saturated(volume.total);
    lpsi->dwFreeSize = qev::system::ScaledPart(volume.available, volume.total);
    return TRUE;
}
