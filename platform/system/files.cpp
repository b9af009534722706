// Files by UTF-16 name: streams and attributes.
#include <cerrno>
#include <cstdio>
#include <string>

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <windows.h>

#include "crt/crt.h"
#include "system/system.h"

namespace {

// The mode as the host's fopen reads it: the access letter, '+', 'b' and
// 'x' are kept, Windows-only letters dropped, and streams close on exec.
bool HostMode(const WCHAR* mode, std::string& host)
{
    if (!mode || (mode[0] != u'r' && mode[0] != u'w' && mode[0] != u'a'))
        return false;
    host = static_cast<char>(mode[0]);
    for (const WCHAR* p = mode + 1; *p && *p != u','; ++p) {
        if (*p == u'+' || *p == u'b' || *p == u'x')
            host += static_cast<char>(*p);
    }
    host += 'e';
    return true;
}

bool IsHiddenName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.size() > 1 && name[0] == '.' && name != "..";
}

}  // namespace

namespace qev::system {

std::string ParentFolder(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The Win32 code of a failed look-up: a missing file in an existing
// folder is not found (2), a missing folder on the way is a bad path (3).
DWORD MissingError(const std::string& path, int error)
{
    switch (error) {
    case ENOENT: {
        struct stat parent;
        return stat(ParentFolder(path).c_str(), &parent) == 0 && S_ISDIR(parent.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                                      : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_GEN_FAILURE;
    }
}

DWORD OpenError(const std::string& path, int error)
{
    switch (error) {
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case EEXIST: return ERROR_FILE_EXISTS;
    case EISDIR:
    case EPERM: return ERROR_ACCESS_DENIED;
    default: return MissingError(path, error);
    }
}

DWORD FileAttributes(const std::string& hostPath, const struct stat& info)
{
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
        if (IsStorageCardFolder(hostPath))
            attributes |= FILE_ATTRIBUTE_TEMPORARY;
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (IsHiddenName(hostPath))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace qev::system

FILE* _wfopen(const WCHAR* path, const WCHAR* mode)
{
    std::string hostMode;
    if (!path || !*path || !HostMode(mode, hostMode)) {
        errno = EINVAL;
        return nullptr;
    }
    std::string hostPath = qev::system::HostPath(path);
    // The device's streams open files only. A FIFO, socket or device node of
    // the host is refused before it is opened, as opening one may wait for
    // a writer forever.
    struct stat info;
    if (stat(hostPath.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
        errno = EACCES;
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    FILE* file = std::fopen(hostPath.c_str(), hostMode.c_str());
    if (!file) {
        SetLastError(qev::system::OpenError(hostPath, errno));
        return nullptr;
    }
    // The host opens a folder for reading; the device's file streams never do.
    if (fstat(fileno(file), &info) == 0 && !S_ISREG(info.st_mode)) {
        std::fclose(file);
        errno = S_ISDIR(info.st_mode) ? EISDIR : EACCES;
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // A shared lock marks the file as held: it goes with the stream's close
    // or its process's end, however that ends.
    if (hostMode.find_first_of("wa+") != std::string::npos)
        flock(fileno(file), LOCK_SH | LOCK_NB);
    return file;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName)
{
    std::string path = qev::system::HostPath(lpFileName);
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : qev::system::MissingError(path, errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return qev::system::FileAttributes(path, info);
}
