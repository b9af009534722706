#include "registry/KeyOps.h"

#include <memory>
#include <new>

#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"

namespace {

const WCHAR NewKeyFormat[] = u"New Key #%d";
const WCHAR Backslash = u'\\';

// Keeps the first failure of several.
void Remember(LONG& first, LONG result)
{
    if (first == ERROR_SUCCESS)
        first = result;
}

LONG CopyValues(FRegKey& source, HKEY dest, const KeyCounts& counts)
{
    if (counts.values == 0)
        return ERROR_SUCCESS;
    // EnumValue puts a zero after string data: two bytes beyond the size
    // declared to it.
    std::unique_ptr<WCHAR[]> name(new (std::nothrow) WCHAR[counts.longestValueName + 1]);
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[counts.largestData + sizeof(WCHAR)]);
    if (!name || !data)
        return ERROR_NOT_ENOUGH_MEMORY;
    LONG first = ERROR_SUCCESS;
    // Enumeration goes by index, so it relies on the source's values staying put while they are
    // copied. A value that fails is remembered and the loop goes on to the next one.
    for (DWORD i = 0; i < counts.values; ++i) {
        // Set anew on each pass, as the call takes the buffer's room here and leaves the name's
        // actual length. The room counts the terminating zero, the length left does not.
        DWORD length = counts.longestValueName + 1;
        DWORD type = 0;
        DWORD size = counts.largestData;
        LONG result = source.EnumValue(i, name.get(), &length, &type, data.get(), &size);
        if (result == ERROR_SUCCESS)
            result = RegSetValueExW(dest, name.get(), 0, type, data.get(), size);
        Remember(first, result);
    }
    return first;
}

LONG CopyTree(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot, const WCHAR* destPath);

// Child paths are built in full from the two roots, since CopyTree opens its keys by root and
// path. The buffers are reused for each child, which works because the recursion into one child
// has ended before the next name is written.
LONG CopySubKeys(HKEY source, HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot, const WCHAR* destPath,
                 const KeyCounts& counts)
{
    if (counts.subKeys == 0)
        return ERROR_SUCCESS;
    // Two more than the names: the joining backslash and the terminating zero. For a path "A\B"
    // and a longest subkey of 4 characters that is 3 + 4 + 2 = 9, just enough for "A\B\Cdef" and
    // its zero. As no enumerated name can exceed the name buffer, the joins below always fit and
    // their results need no check.
    const size_t sourceSize = wcslen(sourcePath) + counts.longestSubKey + 2;
    const size_t destSize = wcslen(destPath) + counts.longestSubKey + 2;
    std::unique_ptr<WCHAR[]> name(new (std::nothrow) WCHAR[counts.longestSubKey + 1]);
    std::unique_ptr<WCHAR[]> sourceChild(new (std::nothrow) WCHAR[sourceSize]);
    std::unique_ptr<WCHAR[]> destChild(new (std::nothrow) WCHAR[destSize]);
    if (!name || !sourceChild || !destChild)
        return ERROR_NOT_ENOUGH_MEMORY;
    LONG first = ERROR_SUCCESS;
    for (DWORD i = 0; i < counts.subKeys; ++i) {
        DWORD length = counts.longestSubKey + 1;
        LONG result = RegEnumKeyExW(source, i, name.get(), &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_SUCCESS) {
            JoinKeyPath(sourceChild.get(), sourceSize, sourcePath, name.get());
            JoinKeyPath(destChild.get(), destSize, destPath, name.get());
            result = CopyTree(sourceRoot, sourceChild.get(), destRoot, destChild.get());
        }
        Remember(first, result);
    }
    return first;
}

// The copy itself, for source and destination known to be apart.
LONG CopyTree(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot, const WCHAR* destPath)
{
    FRegKey source(sourceRoot);
    LONG result = source.Open(sourcePath);
    if (result != ERROR_SUCCESS)
        return result;
    FRegKey dest(destRoot);
    // Comes after the source has been opened, so a missing source leaves no empty key at the
    // destination. The key is created even when the source has neither values nor subkeys.
    result = dest.Create(destPath);
    if (result != ERROR_SUCCESS)
        return result;
    KeyCounts counts;
    result = source.QueryInfoKey(&counts);
    if (result != ERROR_SUCCESS)
        return result;
    LONG first = CopyValues(source, dest.Handle(), counts);
    // The subkeys are copied even when a value failed. An error from the values takes precedence
    // over one from the subkeys.
    Remember(first, CopySubKeys(source.Handle(), sourceRoot, sourcePath, destRoot, destPath, counts));
    return first;
}

// Drops one trailing backslash at most, so "A\" counts as 1 character and both "" and "\" as 0,
// the root itself.
size_t TrimmedLength(const WCHAR* path)
{
    size_t length = wcslen(path);
    return length > 0 && path[length - 1] == Backslash ? length - 1 : length;
}

bool KeysOverlap(HKEY rootA, const WCHAR* pathA, HKEY rootB, const WCHAR* pathB)
{
    return rootA == rootB && (IsSameOrBelowKey(pathA, pathB) || IsSameOrBelowKey(pathB, pathA));
}

}  // namespace

bool KeyExists(HKEY root, const WCHAR* path)
{
    FRegKey key(root);
    return key.Open(path) == ERROR_SUCCESS;
}

bool IsSameOrBelowKey(const WCHAR* inner, const WCHAR* top)
{
    size_t length = TrimmedLength(top);
    // An empty top is the root, and every path lies at or below it.
    if (length == 0)
        return true;
    if (_wcsnicmp(inner, top, length) != 0)
        return false;
    // The prefix must end where a key name ends. With top "Soft", inner "Software" matches in 4
    // characters but goes on with "w" and is a different key, while "Soft\X" goes on with a
    // backslash and lies below. The index is within inner, because the comparison would have
    // failed on a shorter text.
    WCHAR next = inner[length];
    return next == 0 || next == Backslash;
}

bool IsSameKey(HKEY rootA, const WCHAR* pathA, HKEY rootB, const WCHAR* pathB)
{
    // Two paths that each lie at or below the other are the same key, so the letter case and
    // trailing backslash rules carry over from there.
    return rootA == rootB && IsSameOrBelowKey(pathA, pathB) && IsSameOrBelowKey(pathB, pathA);
}

LONG CopyKeyRecursive(HKEY sourceRoot, const WCHAR* sourcePath, HKEY destRoot, const WCHAR* destPath)
{
    if (KeysOverlap(sourceRoot, sourcePath, destRoot, destPath))
        return ERROR_INVALID_PARAMETER;
    return CopyTree(sourceRoot, sourcePath, destRoot, destPath);
}

LONG MoveKey(HKEY sourceRoot, const WCHAR* oldPath, HKEY destRoot, const WCHAR* newPath)
{
    // Must come before the copy, which treats equal paths as overlapping and would answer with an
    // error instead of success.
    if (IsSameKey(sourceRoot, oldPath, destRoot, newPath))
        return ERROR_SUCCESS;
    // A root key is never moved: its deletion would answer "invalid
    // parameter", which counts as success, and leave it where it was.
    if (TrimmedLength(oldPath) == 0)
        return ERROR_INVALID_PARAMETER;
    // Any error in the subtree, even of a single value, ends the move here, so the old key is
    // deleted only after a copy that reported none.
    LONG result = CopyKeyRecursive(sourceRoot, oldPath, destRoot, newPath);
    if (result != ERROR_SUCCESS)
        return result;
    return DeleteSubKey(sourceRoot, oldPath);
}

LONG CreateNewKey(HKEY root, const WCHAR* parentPath, WCHAR* name, WCHAR* path)
{
    name[0] = 0;
    path[0] = 0;
    // Creating below a parent deleted meanwhile would bring it back.
    if (!KeyExists(root, parentPath))
        return ERROR_FILE_NOT_FOUND;
    for (int n = 1; n <= NewKeyNameCount; ++n) {
        _snwprintf(name, NameBufferSize, NewKeyFormat, n);
        if (!JoinKeyPath(path, NameBufferSize, parentPath, name)) {
            name[0] = 0;
            return ERROR_FILENAME_EXCED_RANGE;
        }
        // Tested first because creating a key that exists would just open it and pass it off as
        // new. When the creation itself fails, the loop tries the next number.
        if (KeyExists(root, path))
            continue;
        FRegKey key(root);
        if (key.Create(path) == ERROR_SUCCESS)
            return key.Close();
    }
    name[0] = 0;
    path[0] = 0;
    return ERROR_ALREADY_EXISTS;
}

LONG PrepareKeyRename(HKEY root, const WCHAR* oldPath, const WCHAR* parentPath, const WCHAR* newName, WCHAR* newPath,
                      size_t capacity)
{
    size_t length = newName ? wcslen(newName) : 0;
    if (length == 0 || length > MaxKeyNameLength || wcschr(newName, Backslash))
        return ERROR_INVALID_NAME;
    if (!JoinKeyPath(newPath, capacity, parentPath, newName))
        return ERROR_FILENAME_EXCED_RANGE;
    if (!KeyExists(root, parentPath))
        return ERROR_FILE_NOT_FOUND;
    // Moving onto a sibling would merge the two and write over its values.
    if (!IsSameKey(root, oldPath, root, newPath) && KeyExists(root, newPath))
        return ERROR_ALREADY_EXISTS;
    FRegKey key(root);
    LONG result = key.Create(newPath);
    if (result != ERROR_SUCCESS)
        return result;
    return key.Close();
}
