#include "registry/session.h"

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>

#include <pthread.h>
#include <time.h>

#include <winerror.h>

#include "registry/names.h"
#include "registry/registry.h"
#include "registry/store.h"
#include "system/system.h"

namespace qev::registry {

namespace {

// Pending writes commit at the latest this long after the first of them.
constexpr std::chrono::milliseconds kCommitDelay{100};
// Longest subkey path accepted: the deepest path of the longest names.
constexpr size_t kMaxPathLength = kMaxKeyDepth * (kMaxKeyNameLength + 1);

struct Registry {
    std::string deviceDir;
    bool started = false;
    bool opened = false;          // the store was opened, or the attempt failed with openError
    LONG openError = ERROR_SUCCESS;
    bool handlersSet = false;     // the exit and fork handlers
    Store store;
    Image image{store};
    HandleTable handles;
    std::chrono::milliseconds pendingSince{0};
    LONG lostWrites = ERROR_SUCCESS;
    Clock clock;
    FaultNotice notice;
    int calls = 0;         // registry API calls under way on this thread
    bool showing = false;  // a notice is being shown
};

// Never destroyed: the exit handler needs it after static destructors may
// have run.
Registry& State()
{
    static Registry* registry = new Registry;
    return *registry;
}

// Asked on every registry call: the coarse clock is read without a system
// call or a cycle counter, and its few milliseconds of grain are nothing
// against the commit delay.
std::chrono::milliseconds Now()
{
    Registry& r = State();
    if (r.clock)
        return r.clock();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::milliseconds(int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

// Set in the child of a fork(), whose copy of the open store is its
// parent's; asking getpid() on every call would cost a system call.
std::atomic<bool> forked{false};

void OnForkChild()
{
    forked = true;
}

bool InheritedAcrossFork()
{
    return forked && State().store.IsOpen();
}

LONG Commit()
{
    Registry& r = State();
    if (!r.store.IsOpen() || InheritedAcrossFork() || !r.store.InTransaction())
        return ERROR_SUCCESS;
    LONG error = r.store.Commit();
    if (error != ERROR_SUCCESS) {
        r.image.Drop();
        r.lostWrites = error;
    }
    return error;
}

void CommitAtExit()
{
    Registry& r = State();
    if (InheritedAcrossFork()) {
        r.store.Abandon();
        return;
    }
    Commit();
    r.store.Close();
}

void Open()
{
    Registry& r = State();
    r.opened = true;
    forked = false;
    bool created = false;
    r.openError = r.store.Open(r.deviceDir + "/registry.db", created);
    if (r.openError == ERROR_SUCCESS && created) {
        r.openError = SeedDefaultRegistry(r.image);
        if (r.openError == ERROR_SUCCESS)
            r.openError = r.store.Commit();
        r.image.Drop();
    }
    if (r.openError != ERROR_SUCCESS) {
        r.store.Close();
        return;
    }
    if (!r.handlersSet) {
        r.handlersSet = true;
        std::atexit(CommitAtExit);
        pthread_atfork(nullptr, nullptr, OnForkChild);
    }
}

}  // namespace

void Start(const std::string& deviceDir)
{
    Stop();
    Registry& r = State();
    r.deviceDir = deviceDir;
    r.started = true;
}

void Stop()
{
    Registry& r = State();
    if (InheritedAcrossFork())
        r.store.Abandon();
    Commit();
    r.handles.Clear();
    r.image.Drop();
    r.store.Close();
    r.started = false;
    r.opened = false;
    r.openError = ERROR_SUCCESS;
    r.lostWrites = ERROR_SUCCESS;
}

void Idle()
{
    Commit();
}

void SetClock(Clock clock)
{
    State().clock = std::move(clock);
}

void SetFaultNotice(FaultNotice notice)
{
    State().notice = std::move(notice);
}

void SetStoreRoom(int64_t pages)
{
    State().store.LimitRoom(pages);
}

Call::Call()
{
    ++State().calls;
}

Call::~Call()
{
    Registry& r = State();
    if (--r.calls > 0 || r.showing || !r.notice)
        return;
    std::string text = r.store.TakeNotice();
    if (text.empty())
        return;
    r.showing = true;
    r.notice(text);
    r.showing = false;
}

LONG Enter()
{
    Registry& r = State();
    if (!r.started)
        system::EnsureDeviceStarted();
    if (!r.started)
        return ERROR_REGISTRY_IO_FAILED;
    if (InheritedAcrossFork()) {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "device registry: %s: a forked process cannot use its parent's open store\n",
                         r.store.Path().c_str());
        told = true;
        return ERROR_REGISTRY_IO_FAILED;
    }
    if (!r.opened)
        Open();
    if (r.openError != ERROR_SUCCESS)
        return r.openError;
    if (r.store.InTransaction() && Now() - r.pendingSince >= kCommitDelay)
        Commit();
    // A read that had to send waiting values first may have lost them with
    // the whole transaction.
    if (r.store.TakeLostTransaction()) {
        r.image.Drop();
        r.lostWrites = ERROR_REGISTRY_IO_FAILED;
    }
    if (r.store.ChangedElsewhere())
        r.image.Drop();
    return ERROR_SUCCESS;
}

LONG EnterWrite()
{
    LONG error = Enter();
    return error == ERROR_SUCCESS ? TakeLostWrites() : error;
}

LONG KeyId(HKEY key, int64_t& id)
{
    return State().handles.Lookup(key, id);
}

LONG KeyOf(HKEY key, KeyNode*& node)
{
    node = nullptr;
    int64_t id = 0;
    LONG error = KeyId(key, id);
    return error != ERROR_SUCCESS ? error : State().image.Node(id, node);
}

LONG BeginWrite()
{
    Registry& r = State();
    if (r.store.InTransaction())
        return ERROR_SUCCESS;
    bool changed = false;
    LONG error = r.store.Begin(changed);
    if (changed)
        r.image.Drop();
    if (error == ERROR_SUCCESS)
        r.pendingSince = Now();
    return error;
}

bool InWrite()
{
    return State().store.InTransaction();
}

LONG TakeLostWrites()
{
    LONG error = State().lostWrites;
    State().lostWrites = ERROR_SUCCESS;
    return error;
}

LONG Wrote(LONG result)
{
    Registry& r = State();
    if (r.store.TakeLostTransaction()) {
        r.image.Drop();
        r.lostWrites = result;
    }
    return result;
}

LONG CommitNow()
{
    LONG error = Commit();
    LONG lost = TakeLostWrites();
    return error != ERROR_SUCCESS ? error : lost;
}

Image& TheImage()
{
    return State().image;
}

HandleTable& Handles()
{
    return State().handles;
}

LONG ParseKeyPath(const WCHAR* path, std::vector<std::u16string_view>& names)
{
    names.clear();
    if (!path)
        return ERROR_SUCCESS;
    size_t length = BoundedLength(path, kMaxPathLength);
    if (length > kMaxPathLength)
        return ERROR_INVALID_PARAMETER;
    return SplitKeyPath(std::u16string_view(path, length), names) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

LONG CopyName(std::u16string_view name, WCHAR* buffer, DWORD* capacity)
{
    if (*capacity <= name.size()) {
        *capacity = DWORD(name.size());
        return ERROR_MORE_DATA;
    }
    std::memcpy(buffer, name.data(), name.size() * sizeof(WCHAR));
    buffer[name.size()] = 0;
    *capacity = DWORD(name.size());
    return ERROR_SUCCESS;
}

LONG CopyData(const std::string& data, BYTE* buffer, DWORD* size)
{
    if (!size)
        return ERROR_SUCCESS;
    if (buffer && *size < data.size()) {
        *size = DWORD(data.size());
        return ERROR_MORE_DATA;
    }
    if (buffer && !data.empty())
        std::memcpy(buffer, data.data(), data.size());
    *size = DWORD(data.size());
    return ERROR_SUCCESS;
}

void NoClass(WCHAR* buffer, DWORD* capacity)
{
    if (!capacity)
        return;
    if (buffer && *capacity > 0)
        buffer[0] = 0;
    *capacity = 0;
}

}  // namespace qev::registry
