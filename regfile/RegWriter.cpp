#include "regfile/RegWriter.h"

#include <climits>
#include <memory>
#include <new>
#include <string>

#include "app/AppValues.h"
#include "regfile/FReplacingFile.h"
#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"

namespace {

// Bytes a converted text takes without asking the converter for its size.
constexpr int SmallConversionSize = 520;
constexpr DWORD BytesPerHexLine = 25;
constexpr DWORD SpareRoom = 256;
// Capacities used when the key cannot tell its longest names and data.
constexpr DWORD DefaultNameSize = 256;
constexpr DWORD DefaultDataSize = 4096;
// Limits of growing an enumeration buffer that keeps being too small.
constexpr DWORD MaxNameSize = 32768;
constexpr int MaxGrowSteps = 16;
constexpr UINT JapaneseCodePage = 932;

const WCHAR DefaultValueName[] = u"Default";
const char LineEnd[] = "\r\n";
const char Continuation[] = "\\\r\n  ";
const char HexDigits[] = "0123456789abcdef";

// The text in the device's ANSI code page; a long text gets a buffer sized
// by the converter, so nothing is cut short.
std::string ToAnsi(const WCHAR* text, size_t length)
{
    if (length == 0)
        return {};
    int count = length > INT_MAX ? INT_MAX : int(length);
    char small[SmallConversionSize];
    int written = WideCharToMultiByte(CP_ACP, 0, text, count, small, sizeof small, nullptr, nullptr);
    if (written > 0)
        return std::string(small, written);
    int needed = WideCharToMultiByte(CP_ACP, 0, text, count, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string converted(size_t(needed), '\0');
    written = WideCharToMultiByte(CP_ACP, 0, text, count, converted.data(), needed, nullptr, nullptr);
    converted.resize(written > 0 ? size_t(written) : 0);
    return converted;
}

size_t BoundedLength(const WCHAR* text, size_t maxLength)
{
    size_t length = 0;
    while (length < maxLength && text[length])
        ++length;
    return length;
}

// Lead bytes of Windows-31J double-byte characters.
bool IsJapaneseLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFD);
}

// The Japanese interface leaves double-byte characters whole, but only on
// the Japanese code page: elsewhere those bytes are characters of their own
// (é, ü) and a quote after one must still be escaped.
bool KeepsDoubleByteCharacters()
{
    return IsJapanese && GetACP() == JapaneseCodePage;
}

std::string EscapeString(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size() + 8);
    bool doubleByte = KeepsDoubleByteCharacters();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (doubleByte && IsJapaneseLeadByte(byte) && i + 1 < text.size()) {
            escaped += text[i];
            escaped += text[++i];
            continue;
        }
        if (byte == '"' || byte == '\\')
            escaped += '\\';
        escaped += text[i];
    }
    return escaped;
}

// A line break inside a quoted string would end the value's line there.
bool HasLineBreak(const WCHAR* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == u'\r' || text[i] == u'\n')
            return true;
    }
    return false;
}

// True for the values written as a byte list rather than a text or a number:
// every type but REG_SZ and a 4-byte REG_DWORD, and a text that holds a line
// break, which keeps its stored bytes in the form hex(1):.
bool UsesByteList(DWORD type, const BYTE* data, DWORD size)
{
    if (type == REG_SZ) {
        const WCHAR* text = reinterpret_cast<const WCHAR*>(data);
        return text && HasLineBreak(text, BoundedLength(text, size / sizeof(WCHAR)));
    }
    return !(type == REG_DWORD && size == sizeof(DWORD));
}

void WriteNamePart(FILE* file, const WCHAR* name)
{
    if (wcscmp(name, DefaultValueName) == 0) {
        fputs("@=", file);
        return;
    }
    fputc('"', file);
    fputs(ToAnsi(name, wcslen(name)).c_str(), file);
    fputs("\"=", file);
}

void WriteHexPrefix(FILE* file, DWORD type)
{
    if (type == REG_BINARY)
        fputs("hex:", file);
    else
        fprintf(file, "hex(%u):", unsigned(type));
}

void WriteKeyLine(FILE* file, HKEY root, const WCHAR* subKey)
{
    std::u16string fullName = FullKeyName(root, subKey);
    fprintf(file, "\r\n[%s]\r\n", ToAnsi(fullName.c_str(), fullName.size()).c_str());
}

// What the key tells of itself; when it cannot, the enumerations run until
// the platform says there are no more items.
struct KeyInfo : KeyCounts {
    bool known = false;
};

KeyInfo QueryKeyInfo(const FRegKey& key)
{
    KeyInfo info;
    info.known = key.QueryInfoKey(&info) == ERROR_SUCCESS;
    if (!info.known)
        info = KeyInfo{};
    return info;
}

// A buffer that can be enlarged; its contents are not kept.
template <typename T>
class GrowingBuffer {
public:
    bool Allocate(size_t size)
    {
        data_.reset(new (std::nothrow) T[size]);
        size_ = data_ ? size : 0;
        return bool(data_);
    }
    T* Data() const { return data_.get(); }
    size_t Size() const { return size_; }

private:
    std::unique_ptr<T[]> data_;
    size_t size_ = 0;
};

// Value enumeration that enlarges its buffers when a value does not fit.
class ValueReader {
public:
    bool Allocate(DWORD nameSize, DWORD dataSize)
    {
        return name_.Allocate(nameSize) && data_.Allocate(size_t(dataSize) + sizeof(WCHAR));
    }

    LONG Read(FRegKey& key, DWORD index)
    {
        LONG result = ERROR_MORE_DATA;
        for (int step = 0; step < MaxGrowSteps && result == ERROR_MORE_DATA; ++step) {
            nameLength_ = DWORD(name_.Size());
            size_ = DWORD(data_.Size() - sizeof(WCHAR));
            type_ = REG_NONE;
            result = key.EnumValue(index, name_.Data(), &nameLength_, &type_, data_.Data(), &size_);
            if (result == ERROR_MORE_DATA && !Grow())
                break;
        }
        return result;
    }

    void Write(FILE* file) const { WriteValueEntry(file, type_, name_.Data(), data_.Data(), size_); }

private:
    // After "more data" the platform reports the size the data needs; the
    // name's buffer doubles, as its needed length is not reported.
    bool Grow()
    {
        size_t nameSize = name_.Size();
        if (nameSize < MaxNameSize)
            nameSize *= 2;
        size_t dataSize = data_.Size() - sizeof(WCHAR);
        dataSize = size_ > dataSize ? size_ : dataSize * 2;
        return Allocate(DWORD(nameSize), DWORD(dataSize));
    }

    GrowingBuffer<WCHAR> name_;
    GrowingBuffer<BYTE> data_;
    DWORD nameLength_ = 0;
    DWORD type_ = REG_NONE;
    DWORD size_ = 0;
};

// With a known count an index that fails is skipped; without one the
// enumeration ends at the first failure, which would only repeat.
bool EndsEnumeration(LONG result, const KeyInfo& info)
{
    return result == ERROR_NO_MORE_ITEMS || (result != ERROR_SUCCESS && !info.known);
}

DWORD EnumerationLimit(const KeyInfo& info, DWORD count)
{
    return info.known ? count : DWORD(-1);
}

void ExportValues(FILE* file, FRegKey& key, const KeyInfo& info)
{
    if (info.known && info.values == 0)
        return;
    ValueReader reader;
    DWORD nameSize = info.known ? info.longestValueName + SpareRoom : DefaultNameSize;
    DWORD dataSize = info.known ? info.largestData + SpareRoom : DefaultDataSize;
    if (!reader.Allocate(nameSize, dataSize))
        return;
    for (DWORD index = 0; index < EnumerationLimit(info, info.values); ++index) {
        LONG result = reader.Read(key, index);
        if (EndsEnumeration(result, info))
            break;
        if (result == ERROR_SUCCESS)
            reader.Write(file);
    }
}

LONG EnumSubKeyName(FRegKey& key, DWORD index, GrowingBuffer<WCHAR>& name, DWORD& length)
{
    LONG result = ERROR_MORE_DATA;
    for (int step = 0; step < MaxGrowSteps && result == ERROR_MORE_DATA; ++step) {
        length = DWORD(name.Size());
        result = RegEnumKeyExW(key.Handle(), index, name.Data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_MORE_DATA && (name.Size() >= MaxNameSize || !name.Allocate(name.Size() * 2)))
            break;
    }
    return result;
}

void ExportSubKey(FILE* file, HKEY root, const WCHAR* path, const WCHAR* name, DWORD nameLength)
{
    size_t capacity = wcslen(path) + nameLength + 2;
    std::unique_ptr<WCHAR[]> childPath(new (std::nothrow) WCHAR[capacity]);
    if (childPath && JoinKeyPath(childPath.get(), capacity, path, name))
        ExportKey(file, root, childPath.get());
}

void ExportSubKeys(FILE* file, HKEY root, const WCHAR* path, FRegKey& key, const KeyInfo& info)
{
    if (info.known && info.subKeys == 0)
        return;
    GrowingBuffer<WCHAR> name;
    if (!name.Allocate(info.known ? info.longestSubKey + 1 : DefaultNameSize))
        return;
    for (DWORD index = 0; index < EnumerationLimit(info, info.subKeys); ++index) {
        DWORD length = 0;
        LONG result = EnumSubKeyName(key, index, name, length);
        if (EndsEnumeration(result, info))
            break;
        if (result == ERROR_SUCCESS)
            ExportSubKey(file, root, path, name.Data(), length);
    }
}

}  // namespace

BOOL WriteRegFile(const WCHAR* path, HKEY root, const WCHAR* subKey)
{
    bool noTemporaryFile = false;
    return ExportRegFile(path, root, subKey, &noTemporaryFile) == ERROR_SUCCESS ? TRUE : FALSE;
}

DWORD ExportRegFile(const WCHAR* path, HKEY root, const WCHAR* subKey, bool* noTemporaryFile)
{
    // The export is written beside the file and takes its place only when
    // all of it was written: a full disk neither passes a partial file for
    // the export nor destroys the export that was there.
    FReplacingFile output(path);
    FILE* file = output.Open();
    *noTemporaryFile = !file;
    if (!file)
        return output.OpenError() ? output.OpenError() : DWORD(ERROR_GEN_FAILURE);
    fputs("REGEDIT4\r\n", file);
    if (root) {
        ExportKey(file, root, subKey);
    } else {
        for (const RootKeyEntry& entry : RootKeys)
            ExportKey(file, entry.handle, u"");
    }
    return output.Commit() ? DWORD(ERROR_SUCCESS) : DWORD(ERROR_WRITE_FAULT);
}

void ExportKey(FILE* file, HKEY root, const WCHAR* subKey)
{
    const WCHAR* path = subKey ? subKey : u"";
    FRegKey key(root);
    if (key.Open(path) != ERROR_SUCCESS)
        return;
    WriteKeyLine(file, root, path);
    KeyInfo info = QueryKeyInfo(key);
    ExportValues(file, key, info);
    ExportSubKeys(file, root, path, key, info);
}

void WriteValueEntry(FILE* file, DWORD type, const WCHAR* name, const BYTE* data, DWORD size)
{
    if (type == REG_NONE)
        fputs("/* UNKNOWN */\r\n", file);
    bool byteList = UsesByteList(type, data, size);
    if (byteList && size == 0)
        fputc('#', file);
    WriteNamePart(file, name ? name : u"");
    if (byteList) {
        WriteHexData(file, type, data, size);
    } else if (type == REG_SZ) {
        WriteStringData(file, reinterpret_cast<const WCHAR*>(data), size / sizeof(WCHAR));
    } else {
        DWORD value = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
        WriteDwordData(file, value);
    }
}

void WriteHexData(FILE* file, DWORD type, const BYTE* data, DWORD size)
{
    WriteHexPrefix(file, type);
    char line[sizeof Continuation + BytesPerHexLine * 3 + sizeof LineEnd];
    for (DWORD start = 0; start < size; start += BytesPerHexLine) {
        char* out = line;
        for (const char* c = Continuation; *c; ++c)
            *out++ = *c;
        DWORD end = size - start > BytesPerHexLine ? start + BytesPerHexLine : size;
        for (DWORD i = start; i < end; ++i) {
            *out++ = HexDigits[data[i] >> 4];
            *out++ = HexDigits[data[i] & 0xF];
            if (i + 1 < size)
                *out++ = ',';
        }
        *out = 0;
        fputs(line, file);
    }
    fputs(LineEnd, file);
}

void WriteStringData(FILE* file, const WCHAR* text, size_t maxLength)
{
    size_t length = text ? BoundedLength(text, maxLength) : 0;
    fputc('"', file);
    fputs(EscapeString(ToAnsi(text, length)).c_str(), file);
    fputs("\"\r\n", file);
}

void WriteDwordData(FILE* file, DWORD value)
{
    fprintf(file, "dword:%08x\r\n", unsigned(value));
}
