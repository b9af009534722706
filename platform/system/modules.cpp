// The one module of the process: the program's executable.
#include <cerrno>
#include <climits>
#include <csignal>
#include <memory>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <qev/device.h>
#include <windows.h>

#include "crt/crt.h"
#include "system/handles.h"
#include "system/system.h"

namespace {

constexpr DWORD kErrorModNotFound = 126;  // ERROR_MOD_NOT_FOUND

// Windows' customary base of an executable image; any fixed value serves.
const HMODULE kMainModule = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x00010000));

// What the kernel adds to the link of an executable removed while it runs.
constexpr std::string_view kDeletedMark = " (deleted)";

// The executable's own path, from the device's /proc: without the kernel's
// mark of a removed file, unless a file of that very name is there.
std::u16string ExecutablePath()
{
    std::string link = qev::device::Current().procDir + "/self/exe";
    char target[PATH_MAX];
    ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
    if (length < 0)
        return std::u16string();
    std::string path(target, size_t(length));
    struct stat info;
    if (path.ends_with(kDeletedMark) && lstat(path.c_str(), &info) != 0)
        path.resize(path.size() - kDeletedMark.size());
    return qev::crt::FromFileName(path);
}

// The file name alone, without folder.
std::u16string FileNameOf(const std::u16string& path)
{
    size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// A module name matches the executable's file name, case aside, with or
// without its ".exe".
bool NamesMainModule(const WCHAR* name)
{
    std::u16string wanted = FileNameOf(name);
    std::u16string own = FileNameOf(ExecutablePath());
    if (_wcsicmp(wanted.c_str(), own.c_str()) == 0)
        return true;
    return _wcsicmp(wanted.c_str(), (own + u".exe").c_str()) == 0;
}

// What a process handle stands for: the process was there when it was opened.
class ProcessObject : public qev::system::KernelObject {};

}  // namespace

namespace qev::system {

HMODULE MainModule()
{
    return kMainModule;
}

}  // namespace qev::system

HMODULE GetModuleHandleW(LPCWSTR lpModuleName)
{
    if (!lpModuleName || NamesMainModule(lpModuleName))
        return kMainModule;
    SetLastError(kErrorModNotFound);
    return nullptr;
}

// A buffer too small gets as much as fits, terminated, with
// ERROR_INSUFFICIENT_BUFFER and nSize answered.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    if (hModule && hModule != kMainModule) {
        SetLastError(kErrorModNotFound);
        return 0;
    }
    std::u16string path = ExecutablePath();
    if (path.empty()) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    if (nSize == 0 || !lpFilename) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (path.size() >= nSize) {
        path.copy(lpFilename, nSize - 1);
        lpFilename[nSize - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    path.copy(lpFilename, path.size());
    lpFilename[path.size()] = 0;
    return static_cast<DWORD>(path.size());
}

DWORD GetCurrentProcessId()
{
    return static_cast<DWORD>(getpid());
}

HANDLE OpenProcess(DWORD, BOOL, DWORD dwProcessId)
{
    // A process that exists but is another user's still exists.
    pid_t pid = static_cast<pid_t>(dwProcessId);
    if (pid <= 0 || (kill(pid, 0) != 0 && errno != EPERM)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return qev::system::AddHandle(std::make_unique<ProcessObject>());
}
