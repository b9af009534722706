// The bounded wide formatter: conversions, and what it does with a buffer
// too small at every capacity.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

using qev::test::U8;

// Formats into a buffer of `capacity` units with guard units after it; the
// guards must survive.
struct Formatted {
    // The text up to the terminating zero; it stays empty when the capacity is 0.
    std::u16string text;
    int result;
    bool guardsIntact;
};

using FormatCall = std::function<int(WCHAR*, size_t)>;

// None of the expected texts contains this unit, so a guard that has been overwritten shows up as
// a difference.
constexpr WCHAR kGuard = 0xBEEF;
constexpr size_t kGuards = 8;

// The vector is larger than the capacity the call is told about, so an overrun of up to kGuards
// units lands in the guards instead of foreign memory.
Formatted FormatInto(const FormatCall& call, size_t capacity)
{
    std::vector<WCHAR> buffer(capacity + kGuards, kGuard);
    Formatted out;
    out.result = call(buffer.data(), capacity);
    out.guardsIntact = true;
    for (size_t i = capacity; i < buffer.size(); ++i)
        out.guardsIntact = out.guardsIntact && buffer[i] == kGuard;
    // With capacity 0 no terminator can have been written, so there is nothing to measure.
    if (capacity > 0)
        out.text.assign(buffer.data(), std::char_traits<char16_t>::length(buffer.data()));
    return out;
}

// The expected text is the complete one, and its length is also the expected result. Tests with
// small buffers derive the cut text from it.
struct FormatCase {
    const char* name;
    FormatCall call;
    std::u16string expected;
};

// Each case formats through _snwprintf into the given buffer.
template <class... Args>
FormatCall Call(const WCHAR* format, Args... args)
{
    // The arguments are captured by value, but for a string that is just the pointer, so the text
    // must outlive the call; the literals used here do.
    return [=](WCHAR* buffer, size_t capacity) { return _snwprintf(buffer, capacity, format, args...); };
}

// Some values show a rule: 70000 as a short is 70000 - 65536 = 4464, a negative star width means
// left alignment, and a negative star precision counts as none given. An unknown conversion or a
// lone percent is copied as it stands.
std::vector<FormatCase> Cases()
{
    DWORD dword = 0xFFFFFFFE;
    return {
        {"dword row", Call(u"%08X (%d)", 0x1Fu, 31), u"0000001F (31)"},
        {"dword row of a negative", Call(u"%08X (%d)", dword, static_cast<int>(dword)), u"FFFFFFFE (-2)"},
        {"hex byte", Call(u"%02X ", 0xAu), u"0A "},
        {"export dword", Call(u"dword:%08x", 0xABCDu), u"dword:0000abcd"},
        {"kilobytes", Call(u"%d.%d KB", 12, 5), u"12.5 KB"},
        {"text", Call(u"[%s]", u"Key"), u"[Key]"},
        {"japanese text", Call(u"%s!", u"ｴﾗｰ致命的"), u"ｴﾗｰ致命的!"},
        {"null text", Call(u"%s", static_cast<const WCHAR*>(nullptr)), u"(null)"},
        {"byte text", Call(u"%S|%hs", "abc", "de"), u"abc|de"},
        {"wide by l", Call(u"%ls", u"w"), u"w"},
        {"character", Call(u"%c%c", u'A', u'あ'), u"Aあ"},
        {"percent", Call(u"100%%"), u"100%"},
        {"unsigned", Call(u"%u", 4294967295u), u"4294967295"},
        {"int minimum", Call(u"%d", -2147483647 - 1), u"-2147483648"},
        {"long is 32 bits", Call(u"%ld %lu %lx", LONG(-5), DWORD(7), DWORD(255)), u"-5 7 ff"},
        {"long long", Call(u"%lld %I64u", -5000000000LL, 6000000000ULL), u"-5000000000 6000000000"},
        {"short", Call(u"%hd %hu", 70000, 70000), u"4464 4464"},
        {"width right", Call(u"[%5d]", 42), u"[   42]"},
        {"width left", Call(u"[%-5d]", 42), u"[42   ]"},
        {"zero pad negative", Call(u"[%05d]", -42), u"[-0042]"},
        {"zero ignored left", Call(u"[%-05d]", 7), u"[7    ]"},
        {"precision digits", Call(u"[%.3d]", 7), u"[007]"},
        {"precision text", Call(u"[%.2s]", u"abcdef"), u"[ab]"},
        {"text width", Call(u"[%4s|%-4s]", u"ab", u"cd"), u"[  ab|cd  ]"},
        {"star width", Call(u"[%*d]", 4, 1), u"[   1]"},
        {"star width negative", Call(u"[%*d]", -4, 1), u"[1   ]"},
        {"star precision", Call(u"[%.*s|%.*s]", 2, u"abc", -1, u"abc"), u"[ab|abc]"},
        {"plus and space", Call(u"%+d % d", 3, 3), u"+3  3"},
        {"alternate hex", Call(u"%#x %#X %#x", 255u, 255u, 0u), u"0xff 0XFF 0"},
        {"octal", Call(u"%o", 8u), u"10"},
        {"floating", Call(u"%.2f", 2.5), u"2.50"},
        {"unknown conversion kept", Call(u"a%qb"), u"a%qb"},
        {"lone percent at end", Call(u"x%"), u"x%"},
        {"empty", Call(u""), u""},
    };
}

TEST(FormatTest, ConversionsFlagsWidthsAndPrecision)
{
    for (const FormatCase& c : Cases()) {
        // 128 units hold every expected text with its terminator, so nothing is cut here.
        Formatted out = FormatInto(c.call, 128);
        EXPECT_EQ(U8(out.text), U8(c.expected)) << c.name;
        EXPECT_EQ(out.result, static_cast<int>(c.expected.size())) << c.name;
    }
}

// At every capacity the buffer holds the longest prefix that fits with its
// terminator, nothing is written past it, and a cut answers -1.
TEST(FormatTest, NeverWritesPastTheCapacityAndAlwaysTerminates)
{
    for (const FormatCase& c : Cases()) {
        // For "0A " the capacities run from 0 to 5: 0 to 3 must answer -1, while 4 and 5 fit. The
        // loop starts at 0 to cover a buffer that cannot take even the terminator.
        for (size_t capacity = 0; capacity <= c.expected.size() + 2; ++capacity) {
            Formatted out = FormatInto(c.call, capacity);
            SCOPED_TRACE(std::string(c.name) + " at capacity " + std::to_string(capacity));
            EXPECT_TRUE(out.guardsIntact);
            // Strictly less, because the terminator needs a unit too.
            bool fits = c.expected.size() < capacity;
            EXPECT_EQ(out.result, fits ? static_cast<int>(c.expected.size()) : -1);
            if (capacity > 0) {
                // A cut text keeps capacity - 1 units, so "0A " at capacity 3 becomes "0A". This
                // holds because none of the cases contains a surrogate pair.
                EXPECT_EQ(U8(out.text), U8(c.expected.substr(0, fits ? c.expected.size() : capacity - 1)));
            }
        }
    }
}

TEST(FormatTest, CutNeverSplitsASurrogatePair)
{
    const WCHAR* clef = u"a\U0001D11E";  // a, then one character in two units
    // Three units leave room for two beside the terminator: the a and half of the pair. The half
    // must be dropped, so the result is one unit shorter than the capacity allows.
    Formatted out = FormatInto(Call(u"%s", clef), 3);
    EXPECT_EQ(out.result, -1);
    EXPECT_EQ(out.text, u"a");
    EXPECT_TRUE(out.guardsIntact);
}

TEST(FormatTest, SizeQueryWithoutBufferAndNoFormat)
{
    // A null buffer with size 0 asks for the length, 6 for "123-ab", whereas a real buffer with
    // capacity 0 answers -1 in the test above.
    EXPECT_EQ(_snwprintf(nullptr, 0, u"%d-%s", 123, u"ab"), 6);
    WCHAR buffer[4] = {u'#', u'#', u'#', u'#'};
    EXPECT_EQ(_snwprintf(buffer, 4, nullptr), -1);
    // Even without a format the buffer is left as an empty string.
    EXPECT_EQ(buffer[0], 0);
}

TEST(FormatTest, EveryEntryPointFormatsAlike)
{
    WCHAR a[16], b[16];
    EXPECT_EQ(swprintf(a, 16, u"%04d", 9), 4);
    EXPECT_EQ(std::u16string(a), u"0009");
    // "0009" needs five units with its terminator; three leave room for "00", and the cut is
    // reported by -1 just as with _snwprintf.
    EXPECT_EQ(swprintf(b, 3, u"%04d", 9), -1);
    EXPECT_EQ(std::u16string(b), u"00");
}

}  // namespace
