// The clipboard of values on a fresh device registry: pasting copies under
// their own or a copy name, pasting cut values moves them, and a paste stops
// at the first value it cannot paste.
#include <algorithm>
#include <string>
#include <vector>

#include <windows.h>

#include "RegTree.h"
#include "TestDevice.h"
#include "app/AppValues.h"
#include "registry/KeyOps.h"
#include "registry/KeyPaths.h"
#include "registry/ValueClipboard.h"

namespace {

using namespace qev::test;

// Two sibling keys, so that one dump of their parent Software\T shows both source and destination.
const char16_t K[] = u"Software\\T\\K";
const char16_t L[] = u"Software\\T\\L";

// Each test starts with three values of different types in K and one in L, and an empty clipboard
// of its own.
class ValueClipboardTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        BuildTree(HKEY_CURRENT_USER, K, {"|A|sz|a", "|B|dword|2", "|C|3|0c"});
        BuildTree(HKEY_CURRENT_USER, L, {"|Own|sz|own"});
    }
    void TearDown() override
    {
        // The language flag is a global and outlives the test, so a test that sets it must not
        // leak it into the next.
        IsJapanese = false;
        DeviceTest::TearDown();
    }

    // Start comes first because it drops the earlier entries; without it a second Fill would add
    // to the old selection.
    void Fill(ClipKind kind, HKEY root, const char16_t* path, const std::vector<const char16_t*>& names)
    {
        clipboard_.Start(kind);
        for (const char16_t* name : names)
            clipboard_.Add(root, path, name);
    }

    FValueClipboard clipboard_;
};

TEST_F(ValueClipboardTest, StartEmptiesAndAddKeepsTheSelectionOrder)
{
    Fill(ClipCopy, HKEY_CURRENT_USER, K, {u"B", u"A"});
    ASSERT_EQ(2u, clipboard_.Count());
    EXPECT_EQ(ClipCopy, clipboard_.Kind());
    EXPECT_EQ("B", U8(clipboard_.Entry(0).Name()));
    EXPECT_EQ(U8(K), U8(clipboard_.Entry(1).Path()));
    EXPECT_EQ(HKEY_CURRENT_USER, clipboard_.Entry(1).Root());
    // Start alone both switches the kind and drops the two entries added above.
    clipboard_.Start(ClipCut);
    EXPECT_TRUE(clipboard_.IsEmpty());
    EXPECT_EQ(ClipCut, clipboard_.Kind());
}

// One interface language and the names that three pastes must produce in it.
struct PasteCase {
    bool japanese;
    Lines afterThreePastes;  // the key K's values
};

// The first copy has no number and the next ones count from (2). Each paste adds A and then B, in
// selection order, and C has no copies because it is not selected.
const PasteCase kPasteCases[] = {
    {false,
     {"|A|sz|a", "|B|dword|2", "|C|3|0c", "|Copy of A|sz|a", "|Copy of B|dword|2", "|Copy (2) of A|sz|a",
      "|Copy (2) of B|dword|2", "|Copy (3) of A|sz|a", "|Copy (3) of B|dword|2"}},
    {true,
     {"|A|sz|a", "|B|dword|2", "|C|3|0c", "|ｺﾋﾟｰ ～ A|sz|a", "|ｺﾋﾟｰ ～ B|dword|2", "|ｺﾋﾟｰ (2) A|sz|a",
      "|ｺﾋﾟｰ (2) B|dword|2", "|ｺﾋﾟｰ (3) A|sz|a", "|ｺﾋﾟｰ (3) B|dword|2"}},
};

TEST_F(ValueClipboardTest, PastingIntoTheSameKeyMakesNumberedCopies)
{
    for (const PasteCase& c : kPasteCases) {
        SCOPED_TRACE(c.japanese ? "Japanese" : "English");
        IsJapanese = c.japanese;
        // K is rebuilt for each language; copies left from the English round would otherwise show
        // up in the Japanese dump.
        DeleteSubKey(HKEY_CURRENT_USER, K);
        BuildTree(HKEY_CURRENT_USER, K, {"|A|sz|a", "|B|dword|2", "|C|3|0c"});
        Fill(ClipCopy, HKEY_CURRENT_USER, K, {u"A", u"B"});
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(ERROR_SUCCESS, clipboard_.Paste(HKEY_CURRENT_USER, K));
        EXPECT_EQ(c.afterThreePastes, DumpTree(HKEY_CURRENT_USER, K));
        // Pasting copied values keeps the entries, which is what lets the loop above paste three
        // times.
        EXPECT_EQ(2u, clipboard_.Count());
    }
}

TEST_F(ValueClipboardTest, MakeCopyNameSkipsTakenNamesInAnyLetterCase)
{
    // The first two names are taken in other letter cases, so the free one is (3). The existing
    // (4) shows that the first gap is used, not the highest number plus one.
    BuildTree(HKEY_CURRENT_USER, K, {"|copy of A|sz|x", "|COPY (2) OF A|sz|x", "|Copy (4) of A|sz|x"});
    WCHAR name[NameBufferSize];
    MakeCopyName(name, HKEY_CURRENT_USER, K, u"A");
    EXPECT_EQ("Copy (3) of A", U8(name));
    // K has no value Z, yet the result is still a copy name: the plain name is not offered even
    // when it is free.
    MakeCopyName(name, HKEY_CURRENT_USER, K, u"Z");
    EXPECT_EQ("Copy of Z", U8(name));
}

TEST_F(ValueClipboardTest, PasteReadsTheDataWhenItRuns)
{
    Fill(ClipCopy, HKEY_CURRENT_USER, K, {u"A", u"C"});
    // Overwrites A after it was put on the clipboard. The pastes below deliver "changed", so an
    // entry names a value and does not hold its data.
    BuildTree(HKEY_CURRENT_USER, K, {"|A|sz|changed"});
    ASSERT_EQ(ERROR_SUCCESS, clipboard_.Paste(HKEY_CURRENT_USER, L));
    EXPECT_EQ((Lines{"|Own|sz|own", "|A|sz|changed", "|C|3|0c"}), DumpTree(HKEY_CURRENT_USER, L));
    // The destination key does not exist yet; the paste creates it.
    ASSERT_EQ(ERROR_SUCCESS, clipboard_.Paste(HKEY_CURRENT_USER, u"Software\\T\\New"));
    EXPECT_EQ((Lines{"|A|sz|changed", "|C|3|0c"}), DumpTree(HKEY_CURRENT_USER, u"Software\\T\\New"));
    ASSERT_EQ(ERROR_SUCCESS, clipboard_.Paste(HKEY_USERS, u""));
    // The root may hold other keys and values, so the test looks for one line instead of comparing
    // the whole dump.
    const Lines users = DumpTree(HKEY_USERS, u"");
    EXPECT_NE(users.end(), std::find(users.begin(), users.end(), "|A|sz|changed"));
}

TEST_F(ValueClipboardTest, PasteStopsAtTheFirstValueItCannotPaste)
{
    Fill(ClipCopy, HKEY_CURRENT_USER, K, {u"A", u"B", u"C"});
    BuildTree(HKEY_CURRENT_USER, L, {});
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, K, 0, KEY_ALL_ACCESS, &key));
    // B disappears after it was selected, so its entry points at nothing when the paste reaches
    // it.
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueW(key, u"B"));
    RegCloseKey(key);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, clipboard_.Paste(HKEY_CURRENT_USER, L));
    // A, pasted before the failure, stays in L. C follows the missing B and is not tried, though
    // it could be read.
    EXPECT_EQ((Lines{"|Own|sz|own", "|A|sz|a"}), DumpTree(HKEY_CURRENT_USER, L));
    EXPECT_EQ(3u, clipboard_.Count());
    // With no key shown there is nowhere to paste.
    EXPECT_NE(ERROR_SUCCESS, clipboard_.Paste(nullptr, u""));
}

TEST_F(ValueClipboardTest, PastingCutValuesMovesThem)
{
    // Gives L an A of its own, so the moved A has to take a copy name while C keeps its name.
    BuildTree(HKEY_CURRENT_USER, L, {"|A|sz|l's own"});
    Fill(ClipCut, HKEY_CURRENT_USER, K, {u"A", u"C"});
    ASSERT_EQ(ERROR_SUCCESS, clipboard_.Paste(HKEY_CURRENT_USER, L));
    EXPECT_EQ((Lines{"|Own|sz|own", "|A|sz|l's own", "|Copy of A|sz|a", "|C|3|0c"}), DumpTree(HKEY_CURRENT_USER, L));
    // The moved values are gone from K under their old names, and only the unselected B is left.
    EXPECT_EQ(Lines{"|B|dword|2"}, DumpTree(HKEY_CURRENT_USER, K));
    // Unlike a copy, a completed move uses up the entries, since their source values no longer
    // exist.
    EXPECT_TRUE(clipboard_.IsEmpty());
}

TEST_F(ValueClipboardTest, CutValuesPastedIntoTheirOwnKeyStayAsTheyAre)
{
    const Lines before = DumpTree(HKEY_CURRENT_USER, u"Software\\T");
    Fill(ClipCut, HKEY_CURRENT_USER, K, {u"A", u"B"});
    // The same key in other letters must be recognised as the source. Taken for another key, it
    // would have A and B renamed to copies or removed.
    ASSERT_EQ(ERROR_SUCCESS, clipboard_.Paste(HKEY_CURRENT_USER, u"software\\t\\k"));
    EXPECT_EQ(before, DumpTree(HKEY_CURRENT_USER, u"Software\\T"));
    EXPECT_EQ(2u, clipboard_.Count());
}

TEST_F(ValueClipboardTest, AMoveThatFailsKeepsTheValueAndItsEntry)
{
    // The middle entry does not exist, so the paste moves A, fails at Gone and never reaches B.
    Fill(ClipCut, HKEY_CURRENT_USER, K, {u"A", u"Gone", u"B"});
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, clipboard_.Paste(HKEY_CURRENT_USER, L));
    EXPECT_EQ((Lines{"|Own|sz|own", "|A|sz|a"}), DumpTree(HKEY_CURRENT_USER, L));
    EXPECT_EQ((Lines{"|B|dword|2", "|C|3|0c"}), DumpTree(HKEY_CURRENT_USER, K));
    // A's entry went with its value. Gone and B remain, with the failed entry now first.
    ASSERT_EQ(2u, clipboard_.Count());
    EXPECT_EQ("Gone", U8(clipboard_.Entry(0).Name()));
}

}  // namespace
