// Named mutexes as locks of one device: a lock file in the device's own
// private runtime folder, held with flock while any handle of this process
// is open, so that another process of the same device opening the same name
// learns it exists, and a process of another device does not.
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <windows.h>

#include "system/handles.h"
#include "system/system.h"

namespace {

constexpr DWORD kErrorNotOwner = 288;  // ERROR_NOT_OWNER
constexpr size_t kMaxEncodedName = 200;

// The lock behind one name in this process, shared by all its handles.
struct NamedLock {
    int fd = -1;         // the lock file, or -1 when another process holds the lock
    ~NamedLock()
    {
        if (fd >= 0)
            close(fd);
    }
};

std::mutex namesLock;
std::map<std::u16string, std::weak_ptr<NamedLock>> names;

class Mutex : public qev::system::KernelObject {
public:
    explicit Mutex(std::shared_ptr<NamedLock> lock, bool owned) : lock_(std::move(lock)), owned_(owned) {}
    bool Release()
    {
        if (!owned_)
            return false;
        owned_ = false;
        return true;
    }

private:
    std::shared_ptr<NamedLock> lock_;  // null for an unnamed mutex
    bool owned_;                       // taken by its creator and not yet released
};

// A file name that stands for the mutex name alone: letters, digits, '-'
// and '_' stay, every other unit becomes %XXXX, so no name can reach
// outside the folder; a long name is cut and keeps a hash of the whole.
std::string LockFileName(const std::u16string& name)
{
    std::string encoded;
    for (char16_t c : name) {
        bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                     c == u'_';
        if (plain) {
            encoded += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "%%%04X", static_cast<unsigned>(c));
            encoded += escape;
        }
    }
    if (encoded.size() > kMaxEncodedName) {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        for (char16_t c : name)
            hash = (hash ^ c) * 1099511628211ull;
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, "~%016llx", static_cast<unsigned long long>(hash));
        encoded = encoded.substr(0, kMaxEncodedName) + suffix;
    }
    return "mutex-" + encoded + ".lock";
}

// Opens and locks the name's file; `existed` tells whether another process
// holds it.
std::shared_ptr<NamedLock> LockName(const std::u16string& name, bool& existed)
{
    std::string dir = qev::system::DeviceRuntimeDir();
    if (dir.empty())
        return nullptr;
    std::string path = dir + "/" + LockFileName(name);
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto lock = std::make_shared<NamedLock>();
    existed = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (existed)
        close(fd);
    else
        lock->fd = fd;
    return lock;
}

}  // namespace

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES /*lpMutexAttributes*/, BOOL bInitialOwner, LPCWSTR lpName)
{
    qev::system::EnsureDeviceStarted();
    std::shared_ptr<NamedLock> lock;
    bool existed = false;
    if (lpName && *lpName) {
        std::lock_guard<std::mutex> hold(namesLock);
        std::u16string name(lpName);
        lock = names[name].lock();
        if (lock) {
            existed = true;
        } else {
            lock = LockName(name, existed);
            if (!lock)
                return nullptr;
            names[name] = lock;
        }
    }
    bool owned = bInitialOwner && !existed;
    HANDLE handle = qev::system::AddHandle(std::make_unique<Mutex>(std::move(lock), owned));
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

BOOL ReleaseMutex(HANDLE hMutex)
{
    Mutex* mutex = qev::system::LookupHandleAs<Mutex>(hMutex);
    if (!mutex)
        return FALSE;
    if (!mutex->Release()) {
        SetLastError(kErrorNotOwner);
        return FALSE;
    }
    return TRUE;
}
