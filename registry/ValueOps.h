// The registry routines behind the value commands: new values with their
// initial data, renaming and deleting a value, and copying one value from
// key to key. They show nothing; results are the platform's error codes,
// 0 for success, unless stated otherwise.
#pragma once

#include <windows.h>

// The type and initial data of the value each New value command creates.
struct NewValueKind {
    UINT command;       // the menu and accelerator command
    DWORD type;
    const BYTE* data;
    DWORD size;         // bytes
};

constexpr int NewValueKindCount = 4;
extern const NewValueKind NewValueKinds[NewValueKindCount];

// The entry of the New value command, or null for another command.
const NewValueKind* FindNewValueKind(UINT command);

// Writes "New Value #%d" with the number into name (capacity
// NameBufferSize, KeyOps.h).
void FormatNewValueName(WCHAR* name, int number);

// True when the key root\path can be opened and has a value of the name
// (in any letter case).
bool ValueExists(HKEY root, const WCHAR* path, const WCHAR* name);

// Creates, in the key root\path, the value of the kind under the first
// name "New Value #1", "New Value #2", ... that the key does not hold, and
// leaves that name in name (capacity NameBufferSize). A value that exists
// is never written over.
LONG CreateNewValue(HKEY root, const WCHAR* path, const NewValueKind& kind, WCHAR* name);

// Gives the value oldName of the key root\path the name newName, keeping
// its type and data, which are read through buffer (capacity bytes, with
// two bytes of room beyond for the terminator after string data) and left
// there with their type and size for the caller's display. Another value
// already named newName is not written over (ERROR_ALREADY_EXISTS); a new
// name that differs only in letter case gives the same value that spelling.
// An empty new name, which would make the value the key's default value, is
// refused with ERROR_INVALID_NAME. On any failure the key holds the value
// under its old name as before.
LONG RenameRegValue(HKEY root, const WCHAR* path, const WCHAR* oldName, const WCHAR* newName, BYTE* buffer,
                    DWORD capacity, DWORD* type, DWORD* size);

// Deletes the value of the name from the key root\path.
LONG DeleteRegValue(HKEY root, const WCHAR* path, const WCHAR* name);

// Copies the value sourceName of sourceRoot\sourcePath, with its type and
// data as they are now, to destName of destRoot\destPath; the destination
// key is created when it does not exist, and an empty destination path is
// the root itself.
LONG CopyValue(HKEY sourceRoot, const WCHAR* sourcePath, const WCHAR* sourceName, HKEY destRoot,
               const WCHAR* destPath, const WCHAR* destName);
