// The one module of the process: the program's executable.
#include <climits>
#include <string>

#include <unistd.h>

#include <windows.h>

#include "crt/crt.h"
#include "system/system.h"

namespace {

constexpr DWORD kErrorModNotFound = 126;  // ERROR_MOD_NOT_FOUND

// Windows' customary base of an executable image; any fixed value serves.
const HMODULE kMainModule = reinterpret_cast<HMODULE>(static_cast<ULONG_PTR>(0x00010000));

std::u16string ExecutablePath()
{
    char target[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", target, sizeof target - 1);
    return length < 0 ? std::u16string() : qev::crt::FromFileName(std::string_view(target, length));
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
