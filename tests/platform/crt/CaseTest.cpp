// Case-insensitive comparison and the case mappings of UTF-16 text.
#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"
#include "crt/casefold.h"

namespace {

using qev::test::U8;

struct CompareCase {
    const WCHAR* a;
    const WCHAR* b;
    int sign;  // of _wcsicmp(a, b)
};

constexpr CompareCase kCompareCases[] = {
    {u"Software", u"SOFTWARE", 0},
    {u"software", u"Software", 0},
    {u"HKEY_LOCAL_MACHINE", u"hkey_local_machine", 0},
    {u"ÄÖÜ", u"äöü", 0},                    // Latin-1 letters
    {u"ΣΟΦΊΑ", u"σοφία", 0},                // Greek, with accent
    {u"ς", u"Σ", 0},                        // final sigma folds to sigma
    {u"МОСКВА", u"москва", 0},              // Cyrillic
    {u"ＡＢＣ", u"ａｂｃ", 0},              // full-width Latin
    {u"\u212A", u"k", 0},                   // the Kelvin sign is a K
    {u"\u1E9E", u"ß", 0},                   // capital sharp s
    {u"ǅ", u"ǆ", 0},                        // title case digraph
    {u"ｶﾀｶﾅ", u"カタカナ", 1},              // half- and full-width kana differ
    {u"a", u"b", -1},
    {u"B", u"a", 1},
    {u"abc", u"ABCD", -1},
    {u"abcd", u"ABC", 1},
    {u"", u"", 0},
    {u"_", u"a", -1},                       // folded to lower case: '_' < 'a'
    {u"ß", u"ss", 1},                       // simple folding: no expansion
};

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(CaseTest, WcsicmpComparesFoldedUnits)
{
    for (const CompareCase& c : kCompareCases) {
        EXPECT_EQ(Sign(_wcsicmp(c.a, c.b)), c.sign) << U8(c.a) << " vs " << U8(c.b);
        EXPECT_EQ(Sign(_wcsicmp(c.b, c.a)), -c.sign) << U8(c.b) << " vs " << U8(c.a);
    }
}

TEST(CaseTest, WcsnicmpStopsAfterN)
{
    EXPECT_EQ(_wcsnicmp(u"SoftWARE\\Qev", u"software\\other", 9), 0);
    EXPECT_NE(_wcsnicmp(u"SoftWARE\\Qev", u"software\\other", 10), 0);
    EXPECT_EQ(_wcsnicmp(u"ab", u"AB", 10), 0);
    EXPECT_EQ(_wcsnicmp(u"x", u"y", 0), 0);
}

struct MappingCase {
    WCHAR c;
    WCHAR folded;
    WCHAR lower;
    WCHAR upper;
};

constexpr MappingCase kMappings[] = {
    {u'A', u'a', u'a', u'A'},
    {u'z', u'z', u'z', u'Z'},
    {u'1', u'1', u'1', u'1'},
    {u'É', u'é', u'é', u'É'},
    {u'ÿ', u'ÿ', u'ÿ', u'Ÿ'},
    {u'Ā', u'ā', u'ā', u'Ā'},               // Latin Extended-A alternates
    {u'µ', u'μ', u'µ', u'Μ'},               // micro sign folds to mu
    {u'ς', u'σ', u'ς', u'Σ'},
    {u'\u212A', u'k', u'k', u'\u212A'},
    {u'Ж', u'ж', u'ж', u'Ж'},
    {u'Ａ', u'ａ', u'ａ', u'Ａ'},
    {u'ａ', u'ａ', u'ａ', u'Ａ'},
    {u'あ', u'あ', u'あ', u'あ'},
    {u'ｱ', u'ｱ', u'ｱ', u'ｱ'},
    {0xD800, 0xD800, 0xD800, 0xD800},       // surrogates are left alone
};

TEST(CaseTest, FoldLowerAndUpperMappings)
{
    for (const MappingCase& c : kMappings) {
        EXPECT_EQ(qev::crt::FoldCase(c.c), c.folded) << std::hex << unsigned(c.c);
        EXPECT_EQ(towlower(c.c), c.lower) << std::hex << unsigned(c.c);
        EXPECT_EQ(towupper(c.c), c.upper) << std::hex << unsigned(c.c);
    }
}

// Folding is idempotent over the whole plane, so folded names can be keys.
TEST(CaseTest, FoldingIsIdempotent)
{
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        char16_t once = qev::crt::FoldCase(static_cast<char16_t>(c));
        ASSERT_EQ(qev::crt::FoldCase(once), once) << std::hex << c;
    }
}

}  // namespace
