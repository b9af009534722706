#include "registry/ValueOps.h"

#include <memory>
#include <new>

#include "registry/FRegKey.h"
#include "registry/KeyOps.h"
#include "resources/Commands.h"

namespace {

const WCHAR NewValueFormat[] = u"New Value #%d";

const BYTE EmptyString[] = {0, 0};
const BYTE ZeroByte[] = {0};
const BYTE ZeroDword[] = {0, 0, 0, 0};
const BYTE EmptyStringList[] = {0, 0, 0, 0};

// Opens root\path; an empty path is the root itself, which is never created.
LONG OpenOrCreate(FRegKey& key, const WCHAR* path)
{
    return path[0] ? key.Create(path) : key.Open(path);
}

bool HasValue(HKEY key, const WCHAR* name)
{
    return RegQueryValueExW(key, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

// Stores the data under the new spelling of the same value's name: the old
// spelling goes first, since a write to a name the key holds keeps the
// spelling it has. When the write fails the value is put back as it was.
LONG Respell(HKEY key, const WCHAR* oldName, const WCHAR* newName, DWORD type, const BYTE* data, DWORD size)
{
    LONG result = RegDeleteValueW(key, oldName);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegSetValueExW(key, newName, 0, type, data, size);
    if (result != ERROR_SUCCESS)
        RegSetValueExW(key, oldName, 0, type, data, size);
    return result;
}

// Stores the data under another name, then removes the old one; when the
// removal fails the new copy goes again, so the key is as it was.
LONG Rename(HKEY key, const WCHAR* oldName, const WCHAR* newName, DWORD type, const BYTE* data, DWORD size)
{
    if (HasValue(key, newName))
        return ERROR_ALREADY_EXISTS;
    LONG result = RegSetValueExW(key, newName, 0, type, data, size);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegDeleteValueW(key, oldName);
    if (result != ERROR_SUCCESS)
        RegDeleteValueW(key, newName);
    return result;
}

}  // namespace

const NewValueKind NewValueKinds[NewValueKindCount] = {
    {IDM_NEW_STRING, REG_SZ, EmptyString, sizeof EmptyString},
    {IDM_NEW_DWORD, REG_DWORD, ZeroDword, sizeof ZeroDword},
    {IDM_NEW_BINARY, REG_BINARY, ZeroByte, sizeof ZeroByte},
    {IDM_NEW_MULTISTRING, REG_MULTI_SZ, EmptyStringList, sizeof EmptyStringList},
};

const NewValueKind* FindNewValueKind(UINT command)
{
    for (const NewValueKind& kind : NewValueKinds) {
        if (kind.command == command)
            return &kind;
    }
    return nullptr;
}

void FormatNewValueName(WCHAR* name, int number)
{
    _snwprintf(name, NameBufferSize, NewValueFormat, number);
}

bool ValueExists(HKEY root, const WCHAR* path, const WCHAR* name)
{
    FRegKey key(root);
    return key.Open(path) == ERROR_SUCCESS && HasValue(key.Handle(), name);
}

LONG CreateNewValue(HKEY root, const WCHAR* path, const NewValueKind& kind, WCHAR* name)
{
    name[0] = 0;
    FRegKey key(root);
    LONG result = key.Open(path);
    if (result != ERROR_SUCCESS)
        return result;
    // The key holds finitely many values, so a free number is always found.
    WCHAR candidate[NameBufferSize];
    int number = 1;
    for (FormatNewValueName(candidate, number); HasValue(key.Handle(), candidate);)
        FormatNewValueName(candidate, ++number);
    result = RegSetValueExW(key.Handle(), candidate, 0, kind.type, kind.data, kind.size);
    if (result == ERROR_SUCCESS)
        wcscpy(name, candidate);
    return result;
}

LONG RenameRegValue(HKEY root, const WCHAR* path, const WCHAR* oldName, const WCHAR* newName, BYTE* buffer,
                    DWORD capacity, DWORD* type, DWORD* size)
{
    // An empty name is the key's default value: an edit left empty names
    // no value.
    if (!newName[0])
        return ERROR_INVALID_NAME;
    FRegKey key(root);
    LONG result = key.Open(path);
    if (result != ERROR_SUCCESS)
        return result;
    *size = capacity;
    result = key.QueryValue(oldName, type, buffer, size);
    if (result != ERROR_SUCCESS)
        return result;
    if (wcscmp(oldName, newName) == 0)
        return ERROR_SUCCESS;
    if (_wcsicmp(oldName, newName) == 0)
        return Respell(key.Handle(), oldName, newName, *type, buffer, *size);
    return Rename(key.Handle(), oldName, newName, *type, buffer, *size);
}

LONG DeleteRegValue(HKEY root, const WCHAR* path, const WCHAR* name)
{
    FRegKey key(root);
    LONG result = key.Open(path);
    if (result != ERROR_SUCCESS)
        return result;
    return RegDeleteValueW(key.Handle(), name);
}

LONG CopyValue(HKEY sourceRoot, const WCHAR* sourcePath, const WCHAR* sourceName, HKEY destRoot,
               const WCHAR* destPath, const WCHAR* destName)
{
    FRegKey source(sourceRoot);
    LONG result = source.Open(sourcePath);
    if (result != ERROR_SUCCESS)
        return result;
    DWORD size = 0;
    result = RegQueryValueExW(source.Handle(), sourceName, nullptr, nullptr, nullptr, &size);
    if (result != ERROR_SUCCESS)
        return result;
    // One byte more than needed, so that an empty value has a buffer too.
    std::unique_ptr<BYTE[]> data(new (std::nothrow) BYTE[size + 1]);
    if (!data)
        return ERROR_NOT_ENOUGH_MEMORY;
    DWORD type = 0;
    result = RegQueryValueExW(source.Handle(), sourceName, nullptr, &type, data.get(), &size);
    if (result != ERROR_SUCCESS)
        return result;
    source.Close();
    FRegKey dest(destRoot);
    result = OpenOrCreate(dest, destPath);
    if (result != ERROR_SUCCESS)
        return result;
    return RegSetValueExW(dest.Handle(), destName, 0, type, data.get(), size);
}
