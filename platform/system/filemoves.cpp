// Deleting and moving files by UTF-16 name, with the device's rules: a
// read-only file is neither deleted nor replaced, a move never replaces a
// file unless asked to, and nothing but a file is ever replaced. The host's
// device nodes, pipes and sockets are no files of the device: they are
// never deleted or replaced either.
#include <cerrno>
#include <cstdio>
#include <string>

#include <climits>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>

#include "system/system.h"

namespace {

constexpr DWORD kKnownMoveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;

// The Win32 code of a change (unlink, rename) the host refused.
DWORD ChangeError(const std::string& path, int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EBUSY:
    case EINVAL: return ERROR_ACCESS_DENIED;
    case EEXIST:
    case ENOTEMPTY: return ERROR_ALREADY_EXISTS;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    default: return qev::system::MissingError(path, error);
    }
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

// A file the device may delete or replace: a plain file that is not
// read-only, or a symbolic link (the link goes, not what it names).
bool IsChangeableFile(const std::string& path, const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return true;
    return S_ISREG(info.st_mode) && !(qev::system::FileAttributes(path, info) & FILE_ATTRIBUTE_READONLY);
}

// True when a stream opened for writing holds the file (see _wfopen).
bool IsHeld(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);
    return held;
}

// Flushes a file or folder to the disk, as far as the host lets it.
void FlushToDisk(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// rename without replacing; where the file system cannot say no to an
// existing name itself, the name is looked at first.
int RenameNoReplace(const std::string& from, const std::string& to)
{
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    struct stat info;
    if (lstat(to.c_str(), &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

BOOL DeleteFileW(LPCWSTR lpFileName)
{
    if (!lpFileName)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string path = qev::system::HostPath(lpFileName);
    struct stat info;
    if (path.empty() || lstat(path.c_str(), &info) != 0)
        return Fail(path.empty() ? ERROR_PATH_NOT_FOUND : qev::system::MissingError(path, errno));
    if (!IsChangeableFile(path, info))
        return Fail(ERROR_ACCESS_DENIED);
    if (S_ISREG(info.st_mode) && IsHeld(path))
        return Fail(ERROR_SHARING_VIOLATION);
    if (unlink(path.c_str()) != 0)
        return Fail(ChangeError(path, errno));
    return TRUE;
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName)
{
    return MoveFileExW(lpExistingFileName, lpNewFileName, 0);
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags)
{
    if (!lpExistingFileName || !lpNewFileName || (dwFlags & ~kKnownMoveFlags))
        return Fail(ERROR_INVALID_PARAMETER);
    std::string from = qev::system::HostPath(lpExistingFileName);
    std::string to = qev::system::HostPath(lpNewFileName);
    struct stat source, target;
    if (from.empty() || lstat(from.c_str(), &source) != 0)
        return Fail(from.empty() ? ERROR_PATH_NOT_FOUND : qev::system::MissingError(from, errno));
    if (to.empty())
        return Fail(ERROR_PATH_NOT_FOUND);
    bool replace = dwFlags & MOVEFILE_REPLACE_EXISTING;
    if (lstat(to.c_str(), &target) == 0) {
        if (!replace)
            return Fail(ERROR_ALREADY_EXISTS);
        // Only a file takes a file's place.
        if (S_ISDIR(source.st_mode) || !IsChangeableFile(to, target))
            return Fail(ERROR_ACCESS_DENIED);
    }
    if (dwFlags & MOVEFILE_WRITE_THROUGH)
        FlushToDisk(from);
    int moved = replace ? std::rename(from.c_str(), to.c_str()) : RenameNoReplace(from, to);
    if (moved != 0)
        return Fail(ChangeError(to, errno));
    if (dwFlags & MOVEFILE_WRITE_THROUGH)
        FlushToDisk(qev::system::ParentFolder(to));
    return TRUE;
}

BOOL ReplaceFileW(LPCWSTR lpReplacedFileName, LPCWSTR lpReplacementFileName, LPCWSTR lpBackupFileName,
                  DWORD dwReplaceFlags, LPVOID lpExclude, LPVOID lpReserved)
{
    if (!lpReplacedFileName || !lpReplacementFileName || lpBackupFileName || dwReplaceFlags || lpExclude ||
        lpReserved)
        return Fail(ERROR_INVALID_PARAMETER);
    std::string named = qev::system::HostPath(lpReplacedFileName);
    std::string replacement = qev::system::HostPath(lpReplacementFileName);
    struct stat source;
    if (replacement.empty() || lstat(replacement.c_str(), &source) != 0 || !S_ISREG(source.st_mode))
        return Fail(replacement.empty() ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
    // A link's target is the file replaced; the link stays as it is.
    char real[PATH_MAX];
    if (named.empty() || !realpath(named.c_str(), real))
        return Fail(ERROR_FILE_NOT_FOUND);
    struct stat target;
    if (lstat(real, &target) != 0)
        return Fail(ERROR_FILE_NOT_FOUND);
    if (!IsChangeableFile(real, target) || S_ISLNK(target.st_mode))
        return Fail(ERROR_ACCESS_DENIED);
    // The replacement takes the replaced file's rights before anyone can
    // see it under that name; a group the user may not give stays as made.
    if (chmod(replacement.c_str(), target.st_mode & 07777) != 0)
        return Fail(ERROR_ACCESS_DENIED);
    if (target.st_gid != source.st_gid && chown(replacement.c_str(), uid_t(-1), target.st_gid) == 0)
        chmod(replacement.c_str(), target.st_mode & 07777);  // a change of group may drop set-id bits
    FlushToDisk(replacement);
    if (std::rename(replacement.c_str(), real) != 0)
        return Fail(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
    FlushToDisk(qev::system::ParentFolder(real));
    return TRUE;
}
