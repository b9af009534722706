// The editor side of the Modify command: the editor that fits a value's
// type, and one value read, edited and written back.
#pragma once

#include <windows.h>

// The bytes of value data the editors work on, as the value list's buffer
// holds them; larger values cannot be read into it, so none is written.
constexpr DWORD ValueDataCapacity = 8192;

// Runs the editor for the type on *size bytes of data in a buffer of
// capacity bytes that has room for 2 more (a string's terminator):
// DlgEditStr for REG_SZ, DlgEditMStr for REG_MULTI_SZ, DlgEditDword for
// REG_DWORD, DlgEditBin for REG_BINARY. Returns 1 when the user chose OK,
// with the new data in the buffer and in *size the bytes to write; 2 for
// Cancel. Any other type shows "Unknown type" owned by the owner window
// and returns 0.
INT_PTR RunValueEditor(HWND owner, const WCHAR* name, DWORD type, BYTE* data, DWORD* size, DWORD capacity);

// Modify on the named value of the key (root and subkey path): reads it,
// runs its editor owned by the owner window and writes the data back under
// the same name and type when the user chose OK. A value that cannot be
// read, or is larger than ValueDataCapacity, is left alone without a
// message; a failed write is reported with "Can't set registry value %d".
// True when the value was written.
BOOL ModifyRegValue(HWND owner, HKEY root, const WCHAR* subKey, const WCHAR* name);
