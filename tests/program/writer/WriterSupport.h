// What the writer's tests share: the bytes a piece of writing produces, and
// little-endian bytes of UTF-16 texts and numbers.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace qev::test {

// The bytes written to a stream by the function.
std::string Written(const std::function<void(FILE*)>& write);

// The whole content of a host file, or "<missing>".
std::string ReadHostFile(const std::string& path);

// The stored bytes of a UTF-16 text: its characters, little-endian, and the
// zeros the text literal holds.
std::vector<BYTE> Utf16Bytes(const std::u16string& text);

std::vector<BYTE> DwordBytes(DWORD value);

}  // namespace qev::test
