#include "registry/session.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <time.h>
#include <unistd.h>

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
    // Every registry call and the committer hold this: the store, the image
    // and the handles serve one thread at a time. A forked child gets a
    // fresh lock and condition: those it inherits may be held by a thread
    // it does not have.
    std::recursive_mutex* lock = new std::recursive_mutex;
    // The committer commits pending writes when they are due, even while
    // the program is busy elsewhere, so that no other process waits long
    // for the write lock this one holds.
    std::thread* committer = nullptr;
    pid_t committerOwner = 0;  // a forked child has no committer thread
    bool stopping = false;
    std::condition_variable_any* due = new std::condition_variable_any;  // a transaction began, or stop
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

// A fork waits for the committer to finish what it is doing, so that the
// child does not inherit the registry's lock held by a thread it lacks.
void LockForFork()
{
    State().lock->lock();
}

void UnlockAfterFork()
{
    State().lock->unlock();
}

// What a forked child must not use or free stays reachable here, so that
// it is neither touched nor taken for a leak.
void KeepInherited(const void* object)
{
    static auto* inherited = new std::vector<const void*>;
    inherited->push_back(object);
}

void OnForkChild()
{
    forked = true;
    Registry& r = State();
    KeepInherited(r.lock);
    KeepInherited(r.due);
    r.lock = new std::recursive_mutex;
    r.due = new std::condition_variable_any;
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

// The committer's loop: sleeps until the pending writes are due and commits
// them under the registry's lock. A test's own clock moves only when the
// test says so; then the calls themselves commit, as they always do.
void CommitWhenDue()
{
    Registry& r = State();
    std::unique_lock<std::recursive_mutex> hold(*r.lock);
    while (!r.stopping) {
        if (r.clock || InheritedAcrossFork() || !r.store.IsOpen() || !r.store.InTransaction()) {
            r.due->wait(hold);
            continue;
        }
        std::chrono::milliseconds left = r.pendingSince + kCommitDelay - Now();
        if (left.count() <= 0)
            Commit();
        else
            r.due->wait_for(hold, left);
    }
}

// Wakes the committer for a transaction just begun, starting it first.
void WakeCommitter()
{
    Registry& r = State();
    if (!r.committer || r.committerOwner != getpid()) {
        r.stopping = false;
        r.committerOwner = getpid();
        r.committer = new std::thread(CommitWhenDue);
    }
    r.due->notify_one();
}

// Ends the committer; called without the registry's lock, which the
// committer needs to see that it is to stop.
void StopCommitter()
{
    Registry& r = State();
    if (!r.committer)
        return;
    if (r.committerOwner == getpid()) {
        {
            std::lock_guard<std::recursive_mutex> hold(*r.lock);
            r.stopping = true;
        }
        r.due->notify_one();
        r.committer->join();
        delete r.committer;
    } else {
        KeepInherited(r.committer);  // in a forked child the thread does not exist
    }
    r.committer = nullptr;
}

void CommitAtExit()
{
    StopCommitter();
    Registry& r = State();
    std::lock_guard<std::recursive_mutex> hold(*r.lock);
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
        pthread_atfork(LockForFork, UnlockAfterFork, OnForkChild);
    }
}

}  // namespace

void Start(const std::string& deviceDir)
{
    Stop();
    Registry& r = State();
    std::lock_guard<std::recursive_mutex> hold(*r.lock);
    r.deviceDir = deviceDir;
    r.started = true;
}

void Stop()
{
    StopCommitter();
    Registry& r = State();
    std::lock_guard<std::recursive_mutex> hold(*r.lock);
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
    std::lock_guard<std::recursive_mutex> hold(*State().lock);
    Commit();
    State().image.ReturnMemory();
}

void SetClock(Clock clock)
{
    Registry& r = State();
    std::lock_guard<std::recursive_mutex> hold(*r.lock);
    r.clock = std::move(clock);
    r.due->notify_one();
}

void SetFaultNotice(FaultNotice notice)
{
    std::lock_guard<std::recursive_mutex> hold(*State().lock);
    State().notice = std::move(notice);
}

void SetStoreRoom(int64_t pages)
{
    std::lock_guard<std::recursive_mutex> hold(*State().lock);
    State().store.LimitRoom(pages);
}

Call::Call()
{
    Registry& r = State();
    r.lock->lock();
    ++r.calls;
}

Call::~Call()
{
    Registry& r = State();
    bool outermost = --r.calls == 0;
    FaultText text = outermost && !r.showing && r.notice && r.store.HasNotice() ? r.store.TakeNotice() : FaultText();
    FaultNotice notice = text.english.empty() ? FaultNotice() : r.notice;
    r.lock->unlock();
    if (text.english.empty())
        return;
    r.showing = true;
    notice(text);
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
    r.image.Trim();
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
    if (error == ERROR_SUCCESS) {
        r.pendingSince = Now();
        WakeCommitter();
    }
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
