#include "regfile/RegWriter.h"

#include <climits>
#include <memory>
#include <new>
#include <string>

#include "regfile/DoubleByte.h"
#include "regfile/FReplacingFile.h"
#include "regfile/RegLexer.h"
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

const WCHAR DefaultValueName[] = u"Default";
const char LineEnd[] = "\r\n";
const char Continuation[] = "\\\r\n  ";
const char HexDigits[] = "0123456789abcdef";

bool IsAscii(const WCHAR* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (text[i] >= 0x80)
            return false;
    }
    return true;
}

// The text in the device's ANSI code page; a long text gets a buffer sized
// by the converter, so nothing is cut short. *exact (when asked) tells
// whether the bytes read back as this very text: a character the code page
// lacks, or a half of a surrogate pair, is not spelt.
std::string ToAnsi(const WCHAR* text, size_t length, bool* exact = nullptr)
{
    if (exact)
        *exact = true;
    // Every code page of the device agrees with ASCII, the text of nearly
    // every name and value.
    if (IsAscii(text, length)) {
        std::string narrowed(length, '\0');
        for (size_t i = 0; i < length; ++i)
            narrowed[i] = static_cast<char>(text[i]);
        return narrowed;
    }
    int count = length > INT_MAX ? INT_MAX : int(length);
    BOOL usedDefault = FALSE;
    BOOL* defaulted = exact && GetACP() != CP_UTF8 ? &usedDefault : nullptr;
    std::string converted;
    char small[SmallConversionSize];
    int written = WideCharToMultiByte(CP_ACP, 0, text, count, small, sizeof small, nullptr, defaulted);
    if (written > 0) {
        converted.assign(small, size_t(written));
    } else {
        int needed = WideCharToMultiByte(CP_ACP, 0, text, count, nullptr, 0, nullptr, nullptr);
        if (needed > 0) {
            converted.assign(size_t(needed), '\0');
            written = WideCharToMultiByte(CP_ACP, 0, text, count, converted.data(), needed, nullptr, defaulted);
            converted.resize(written > 0 ? size_t(written) : 0);
        }
    }
    if (exact) {
        // A best-fit character would pass the default-character test; only
        // the conversion back proves the spelling.
        std::u16string back(converted.size(), u'\0');
        int units = converted.empty() ? 0
                                      : MultiByteToWideChar(CP_ACP, 0, converted.data(), int(converted.size()),
                                                            back.data(), int(back.size()));
        *exact = !usedDefault && size_t(units) == length && std::u16string_view(back.data(), length) ==
                                                               std::u16string_view(text, length);
    }
    return converted;
}

size_t BoundedLength(const WCHAR* text, size_t maxLength)
{
    size_t length = 0;
    while (length < maxLength && text[length])
        ++length;
    return length;
}

// The bytes a quoted string escapes, and where double-byte characters are
// kept whole also their lead bytes, so that a scan stops only where it must.
struct QuotedStops {
    bool stops[256] = {};
    constexpr explicit QuotedStops(bool leadBytes)
    {
        stops[static_cast<unsigned char>('"')] = stops[static_cast<unsigned char>('\\')] = true;
        stops[static_cast<unsigned char>('\n')] = true;
        for (int byte = 0; leadBytes && byte < 256; ++byte)
            stops[byte] = stops[byte] || IsJapaneseLeadByte(static_cast<unsigned char>(byte));
    }
};
constexpr QuotedStops kQuotedStops(false);
constexpr QuotedStops kDoubleByteQuotedStops(true);

// Appends a quoted string's text: quotes, backslashes and line feeds
// escaped. On the Japanese code page double-byte characters stay whole, so
// that a trail byte 5C is never doubled; the reader keeps them whole on the
// same rule. Elsewhere those bytes are characters of their own (é, ü).
void AppendEscaped(std::string& out, const std::string& text)
{
    const bool* stops = GetACP() == JapaneseCodePage ? kDoubleByteQuotedStops.stops : kQuotedStops.stops;
    const size_t size = text.size();
    size_t run = 0;
    for (size_t i = 0; i < size; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (!stops[byte])
            continue;
        if (IsJapaneseLeadByte(byte)) {
            if (i + 1 < size && IsJapaneseTrailByte(static_cast<unsigned char>(text[i + 1])))
                ++i;
            continue;
        }
        out.append(text, run, i - run);
        out += byte == '\n' ? "\\n" : byte == '"' ? "\\\"" : "\\\\";
        run = i + 1;
    }
    out.append(text, run, std::string::npos);
}

bool HasCarriageReturn(const WCHAR* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == u'\r')
            return true;
    }
    return false;
}

// A quoted string holds any text but one with CR, which no escape spells,
// and one that the code page cannot spell or the reader would refuse as too
// long; *spelt receives the text's bytes.
bool QuotesText(const WCHAR* text, size_t length, std::string& spelt)
{
    if (HasCarriageReturn(text, length))
        return false;
    bool exact = true;
    spelt = ToAnsi(text, length, &exact);
    return exact && spelt.size() <= FRegLexer::kMaxTextBytes;
}

// True for the values written as a byte list rather than a text or a
// number: every type but REG_SZ and a 4-byte REG_DWORD. (A REG_SZ that a
// quoted string cannot carry is decided on its own.)
bool UsesByteList(DWORD type, DWORD size)
{
    return type != REG_SZ && !(type == REG_DWORD && size == sizeof(DWORD));
}

// A name that the quotes of a value line cannot carry back: CR, or a
// character the code page lacks.
bool SpellsName(const WCHAR* name, size_t length, std::string& spelt)
{
    bool exact = true;
    spelt = ToAnsi(name, length, &exact);
    return exact && !HasCarriageReturn(name, length);
}

// The name part of a value line, appended to the line.
void AppendNamePart(std::string& line, const WCHAR* name, const std::string& spelt)
{
    if (wcscmp(name, DefaultValueName) == 0) {
        line += "@=";
        return;
    }
    line += '"';
    AppendEscaped(line, spelt);
    line += "\"=";
}

void AppendQuoted(std::string& line, const std::string& spelt)
{
    line += '"';
    AppendEscaped(line, spelt);
    line += "\"\r\n";
}

void WriteHexPrefix(FILE* file, DWORD type)
{
    if (type == REG_BINARY)
        fputs("hex:", file);
    else
        fprintf(file, "hex(%u):", unsigned(type));
}

bool HasLineBreak(const std::u16string& text)
{
    return text.find_first_of(u"\r\n") != std::u16string::npos;
}

// The blank line and the key line; false, with nothing written, for a key
// whose name a key line cannot carry back.
bool WriteKeyLine(FILE* file, const std::u16string& fullName)
{
    bool exact = true;
    std::string spelt = ToAnsi(fullName.c_str(), fullName.size(), &exact);
    if (!exact || HasLineBreak(fullName))
        return false;
    fprintf(file, "\r\n[%s]\r\n", spelt.c_str());
    return true;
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

    // False for a value whose name cannot be spelt: nothing was written.
    bool Write(FILE* file) const { return WriteValueEntry(file, type_, name_.Data(), data_.Data(), size_); }
    const WCHAR* Name() const { return name_.Data(); }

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

void ExportValues(FILE* file, FRegKey& key, const KeyInfo& info, const std::u16string& keyName, LeftOutNames* leftOut)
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
        if (result == ERROR_SUCCESS && !reader.Write(file) && leftOut)
            leftOut->push_back(keyName + u" \"" + reader.Name() + u"\"");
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

void ExportSubKey(FILE* file, HKEY root, const WCHAR* path, const WCHAR* name, DWORD nameLength,
                  LeftOutNames* leftOut)
{
    size_t capacity = wcslen(path) + nameLength + 2;
    std::unique_ptr<WCHAR[]> childPath(new (std::nothrow) WCHAR[capacity]);
    if (childPath && JoinKeyPath(childPath.get(), capacity, path, name))
        ExportKey(file, root, childPath.get(), leftOut);
}

void ExportSubKeys(FILE* file, HKEY root, const WCHAR* path, FRegKey& key, const KeyInfo& info,
                   LeftOutNames* leftOut)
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
            ExportSubKey(file, root, path, name.Data(), length, leftOut);
    }
}

}  // namespace

BOOL WriteRegFile(const WCHAR* path, HKEY root, const WCHAR* subKey, LeftOutNames* leftOut)
{
    bool noTemporaryFile = false;
    return ExportRegFile(path, root, subKey, &noTemporaryFile, leftOut) == ERROR_SUCCESS ? TRUE : FALSE;
}

DWORD ExportRegFile(const WCHAR* path, HKEY root, const WCHAR* subKey, bool* noTemporaryFile, LeftOutNames* leftOut)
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
        ExportKey(file, root, subKey, leftOut);
    } else {
        for (const RootKeyEntry& entry : RootKeys)
            ExportKey(file, entry.handle, u"", leftOut);
    }
    return output.Commit() ? DWORD(ERROR_SUCCESS) : DWORD(ERROR_WRITE_FAULT);
}

void ExportKey(FILE* file, HKEY root, const WCHAR* subKey, LeftOutNames* leftOut)
{
    const WCHAR* path = subKey ? subKey : u"";
    FRegKey key(root);
    if (key.Open(path) != ERROR_SUCCESS)
        return;
    // A key line that would read back as another key leaves the key out,
    // with everything below it.
    std::u16string fullName = FullKeyName(root, path);
    if (!WriteKeyLine(file, fullName)) {
        if (leftOut)
            leftOut->push_back(fullName);
        return;
    }
    KeyInfo info = QueryKeyInfo(key);
    ExportValues(file, key, info, fullName, leftOut);
    ExportSubKeys(file, root, path, key, info, leftOut);
}

BOOL WriteValueEntry(FILE* file, DWORD type, const WCHAR* name, const BYTE* data, DWORD size)
{
    const WCHAR* shownName = name ? name : u"";
    std::string spelt;
    if (!SpellsName(shownName, wcslen(shownName), spelt))
        return FALSE;
    if (type == REG_NONE)
        fputs("/* UNKNOWN */\r\n", file);
    // A text that a quoted string cannot carry back keeps its stored UTF-16
    // bytes in the form hex(1):.
    std::string text;
    const WCHAR* stored = reinterpret_cast<const WCHAR*>(data);
    bool quoted = type == REG_SZ && (!stored || QuotesText(stored, BoundedLength(stored, size / sizeof(WCHAR)), text));
    bool byteList = !quoted && (type == REG_SZ || UsesByteList(type, size));
    // The line is put together and written at once: most values are short.
    std::string line;
    if (byteList && size == 0)
        line += '#';
    AppendNamePart(line, shownName, spelt);
    if (quoted) {
        AppendQuoted(line, text);
        fputs(line.c_str(), file);
        return TRUE;
    }
    fputs(line.c_str(), file);
    if (byteList) {
        WriteHexData(file, type, data, size);
    } else {
        DWORD value = DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 | DWORD(data[3]) << 24;
        WriteDwordData(file, value);
    }
    return TRUE;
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
    std::string line;
    AppendQuoted(line, ToAnsi(text, length));
    fputs(line.c_str(), file);
}

void WriteDwordData(FILE* file, DWORD value)
{
    fprintf(file, "dword:%08x\r\n", unsigned(value));
}
