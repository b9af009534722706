// The table of kernel handles (HANDLE): objects such as mutexes live here
// and the program holds only their handle values, which are never reused,
// so a stale or foreign handle is refused instead of reaching a freed object.
#pragma once

#include <memory>

#include <windef.h>
#include <winbase.h>
#include <winerror.h>

namespace qev::system {

// A kernel object; closing its last handle destroys it.
class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// Enters an object in the table and answers its new handle.
HANDLE AddHandle(std::unique_ptr<KernelObject> object);

// The object of a handle, or nullptr (last error ERROR_INVALID_HANDLE) for
// a handle that is not open.
KernelObject* LookupHandle(HANDLE handle);

// The object of a handle when it is of kind T, else nullptr with
// ERROR_INVALID_HANDLE.
template <class T>
T* LookupHandleAs(HANDLE handle)
{
    T* object = dynamic_cast<T*>(LookupHandle(handle));
    if (!object)
        SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

}  // namespace qev::system
