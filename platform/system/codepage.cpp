// Code-page conversions: the device's ANSI code page (932 or 1252), the
// OEM page and UTF-8, with the Win32 rules for sizes and terminators.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <string>

#include <iconv.h>

#include <windows.h>

#include "crt/crt.h"
#include "system/system.h"

namespace {

enum class Page { Utf8, Japanese, Western, Oem };
constexpr int kPageCount = 4;
constexpr UINT kCodePageJapanese = 932;
constexpr UINT kCodePageWestern = 1252;
constexpr UINT kCodePageOem = 437;

constexpr const char* kIconvNames[kPageCount] = {"UTF-8", "CP932", "CP1252", "CP437"};
constexpr const char* kUtf16 = "UTF-16LE";
constexpr WCHAR kReplacement = 0xFFFD;
constexpr size_t kChunk = 4096;

bool ResolvePage(UINT codePage, Page& page)
{
    if (codePage == CP_ACP)
        codePage = GetACP();
    else if (codePage == CP_OEMCP)
        codePage = GetACP() == kCodePageJapanese ? kCodePageJapanese : kCodePageOem;
    switch (codePage) {
    case CP_UTF8: page = Page::Utf8; return true;
    case kCodePageJapanese: page = Page::Japanese; return true;
    case kCodePageWestern: page = Page::Western; return true;
    case kCodePageOem: page = Page::Oem; return true;
    default: return false;
    }
}

// 1252 leaves these bytes undefined; Windows maps them to the C1 control
// characters of the same value, in both directions.
bool IsWesternUndefined(unsigned value)
{
    return value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D;
}

// Opened descriptors, one per page and direction, reset before each use.
struct Descriptors {
    std::mutex lock;
    iconv_t decode[kPageCount];
    iconv_t encode[kPageCount];
    Descriptors()
    {
        for (int i = 0; i < kPageCount; ++i)
            decode[i] = encode[i] = reinterpret_cast<iconv_t>(-1);
    }
};

Descriptors& Cache()
{
    static Descriptors& cache = *new Descriptors;
    return cache;
}

iconv_t Descriptor(iconv_t& slot, const char* to, const char* from)
{
    if (slot == reinterpret_cast<iconv_t>(-1))
        slot = iconv_open(to, from);
    else
        iconv(slot, nullptr, nullptr, nullptr, nullptr);
    return slot;
}

// Runs iconv over the whole input; at each sequence it cannot convert it
// asks `unconvertible` how many input bytes to skip after appending a
// replacement to the output.
template <class OnUnconvertible>
bool RunIconv(iconv_t cd, const char* input, size_t length, std::string& output, OnUnconvertible unconvertible)
{
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char* in = const_cast<char*>(input);
    size_t inLeft = length;
    char chunk[kChunk];
    while (inLeft > 0) {
        char* out = chunk;
        size_t outLeft = sizeof chunk;
        size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(chunk, out - chunk);
        if (result != static_cast<size_t>(-1) || errno == E2BIG)
            continue;
        size_t skip = unconvertible(in, inLeft, output);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return true;
}

void AppendUnit(std::string& utf16, WCHAR unit)
{
    utf16.push_back(static_cast<char>(unit & 0xFF));
    utf16.push_back(static_cast<char>(unit >> 8));
}

// Every page here agrees with ASCII, so plain ASCII text (most of a
// registry) converts unit for unit without iconv.
template <class Unit>
bool IsAscii(const Unit* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<unsigned>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

// Bytes that are not all ASCII to UTF-16; `invalid` tells whether any
// byte had no meaning.
bool Decode(Page page, const char* bytes, size_t length, std::u16string& text, bool& invalid)
{
    if (page == Page::Utf8) {
        text = qev::crt::FromUtf8(std::string_view(bytes, length));
        invalid = qev::crt::ToUtf8(text) != std::string_view(bytes, length);
        return true;
    }
    std::string utf16;
    Descriptors& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    iconv_t cd = Descriptor(cache.decode[static_cast<int>(page)], kUtf16, kIconvNames[static_cast<int>(page)]);
    bool ran = RunIconv(cd, bytes, length, utf16, [&](const char* at, size_t, std::string& out) -> size_t {
        unsigned value = static_cast<unsigned char>(*at);
        bool mapped = page == Page::Western && IsWesternUndefined(value);
        invalid = invalid || !mapped;
        AppendUnit(out, mapped ? static_cast<WCHAR>(value) : kReplacement);
        return 1;
    });
    text.resize(utf16.size() / 2);
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<WCHAR>(static_cast<unsigned char>(utf16[2 * i]) |
                                     static_cast<unsigned char>(utf16[2 * i + 1]) << 8);
    return ran;
}

bool IsHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 to bytes; what the page lacks becomes `defaultChar`.
bool Encode(Page page, const WCHAR* text, size_t length, const std::string& defaultChar, std::string& bytes,
            bool& usedDefault)
{
    if (IsAscii(text, length)) {
        bytes.assign(text, text + length);
        return true;
    }
    if (page == Page::Utf8) {
        bytes = qev::crt::ToUtf8(std::u16string_view(text, length));
        return true;
    }
    std::string utf16;
    utf16.reserve(length * 2);
    for (size_t i = 0; i < length; ++i)
        AppendUnit(utf16, text[i]);
    Descriptors& cache = Cache();
    std::lock_guard<std::mutex> hold(cache.lock);
    iconv_t cd = Descriptor(cache.encode[static_cast<int>(page)], kIconvNames[static_cast<int>(page)], kUtf16);
    return RunIconv(cd, utf16.data(), utf16.size(), bytes, [&](const char* at, size_t left, std::string& out) -> size_t {
        unsigned unit = static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8;
        if (page == Page::Western && IsWesternUndefined(unit)) {
            out.push_back(static_cast<char>(unit));
            return 2;
        }
        out += defaultChar;
        usedDefault = true;
        if (left >= 4 && IsHighSurrogate(unit)) {
            unsigned next = static_cast<unsigned char>(at[2]) | static_cast<unsigned char>(at[3]) << 8;
            if (IsLowSurrogate(next))
                return 4;
        }
        return left >= 2 ? 2 : left;
    });
}

// The shared checks of both directions: a known page, an input, and an
// output that is either a size query or a real buffer.
bool ValidArguments(UINT codePage, Page& page, const void* input, int inputLength, const void* output,
                    int outputLength)
{
    if (!ResolvePage(codePage, page) || !input || inputLength == 0 || inputLength < -1 || outputLength < 0 ||
        (outputLength > 0 && !output)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    return true;
}

// Hands the converted units to the caller: their count for a size query,
// else copied when they fit, else nothing written and 0.
template <class Unit, class Source>
int Deliver(const Source* converted, size_t size, Unit* output, int capacity)
{
    if (size > static_cast<size_t>(INT32_MAX)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    int count = static_cast<int>(size);
    if (capacity == 0)
        return count;
    if (count > capacity) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::copy(converted, converted + size, output);
    return count;
}

}  // namespace

int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte, LPWSTR lpWideCharStr,
                        int cchWideChar)
{
    Page page;
    if (!ValidArguments(CodePage, page, lpMultiByteStr, cbMultiByte, lpWideCharStr, cchWideChar))
        return 0;
    // A length of -1 means the text ends at its zero, which is converted too.
    size_t length = cbMultiByte == -1 ? std::char_traits<char>::length(lpMultiByteStr) + 1 : cbMultiByte;
    // Plain ASCII, the text of nearly every call, is widened straight into
    // the caller's buffer.
    if (IsAscii(lpMultiByteStr, length))
        return Deliver(lpMultiByteStr, length, lpWideCharStr, cchWideChar);
    std::u16string text;
    bool invalid = false;
    if (!Decode(page, lpMultiByteStr, length, text, invalid)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (invalid && (dwFlags & MB_ERR_INVALID_CHARS)) {
        SetLastError(ERROR_NO_UNICODE_TRANSLATION);
        return 0;
    }
    return Deliver(text.data(), text.size(), lpWideCharStr, cchWideChar);
}

// No flag changes the conversion: there is no best fit to turn off.
int WideCharToMultiByte(UINT CodePage, DWORD /*dwFlags*/, LPCWSTR lpWideCharStr, int cchWideChar, LPSTR lpMultiByteStr,
                        int cbMultiByte, LPCSTR lpDefaultChar, LPBOOL lpUsedDefaultChar)
{
    Page page;
    if (!ValidArguments(CodePage, page, lpWideCharStr, cchWideChar, lpMultiByteStr, cbMultiByte))
        return 0;
    // UTF-8 represents every character, so it takes no default character.
    if (page == Page::Utf8 && (lpDefaultChar || lpUsedDefaultChar)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    size_t length = cchWideChar == -1 ? std::char_traits<char16_t>::length(lpWideCharStr) + 1 : cchWideChar;
    std::string defaultChar = lpDefaultChar && *lpDefaultChar ? std::string(lpDefaultChar, lpDefaultChar[1] ? 2 : 1)
                                                              : std::string("?");
    std::string bytes;
    bool usedDefault = false;
    if (!Encode(page, lpWideCharStr, length, defaultChar, bytes, usedDefault)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (lpUsedDefaultChar)
        *lpUsedDefaultChar = usedDefault ? TRUE : FALSE;
    return Deliver(bytes.data(), bytes.size(), lpMultiByteStr, cbMultiByte);
}
