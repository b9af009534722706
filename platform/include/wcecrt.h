// The C runtime's wide-character subset, for UTF-16 text (WCHAR).
//
// Every formatter takes the capacity of its buffer in characters, never
// writes past it and always terminates what it wrote.
#pragma once

// The host's own wide-character functions are declared first, so that the
// standard library's std:: names keep meaning only them; the UTF-16
// overloads below then stand beside them without ambiguity.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include <windef.h>

size_t wcslen(const WCHAR* s);
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t n);
WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base);
long wcstol(const WCHAR* s, WCHAR** end, int base);
WCHAR towupper(WCHAR c);
WCHAR towlower(WCHAR c);

// printf-style formatting into UTF-16: %s is UTF-16 text, %S is bytes,
// %d %i %u %x %X %c %%, flags '-' and '0', width and precision, 'l'/'h'.
// Both return the number of characters written, or -1 when the text was cut
// to fit (the buffer then holds count - 1 characters and the terminator).
int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);
int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

// Streams opened by a UTF-16 path; a path that begins with a backslash is a
// device path. A stream open for writing holds its file, as the device's
// runtime opens files without sharing their deletion: DeleteFileW refuses
// it until the stream is closed or its process ends. A stream that cannot
// be opened leaves the reason in errno and in the last error.
FILE* _wfopen(const WCHAR* path, const WCHAR* mode);
