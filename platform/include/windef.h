// Basic Win32 types, handles and geometry records of the device platform.
//
// Text is UTF-16 (WCHAR is char16_t). DWORD, UINT are 32-bit unsigned,
// LONG, BOOL 32-bit signed; WPARAM, LPARAM, LRESULT are pointer-sized.
// Handles are distinct opaque pointer types whose values are handle-table
// entries of the platform, never addresses of platform objects.
#pragma once

#include <cstddef>
#include <cstdint>

// Gives Win32 code the widths it relies on, whatever the host's own int and long are, and the
// packing conventions the other headers build on. Integer names are bound to fixed-width types,
// while message parameters are as wide as a pointer, so a window procedure can receive either a
// number or an address. The macros at the end pack two halves into one value and take them apart
// again; the same trick carries colours and resource ids. Nothing here holds state.
typedef char16_t WCHAR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef WCHAR TCHAR;
typedef LPWSTR LPTSTR;
typedef LPCWSTR LPCTSTR;
typedef char CHAR;
typedef CHAR* LPSTR;
typedef const CHAR* LPCSTR;

typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::uint64_t DWORD64;
typedef std::uint32_t UINT;
typedef std::int32_t INT;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
// An integer rather than bool: nonzero means true, so test it against FALSE; a result of 2 is true
// yet differs from TRUE.
typedef std::int32_t BOOL;
typedef std::int16_t SHORT;
typedef std::uint16_t USHORT;
typedef std::int64_t LONGLONG;
typedef std::uint64_t ULONGLONG;
typedef unsigned char UCHAR;
typedef float FLOAT;
// One byte wide, unlike BOOL: storing 0x100 leaves 0, which reads as false.
typedef BYTE BOOLEAN;
typedef WORD LANGID;
typedef DWORD LCID;
typedef LONG HRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;

typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef ULONG_PTR SIZE_T;

typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;

typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef BYTE* PBYTE;
typedef const BYTE* LPCBYTE;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* PLONG;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef INT* LPINT;
typedef WORD* LPWORD;
typedef ULONG* PULONG;

#define FALSE 0
#define TRUE 1
#ifndef NULL
#define NULL nullptr
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY
#define CONST const
#define IN
#define OUT
#define OPTIONAL

// Every handle type is a pointer to its own incomplete struct, so the
// compiler keeps an HKEY from being passed where an HWND is expected.
#define QEV_DECLARE_HANDLE(name) \
    struct name##__;             \
    typedef struct name##__* name

QEV_DECLARE_HANDLE(HWND);
QEV_DECLARE_HANDLE(HMENU);
QEV_DECLARE_HANDLE(HKEY);
QEV_DECLARE_HANDLE(HDC);
QEV_DECLARE_HANDLE(HFONT);
QEV_DECLARE_HANDLE(HBITMAP);
QEV_DECLARE_HANDLE(HBRUSH);
QEV_DECLARE_HANDLE(HPEN);
QEV_DECLARE_HANDLE(HRGN);
QEV_DECLARE_HANDLE(HPALETTE);
QEV_DECLARE_HANDLE(HICON);
QEV_DECLARE_HANDLE(HINSTANCE);
QEV_DECLARE_HANDLE(HRSRC);
QEV_DECLARE_HANDLE(HACCEL);
QEV_DECLARE_HANDLE(HIMAGELIST);
QEV_DECLARE_HANDLE(HTREEITEM);
QEV_DECLARE_HANDLE(HPROPSHEETPAGE);
QEV_DECLARE_HANDLE(HGLOBAL_);

// As in Win32, any GDI handle passes where an HGDIOBJ is asked for.
typedef void* HGDIOBJ;
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HKEY* PHKEY;

// All bits set, not null, so a null check misses it. The cast through LONG_PTR widens -1 to the
// full pointer width first.
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))

typedef INT_PTR(CALLBACK* FARPROC)();

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;
typedef POINT* PPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;
typedef SIZE* PSIZE;

// By Win32 convention right and bottom lie just outside: left 10 and right 50 cover pixels 10 to
// 49, a width of right - left = 40.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef RECT* PRECT;
typedef const RECT* LPCRECT;

struct POINTS {
    SHORT x;
    SHORT y;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
typedef FILETIME* PFILETIME;
typedef FILETIME* LPFILETIME;

// On a little-endian host the halves overlay QuadPart: 0x100000002 reads as HighPart 1 and LowPart
// 2. The struct is named, so the halves are reached through u.
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};
typedef ULARGE_INTEGER* PULARGE_INTEGER;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef SECURITY_ATTRIBUTES* PSECURITY_ATTRIBUTES;

#define MAKEWORD(a, b) (static_cast<WORD>((static_cast<BYTE>(a)) | (static_cast<WORD>(static_cast<BYTE>(b)) << 8)))
#define MAKELONG(a, b) (static_cast<LONG>((static_cast<WORD>(a)) | (static_cast<DWORD>(static_cast<WORD>(b)) << 16)))
#define LOWORD(l) (static_cast<WORD>(static_cast<DWORD_PTR>(l) & 0xffff))
#define HIWORD(l) (static_cast<WORD>((static_cast<DWORD_PTR>(l) >> 16) & 0xffff))
#define LOBYTE(w) (static_cast<BYTE>(static_cast<DWORD_PTR>(w) & 0xff))
#define HIBYTE(w) (static_cast<BYTE>((static_cast<DWORD_PTR>(w) >> 8) & 0xff))
// The step through DWORD stops sign extension: MAKELONG(0, 0x8000) is negative, and widening it
// directly would set the upper half of a 64-bit WPARAM.
#define MAKEWPARAM(l, h) (static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELPARAM(l, h) (static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(l, h))))
#define MAKELRESULT(l, h) (static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(l, h))))
// The cast to short restores the sign: a low word of 0xFFFB gives -5, where LOWORD alone gives
// 65531.
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))

// Red is the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211. Each component is cut to a byte, so
// 256 becomes 0.
#define RGB(r, g, b) \
    (static_cast<COLORREF>((static_cast<BYTE>(r)) | (static_cast<WORD>(static_cast<BYTE>(g)) << 8) | (static_cast<DWORD>(static_cast<BYTE>(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE((static_cast<WORD>(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))

// Resource names: a numeric id travels in the low word of a text pointer.
#define MAKEINTRESOURCEW(i) (reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
// True for values up to 0xFFFF, null included, so check for null separately before taking the
// value as an id.
#define IS_INTRESOURCE(r) ((reinterpret_cast<ULONG_PTR>(r) >> 16) == 0)

// The prefix is pasted before macro expansion, so the argument must be a literal: TEXT(NAME)
// becomes uNAME.
#define TEXT(s) u##s
#define _T(s) u##s

#define MAX_PATH 260
#define ARRAYSIZE(a) (sizeof(a) / sizeof((a)[0]))
#define ZeroMemory(p, n) ::memset((p), 0, (n))
#define CopyMemory(d, s, n) ::memcpy((d), (s), (n))
// Length comes before value here, the reverse of memset.
#define FillMemory(d, n, v) ::memset((d), (v), (n))
#define MoveMemory(d, s, n) ::memmove((d), (s), (n))
