// The system cursors and the state behind SetCursor and ShowCursor.
#include "user/cursor.h"

#include <iterator>

#include <windows.h>

namespace {

// Cursor handles carry this tag above the table index, so they never
// coincide with the handles of other kinds of objects.
constexpr ULONG_PTR kCursorTag = 0x00C50000;
constexpr int kInitialShowCount = -1;

constexpr WORD kSystemCursors[] = {
    32512,  // IDC_ARROW
    32513,  // IDC_IBEAM
    32514,  // IDC_WAIT
    32515,  // IDC_CROSS
    32516,  // IDC_UPARROW
    32644,  // IDC_SIZEWE
    32645,  // IDC_SIZENS
    32648,  // IDC_NO
};

HCURSOR HandleOf(size_t index)
{
    return reinterpret_cast<HCURSOR>(kCursorTag | (index + 1));
}

// The table index of a cursor handle, or -1 when it is not one.
int IndexOf(HCURSOR cursor)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(cursor);
    if ((value & ~ULONG_PTR(0xFFFF)) != kCursorTag)
        return -1;
    ULONG_PTR index = (value & 0xFFFF) - 1;
    return index < std::size(kSystemCursors) ? static_cast<int>(index) : -1;
}

HCURSOR current = HandleOf(0);
int showCount = kInitialShowCount;

}  // namespace

namespace qev::user {

HCURSOR CurrentCursor()
{
    return current;
}

WORD SystemCursorId(HCURSOR cursor)
{
    int index = IndexOf(cursor);
    return index < 0 ? 0 : kSystemCursors[index];
}

int CursorShowCount()
{
    return showCount;
}

bool CursorVisible()
{
    return current != nullptr && showCount >= 0;
}

}  // namespace qev::user

HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName)
{
    // The program has no cursors of its own; only the system's are loaded.
    if (hInstance == nullptr && IS_INTRESOURCE(lpCursorName)) {
        WORD id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(lpCursorName));
        for (size_t i = 0; i < std::size(kSystemCursors); ++i) {
            if (kSystemCursors[i] == id)
                return HandleOf(i);
        }
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    if (hCursor != nullptr && IndexOf(hCursor) < 0) {
        SetLastError(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    HCURSOR previous = current;
    current = hCursor;
    return previous;
}

HCURSOR GetCursor()
{
    return current;
}

int ShowCursor(BOOL bShow)
{
    showCount += bShow ? 1 : -1;
    return showCount;
}
