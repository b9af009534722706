// wcstoul and wcstol as the DWORD editor relies on them.
#include <cerrno>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

struct NumberCase {
    const WCHAR* text;
    int base;
    unsigned long value;
    size_t consumed;  // units up to the end pointer
};

constexpr NumberCase kUnsignedCases[] = {
    {u"0", 10, 0, 1},
    {u"12345", 10, 12345, 5},
    {u"  \t\n42", 10, 42, 6},
    {u"\u3000" u"7", 10, 7, 2},          // the ideographic space is white space too
    {u"+15", 10, 15, 3},
    {u"-1", 10, 0xFFFFFFFF, 2},          // a minus negates modulo 2^32
    {u"-2", 16, 0xFFFFFFFE, 2},
    {u"-0", 10, 0, 2},
    {u"4294967295", 10, 0xFFFFFFFF, 10},
    {u"4294967296", 10, 0xFFFFFFFF, 10},  // too large saturates
    {u"99999999999999999999999", 10, 0xFFFFFFFF, 23},
    {u"-4294967296", 10, 0xFFFFFFFF, 11}, // too large, minus or not
    {u"-4294967295", 10, 1, 11},
    {u"12abc", 10, 12, 2},               // digits up to the first non-digit
    {u"ff", 16, 0xFF, 2},
    {u"DeadBeef", 16, 0xDEADBEEF, 8},
    {u"0x1F", 16, 0x1F, 4},
    {u"0X1f", 16, 0x1F, 4},
    {u"  -0x10", 16, 0xFFFFFFF0, 7},
    {u"0x", 16, 0, 1},                   // the 0 is a digit, the x is not
    {u"0xg", 16, 0, 1},
    {u"100000000", 16, 0xFFFFFFFF, 9},
    {u"0x1F", 10, 0, 1},                 // no prefix in base 10
    {u"", 10, 0, 0},                     // no digits: 0, end at the start
    {u"   ", 10, 0, 0},
    {u"-", 10, 0, 0},
    {u"+x", 16, 0, 0},
    {u"xyz", 16, 0, 0},
    {u"\uFF11", 10, 0, 0},               // full-width digits are not digits
    {u"0x10", 0, 16, 4},                 // base 0 detects the prefix
    {u"010", 0, 8, 3},
    {u"10", 0, 10, 2},
    {u"777", 8, 511, 3},
    {u"1012", 2, 5, 3},
    {u"zz", 36, 1295, 2},
    {u"12", 1, 0, 0},                    // no such base
    {u"12", 37, 0, 0},
};

TEST(NumberTest, WcstoulFollowsTheDwordEditorRules)
{
    for (const NumberCase& c : kUnsignedCases) {
        WCHAR* end = nullptr;
        unsigned long value = wcstoul(c.text, &end, c.base);
        EXPECT_EQ(value, c.value) << "text case " << (&c - kUnsignedCases);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << "text case " << (&c - kUnsignedCases);
    }
}

TEST(NumberTest, WcstoulReportsOverflowAndAcceptsNoEndPointer)
{
    errno = 0;
    EXPECT_EQ(wcstoul(u"12345678901", nullptr, 10), 0xFFFFFFFFul);
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(wcstoul(u"0xFFFFFFFF", nullptr, 16), 0xFFFFFFFFul);
}

struct SignedCase {
    const WCHAR* text;
    int base;
    long value;
    size_t consumed;
};

constexpr SignedCase kSignedCases[] = {
    {u"-42", 10, -42, 3},
    {u" +17x", 10, 17, 4},
    {u"2147483647", 10, 2147483647L, 10},
    {u"2147483648", 10, 2147483647L, 10},    // a 32-bit long saturates
    {u"-2147483648", 10, -2147483647L - 1, 11},
    {u"-2147483649", 10, -2147483647L - 1, 11},
    {u"-0x10", 16, -16, 5},
    {u"q", 10, 0, 0},
};

TEST(NumberTest, WcstolSaturatesAtThirtyTwoBits)
{
    for (const SignedCase& c : kSignedCases) {
        WCHAR* end = nullptr;
        EXPECT_EQ(wcstol(c.text, &end, c.base), c.value) << "case " << (&c - kSignedCases);
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed) << "case " << (&c - kSignedCases);
    }
}

}  // namespace
