// The wide string functions and the UTF-8 conversions.
#include <gtest/gtest.h>
#include <windows.h>

#include "crt/crt.h"

namespace {

// Checks the wide string functions on literals and the UTF-8 conversions on tables of byte strings
// paired with UTF-16 text. The tests share no state and can run in any order. Valid text is
// converted in both directions, while damaged text is mostly checked in one, because a replacement
// character does not keep the bytes it stands for.
TEST(StringTest, LengthCopyAndConcatenate)
{
    WCHAR buffer[16];
    EXPECT_EQ(wcslen(u""), 0u);
    EXPECT_EQ(wcslen(u"ｴﾗｰ"), 3u);
    EXPECT_EQ(wcscpy(buffer, u"Soft"), buffer);
    EXPECT_EQ(wcscat(buffer, u"ware"), buffer);
    EXPECT_EQ(std::u16string(buffer), u"Software");
}

TEST(StringTest, WcsncpyPadsAndMayLeaveUnterminated)
{
    WCHAR buffer[6];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    wcsncpy(buffer, u"ab", 5);
    // The count is 5 and the array holds 6: two letters, three zeros of padding, and a # that
    // shows nothing is written past the count.
    EXPECT_EQ(std::u16string(buffer, 6), std::u16string(u"ab\0\0\0#", 6));
    wcsncpy(buffer, u"abcdefgh", 5);
    // Five letters fill the count and no zero follows, so the string has to be built with an
    // explicit length.
    EXPECT_EQ(std::u16string(buffer, 6), u"abcde#");
}

TEST(StringTest, CompareIsByUnit)
{
    EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
    EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
    EXPECT_GT(wcscmp(u"abc", u"ab"), 0);
    EXPECT_LT(wcscmp(u"Z", u"a"), 0);
    // Read as a signed 16-bit value, 0xFFFF would be -1 and sort before the letter.
    EXPECT_GT(wcscmp(u"\uFFFF", u"a"), 0);  // unsigned units
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_NE(wcsncmp(u"abcX", u"abcY", 4), 0);
}

TEST(StringTest, SearchFindsFirstLastAndTheTerminator)
{
    const WCHAR* path = u"Software\\Brackwill\\Qev";
    EXPECT_EQ(wcschr(path, u'\\'), path + 8);
    // Eight letters put the first backslash at 8; nine more after it put the second at 8 + 1 + 9 =
    // 18.
    EXPECT_EQ(wcsrchr(path, u'\\'), path + 18);
    EXPECT_EQ(wcschr(path, u'#'), nullptr);
    EXPECT_EQ(wcsrchr(path, u'#'), nullptr);
    EXPECT_EQ(wcschr(path, 0), path + wcslen(path));
    WCHAR mutableText[] = u"a.b.c";
    *wcsrchr(mutableText, u'.') = 0;
    EXPECT_EQ(std::u16string(mutableText), u"a.b");
}

struct Utf8Case {
    std::string utf8;
    std::u16string utf16;
};

TEST(StringTest, Utf8RoundTrips)
{
    const Utf8Case cases[] = {
        {"", u""},
        {"Qev", u"Qev"},
        {"\xC3\xA9", u"é"},
        {"\xE3\x81\x82\xEF\xBD\xB1", u"あｱ"},
        {"\xF0\x9D\x84\x9E", u"\U0001D11E"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(qev::crt::FromUtf8(c.utf8), c.utf16);
        EXPECT_EQ(qev::crt::ToUtf8(c.utf16), c.utf8);
    }
}

TEST(StringTest, InvalidUtf8BecomesReplacementCharacters)
{
    const Utf8Case cases[] = {
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC3", u"\uFFFD"},                    // cut short at the end
        {"\xE3\x81" "x", u"\uFFFDx"},           // cut short before a plain byte
        {"\xC0\xAF", u"\uFFFD\uFFFD"},          // overlong slash
        {"\xED\xA0\x80", u"\uFFFD"},            // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD"},        // beyond U+10FFFF
        {"\x80", u"\uFFFD"},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(qev::crt::FromUtf8(c.utf8), c.utf16) << c.utf8.size();
    // A high surrogate with no partner has no UTF-8 form and becomes U+FFFD, bytes EF BF BD.
    EXPECT_EQ(qev::crt::ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(qev::crt::ToUtf8(u"\xDC00x"), "\xEF\xBF\xBDx");
}

// Host file names are bytes: the valid UTF-8 in them reads as its
// characters, every other byte as the lone surrogate U+DC00 + byte, and
// writing the name back gives the very bytes.
TEST(StringTest, HostFileNamesRoundTripWhateverTheirBytes)
{
    const Utf8Case cases[] = {
        {"plain.reg", u"plain.reg"},
        {"\xE3\x83\xAC.reg", u"レ.reg"},
        {"bad\xFF.reg", u"bad\xDCFF.reg"},
        {"cut\xE3\x81", u"cut\xDCE3\xDC81"},
        {"\xC0\xAF", u"\xDCC0\xDCAF"},             // overlong slash: two bytes, no slash
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},   // an encoded surrogate
        {"latin1 \xE9t\xE9", u"latin1 \xDCE9t\xDCE9"},
        {"\x80", u"\xDC80"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(qev::crt::FromFileName(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(qev::crt::ToFileName(c.utf16), c.utf8) << c.utf8;
    }
    // A surrogate that no byte stands for has no bytes of its own.
    EXPECT_EQ(qev::crt::ToFileName(u"a\xD800" "b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(qev::crt::ToFileName(u"\xDC41"), "\xEF\xBF\xBD");
    EXPECT_EQ(qev::crt::ToFileName(u"\U0001D11E"), "\xF0\x9D\x84\x9E");
}

}  // namespace
