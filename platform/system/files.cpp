// Files by UTF-16 name: streams and attributes.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/stat.h>
#include <sys/sysmacros.h>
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

std::string ParentOf(const std::string& path)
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
        return stat(ParentOf(path).c_str(), &parent) == 0 && S_ISDIR(parent.st_mode) ? ERROR_FILE_NOT_FOUND
                                                                                      : ERROR_PATH_NOT_FOUND;
    }
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: return ERROR_ACCESS_DENIED;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    default: return ERROR_GEN_FAILURE;
    }
}

bool IsHiddenName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.size() > 1 && name[0] == '.' && name != "..";
}

}  // namespace

namespace qev::system {

// Anonymous file systems such as tmpfs or proc have device major number 0;
// a card's is a real block device's.
bool IsStorageCard(const std::string& hostPath, std::uint64_t device, std::uint64_t rootDevice)
{
    if (hostPath.size() < 2 || hostPath[0] != '/' || hostPath.find('/', 1) != std::string::npos)
        return false;
    return device != rootDevice && major(device) != 0;
}

}  // namespace qev::system

FILE* _wfopen(const WCHAR* path, const WCHAR* mode)
{
    std::string hostMode;
    if (!path || !*path || !HostMode(mode, hostMode)) {
        errno = EINVAL;
        return nullptr;
    }
    FILE* file = std::fopen(qev::system::HostPath(path).c_str(), hostMode.c_str());
    // The host opens a folder for reading; the device's file streams never do.
    struct stat info;
    if (file && fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        errno = EISDIR;
        return nullptr;
    }
    return file;
}

DWORD GetFileAttributesW(LPCWSTR lpFileName)
{
    std::string path = qev::system::HostPath(lpFileName);
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        SetLastError(path.empty() ? ERROR_PATH_NOT_FOUND : MissingError(path, errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    DWORD attributes = 0;
    if (S_ISDIR(info.st_mode)) {
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
        struct stat root;
        if (stat("/", &root) == 0 && qev::system::IsStorageCard(path, info.st_dev, root.st_dev))
            attributes |= FILE_ATTRIBUTE_TEMPORARY;
    }
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    if (IsHiddenName(path))
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    return attributes ? attributes : FILE_ATTRIBUTE_NORMAL;
}
