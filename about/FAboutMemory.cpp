#include "about/FAboutMemory.h"

#include "about/AboutBlocks.h"
#include "app/AppValues.h"
#include "framework/FPaintDC.h"
#include "registry/KeyPaths.h"
#include "resources/Icons.h"

namespace {

// Where the blocks stand, in design units.
constexpr int kLeft = 4;
constexpr int kProgramTop = 4;
constexpr int kDataTop = 52;
constexpr int kCardsTop = 100;
constexpr int kCardStep = 50;
constexpr DWORD kCardAttributes = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;

// A block for every storage card in the root folder that answers its
// free-space query, one below the other from kCardsTop.
void DrawStorageCards(HDC dc)
{
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW(u"\\*.*", &entry);
    if (search == INVALID_HANDLE_VALUE)
        return;
    int y = kCardsTop;
    do {
        if ((entry.dwFileAttributes & kCardAttributes) != kCardAttributes)
            continue;
        WCHAR card[MAX_PATH];
        ULARGE_INTEGER available, total, free;
        if (!JoinKeyPath(card, MAX_PATH, u"\\", entry.cFileName) ||
            !GetDiskFreeSpaceExW(card, &available, &total, &free))
            continue;
        DrawMemoryBlock(dc, kLeft, y, free.QuadPart, total.QuadPart, IDI_ABOUT_CARD, entry.cFileName);
        y += kCardStep;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

}  // namespace

BOOL FAboutMemory::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    FPaintDC paint(hwnd);
    HDC dc = paint.Handle();
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatus(&memory);
    DrawMemoryBlock(dc, kLeft, kProgramTop, memory.dwAvailPhys, memory.dwTotalPhys, IDI_ABOUT_MEMORY,
                    IsJapanese ? u"空きﾌﾟﾛｸﾞﾗﾑ実行用ﾒﾓﾘ" : u"Rest of program memory");
    // A store that cannot be read shows as empty.
    STORE_INFORMATION store{};
    GetStoreInformation(&store);
    DrawMemoryBlock(dc, kLeft, kDataTop, store.dwFreeSize, store.dwStoreSize, IDI_ABOUT_MEMORY,
                    IsJapanese ? u"空きﾃﾞｰﾀ記憶用ﾒﾓﾘ" : u"Rest of data memory");
    DrawStorageCards(dc);
    return TRUE;
}
