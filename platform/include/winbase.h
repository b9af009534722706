// Kernel services of the device: last error, files, modules, mutexes,
// memory, storage and power queries.
#pragma once

#include <windef.h>

DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

#define INVALID_FILE_ATTRIBUTES (static_cast<DWORD>(0xFFFFFFFF))
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100

DWORD GetFileAttributesW(LPCWSTR lpFileName);

// Deleting and moving files. A read-only file is neither deleted nor
// replaced (ERROR_ACCESS_DENIED), and a file that a stream opened for
// writing holds (in any process) is not deleted (ERROR_SHARING_VIOLATION); MoveFileW and MoveFileExW without
// MOVEFILE_REPLACE_EXISTING fail with ERROR_ALREADY_EXISTS when the new
// name is taken; a move to another volume fails with ERROR_NOT_SAME_DEVICE.
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008
BOOL DeleteFileW(LPCWSTR lpFileName);
BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName);
BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags);
// Puts the replacement file in the place of the replaced one, which keeps
// what it was: its access rights (mode, and group where permitted), and,
// when its name is a symbolic link, the link, whose target is replaced.
// No backup file; flags and the reserved arguments must be 0. Fails with
// ERROR_FILE_NOT_FOUND when there is no file to replace (nothing changes),
// ERROR_ACCESS_DENIED when it is not a file that may be replaced, and
// ERROR_UNABLE_TO_MOVE_REPLACEMENT when the replacement cannot take its
// place (another volume): the replaced file is then as it was.
BOOL ReplaceFileW(LPCWSTR lpReplacedFileName, LPCWSTR lpReplacementFileName, LPCWSTR lpBackupFileName,
                  DWORD dwReplaceFlags, LPVOID lpExclude, LPVOID lpReserved);
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
HMODULE GetModuleHandleW(LPCWSTR lpModuleName);

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
BOOL ReleaseMutex(HANDLE hMutex);
BOOL CloseHandle(HANDLE hObject);

// The id of the calling process.
DWORD GetCurrentProcessId();
// A handle of a running process of the device (the host's processes are
// the device's); NULL with ERROR_INVALID_PARAMETER when no process has the
// id. The handle only tells that the process was there: close it with
// CloseHandle.
#define PROCESS_QUERY_INFORMATION 0x0400
HANDLE OpenProcess(DWORD dwDesiredAccess, BOOL bInheritHandle, DWORD dwProcessId);
// Processes. The image is a device path, a host path, or a bare name looked
// for in the host's PATH; the command line holds the arguments alone (not
// the program's name), split as a Windows program splits its own. The new
// process shares the caller's standard files and environment. No thread
// handle is given (hThread is null). A process ended by a signal reports
// 128 plus the signal's number as its exit code.
#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 258L
#define WAIT_FAILED 0xFFFFFFFF
#define STILL_ACTIVE 259L
struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};
typedef PROCESS_INFORMATION* LPPROCESS_INFORMATION;
// Start-up information is not supported on the device: pass null.
struct STARTUPINFOW;
typedef STARTUPINFOW* LPSTARTUPINFOW;
BOOL CreateProcessW(LPCWSTR pszImageName, LPCWSTR pszCmdLine, LPSECURITY_ATTRIBUTES psaProcess,
                    LPSECURITY_ATTRIBUTES psaThread, BOOL fInheritHandles, DWORD fdwCreate, LPVOID pvEnvironment,
                    LPWSTR pszCurDir, LPSTARTUPINFOW psiStartInfo, LPPROCESS_INFORMATION pProcInfo);
// Waits for a process to end (INFINITE, or a number of milliseconds).
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);

DWORD GetTickCount();
void Sleep(DWORD dwMilliseconds);

#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT uFlags, SIZE_T uBytes);
HLOCAL LocalFree(HLOCAL hMem);
// The size asked for when the block was allocated.
SIZE_T LocalSize(HLOCAL hMem);

// The program's entry point, which the platform calls with the program's
// instance, no previous instance, the command line without the program's
// own name, and the show command.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

// ---------------------------------------------------------------------------
// File enumeration and storage space.

// One entry of a folder listing, in the device's form: no short name, and
// the object identifier of the file in dwOID.
struct WIN32_FIND_DATAW {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwOID;
    WCHAR cFileName[MAX_PATH];
};
typedef WIN32_FIND_DATAW* PWIN32_FIND_DATAW;
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

// The entries of a folder whose names match the last part of the path
// (* and ? as wildcards, letters compared without regard to case).
HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData);
BOOL FindClose(HANDLE hFindFile);

BOOL GetDiskFreeSpaceExW(LPCWSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                         PULARGE_INTEGER lpTotalNumberOfBytes, PULARGE_INTEGER lpTotalNumberOfFreeBytes);

// ---------------------------------------------------------------------------
// Memory, object store and power queries.

struct MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad;  // per cent of physical memory in use
    DWORD dwTotalPhys;
    DWORD dwAvailPhys;
    DWORD dwTotalPageFile;
    DWORD dwAvailPageFile;
    DWORD dwTotalVirtual;
    DWORD dwAvailVirtual;
};
typedef MEMORYSTATUS* LPMEMORYSTATUS;

// Byte counts beyond 32 bits read as 0xFFFFFFFF.
void GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer);

// The object store, where the device keeps its files and registry.
struct STORE_INFORMATION {
    DWORD dwStoreSize;
    DWORD dwFreeSize;
};
typedef STORE_INFORMATION* LPSTORE_INFORMATION;

BOOL GetStoreInformation(LPSTORE_INFORMATION lpsi);

struct SYSTEM_POWER_STATUS_EX {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;      // seconds left, or BATTERY_LIFE_UNKNOWN
    DWORD BatteryFullLifeTime;  // seconds a full charge lasts, or BATTERY_LIFE_UNKNOWN
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
};
typedef SYSTEM_POWER_STATUS_EX* PSYSTEM_POWER_STATUS_EX;
typedef SYSTEM_POWER_STATUS_EX* LPSYSTEM_POWER_STATUS_EX;

#define AC_LINE_OFFLINE 0x00
#define AC_LINE_ONLINE 0x01
#define AC_LINE_BACKUP_POWER 0x02
#define AC_LINE_UNKNOWN 0xFF

#define BATTERY_FLAG_HIGH 0x01
#define BATTERY_FLAG_LOW 0x02
#define BATTERY_FLAG_CRITICAL 0x04
#define BATTERY_FLAG_CHARGING 0x08
#define BATTERY_FLAG_NO_BATTERY 0x80
#define BATTERY_FLAG_UNKNOWN 0xFF

#define BATTERY_PERCENTAGE_UNKNOWN 0xFF
#define BATTERY_LIFE_UNKNOWN 0xFFFFFFFF

// The state of the main and backup batteries; fUpdate asks the driver for
// fresh values, which the device reads on every call anyway.
BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL fUpdate);
