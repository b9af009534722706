// The bounded printf-style formatter for UTF-16 text, as the Windows CRT's
// wide formatter reads its format: %s is UTF-16 text and %S byte text.
#include <cstdint>
#include <cstdio>
#include <string>

#include <windows.h>

namespace {

// Collects the output, keeping what fits in the caller's buffer.
class Output {
public:
    // The buffer must have room for capacity units, terminator included; a capacity of 0 means
    // nothing is ever written to it.
    Output(WCHAR* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void Put(WCHAR c)
    {
        // One unit stays reserved for the terminator. Adding 1 to the length, rather than taking 1
        // from the capacity, keeps a capacity of 0 from wrapping round to a huge limit.
        if (length_ + 1 < capacity_)
            buffer_[length_] = c;
        // Units that did not fit are counted too, so Finish can tell a cut from a fit and can
        // answer the full length to a caller that only measures.
        ++length_;
    }
    void Repeat(WCHAR c, int times)
    {
        for (int i = 0; i < times; ++i)
            Put(c);
    }
    void Put(const std::u16string& text)
    {
        for (WCHAR c : text)
            Put(c);
    }
    // Terminates the buffer and answers the length, or -1 when it was cut.
    int Finish();

private:
    WCHAR* buffer_;
    size_t capacity_;
    size_t length_ = 0;
};

int Output::Finish()
{
    // A null buffer with no capacity is a request to measure; a real buffer with no capacity
    // cannot even take the terminator, so it counts as cut.
    if (capacity_ == 0)
        return buffer_ == nullptr ? static_cast<int>(length_) : -1;
    // Text of exactly capacity units counts as cut, because the terminator needs a place as well.
    if (length_ < capacity_) {
        buffer_[length_] = 0;
        return static_cast<int>(length_);
    }
    // With capacity 3, an "a" and a surrogate pair make length 3: "a" and the first half are
    // stored, kept starts at 2, drops to 1, and the buffer reads "a".
    size_t kept = capacity_ - 1;
    // Never leave the first half of a surrogate pair at the end.
    if (kept > 0 && buffer_[kept - 1] >= 0xD800 && buffer_[kept - 1] <= 0xDBFF)
        --kept;
    buffer_[kept] = 0;
    return -1;
}

// For integers Long reads the same 32 bits as Default; it matters for text and characters, where
// it makes %S and %C take UTF-16.
enum class Size { Default, Short, Long, LongLong };

struct Spec {
    bool left = false;    // '-'
    bool zero = false;    // '0'
    bool plus = false;    // '+'
    bool space = false;   // ' '
    bool alternate = false;  // '#'
    int width = 0;
    int precision = -1;   // -1: none given
    Size size = Size::Default;
    WCHAR conversion = 0;
};

// Reads the flags, width, precision and size of one conversion after its
// '%'; '*' takes the number from the arguments.
const WCHAR* ParseSpec(const WCHAR* p, Spec& spec, va_list& args)
{
    // Flags may come in any order and repeat. A leading 0 is taken here, so the width that follows
    // starts at its first other digit.
    for (;; ++p) {
        if (*p == u'-') spec.left = true;
        else if (*p == u'0') spec.zero = true;
        else if (*p == u'+') spec.plus = true;
        else if (*p == u' ') spec.space = true;
        else if (*p == u'#') spec.alternate = true;
        else break;
    }
    if (*p == u'*') {
        spec.width = va_arg(args, int);
        // A negative width from the arguments means left alignment, so "%*d" with -6 acts as
        // "%-6d".
        if (spec.width < 0) {
            spec.left = true;
            spec.width = -spec.width;
        }
        ++p;
    }
    for (; *p >= u'0' && *p <= u'9'; ++p)
        spec.width = spec.width * 10 + (*p - u'0');
    if (*p == u'.') {
        ++p;
        // A point with no digits after it is a precision of 0, which differs from none given.
        spec.precision = 0;
        if (*p == u'*') {
            spec.precision = va_arg(args, int);
            if (spec.precision < 0)
                spec.precision = -1;  // a negative precision counts as none
            ++p;
        }
        for (; *p >= u'0' && *p <= u'9'; ++p)
            spec.precision = spec.precision * 10 + (*p - u'0');
    }
    // The two-letter ll is tested before the single l, which would otherwise leave the second l as
    // the conversion. Each && stops at a mismatch, so nothing past the format's terminator is
    // read.
    if (p[0] == u'h') { spec.size = Size::Short; ++p; }
    else if (p[0] == u'l' && p[1] == u'l') { spec.size = Size::LongLong; p += 2; }
    else if (p[0] == u'l' || p[0] == u'w') { spec.size = Size::Long; ++p; }
    else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') { spec.size = Size::LongLong; p += 3; }
    // The answer points at the conversion itself, not after it; at the end of the format that is
    // the terminator.
    spec.conversion = *p;
    return p;
}

// Lays out a field: sign or prefix, zero padding or spaces, the body.
void PutField(Output& out, const Spec& spec, const std::u16string& prefix, const std::u16string& body)
{
    int length = static_cast<int>(prefix.size() + body.size());
    int pad = spec.width > length ? spec.width - length : 0;
    // Left alignment and an integer's precision both switch zero padding off: "%06d" of -42 gives
    // "-00042", while "%06.4d" gives " -0042".
    bool zeros = spec.zero && !spec.left && (spec.precision < 0 || spec.conversion == u's');
    if (!spec.left && !zeros)
        out.Repeat(u' ', pad);
    // The prefix goes between the two kinds of padding: spaces stand before a sign or 0x, zeros
    // after it.
    out.Put(prefix);
    if (zeros)
        out.Repeat(u'0', pad);
    out.Put(body);
    if (spec.left)
        out.Repeat(u' ', pad);
}

std::u16string Digits(std::uint64_t value, unsigned base, bool upper, int precision)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::u16string text;
    // Digits come out lowest first, so each is put at the front. Zero yields no digits here and
    // relies on the minimum below.
    for (; value != 0; value /= base)
        text.insert(text.begin(), static_cast<WCHAR>(digits[value % base]));
    // With no precision zero prints as "0", with precision 0 as nothing; 255 in base 16 with
    // precision 4 gives "00ff".
    int minimum = precision < 0 ? 1 : precision;
    if (static_cast<int>(text.size()) < minimum)
        text.insert(0, minimum - text.size(), u'0');
    return text;
}

// Integers follow the Windows model: long is 32 bits, long long 64.
void PutSigned(Output& out, const Spec& spec, va_list& args)
{
    std::int64_t value;
    switch (spec.size) {
    case Size::LongLong: value = va_arg(args, long long); break;
    // Variadic calls widen a short to int, so an int is read and then narrowed: %hd of 65535
    // prints -1.
    case Size::Short: value = static_cast<short>(va_arg(args, int)); break;
    default: value = va_arg(args, int); break;
    }
    // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude does
    // not fit in a signed one.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::u16string sign = value < 0 ? u"-" : spec.plus ? u"+" : spec.space ? u" " : u"";
    PutField(out, spec, sign, Digits(magnitude, 10, false, spec.precision));
}

void PutUnsigned(Output& out, const Spec& spec, va_list& args)
{
    std::uint64_t value;
    switch (spec.size) {
    case Size::LongLong: value = va_arg(args, unsigned long long); break;
    case Size::Short: value = static_cast<unsigned short>(va_arg(args, unsigned)); break;
    default: value = va_arg(args, unsigned); break;
    }
    bool hex = spec.conversion == u'x' || spec.conversion == u'X';
    bool upper = spec.conversion == u'X';
    unsigned base = hex ? 16 : spec.conversion == u'o' ? 8 : 10;
    std::u16string prefix;
    if (spec.alternate && hex && value != 0)
        prefix = upper ? u"0X" : u"0x";
    std::u16string body = Digits(value, base, upper, spec.precision);
    // Precision zeros already count as the leading 0, so none is added twice: 8 gives "010". An
    // empty body, from zero with precision 0, becomes "0".
    if (spec.alternate && base == 8 && body[0] != u'0')
        body.insert(body.begin(), u'0');
    PutField(out, spec, prefix, body);
}

void PutPointer(Output& out, const Spec& spec, va_list& args)
{
    auto value = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
    // The precision fixes the digits at two per byte of a host pointer, in capitals and without
    // 0x.
    PutField(out, spec, u"", Digits(value, 16, true, 2 * sizeof(void*)));
}

// %s (or %ls, %ws) is UTF-16; %S and %hs are bytes in the ANSI code page.
void PutText(Output& out, const Spec& spec, va_list& args)
{
    bool bytes = spec.size == Size::Short || (spec.conversion == u'S' && spec.size != Size::Long);
    std::u16string text;
    if (bytes) {
        const char* narrow = va_arg(args, const char*);
        if (!narrow)
            narrow = "(null)";
        int length = MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0);
        // The length includes the terminator, so 1 is an empty string and 0 a failed conversion;
        // both leave the text empty.
        if (length > 1) {
            text.resize(length);
            MultiByteToWideChar(CP_ACP, 0, narrow, -1, text.data(), length);
            text.resize(length - 1);
        }
    } else {
        const WCHAR* wide = va_arg(args, const WCHAR*);
        text = wide ? wide : u"(null)";
    }
    // The precision counts UTF-16 units after conversion, not bytes of the source.
    if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
        text.resize(spec.precision);
    PutField(out, spec, u"", text);
}

// %c is a UTF-16 unit; %C and %hc a byte of the ANSI code page.
void PutCharacter(Output& out, const Spec& spec, va_list& args)
{
    int value = va_arg(args, int);
    WCHAR c = static_cast<WCHAR>(value);
    if (spec.size == Size::Short || (spec.conversion == u'C' && spec.size != Size::Long)) {
        char byte = static_cast<char>(value);
        // A byte that does not convert to one unit by itself, such as the lead byte of a
        // double-byte character, shows as a question mark.
        if (MultiByteToWideChar(CP_ACP, 0, &byte, 1, &c, 1) != 1)
            c = u'?';
    }
    PutField(out, spec, u"", std::u16string(1, c));
}

// Floating point goes through the host's formatter; the text is ASCII.
void PutFloating(Output& out, const Spec& spec, va_list& args)
{
    double value = va_arg(args, double);
    std::string format = "%";
    if (spec.left) format += '-';
    if (spec.zero) format += '0';
    if (spec.plus) format += '+';
    if (spec.space) format += ' ';
    if (spec.alternate) format += '#';
    // Width and precision are handed over as arguments; a precision of -1 counts as none there
    // too, giving the default of six. The host does the padding, so PutField is not used.
    format += "*.*";
    format += static_cast<char>(spec.conversion);
    char text[512];
    int length = std::snprintf(text, sizeof text, format.c_str(), spec.width, spec.precision, value);
    // snprintf answers the length it wanted even when text was too small, and a negative number on
    // failure, so both bounds are needed.
    for (int i = 0; i < length && i < static_cast<int>(sizeof text) - 1; ++i)
        out.Put(static_cast<WCHAR>(text[i]));
}

// One conversion; an unknown one is copied as it stands.
void PutConversion(Output& out, const Spec& spec, const WCHAR* start, const WCHAR* end, va_list& args)
{
    switch (spec.conversion) {
    case u'd': case u'i': PutSigned(out, spec, args); break;
    case u'u': case u'x': case u'X': case u'o': PutUnsigned(out, spec, args); break;
    case u's': case u'S': PutText(out, spec, args); break;
    case u'c': case u'C': PutCharacter(out, spec, args); break;
    case u'p': PutPointer(out, spec, args); break;
    case u'e': case u'E': case u'f': case u'g': case u'G': PutFloating(out, spec, args); break;
    case u'%': out.Put(u'%'); break;
    // No argument is taken for the unknown conversion, though a '*' in it has already taken its
    // own.
    default:
        for (const WCHAR* p = start; p < end; ++p)
            out.Put(*p);
        break;
    }
}

}  // namespace

int _vsnwprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args)
{
    Output out(buffer, count);
    if (!format) {
        // Still terminates the buffer, so the caller finds an empty string beside the -1.
        out.Finish();
        return -1;
    }
    va_list rest;
    // On some hosts va_list is an array type, which as a parameter turns into a pointer and cannot
    // bind to va_list&. The local copy can, and each helper moves it on for the next.
    va_copy(rest, args);
    for (const WCHAR* p = format; *p; ++p) {
        if (*p != u'%') {
            out.Put(*p);
            continue;
        }
        const WCHAR* start = p;
        Spec spec;
        p = ParseSpec(p + 1, spec, rest);
        // The format ended inside a conversion: what there is gets copied, and the loop must stop
        // before its ++p steps over the terminator.
        if (*p == 0) {
            PutConversion(out, spec, start, p, rest);
            break;
        }
        PutConversion(out, spec, start, p + 1, rest);
    }
    va_end(rest);
    return out.Finish();
}

int _snwprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

// Takes the count and answers -1 for cut text, exactly as _vsnwprintf does.
int vswprintf(WCHAR* buffer, size_t count, const WCHAR* format, va_list args)
{
    return _vsnwprintf(buffer, count, format, args);
}

int swprintf(WCHAR* buffer, size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = _vsnwprintf(buffer, count, format, args);
    va_end(args);
    return result;
}
