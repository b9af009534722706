/*
 * Turns root handles and paths into text and back, and reads single values through a key opened
 * for the one query. Both directions of the name conversion walk the same root table, so a name
 * formatted here splits into the same root and path again. The text routines take capacities in
 * characters with the terminating zero counted in, and FormatKeyName also serves as a measuring
 * pass for FullKeyName.
 */
#include "registry/KeyPaths.h"

#include <cstring>

#include "registry/FRegKey.h"

const RootKeyEntry RootKeys[RootKeyCount] = {
    {HKEY_CLASSES_ROOT, u"HKEY_CLASSES_ROOT"},
    {HKEY_CURRENT_USER, u"HKEY_CURRENT_USER"},
    {HKEY_LOCAL_MACHINE, u"HKEY_LOCAL_MACHINE"},
    {HKEY_USERS, u"HKEY_USERS"},
};

namespace {

const WCHAR Backslash = u'\\';

bool IsEmpty(const WCHAR* text)
{
    return !text || !text[0];
}

// Copies text to out[at...], as much as fits before the terminator slot.
size_t CopyAt(WCHAR* out, size_t capacity, size_t at, const WCHAR* text, size_t length)
{
    // With capacity 0 nothing is written, so out may be null. With capacity 5 and a text of 7
    // characters at position 0, 4 are copied and 7 is returned; the next piece then starts past
    // the end and is skipped, yet still counted.
    if (at + 1 < capacity) {
        size_t room = capacity - 1 - at;
        std::memcpy(out + at, text, (length < room ? length : room) * sizeof(WCHAR));
    }
    return at + length;
}

}  // namespace

const WCHAR* RootKeyName(HKEY root)
{
    for (const RootKeyEntry& entry : RootKeys) {
        if (entry.handle == root)
            return entry.name;
    }
    return u"";
}

size_t FormatKeyName(WCHAR* out, size_t capacity, HKEY root, const WCHAR* subKey)
{
    const WCHAR* rootName = RootKeyName(root);
    size_t length = CopyAt(out, capacity, 0, rootName, wcslen(rootName));
    if (!IsEmpty(subKey)) {
        length = CopyAt(out, capacity, length, &Backslash, 1);
        length = CopyAt(out, capacity, length, subKey, wcslen(subKey));
    }
    // The length may exceed the buffer here, so the zero goes to the last slot when the name was
    // cut.
    if (capacity > 0)
        out[length < capacity ? length : capacity - 1] = 0;
    return length;
}

std::u16string FullKeyName(HKEY root, const WCHAR* subKey)
{
    // The first pass only measures. The string is then made one longer for the zero the second
    // pass writes, and cut back to the name's length.
    size_t length = FormatKeyName(nullptr, 0, root, subKey);
    std::u16string name(length + 1, u'\0');
    FormatKeyName(name.data(), name.size(), root, subKey);
    name.resize(length);
    return name;
}

HKEY SplitRootPrefix(const WCHAR* fullName, const WCHAR** rest)
{
    if (!fullName)
        return nullptr;
    for (const RootKeyEntry& entry : RootKeys) {
        size_t length = wcslen(entry.name);
        if (_wcsnicmp(fullName, entry.name, length) != 0)
            continue;
        // The root's name must end here: "HKEY_USERSX" matches HKEY_USERS in 10 characters but is
        // no root.
        WCHAR next = fullName[length];
        if (next == Backslash || next == 0) {
            // Points into fullName, so it is valid only as long as that text. For "HKEY_USERS\A"
            // it skips 10 characters and the backslash and leaves "A".
            if (rest)
                *rest = fullName + length + (next == Backslash ? 1 : 0);
            return entry.handle;
        }
    }
    return nullptr;
}

WCHAR* AppendBackslash(WCHAR* path, size_t capacity)
{
    size_t length = wcslen(path);
    // An empty path stays empty, so a key directly below the root gets no leading backslash when
    // paths are joined.
    if (length == 0 || path[length - 1] == Backslash)
        return path + length;
    if (length + 2 > capacity)
        return nullptr;
    path[length] = Backslash;
    path[length + 1] = 0;
    return path + length + 1;
}

WCHAR* JoinKeyPath(WCHAR* out, size_t capacity, const WCHAR* first, const WCHAR* second)
{
    if (capacity == 0)
        return nullptr;
    size_t firstLength = first ? wcslen(first) : 0;
    size_t secondLength = second ? wcslen(second) : 0;
    if (firstLength + 1 > capacity) {
        out[0] = 0;
        return nullptr;
    }
    // A move rather than a copy, so first may be out itself and a path can be extended in place.
    // The second text must not lie in out, which is overwritten before second is read.
    std::memmove(out, first ? first : u"", (firstLength + 1) * sizeof(WCHAR));
    if (secondLength == 0)
        return out;
    WCHAR* end = AppendBackslash(out, capacity);
    // Joining "A" and "B" puts end at 2 and needs 2 + 1 + 1 = 4 characters. With capacity 3 the
    // backslash still fits but the name does not, and out is emptied, even when it held the first
    // path.
    if (!end || size_t(end - out) + secondLength + 1 > capacity) {
        out[0] = 0;
        return nullptr;
    }
    std::memcpy(end, second, (secondLength + 1) * sizeof(WCHAR));
    return out;
}

bool FileExists(const WCHAR* path)
{
    return !IsEmpty(path) && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool QuoteIfSpaces(WCHAR* text, size_t capacity)
{
    size_t length = wcslen(text);
    if (!wcschr(text, u' '))
        return true;
    // Room for two quotes and the zero: "a b" has 3 characters and needs 6. The shift leaves the
    // old zero behind, so a new one is written after the closing quote.
    if (length + 3 > capacity)
        return false;
    std::memmove(text + 1, text, length * sizeof(WCHAR));
    text[0] = u'"';
    text[length + 1] = u'"';
    text[length + 2] = 0;
    return true;
}

LONG DeleteSubKey(HKEY parent, const WCHAR* subKey)
{
    LONG result = RegDeleteKeyW(parent, subKey);
    return result == ERROR_INVALID_PARAMETER ? ERROR_SUCCESS : result;
}

LONG ReadRegValue(HKEY parent, const WCHAR* subKey, const WCHAR* name, DWORD* type, BYTE* data, DWORD* size)
{
    FRegKey key(parent);
    LONG result = key.Open(subKey);
    if (result != ERROR_SUCCESS)
        return result;
    result = RegQueryValueExW(key.Handle(), name, nullptr, type, data, size);
    key.Close();
    return result;
}

LONG ReadRegDword(HKEY parent, const WCHAR* subKey, const WCHAR* name, DWORD* value)
{
    DWORD type = 0;
    // Declares the room at value, so data of more than four bytes gives an error instead of
    // running past it.
    DWORD size = sizeof(DWORD);
    return ReadRegValue(parent, subKey, name, &type, reinterpret_cast<BYTE*>(value), &size);
}

LONG ReadRegString(HKEY parent, const WCHAR* subKey, const WCHAR* name, WCHAR* text, DWORD capacity)
{
    if (capacity == 0)
        return ERROR_INSUFFICIENT_BUFFER;
    DWORD type = 0;
    DWORD size = capacity * sizeof(WCHAR);
    LONG result = ReadRegValue(parent, subKey, name, &type, reinterpret_cast<BYTE*>(text), &size);
    if (result != ERROR_SUCCESS) {
        text[0] = 0;
        return result;
    }
    DWORD length = size / sizeof(WCHAR);
    // Stored text need not end with a zero. With capacity 4, data of 4 characters fills the buffer
    // and the last one gives way to the zero; shorter data gets its zero right behind it.
    text[length < capacity ? length : capacity - 1] = 0;
    return result;
}
