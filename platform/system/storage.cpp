// Storage: the free space of a volume, and the size of the object store
// (the device folder's volume).
#include <cerrno>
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
