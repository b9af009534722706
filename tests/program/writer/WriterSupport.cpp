/*
 * Produces the exact bytes the writer's tests compare: output captured in memory, host files read
 * unchanged, and texts and numbers laid out low byte first by shifts, whatever the host's byte
 * order.
 */
#include "WriterSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qev::test {

std::string Written(const std::function<void(FILE*)>& write)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    write(stream);
    // The buffer and its size are final only once the stream is closed.
    fclose(stream);
    std::string bytes(buffer, size);
    std::free(buffer);
    return bytes;
}

std::string ReadHostFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<BYTE> Utf16Bytes(const std::u16string& text)
{
    std::vector<BYTE> bytes;
    for (char16_t c : text) {
        bytes.push_back(BYTE(c & 0xFF));
        // For example, U+8868 becomes 68 88.
        bytes.push_back(BYTE(c >> 8));
    }
    return bytes;
}

std::vector<BYTE> DwordBytes(DWORD value)
{
    return {BYTE(value), BYTE(value >> 8), BYTE(value >> 16), BYTE(value >> 24)};
}

}  // namespace qev::test
