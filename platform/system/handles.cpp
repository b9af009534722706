/*
 * Keeps the process's open kernel objects in one table guarded by a mutex. AddHandle takes
 * ownership of an object and numbers it, LookupHandle lends a plain pointer that is good only
 * until the handle is closed, and CloseHandle and CloseAllHandles take objects out and destroy
 * them once the mutex is released.
 */
#include "system/handles.h"

#include <mutex>
#include <unordered_map>

#include <windows.h>

#include "system/system.h"

namespace qev::system {

namespace {

// Handle values are multiples of four, as on Windows, counted up from here.
constexpr ULONG_PTR kFirstHandle = 0x1000;
constexpr ULONG_PTR kHandleStep = 4;

struct HandleTable {
    std::mutex lock;
    std::unordered_map<ULONG_PTR, std::unique_ptr<KernelObject>> objects;
    ULONG_PTR next = kFirstHandle;
};

HandleTable& Table()
{
    // Allocated once and not deleted, so the table still exists for calls made while static
    // objects are destroyed at exit.
    static HandleTable& table = *new HandleTable;
    return table;
}

}  // namespace

HANDLE AddHandle(std::unique_ptr<KernelObject> object)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    ULONG_PTR value = table.next;
    table.next += kHandleStep;
    table.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

KernelObject* LookupHandle(HANDLE handle)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> hold(table.lock);
    auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(handle));
    if (found == table.objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

void CloseAllHandles()
{
    std::unordered_map<ULONG_PTR, std::unique_ptr<KernelObject>> closing;
    {
        HandleTable& table = Table();
        std::lock_guard<std::mutex> hold(table.lock);
        // The counter `next` is left alone, so handle values from before stay invalid.
        closing.swap(table.objects);
    }
}

}  // namespace qev::system

BOOL CloseHandle(HANDLE hObject)
{
    // Declared outside the inner block to outlive the lock: std::mutex is not recursive, so a
    // destructor that used the table under it could hang.
    std::unique_ptr<qev::system::KernelObject> closing;
    {
        auto& table = qev::system::Table();
        std::lock_guard<std::mutex> hold(table.lock);
        auto found = table.objects.find(reinterpret_cast<ULONG_PTR>(hObject));
        if (found == table.objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        closing = std::move(found->second);
        table.objects.erase(found);
    }
    return TRUE;
}
