// LoadStringW over the string records of the registered resources.
#include <algorithm>

#include "resource/resource.h"

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax)
{
    if (!lpBuffer || cchBufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BYTE* data = nullptr;
    DWORD size = 0;
    bool found = uID <= 0xFFFF && qev::resource::Find(hInstance, RT_STRING, MAKEINTRESOURCEW(uID), &data, &size);
    const WCHAR* text = reinterpret_cast<const WCHAR*>(data);
    int length = found ? static_cast<int>(size / sizeof(WCHAR)) : 0;
    while (length > 0 && text[length - 1] == 0)
        --length;
    if (cchBufferMax == 0) {
        // The documented zero-size form: a read-only pointer to the text itself.
        *reinterpret_cast<const WCHAR**>(lpBuffer) = found ? text : nullptr;
        return length;
    }
    int copied = std::min(length, cchBufferMax - 1);
    if (copied > 0)
        std::copy(text, text + copied, lpBuffer);
    lpBuffer[copied] = 0;
    return copied;
}
