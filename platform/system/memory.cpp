// Local memory: fixed blocks, so a handle is the block's address.
#include <cstdlib>

#include <windows.h>

HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes)
{
    // A block of zero bytes is still a distinct block that LocalFree takes.
    SIZE_T size = uBytes ? uBytes : 1;
    void* block = (uFlags & LMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
    if (!block)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return block;
}

HLOCAL LocalFree(HLOCAL hMem)
{
    std::free(hMem);
    return nullptr;
}
