// MultiByteToWideChar and WideCharToMultiByte on the device's code pages.
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

// Its own name, so its cases stand apart from other suites' in CTest.
class CodePageTest : public qev::test::DeviceTest {};
using qev::test::U8;

// Converts in two calls, as Win32 callers do: the first has no output buffer and only asks for the
// length, the second fills a string of exactly that length. The input size is passed explicitly,
// so no terminator is counted. A refused or empty input measures as 0, skips the second call and
// comes back as an empty string.
std::u16string ToWide(UINT codePage, const std::string& bytes, DWORD flags = 0)
{
    int length = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::u16string text(length, u'\0');
    if (length > 0) {
        // The count written must equal the count measured; a conversion that measures one way and
        // writes another fails here, whichever test called.
        EXPECT_EQ(MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                      length),
                  length);
    }
    return text;
}

// The reverse of ToWide, with the same measure-then-fill steps. Both calls get usedDefault, so
// after a non-empty result the flag holds what the filling call reported.
std::string ToBytes(UINT codePage, const std::u16string& text, const char* defaultChar = nullptr,
                    BOOL* usedDefault = nullptr)
{
    int length = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                     defaultChar, usedDefault);
    std::string bytes(length, '\0');
    if (length > 0) {
        EXPECT_EQ(WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length,
                                      defaultChar, usedDefault),
                  length);
    }
    return bytes;
}

struct RoundTrip {
    UINT codePage;
    std::string bytes;
    std::u16string text;
};

TEST_F(CodePageTest, CodePagesConvertBothWays)
{
    // Each row must convert exactly in both directions, so only reversible pairs belong here. In
    // the path row the five bytes 43 3A 5C 95 5C become four characters: the first 5C stands
    // alone, the second completes the pair begun by 95.
    const RoundTrip cases[] = {
        {1252, "plain ASCII", u"plain ASCII"},
        {1252, "caf\xE9 \x80 \x9F", u"café € Ÿ"},
        {1252, "\x81\x8D\x8F\x90\x9D", u"\u0081\u008D\u008F\u0090\u009D"},  // the undefined bytes
        {932, "\xB1\xB2\xB3\xDF\xA1", u"ｱｲｳﾟ｡"},                             // half-width katakana
        {932, "\x82\xA0\x8A\xBF\x8E\x9A", u"あ漢字"},
        {932, "C:\\\x95\\", u"C:\\表"},        // 0x5C is a backslash, also as a trail byte
        {932, "\x83\x5C", u"ソ"},
        {CP_UTF8, "\xE3\x81\x82", u"あ"},
    };
    for (const RoundTrip& c : cases) {
        EXPECT_EQ(U8(ToWide(c.codePage, c.bytes)), U8(c.text)) << c.codePage;
        EXPECT_EQ(ToBytes(c.codePage, c.text), c.bytes) << c.codePage << " " << U8(c.text);
    }
}

TEST_F(CodePageTest, AnsiCodePageFollowsTheLanguage)
{
    EXPECT_EQ(GetACP(), 1252u);
    // The same byte B1 is read again after the restart below; only the device's language changes
    // between the two results.
    EXPECT_EQ(ToWide(CP_ACP, "\xB1"), u"±");
    StartDevice("ja_JP.UTF-8");
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(ToWide(CP_ACP, "\xB1"), u"ｱ");
    EXPECT_EQ(ToBytes(CP_ACP, u"ﾃｽﾄ"), "\xC3\xBD\xC4");
}

TEST_F(CodePageTest, MissingCharactersBecomeTheDefaultCharacter)
{
    BOOL used = FALSE;
    EXPECT_EQ(ToBytes(1252, u"aあb", nullptr, &used), "a?b");
    EXPECT_TRUE(used);
    // The flag is still TRUE from the call before, so this also shows that a conversion without a
    // substitution writes FALSE instead of leaving the flag alone.
    EXPECT_EQ(ToBytes(1252, u"é", nullptr, &used), "\xE9");
    EXPECT_FALSE(used);
    EXPECT_EQ(ToBytes(1252, u"x\U0001D11Ey", "#", &used), "x#y");  // one default for the whole pair
    EXPECT_TRUE(used);
    // Code page 932 has neither character, so each gives its own question mark.
    EXPECT_EQ(ToBytes(932, u"é\xD800", nullptr, &used), "??");     // a lone surrogate
    EXPECT_EQ(ToBytes(932, u"€", "\x81\x48", &used), "\x81\x48");  // a double-byte default
}

TEST_F(CodePageTest, InvalidBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(ToWide(932, "a\x82"), u"a\uFFFD");          // a lead byte at the end
    // Only the lead byte is replaced. The space after it is no valid trail byte and must survive
    // as itself, so 82 20 78 gives three characters.
    EXPECT_EQ(ToWide(932, "\x82\x20x"), u"\uFFFD x");     // a lead byte without its trail
    EXPECT_EQ(ToWide(CP_UTF8, "\xFFz"), u"\uFFFDz");
    // The input that gave a replacement character above fails as a whole under this flag, even
    // when only the length is asked for.
    EXPECT_EQ(MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, "a\x82", 2, nullptr, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
    // 0x81 still passes the strict flag, because code page 1252 maps its undefined bytes to the
    // control characters of the same value.
    EXPECT_EQ(MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, "\x81", 1, nullptr, 0), 1);
}

TEST_F(CodePageTest, TerminatedTextCountsItsTerminator)
{
    WCHAR wide[8];
    // A length of -1 reads up to and including the zero: 82 A0, 7A and 00 make three UTF-16 units.
    EXPECT_EQ(MultiByteToWideChar(932, 0, "\x82\xA0z", -1, nullptr, 0), 3);
    EXPECT_EQ(MultiByteToWideChar(932, 0, "\x82\xA0z", -1, wide, 8), 3);
    // The explicit length of 3 keeps the zero in the comparison; without it the string would end
    // at z.
    EXPECT_EQ(std::u16string(wide, 3), std::u16string(u"あz\0", 3));
    char bytes[8];
    // Two bytes for the first character, one for z and one for the terminator.
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"あz", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"あz", -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_EQ(std::string(bytes, 4), std::string("\x82\xA0z\0", 4));
}

TEST_F(CodePageTest, TooSmallBufferWritesNothing)
{
    // The filler shows any write. With its terminator "abcd" needs five units, one more than the
    // buffer holds.
    WCHAR wide[4] = {u'#', u'#', u'#', u'#'};
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abcd", -1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::u16string(wide, 4), u"####");
    char bytes[3] = {'#', '#', '#'};
    // "あい" needs four bytes: neither is cut to its first byte.
    EXPECT_EQ(WideCharToMultiByte(932, 0, u"あい", 2, bytes, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(bytes, 3), "###");
}

TEST_F(CodePageTest, BadConversionArgumentsAreRefused)
{
    WCHAR wide[4];
    char bytes[4];
    BOOL used;
    // The calls run while the table is being built, so a row keeps only the result; the last error
    // is checked apart from it.
    struct {
        const char* what;
        int result;
    } cases[] = {
        {"unknown code page", MultiByteToWideChar(12345, 0, "a", 1, wide, 4)},
        {"no input", MultiByteToWideChar(1252, 0, nullptr, 1, wide, 4)},
        {"empty input", MultiByteToWideChar(1252, 0, "a", 0, wide, 4)},
        {"negative output", MultiByteToWideChar(1252, 0, "a", 1, wide, -1)},
        {"capacity without buffer", MultiByteToWideChar(1252, 0, "a", 1, nullptr, 4)},
        {"input length below -1", WideCharToMultiByte(1252, 0, u"a", -2, bytes, 4, nullptr, nullptr)},
        {"default char for UTF-8", WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, "?", nullptr)},
        {"used flag for UTF-8", WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, nullptr, &used)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, 0) << c.what;
    SetLastError(0);
    // One refused call is repeated alone, so the error read next can only come from it.
    MultiByteToWideChar(12345, 0, "a", 1, wide, 4);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(CodePageTest, LongTextConvertsWhole)
{
    std::string bytes;
    std::u16string text;
    // This makes 60000 bytes and 40000 UTF-16 units. The three-byte period also puts character
    // pairs across round offsets: the first 4096 bytes are 1365 full groups plus a lone lead byte,
    // so converting in blocks of that size would have to carry it over.
    for (int i = 0; i < 20000; ++i) {
        bytes += "\x82\xA0\xB1";
        text += u"あｱ";
    }
    EXPECT_EQ(ToWide(932, bytes), text);
    EXPECT_EQ(ToBytes(932, text), bytes);
}

}  // namespace
