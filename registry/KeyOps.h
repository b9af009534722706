// The registry routines behind the key commands: the recursive copy of a
// key, moving a key (which is how a key is renamed), and the search for a
// free automatic name for a new key. They show nothing; results are the
// platform's error codes, 0 for success.
#pragma once

#include <windows.h>

// Characters of the buffers that hold key names, paths and value names in
// the user interface, the terminating zero included.
constexpr int NameBufferSize = 260;

// The number of automatic key names "New Key #1" to "New Key #9".
constexpr int NewKeyNameCount = 9;

// The most characters a key name may hold.
constexpr size_t MaxKeyNameLength = 255;

// True when the key root\path can be opened.
bool KeyExists(HKEY root, const WCHAR* path);

// True when inner names the key top itself or a key below it. Names
// compare without regard to case; one trailing backslash is ignored, as
// the registry ignores it.
bool IsSameOrBelowKey(const WCHAR* inner, const WCHAR* top);

// True when both name the same key: the same root and the same path, in
// any letter case.
bool IsSameKey(HKEY rootA, const WCHAR* pathA, HKEY rootB, const WCHAR* pathB);

// Creates sourceRoot\sourcePath's copy at destRoot\destPath (the key is
// created when it does not exist, and merged into when it does): all its
// values and, recursively, all its subkeys. A value or subkey that cannot
// be copied does not stop the copy, but the first such error is the
// result, so that a caller about to delete the source knows the copy is
// not whole. A destination inside the source, or the source inside the
// destination, is refused with ERROR_INVALID_PARAMETER before anything is
// written: the copy would feed on itself.
LONG CopyKeyRecursive(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot, const WCHAR* destPath);

// Moves a key with its whole subtree: a whole copy, then the old key's
// deletion. Moving a key onto itself (the same path in any letter case)
// succeeds and changes nothing. When the copy fails the old key stays and
// the destination may hold a partial copy.
LONG MoveKey(HKEY sourceRoot, const WCHAR* oldPath, HKEY destRoot, const WCHAR* newPath);

// Creates the first of "New Key #1" to "New Key #9" below root\parentPath
// that does not exist yet and can be created; name and path (capacity
// NameBufferSize each) receive its name and its path. ERROR_ALREADY_EXISTS
// when none of the nine could be created, ERROR_FILENAME_EXCED_RANGE when
// the new key's path does not fit its buffer, ERROR_FILE_NOT_FOUND when
// the parent key no longer exists (it is not brought back).
LONG CreateNewKey(HKEY root, const WCHAR* parentPath, WCHAR* name, WCHAR* path);

// Readies the rename of the key root\oldPath, whose parent is parentPath,
// to newName: checks the name, builds the new path (capacity characters)
// and creates the new key. A name that is empty, longer than a key name may
// be, or holds a backslash (it would name a key further down, perhaps
// inside the old one) is refused with ERROR_INVALID_NAME, a parent that no
// longer exists with ERROR_FILE_NOT_FOUND, and the name of a sibling (in
// any letter case) with ERROR_ALREADY_EXISTS, before anything is created:
// a rename never merges two keys. The key's own name in another letter
// case is no sibling's.
LONG PrepareKeyRename(HKEY root, const WCHAR* oldPath, const WCHAR* parentPath, const WCHAR* newName, WCHAR* newPath,
                      size_t capacity);
