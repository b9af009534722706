// The registry's vocabulary: the four root keys in their fixed order, full
// key names, key paths, and one-shot reads of a single value.
//
// A key path is the key names from a root downwards joined by single
// backslashes, empty for the root itself; a full key name is the root's
// display name followed, for a non-empty path, by a backslash and the path.
#pragma once

#include <string>

#include <windows.h>

struct RootKeyEntry {
    HKEY handle;
    const WCHAR* name;
};

// The order is the key tree's, the whole-registry export's and the order in
// which an imported key line's root is matched.
constexpr int RootKeyCount = 4;
extern const RootKeyEntry RootKeys[RootKeyCount];

// The root's display name; the empty text for a handle that is not a root.
const WCHAR* RootKeyName(HKEY root);

// Writes the full key name into out (capacity in characters, terminator
// included; a name that does not fit is cut and terminated) and returns the
// length of the whole name, so a caller can size its buffer first.
size_t FormatKeyName(WCHAR* out, size_t capacity, HKEY root, const WCHAR* subKey);
// The full key name whole, however long the path.
std::u16string FullKeyName(HKEY root, const WCHAR* subKey);

// The root a full key name begins with, compared without regard to case, and
// in rest the path after it (empty for a root alone). 0 when no root
// matches, and rest is then left as it was.
HKEY SplitRootPrefix(const WCHAR* fullName, const WCHAR** rest);

// Ends a non-empty path with a backslash unless it ends with one already and
// returns the position of its terminating zero; null, with the path
// unchanged, when the buffer (capacity in characters) has no room.
WCHAR* AppendBackslash(WCHAR* path, size_t capacity);

// The first path, then a backslash and the second when the second is not
// empty. Returns out, or null with out empty when the result does not fit.
WCHAR* JoinKeyPath(WCHAR* out, size_t capacity, const WCHAR* first, const WCHAR* second);

// True when the path is not empty and names something whose attributes
// the platform can read.
bool FileExists(const WCHAR* path);

// Wraps a text holding a space in double quotes, in place. False, with the
// text unchanged, only when it needed quotes and the buffer (capacity in
// characters) has no room for the two more characters.
bool QuoteIfSpaces(WCHAR* text, size_t capacity);

// Deletes the subkey with its whole subtree; the platform's "invalid
// parameter" answer counts as success.
LONG DeleteSubKey(HKEY parent, const WCHAR* subKey);

// Opens the subkey, queries one value and closes the key again. No
// terminator is added and the type is not checked.
LONG ReadRegValue(HKEY parent, const WCHAR* subKey, const WCHAR* name, DWORD* type, BYTE* data, DWORD* size);
LONG ReadRegDword(HKEY parent, const WCHAR* subKey, const WCHAR* name, DWORD* value);
// Reads a text of up to capacity characters, terminator included. The text
// is always terminated: empty on failure, and cut by its last character
// when the stored data filled the buffer without a terminator of its own.
LONG ReadRegString(HKEY parent, const WCHAR* subKey, const WCHAR* name, WCHAR* text, DWORD capacity);
