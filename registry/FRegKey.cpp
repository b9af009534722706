/*
 * Reads the registry through one owned handle. Create or Open must succeed before the enumeration
 * and query methods have a key to work on, and failures come back as the registry's own error
 * codes. Stored text may lack its final zero, so value reads add one where their buffer rules
 * allow.
 */
#include "registry/FRegKey.h"

namespace {

// Puts a 16-bit zero at a byte offset, byte by byte: the offset may be odd.
void PutTerminator(BYTE* data, DWORD offset)
{
    data[offset] = 0;
    data[offset + 1] = 0;
}

}  // namespace

bool IsStringType(DWORD type)
{
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

FRegKey::FRegKey(HKEY parent) : parent_(parent) {}

FRegKey::~FRegKey()
{
    Close();
}

LONG FRegKey::Create(const WCHAR* subKey)
{
    Close();
    WCHAR noClass[] = u"";
    DWORD disposition = 0;
    LONG result = RegCreateKeyExW(parent_, subKey, 0, noClass, 0, KEY_ALL_ACCESS, nullptr, &key_, &disposition);
    // A null handle after failure keeps Close and the destructor from closing something never
    // opened.
    if (result != ERROR_SUCCESS)
        key_ = nullptr;
    return result;
}

LONG FRegKey::Open(const WCHAR* subKey)
{
    Close();
    LONG result = RegOpenKeyExW(parent_, subKey, 0, KEY_ALL_ACCESS, &key_);
    if (result != ERROR_SUCCESS)
        key_ = nullptr;
    return result;
}

LONG FRegKey::Close()
{
    if (!key_)
        return ERROR_SUCCESS;
    LONG result = RegCloseKey(key_);
    // Cleared whatever the result, so a second Close cannot release the same handle twice.
    key_ = nullptr;
    return result;
}

LONG FRegKey::EnumValue(DWORD index, WCHAR* name, DWORD* nameLength, DWORD* type, BYTE* data, DWORD* dataSize)
{
    LONG result = RegEnumValueW(key_, index, name, nameLength, nullptr, type, data, dataSize);
    if (result != ERROR_SUCCESS)
        return result;
    if (name && nameLength)
        name[*nameLength] = 0;
    // With 10 bytes of text the zero fills bytes 10 and 11, even if the declared size was 10.
    if (data && dataSize && type && IsStringType(*type))
        PutTerminator(data, *dataSize);
    return result;
}

LONG FRegKey::QueryValue(const WCHAR* name, DWORD* type, BYTE* data, DWORD* size)
{
    // Saved first because the query overwrites *size with the value's byte count.
    DWORD capacity = size ? *size : 0;
    LONG result = RegQueryValueExW(key_, name, nullptr, type, data, size);
    if (!data)
        return result;
    if (result != ERROR_SUCCESS) {
        if (capacity >= sizeof(WCHAR))
            PutTerminator(data, 0);
    } else if (type && IsStringType(*type) && *size + 2 < capacity) {
        // For 4 bytes of text, a capacity of 7 gets the zero but 6 does not.
        PutTerminator(data, *size);
    }
    return result;
}

LONG FRegKey::QueryDword(const WCHAR* name, DWORD* value)
{
    // Limits the read to one DWORD; longer data fails with ERROR_MORE_DATA.
    DWORD size = sizeof(DWORD);
    DWORD type = 0;
    return RegQueryValueExW(key_, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
}

LONG FRegKey::QueryInfoKey(KeyCounts* counts) const
{
    return RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, &counts->subKeys, &counts->longestSubKey, nullptr,
                            &counts->values, &counts->longestValueName, &counts->largestData, nullptr, nullptr);
}
