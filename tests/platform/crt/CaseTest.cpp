// Case-insensitive comparison and the case mappings of UTF-16 text.
#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"
#include "crt/casefold.h"
#include "crt/caseruns.h"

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

// The generated tables are what MapCase's search needs: runs in order of
// their first unit, none reaching into the next. Cherokee and title case
// come out of the one source as documented.
TEST(CaseTest, TheGeneratedTablesAreOrderedRunsThatDoNotOverlap)
{
    struct Table {
        const char* name;
        const qev::crt::CaseRun* runs;
        std::size_t count;
    } tables[] = {
        {"lower", qev::crt::kLowerRuns, qev::crt::kLowerRunsCount},
        {"upper", qev::crt::kUpperRuns, qev::crt::kUpperRunsCount},
        {"fold", qev::crt::kFoldRuns, qev::crt::kFoldRunsCount},
    };
    for (const Table& table : tables) {
        ASSERT_GT(table.count, 100u) << table.name;
        for (std::size_t i = 0; i < table.count; ++i) {
            const qev::crt::CaseRun& run = table.runs[i];
            EXPECT_TRUE(run.count > 0 && (run.stride == 1 || run.stride == 2) && run.delta != 0) << table.name << i;
            unsigned last = run.first + (run.count - 1u) * run.stride;
            if (i + 1 < table.count) {
                EXPECT_LT(last, table.runs[i + 1].first) << table.name << " run " << i;
            }
        }
    }
    const struct {
        WCHAR c, folded, lower, upper;
    } derived[] = {
        {0x13A0, 0x13A0, 0xAB70, 0x13A0},  // Cherokee folds to its capitals
        {0xAB70, 0x13A0, 0xAB70, 0x13A0},
        {0x01C5, 0x01C6, 0x01C6, 0x01C4},  // the title-case digraph has both partners
        {0x0100, 0x0101, 0x0101, 0x0100},  // alternating pairs
        {0x0101, 0x0101, 0x0101, 0x0100},
    };
    for (const auto& c : derived) {
        EXPECT_EQ(qev::crt::FoldCase(c.c), c.folded) << std::hex << unsigned(c.c);
        EXPECT_EQ(towlower(c.c), c.lower) << std::hex << unsigned(c.c);
        EXPECT_EQ(towupper(c.c), c.upper) << std::hex << unsigned(c.c);
    }
}

}  // namespace
