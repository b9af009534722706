// One open registry key, opened or created below a parent key and closed by
// Close or the destructor. Keys are always opened with all-access rights.
#pragma once

#include <windows.h>

#include "app/FObject.h"

// What a key tells of its contents.
struct KeyCounts {
    DWORD subKeys = 0;
    DWORD longestSubKey = 0;     // characters, terminator not counted
    DWORD values = 0;
    DWORD longestValueName = 0;  // characters, terminator not counted
    DWORD largestData = 0;       // bytes
};

class FRegKey : public FObject {
public:
    explicit FRegKey(HKEY parent);
    ~FRegKey() override;
    FRegKey(const FRegKey&) = delete;
    FRegKey& operator=(const FRegKey&) = delete;

    // Creates the subkey, or opens it when it exists; whatever the object
    // held is closed first.
    LONG Create(const WCHAR* subKey);
    // Opens an existing subkey; whatever the object held is closed first.
    LONG Open(const WCHAR* subKey);
    // Closes the open key, if any; harmless when nothing is open.
    LONG Close();

    // The value at the index. On success the name is terminated at its
    // length and string data (types 1, 2, 7) gets a 16-bit zero right after
    // its size, so the data buffer needs 2 bytes beyond its declared size.
    LONG EnumValue(DWORD index, WCHAR* name, DWORD* nameLength, DWORD* type, BYTE* data, DWORD* dataSize);
    // The named value. On failure the buffer reads as an empty text; on
    // success string data is terminated when size + 2 is below the capacity.
    LONG QueryValue(const WCHAR* name, DWORD* type, BYTE* data, DWORD* size);
    // The named value's first four bytes; its type is not checked.
    LONG QueryDword(const WCHAR* name, DWORD* value);
    // The open key's counts; on failure counts is left as it was.
    LONG QueryInfoKey(KeyCounts* counts) const;

    HKEY Handle() const { return key_; }

private:
    HKEY parent_;          // the key below which subkeys are opened; never closed here
    HKEY key_ = nullptr;   // the open key, owned; null while nothing is open
};

// True for the types whose data is UTF-16 text: REG_SZ, REG_EXPAND_SZ and
// REG_MULTI_SZ.
bool IsStringType(DWORD type);
