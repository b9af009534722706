/*
 * Keeps the bindings in two process-wide lists of plain pointers, which own none of the objects. A
 * lookup compares the handle each object holds at that moment, not one stored at insertion.
 */
#include "framework/WindowMaps.h"

namespace {

std::list<FWindow*>& Windows()
{
    // Built on first use, so the list exists however early the first call comes.
    static std::list<FWindow*> windows;
    return windows;
}

std::list<FWindowHandle*>& Dialogs()
{
    static std::list<FWindowHandle*> dialogs;
    return dialogs;
}

template <typename T>
T* FindIn(const std::list<T*>& list, HWND hwnd)
{
    for (T* object : list) {
        if (object->Handle() == hwnd)
            return object;
    }
    return nullptr;
}

}  // namespace

void WindowMap::Insert(FWindow* window) { Windows().push_front(window); }
FWindow* WindowMap::Find(HWND hwnd) { return FindIn(Windows(), hwnd); }
// The cast only matches the list's element type; remove compares pointers and leaves the object
// unchanged.
void WindowMap::Remove(const FWindow* window) { Windows().remove(const_cast<FWindow*>(window)); }
const std::list<FWindow*>& WindowMap::Entries() { return Windows(); }

void DialogMap::Insert(FWindowHandle* dialog) { Dialogs().push_front(dialog); }
FWindowHandle* DialogMap::Find(HWND hwnd) { return FindIn(Dialogs(), hwnd); }
void DialogMap::Remove(const FWindowHandle* dialog) { Dialogs().remove(const_cast<FWindowHandle*>(dialog)); }
const std::list<FWindowHandle*>& DialogMap::Entries() { return Dialogs(); }
