// Helpers of the reader's tests: files from literal bytes, the tokens the
// lexer makes of them, and a registry key's contents as one line of text.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

namespace qev::test {

// An anonymous temporary file holding the bytes, positioned at its start.
FILE* FileOf(const std::string& bytes);

// The tokens of the bytes, ending with "END": "HEADER", "EOL", "DWORD",
// "HEX", "KEY(text)", "DELKEY(text)", "STRING(text)", "DELETE",
// "NUMBER(hex value)", "'c'" for a printable single byte, "#n" for any
// other byte; texts show control bytes and bytes above ASCII as \xNN, and
// a refused text (too long, a key line not closed) as "refused".
std::vector<std::string> Tokens(const std::string& bytes);

// Writes the bytes to a file under the folder and returns its UTF-16 path.
std::u16string WriteFile(const std::string& folder, const std::string& name, const std::string& bytes);

// The values of a key, in enumeration order: name=type:hex bytes, joined by
// spaces ("a=4:01000000 =1:780000"); "missing" when the key cannot be
// opened.
std::string DumpValues(HKEY root, const std::u16string& path);

// The names of a key's subkeys in enumeration order; joined by spaces.
std::vector<std::u16string> SubKeyNames(HKEY root, const std::u16string& path);
std::string DumpSubKeys(HKEY root, const std::u16string& path);

// True for a message box line ("caption: text") that the reader can show.
bool IsReaderMessage(const std::string& line);

}  // namespace qev::test
