// The value functions of the registry API: querying, setting, deleting and
// enumerating the values of a key.
#include <cstring>
#include <string_view>

#include <windows.h>

#include "registry/names.h"
#include "registry/session.h"
#include "registry/trace.h"

using namespace qev::registry;

namespace {

// A value name as given; a null name is the default value's empty name.
std::u16string_view ValueName(LPCWSTR name)
{
    // An overlong name is cut at 16384 characters, one more than allowed, which is enough for
    // SetValue to recognize and refuse it.
    return name ? std::u16string_view(name, BoundedLength(name, kMaxValueNameLength)) : std::u16string_view();
}

// Readies a call on hKey's values and finds them.
LONG EnterValues(HKEY hKey, NameList<ValueRecord>*& values)
{
    // The list found belongs to the key's node in the image, so it must not be used after a step
    // that may rebuild the image, such as BeginWrite.
    KeyNode* key = nullptr;
    LONG error = Enter();
    if (error == ERROR_SUCCESS)
        error = KeyOf(hKey, key);
    return error == ERROR_SUCCESS ? TheImage().Values(*key, values) : error;
}

// Readies a write to hKey's values: tells of writes lost before, then
// starts the transaction and finds the key again in the image when starting
// it may have rebuilt the image (or when the key was not found yet).
LONG BeginValueWrite(HKEY hKey, KeyNode*& key)
{
    // Read before BeginWrite, after which the answer would no longer tell whether this call
    // started the transaction.
    bool writing = InWrite();
    LONG error = TakeLostWrites();
    if (error == ERROR_SUCCESS)
        error = BeginWrite();
    // SetValue brings a key it has found, which is kept if a write was already open. DeleteValue
    // brings null and so has its key looked up in either case.
    if (error == ERROR_SUCCESS && (!writing || !key))
        error = KeyOf(hKey, key);
    return error;
}

LONG QueryValue(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                LPDWORD lpcbData)
{
    Call call;
    if (lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    NameList<ValueRecord>* values = nullptr;
    LONG error = EnterValues(hKey, values);
    if (error != ERROR_SUCCESS)
        return error;
    // The search ignores case, so Path and PATH name the same value.
    const ValueRecord* value = values->Find(ValueName(lpValueName));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    // Stored before the data is copied, so the caller learns the type even if CopyData then
    // reports an error.
    if (lpType)
        *lpType = value->type;
    return CopyData(value->data, lpData, lpcbData);
}

LONG SetValue(HKEY hKey, LPCWSTR lpValueName, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    Call call;
    std::u16string_view name = ValueName(lpValueName);
    // The limits are inclusive: a name of 16383 characters and data of 16 << 20 = 16777216 bytes
    // pass, one more of either does not. Null data is accepted with a size of 0 and sets an empty
    // value.
    if (name.size() > kMaxValueNameLength || (!lpData && cbData) || cbData > kMaxValueDataSize)
        return ERROR_INVALID_PARAMETER;
    LONG error = EnterWrite();
    KeyNode* key = nullptr;
    // Resolving the handle first lets a bad one fail without starting a transaction.
    if (error == ERROR_SUCCESS)
        error = KeyOf(hKey, key);
    if (error == ERROR_SUCCESS)
        error = BeginValueWrite(hKey, key);
    return error == ERROR_SUCCESS ? Wrote(TheImage().SetValue(*key, name, dwType, lpData, cbData)) : error;
}

LONG DeleteValue(HKEY hKey, LPCWSTR lpValueName)
{
    Call call;
    std::u16string_view name = ValueName(lpValueName);
    // Used just to see whether the value exists, so that deleting a missing one starts no
    // transaction. The list may be gone after BeginValueWrite; name stays usable because it views
    // the caller's text, not the image.
    NameList<ValueRecord>* values = nullptr;
    LONG error = EnterWrite();
    if (error == ERROR_SUCCESS)
        error = EnterValues(hKey, values);
    if (error == ERROR_SUCCESS && !values->Find(name))
        error = ERROR_FILE_NOT_FOUND;
    KeyNode* key = nullptr;
    if (error == ERROR_SUCCESS)
        error = BeginValueWrite(hKey, key);
    return error == ERROR_SUCCESS ? Wrote(TheImage().DeleteValue(*key, name)) : error;
}

LONG EnumValue(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
               LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    Call call;
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    NameList<ValueRecord>* values = nullptr;
    LONG error = EnterValues(hKey, values);
    if (error != ERROR_SUCCESS)
        return error;
    // Indexes count the values left after removals, so deleting value 0 moves value 1 to its
    // place.
    if (dwIndex >= values->Size())
        return ERROR_NO_MORE_ITEMS;
    const ValueRecord& value = values->At(dwIndex);
    // The name needs room for its terminator and the data does not, hence <= against <. A name of
    // 4 characters needs a buffer of 5. Both are checked before either is copied, so a short
    // buffer yields no half-filled answer.
    if (*lpcchValueName <= value.name.size() || (lpData && *lpcbData < value.data.size())) {
        *lpcchValueName = DWORD(value.name.size());
        // Both sizes are reported together, so one retry can satisfy both. The name's length
        // excludes the terminator: for the 4 characters above the caller gets 4 and must provide
        // 5.
        if (lpcbData)
            *lpcbData = DWORD(value.data.size());
        return ERROR_MORE_DATA;
    }
    if (lpType)
        *lpType = value.type;
    // The result can be ignored because the room for the name was checked above.
    CopyName(value.name, lpValueName, lpcchValueName);
    return CopyData(value.data, lpData, lpcbData);
}

}  // namespace

// The API: each call as the functions above answer it, traced.

LONG RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                      LPDWORD lpcbData)
{
    LONG result = QueryValue(hKey, lpValueName, lpReserved, lpType, lpData, lpcbData);
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegQueryValueExW", hKey, qev::crt::TraceText(lpValueName), result);
    return result;
}

LONG RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    LONG result = SetValue(hKey, lpValueName, dwType, lpData, cbData);
    // The type and size are traced, but not the data itself.
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegSetValueExW", hKey,
                  qev::crt::TraceText(lpValueName) + ", type " + std::to_string(dwType) + ", " +
                      std::to_string(cbData) + " bytes",
                  result);
    return result;
}

LONG RegDeleteValueW(HKEY hKey, LPCWSTR lpValueName)
{
    LONG result = DeleteValue(hKey, lpValueName);
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegDeleteValueW", hKey, qev::crt::TraceText(lpValueName), result);
    return result;
}

LONG RegEnumValueW(HKEY hKey, DWORD dwIndex, LPWSTR lpValueName, LPDWORD lpcchValueName, LPDWORD lpReserved,
                   LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    LONG result = EnumValue(hKey, dwIndex, lpValueName, lpcchValueName, lpReserved, lpType, lpData, lpcbData);
    // As lpValueName is filled on success, a failed call traces the index alone.
    if (qev::crt::Tracing(qev::crt::kTraceReg)) [[unlikely]]
        TraceCall("RegEnumValueW", hKey,
                  std::to_string(dwIndex) +
                      (result == ERROR_SUCCESS ? " -> " + qev::crt::TraceText(lpValueName) : ""),
                  result);
    return result;
}
