#include "crt/crt.h"

namespace qev::crt {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The lead byte carries the top bits and each following byte six more: U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp)
{
    if (cp >= 0x10000) {
        // Taking off 0x10000 leaves 20 bits, ten for each surrogate: U+1F600 leaves 0xF600 and
        // gives D83D DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Length of the sequence a lead byte starts and the bits it carries; 0 for
// a byte that cannot start one.
int SequenceLength(unsigned char lead, char32_t& bits)
{
    if (lead < 0x80) { bits = lead; return 1; }
    if (lead >= 0xC2 && lead <= 0xDF) { bits = lead & 0x1F; return 2; }
    if (lead >= 0xE0 && lead <= 0xEF) { bits = lead & 0x0F; return 3; }
    if (lead >= 0xF0 && lead <= 0xF4) { bits = lead & 0x07; return 4; }
    return 0;
}

// The smallest code point each sequence length may carry, so overlong
// forms are refused.
constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};

// The lone surrogates that stand for the bytes of a file name that are no
// UTF-8 (0x80 to 0xFF; a byte below 0x80 is always a character).
constexpr char32_t kByteSurrogates = 0xDC00;

bool IsByteSurrogate(char32_t c) { return c >= kByteSurrogates + 0x80 && c <= kByteSurrogates + 0xFF; }

// UTF-16 to UTF-8, with what an unpaired surrogate becomes left to the caller.
template <typename Unpaired>
std::string Encode(std::u16string_view text, Unpaired unpaired)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (IsHighSurrogate(cp) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            unpaired(out, cp);
            continue;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// UTF-8 to UTF-16, with what each byte of an invalid sequence becomes left
// to the caller: it gets the bytes the sequence took.
template <typename Invalid>
std::u16string Decode(std::string_view text, Invalid invalid)
{
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        int length = SequenceLength(static_cast<unsigned char>(text[i]), cp);
        if (length == 0) {
            invalid(out, text.substr(i, 1));
            ++i;
            continue;
        }
        int taken = 1;
        for (; taken < length && i + taken < text.size(); ++taken) {
            unsigned char next = static_cast<unsigned char>(text[i + taken]);
            if ((next & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (next & 0x3F);
        }
        bool valid = taken == length && cp >= kMinimum[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid)
            AppendUtf16(out, cp);
        else
            invalid(out, text.substr(i, size_t(taken)));
        i += size_t(taken);
    }
    return out;
}

}  // namespace

std::string ToUtf8(std::u16string_view text)
{
    return Encode(text, [](std::string& out, char32_t) { AppendUtf8(out, kReplacement); });
}

std::u16string FromUtf8(std::string_view text)
{
    return Decode(text, [](std::u16string& out, std::string_view) { AppendUtf16(out, kReplacement); });
}

std::u16string FromFileName(std::string_view name)
{
    return Decode(name, [](std::u16string& out, std::string_view bytes) {
        for (char byte : bytes)
            out.push_back(static_cast<char16_t>(kByteSurrogates + static_cast<unsigned char>(byte)));
    });
}

std::string ToFileName(std::u16string_view name)
{
    return Encode(name, [](std::string& out, char32_t cp) {
        if (IsByteSurrogate(cp))
            out.push_back(static_cast<char>(cp - kByteSurrogates));
        else
            AppendUtf8(out, kReplacement);
    });
}

}  // namespace qev::crt
