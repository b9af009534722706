// Registry fixtures written and read back as lines of text, so that a test
// states a whole subtree in a small table.
//
// A line is a key path ("A\B", "" for the key itself) or a value:
// "path|name|kind|data", kind sz (data as text, stored with its zero),
// dword (decimal) or a type number with the data as hexadecimal bytes
// ("3|01 ff").
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace qev::test {

using Lines = std::vector<std::string>;

// Writes the keys and values below root\path.
void BuildTree(HKEY root, const std::u16string& path, const Lines& lines);

// The keys and values below root\path, in enumeration order, depth first,
// paths relative to it; a text of type REG_SZ with exactly one zero at its
// end reads as sz, four bytes of REG_DWORD as dword. Empty when the key
// cannot be opened.
Lines DumpTree(HKEY root, const std::u16string& path);

}  // namespace qev::test
