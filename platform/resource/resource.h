// The module resources as the other platform modules read them (menus,
// accelerators, dialogs): lookups in the table the program registered.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

namespace qev::resource {

// The bytes of a resource, or false with the last error set to
// ERROR_RESOURCE_DATA_NOT_FOUND (no such module), ..._TYPE_NOT_FOUND or
// ..._NAME_NOT_FOUND. A null module is the program's own.
bool Find(HINSTANCE module, LPCWSTR type, LPCWSTR name, const BYTE** data, DWORD* size);

// The program's module: the first that registered resources, or null.
HINSTANCE MainModule();

// The lookup key of a resource name or type: "#123" for numbers (also
// when given as the text "#123"), the case-folded text otherwise.
std::u16string Key(LPCWSTR nameOrType);

}  // namespace qev::resource
