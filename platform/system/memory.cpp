// Local memory: fixed blocks, so a handle is the block's address. Each block
// keeps its size just before it, for LocalSize.
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <windows.h>

namespace {

// The header keeps the block's data aligned as malloc's is.
constexpr size_t kHeader = alignof(std::max_align_t);

unsigned char* Base(HLOCAL hMem)
{
    return static_cast<unsigned char*>(hMem) - kHeader;
}

}  // namespace

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    if (uBytes > SIZE_T(-1) - kHeader) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A block of zero bytes is still a distinct block that LocalFree takes.
    void* base = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, kHeader + uBytes) : std::malloc(kHeader + uBytes);
    if (!base) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memcpy(base, &uBytes, sizeof uBytes);
    return static_cast<unsigned char*>(base) + kHeader;
}

HLOCAL LocalFree(HLOCAL hMem)
{
    if (hMem)
        std::free(Base(hMem));
    return nullptr;
}

SIZE_T LocalSize(HLOCAL hMem)
{
    if (!hMem)
        return 0;
    SIZE_T size = 0;
    std::memcpy(&size, Base(hMem), sizeof size);
    return size;
}
