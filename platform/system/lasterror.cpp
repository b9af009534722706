// The last-error value. The program has one thread, but the platform keeps
// the value per thread as Windows does, so helper threads cannot disturb it.
#include <windows.h>

namespace {
thread_local DWORD lastError = ERROR_SUCCESS;
}

DWORD GetLastError()
{
    return lastError;
}

void SetLastError(DWORD dwErrCode)
{
    lastError = dwErrCode;
}
