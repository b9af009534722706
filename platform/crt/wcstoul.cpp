// wcstoul and wcstol with the rules of a 32-bit Windows CRT: unsigned long
// and long hold 32 bits there, so that is where they saturate.
#include <cerrno>
#include <cstdint>

#include <wcecrt.h>

namespace {

constexpr std::uint64_t kULongMax = 0xFFFFFFFFu;
constexpr std::int64_t kLongMax = 0x7FFFFFFF;
constexpr std::int64_t kLongMin = -0x7FFFFFFFLL - 1;

bool IsWideSpace(WCHAR c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// The digit's value, or 36 for a unit that is no digit of any base.
int DigitValue(WCHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 36;
}

struct Parsed {
    std::uint64_t magnitude;  // saturated just above 32 bits
    bool negative;
    bool overflow;            // the magnitude does not fit in 32 bits
    const WCHAR* end;         // just after the last digit, or the start when there is none
};

// The part both functions share: white space, sign, base prefix, digits.
Parsed ParseNumber(const WCHAR* s, int base)
{
    Parsed result{0, false, false, s};
    if (base < 0 || base == 1 || base > 36)
        return result;
    const WCHAR* p = s;
    while (IsWideSpace(*p))
        ++p;
    if (*p == u'+' || *p == u'-')
        result.negative = *p++ == u'-';
    bool hexPrefix = p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16;
    if ((base == 0 || base == 16) && hexPrefix) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = *p == u'0' ? 8 : 10;
    }
    const WCHAR* digits = p;
    for (int digit; (digit = DigitValue(*p)) < base; ++p) {
        result.magnitude = result.magnitude * base + digit;
        if (result.magnitude > kULongMax) {
            result.overflow = true;
            result.magnitude = kULongMax + 1;
        }
    }
    if (p != digits)
        result.end = p;
    return result;
}

}  // namespace

unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base)
{
    Parsed parsed = ParseNumber(s, base);
    if (end)
        *end = const_cast<WCHAR*>(parsed.end);
    if (parsed.overflow) {
        errno = ERANGE;
        return kULongMax;
    }
    std::uint32_t value = static_cast<std::uint32_t>(parsed.magnitude);
    return parsed.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

long wcstol(const WCHAR* s, WCHAR** end, int base)
{
    Parsed parsed = ParseNumber(s, base);
    if (end)
        *end = const_cast<WCHAR*>(parsed.end);
    std::int64_t value = parsed.negative ? -static_cast<std::int64_t>(parsed.magnitude)
                                         : static_cast<std::int64_t>(parsed.magnitude);
    if (parsed.overflow || value > kLongMax || value < kLongMin) {
        errno = ERANGE;
        return parsed.negative ? kLongMin : kLongMax;
    }
    return static_cast<long>(value);
}
