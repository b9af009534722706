// The key functions of the registry API: opening, creating, closing,
// deleting, enumerating and describing keys, and flushing.
#include <string_view>
#include <vector>

#include <windows.h>

#include "registry/session.h"
#include "registry/trace.h"

using namespace qev::registry;

namespace {

using Names = std::vector<std::u16string_view>;

// A handle for a key that was found. Asking for the key itself (an empty
// path) below a root answers the root, as Windows does.
LONG HandleFor(HKEY from, const KeyNode& key, bool sameKey, PHKEY result)
{
    // An id left at 0 by a failing KeyId does no harm, because the test below also asks for its
    // success and otherwise goes on to open a handle.
    int64_t fromId = 0;
    // The roots have the ids 1 to 4, so the bound is 1 + 4 = 5. An empty path on root 3 gives the
    // caller's own handle back; an empty path on key 5 opens another handle for the same key.
    if (sameKey && KeyId(from, fromId) == ERROR_SUCCESS && fromId < kFirstRootId + kRootCount) {
        *result = from;
        return ERROR_SUCCESS;
    }
    *result = Handles().Open(key.record.id);
    // A null handle is how Open tells that it could give none.
    return *result ? ERROR_SUCCESS : ERROR_NOT_ENOUGH_MEMORY;
}

// Walks as far down names as keys exist: found is the deepest key and
// depth the number of names that exist.
LONG WalkExisting(KeyNode& from, const Names& names, KeyNode*& found, size_t& depth)
{
    // Set before the loop, so that an empty path, or one whose first name is missing, still
    // answers a valid node with depth 0.
    found = &from;
    // For the names A, B, C where just A exists, the loop stops with found at A and depth 1, so
    // names[depth] is the first name to create.
    for (depth = 0; depth < names.size(); ++depth) {
        KeyNode* child = nullptr;
        LONG error = TheImage().Child(*found, names[depth], child);
        // A missing name is the expected end of this walk and counts as success. Other errors,
        // such as a failing store, must reach the caller, or it would try to create keys that may
        // exist.
        if (error == ERROR_FILE_NOT_FOUND)
            return ERROR_SUCCESS;
        if (error != ERROR_SUCCESS)
            return error;
        found = child;
    }
    return ERROR_SUCCESS;
}

// Looks first and writes second: the walk finds how much of the path exists, and a transaction is
// started just for a path that lacks something. On success key is the node of the last name, or of
// hKey itself for an empty path.
LONG CreatePath(HKEY hKey, const Names& names, KeyNode*& key, bool& created)
{
    created = false;
    KeyNode* from = nullptr;
    LONG error = KeyOf(hKey, from);
    size_t depth = 0;
    if (error == ERROR_SUCCESS)
        error = WalkExisting(*from, names, key, depth);
    // With the whole path present the call is a plain open: created stays false and no write
    // begins.
    if (error != ERROR_SUCCESS || depth == names.size())
        return error;
    if (!InWrite()) {
        // The image may be rebuilt when the write starts: walk again.
        error = BeginWrite();
        // Both from and key may point to nodes that are gone once BeginWrite has rebuilt the
        // image, so the handle is resolved afresh before either is used.
        if (error == ERROR_SUCCESS)
            error = KeyOf(hKey, from);
        if (error == ERROR_SUCCESS)
            error = WalkExisting(*from, names, key, depth);
        // The second walk can reach further than the first if the store changed in between. When
        // it reaches the end, there is nothing to create and the key counts as opened.
        if (error != ERROR_SUCCESS || depth == names.size())
            return error;
    }
    // Goes on from the first missing name. With A present and depth 1, B is created below A, then
    // C below B. Passing key as both parent and result works because *key is bound to the parent
    // node before the pointer is replaced.
    for (; depth < names.size(); ++depth) {
        error = Wrote(TheImage().CreateChild(*key, names[depth], key));
        if (error != ERROR_SUCCESS)
            return error;
    }
    // Reached after at least one CreateChild succeeded, since both walks return early when no name
    // is missing.
    created = true;
    return ERROR_SUCCESS;
}

// The parent of the last name of a path, which must exist.
LONG FindParent(HKEY hKey, const Names& names, KeyNode*& parent)
{
    // Needs at least one name, because it takes names.end() - 1 and names.back(); DeleteKey
    // refuses an empty path before it calls.
    KeyNode* from = nullptr;
    LONG error = KeyOf(hKey, from);
    if (error != ERROR_SUCCESS)
        return error;
    // For A, B, C this is A, B. For a single name it is empty, and the parent is the key of hKey.
    Names above(names.begin(), names.end() - 1);
    error = TheImage().Walk(*from, above, parent);
    // The node is looked up for the error alone: a missing last name gives ERROR_FILE_NOT_FOUND
    // here, before DeleteKey starts a transaction.
    KeyNode* key = nullptr;
    if (error == ERROR_SUCCESS)
        error = TheImage().Child(*parent, names.back(), key);
    return error;
}

// Readies a call that names a subkey path; a write hears of lost writes.
LONG EnterWithPath(LPCWSTR path, Names& names, bool write)
{
    // The path is checked before the registry is entered, so a malformed one is refused without
    // touching the store.
    LONG error = ParseKeyPath(path, names);
    if (error != ERROR_SUCCESS)
        return error;
    return write ? EnterWrite() : Enter();
}

LONG OpenKey(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult)
{
    // Declared ahead of the parameter checks, so that it covers the early returns too and is
    // destroyed after the other locals.
    Call call;
    if (!phkResult)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    // The result handle is already null at this point, so a failure in the steps below leaves the
    // caller with a null handle and not an old one.
    Names names;
    LONG error = EnterWithPath(lpSubKey, names, false);
    KeyNode* from = nullptr;
    if (error == ERROR_SUCCESS)
        error = KeyOf(hKey, from);
    KeyNode* key = nullptr;
    if (error == ERROR_SUCCESS)
        error = TheImage().Walk(*from, names, key);
    // An empty names list means that the path named hKey's own key, which is the case HandleFor
    // treats specially for roots.
    return error == ERROR_SUCCESS ? HandleFor(hKey, *key, names.empty(), phkResult) : error;
}

// Unlike OpenKey, refuses a null path. An empty path is accepted and opens hKey's own key, as
// CreatePath then has zero names to find and finds all of them.
LONG CreateKey(HKEY hKey, LPCWSTR lpSubKey, PHKEY phkResult, LPDWORD lpdwDisposition)
{
    Call call;
    if (!phkResult || !lpSubKey)
        return ERROR_INVALID_PARAMETER;
    *phkResult = nullptr;
    Names names;
    LONG error = EnterWithPath(lpSubKey, names, true);
    KeyNode* key = nullptr;
    bool created = false;
    if (error == ERROR_SUCCESS)
        error = CreatePath(hKey, names, key, created);
    if (error == ERROR_SUCCESS)
        error = HandleFor(hKey, *key, names.empty(), phkResult);
    // The disposition is written after the handle was obtained, so a failed call leaves the
    // caller's variable as it was.
    if (error == ERROR_SUCCESS && lpdwDisposition)
        *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return error;
}

LONG CloseKey(HKEY hKey)
{
    Call call;
    // The result is dropped on purpose, so that a failing store cannot keep a handle from being
    // closed.
    Enter();  // only for the commit deadline: closing needs no store
    return Handles().Close(hKey);
}

LONG DeleteKey(HKEY hKey, LPCWSTR lpSubKey)
{
    Call call;
    Names names;
    LONG error = ParseKeyPath(lpSubKey, names);
    // Every path error is answered as an invalid parameter. The empty path is refused as well: it
    // would name hKey's own key, and FindParent needs a last name.
    if (error != ERROR_SUCCESS || names.empty())
        return ERROR_INVALID_PARAMETER;
    error = EnterWrite();
    KeyNode* parent = nullptr;
    if (error == ERROR_SUCCESS)
        error = FindParent(hKey, names, parent);
    // When no write was open, BeginWrite may rebuild the image and leave parent dangling, so it is
    // found again. Inside an open write the first result still holds.
    if (error == ERROR_SUCCESS && !InWrite()) {
        error = BeginWrite();
        if (error == ERROR_SUCCESS)
            error = FindParent(hKey, names, parent);
    }
    return error == ERROR_SUCCESS ? Wrote(TheImage().DeleteChild(*parent, names.back())) : error;
}

LONG EnumKey(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcName, LPDWORD lpReserved, LPWSTR lpClass,
             LPDWORD lpcClass, PFILETIME lpftLastWriteTime)
{
    Call call;
    // The reserved pointer must be null, and a class buffer is accepted just with its length.
    if (!lpName || !lpcName || lpReserved || (lpClass && !lpcClass))
        return ERROR_INVALID_PARAMETER;
    LONG error = Enter();
    KeyNode* key = nullptr;
    if (error == ERROR_SUCCESS)
        error = KeyOf(hKey, key);
    NameList<KeyRecord>* children = nullptr;
    if (error == ERROR_SUCCESS)
        error = TheImage().Children(*key, children);
    if (error != ERROR_SUCCESS)
        return error;
    // Size closes the holes of removed keys first, so indexes count existing keys. After B is
    // removed from A, B, C, the size is 2, index 1 gives C and index 2 ends the enumeration.
    if (dwIndex >= children->Size())
        return ERROR_NO_MORE_ITEMS;
    error = CopyName(children->At(dwIndex).name, lpName, lpcName);
    // If the name could not be copied, the class and time outputs stay untouched.
    if (error == ERROR_SUCCESS) {
        NoClass(lpClass, lpcClass);
        // Key records hold no write time, so zero is answered.
        if (lpftLastWriteTime)
            *lpftLastWriteTime = FILETIME{0, 0};
    }
    return error;
}

LONG QueryInfoKey(HKEY hKey, LPWSTR lpClass, LPDWORD lpcClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                  LPDWORD lpcMaxSubKeyLen, LPDWORD lpcMaxClassLen, LPDWORD lpcValues, LPDWORD lpcMaxValueNameLen,
                  LPDWORD lpcMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime)
{
    Call call;
    if (lpReserved || (lpClass && !lpcClass))
        return ERROR_INVALID_PARAMETER;
    LONG error = Enter();
    KeyNode* key = nullptr;
    if (error == ERROR_SUCCESS)
        error = KeyOf(hKey, key);
    NameList<KeyRecord>* children = nullptr;
    NameList<ValueRecord>* values = nullptr;
    // Both lists are fetched before an output is written, so a failing store leaves the caller's
    // variables unchanged.
    if (error == ERROR_SUCCESS)
        error = TheImage().Children(*key, children);
    if (error == ERROR_SUCCESS)
        error = TheImage().Values(*key, values);
    if (error != ERROR_SUCCESS)
        return error;
    // Name lengths are in characters without a terminator, data sizes in bytes. Subkeys named Run
    // and Setup give 5; a key without entries gives 0.
    size_t maxSubKey = 0, maxValueName = 0, maxData = 0;
    children->ForEach([&](const KeyRecord& child) { maxSubKey = std::max(maxSubKey, child.name.size()); });
    values->ForEach([&](const ValueRecord& value) {
        maxValueName = std::max(maxValueName, value.name.size());
        maxData = std::max(maxData, value.data.size());
    });
    const std::pair<LPDWORD, size_t> outputs[] = {
        {lpcSubKeys, children->Size()}, {lpcMaxSubKeyLen, maxSubKey}, {lpcMaxClassLen, 0},
        {lpcValues, values->Size()},    {lpcMaxValueNameLen, maxValueName}, {lpcMaxValueLen, maxData},
        {lpcbSecurityDescriptor, 0},
    };
    // Callers may pass null for the numbers they do not want.
    for (const auto& [output, number] : outputs) {
        if (output)
            *output = DWORD(number);
    }
    NoClass(lpClass, lpcClass);
    if (lpftLastWriteTime)
        *lpftLastWriteTime = FILETIME{0, 0};
    return ERROR_SUCCESS;
}

LONG FlushKey(HKEY hKey)
{
    Call call;
    LONG error = Enter();
    // The id serves to check the handle. CommitNow takes no key, so the flush commits what is
    // pending for all keys.
    int64_t id = 0;
    if (error == ERROR_SUCCESS)
        error = KeyId(hKey, id);
    return error == ERROR_SUCCESS ? CommitNow() : error;
}

}  // namespace

// The API: each call as the functions above answer it, traced.

LONG RegOpenKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    // The unnamed options and access mask are ignored.
    LONG result = OpenKey(hKey, lpSubKey, phkResult);
    // Traced after the call, because the text includes the outcome and the opened handle. The
    // strings are built just when tracing is on.
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegOpenKeyExW", hKey, qev::crt::TraceText(lpSubKey) + TraceOpened(result, phkResult), result);
    return result;
}

LONG RegCreateKeyExW(HKEY hKey, LPCWSTR lpSubKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY phkResult, LPDWORD lpdwDisposition)
{
    // Class, options, access mask and security attributes are ignored too.
    LONG result = CreateKey(hKey, lpSubKey, phkResult, lpdwDisposition);
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegCreateKeyExW", hKey, qev::crt::TraceText(lpSubKey) + TraceOpened(result, phkResult), result);
    return result;
}

LONG RegCloseKey(HKEY hKey)
{
    LONG result = CloseKey(hKey);
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegCloseKey", hKey, std::string(), result);
    return result;
}

LONG RegDeleteKeyW(HKEY hKey, LPCWSTR lpSubKey)
{
    LONG result = DeleteKey(hKey, lpSubKey);
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegDeleteKeyW", hKey, qev::crt::TraceText(lpSubKey), result);
    return result;
}

LONG RegEnumKeyExW(HKEY hKey, DWORD dwIndex, LPWSTR lpName, LPDWORD lpcName, LPDWORD lpReserved, LPWSTR lpClass,
                   LPDWORD lpcClass, PFILETIME lpftLastWriteTime)
{
    LONG result = EnumKey(hKey, dwIndex, lpName, lpcName, lpReserved, lpClass, lpcClass, lpftLastWriteTime);
    // The name is added on success alone, since lpName need not hold a readable text otherwise.
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegEnumKeyExW", hKey,
                  std::to_string(dwIndex) + (result == ERROR_SUCCESS ? " -> " + qev::crt::TraceText(lpName) : ""),
                  result);
    return result;
}

LONG RegQueryInfoKeyW(HKEY hKey, LPWSTR lpClass, LPDWORD lpcClass, LPDWORD lpReserved, LPDWORD lpcSubKeys,
                      LPDWORD lpcMaxSubKeyLen, LPDWORD lpcMaxClassLen, LPDWORD lpcValues, LPDWORD lpcMaxValueNameLen,
                      LPDWORD lpcMaxValueLen, LPDWORD lpcbSecurityDescriptor, PFILETIME lpftLastWriteTime)
{
    LONG result = QueryInfoKey(hKey, lpClass, lpcClass, lpReserved, lpcSubKeys, lpcMaxSubKeyLen, lpcMaxClassLen,
                               lpcValues, lpcMaxValueNameLen, lpcMaxValueLen, lpcbSecurityDescriptor,
                               lpftLastWriteTime);
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegQueryInfoKeyW", hKey, std::string(), result);
    return result;
}

LONG RegFlushKey(HKEY hKey)
{
    LONG result = FlushKey(hKey);
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegFlushKey", hKey, std::string(), result);
    return result;
}
