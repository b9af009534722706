// The REGEDIT4 writer: one key with its subtree, or the whole registry, as
// a .reg text file in the device's ANSI code page with CR LF line ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

// The names an export left out because the file cannot spell them: a key
// as its full name, a value as its key's full name and its name in quotes.
using LeftOutNames = std::vector<std::u16string>;

// Writes the key (root, subKey) with its subtree, or with root 0 the four
// roots in RootKeys order, into a temporary file beside path that replaces
// path once all of it was written. FALSE only when the file cannot be
// created, not all of it could be written (a full disk) or it cannot take
// path's place (a folder or a read-only file there); the temporary file is
// then gone and a file that was at path is as it was. Keys and values that
// cannot be read are left out; so are those whose names the file cannot
// spell, which are added to *leftOut.
BOOL WriteRegFile(const WCHAR* path, HKEY root, const WCHAR* subKey, LeftOutNames* leftOut = nullptr);

// WriteRegFile that also tells a temporary file that could not be made
// (the folder cannot hold it) from the other failures: ERROR_SUCCESS when
// the file was written, the platform's reason when there was no temporary
// file, and ERROR_WRITE_FAULT for every other failure.
DWORD ExportRegFile(const WCHAR* path, HKEY root, const WCHAR* subKey, bool* noTemporaryFile,
                    LeftOutNames* leftOut = nullptr);

// A blank line and the key line, the key's values, then each subkey's
// subtree; nothing at all when the key cannot be opened. A key or value
// whose name the file cannot spell (a line break, a character the code page
// lacks) is left out, a key with its subtree, and added to *leftOut.
void ExportKey(FILE* file, HKEY root, const WCHAR* subKey, LeftOutNames* leftOut = nullptr);

// One value line (preceded by the unknown-type marker for type 0). A value
// whose byte list would be empty, for which the format has no form, is
// written as its value line commented out, so readers skip it and go on. A
// REG_SZ that a quoted string cannot carry back (a CR, a character the code
// page lacks, a text longer than a reader keeps) is written as hex(1): with
// its stored bytes. FALSE, with nothing written, for a name that cannot be
// spelt (a CR, or a character the code page lacks).
BOOL WriteValueEntry(FILE* file, DWORD type, const WCHAR* name, const BYTE* data, DWORD size);

// "hex:" (type 3) or "hex(type):", then the bytes, 25 to a continuation line.
void WriteHexData(FILE* file, DWORD type, const BYTE* data, DWORD size);

// The text up to its first zero character, or maxLength characters, in
// double quotes with quotes, backslashes and line feeds escaped, then the
// line end.
void WriteStringData(FILE* file, const WCHAR* text, size_t maxLength = SIZE_MAX);

// "dword:" and the value as eight lower-case hexadecimal digits.
void WriteDwordData(FILE* file, DWORD value);
