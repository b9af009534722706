// Where the device's paths and private folders are on the host.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include <qev/device.h>
#include <windows.h>

#include "crt/crt.h"
#include "system/system.h"

namespace qev::system {

namespace {

constexpr mode_t kPrivateMode = 0700;

// One clear line for the user: the folder cannot be trusted with locks.
void ReportUnsafe(const std::string& dir, const char* why)
{
    std::fprintf(stderr, "qev: the runtime folder %s %s; not using it\n", dir.c_str(), why);
}

// The folder itself, made when missing; empty when it is not a private
// folder of this user.
std::string PrivateFolder(const std::string& dir)
{
    if (mkdir(dir.c_str(), kPrivateMode) != 0 && errno != EEXIST) {
        ReportUnsafe(dir, "cannot be made");
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::string();
    }
    struct stat info;
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        ReportUnsafe(dir, "is not a folder");
        SetLastError(ERROR_ACCESS_DENIED);
        return std::string();
    }
    if (info.st_uid != getuid() || (info.st_mode & 0077) != 0) {
        ReportUnsafe(dir, "is not private to this user (owner and mode 0700 needed)");
        SetLastError(ERROR_ACCESS_DENIED);
        return std::string();
    }
    return dir;
}

}  // namespace

std::string HostPath(const WCHAR* path)
{
    if (!path)
        return std::string();
    std::u16string_view device(path);
    if (device.empty() || device[0] != u'\\')
        return crt::ToFileName(device);
    // "\\Card\\x" on a card named Card is x in the card's folder.
    std::string host;
    size_t end = device.find(u'\\', 1);
    std::u16string first(device.substr(1, end == std::u16string_view::npos ? std::u16string_view::npos : end - 1));
    if (!first.empty()) {
        for (const StorageCard& card : StorageCards()) {
            if (_wcsicmp(card.name.c_str(), first.c_str()) == 0) {
                host = card.hostPath;
                device = end == std::u16string_view::npos ? std::u16string_view() : device.substr(end);
                break;
            }
        }
    }
    std::string rest = crt::ToFileName(device);
    for (char& c : rest) {
        if (c == '\\')
            c = '/';
    }
    return host + rest;
}

std::u16string DocumentsFolder()
{
    EnsureDeviceStarted();
    std::error_code error;
    std::string dir = std::filesystem::absolute(device::Current().deviceDir, error).string() + "/My Documents";
    if (mkdir(dir.c_str(), 0755) != 0 && errno != EEXIST) {
        SetLastError(MissingError(dir, errno));
        return std::u16string();
    }
    std::u16string path = crt::FromFileName(dir);
    for (char16_t& c : path) {
        if (c == u'/')
            c = u'\\';
    }
    return path;
}

std::string RuntimeDir()
{
    return PrivateFolder(device::Current().runtimeDir);
}

std::string DeviceRuntimeDir()
{
    std::string runtime = RuntimeDir();
    if (runtime.empty())
        return runtime;
    // One device, one folder, however its path is spelled.
    std::error_code error;
    std::filesystem::path device = std::filesystem::absolute(device::Current().deviceDir, error);
    std::string canonical = std::filesystem::weakly_canonical(device, error).string();
    if (error)
        canonical = device.lexically_normal().string();
    uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : canonical)
        hash = (hash ^ c) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "/device-%016llx", static_cast<unsigned long long>(hash));
    return PrivateFolder(runtime + name);
}

}  // namespace qev::system
