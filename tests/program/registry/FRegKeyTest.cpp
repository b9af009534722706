// FRegKey and the one-shot readers on a fresh device registry: opening and
// closing, and the terminators put after string data.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "TestDevice.h"
#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"

namespace {

using qev::test::U8;

// Buffers are filled with this nonzero byte before a read, so a zero that the reader wrote can be
// told from a byte it left alone.
constexpr BYTE Filler = 0xCC;

class FRegKeyTest : public qev::test::DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_EQ(ERROR_SUCCESS, key_.Create(u"Software\\QevTest"));
    }

    // The size counts bytes and the data is stored as given, so the caller decides whether a
    // text's zero is part of it: u"ab" with 4 stores two letters and no zero.
    void Set(const WCHAR* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key_.Handle(), name, 0, type, static_cast<const BYTE*>(data), size));
    }

    // Construction names the parent only; the key itself is opened by Create in SetUp, once the
    // device is running.
    FRegKey key_{HKEY_CURRENT_USER};
};

TEST_F(FRegKeyTest, CreateOpensAnExistingKeyAndOpenFailsForAMissingOne)
{
    FRegKey key(HKEY_CURRENT_USER);
    EXPECT_EQ(ERROR_SUCCESS, key.Create(u"Software\\QevTest"));
    EXPECT_NE(nullptr, key.Handle());
    EXPECT_EQ(ERROR_SUCCESS, key.Open(u"Software\\QevTest"));
    EXPECT_NE(nullptr, key.Handle());
    // The object still holds the key opened two lines before; a failed Open must not leave that
    // handle behind, or later reads would go to the wrong key.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(u"Software\\Missing"));
    EXPECT_EQ(nullptr, key.Handle());
    EXPECT_EQ(ERROR_SUCCESS, key.Close());
}

TEST_F(FRegKeyTest, ParentMayBeAnOpenKey)
{
    // The path is taken relative to the open key, and both missing levels, A and B, are made in
    // one call. The second object then finds them by the full path from the root.
    FRegKey child(key_.Handle());
    ASSERT_EQ(ERROR_SUCCESS, child.Create(u"A\\B"));
    FRegKey again(HKEY_CURRENT_USER);
    EXPECT_EQ(ERROR_SUCCESS, again.Open(u"Software\\QevTest\\A\\B"));
}

TEST_F(FRegKeyTest, CloseTwiceIsHarmless)
{
    EXPECT_EQ(ERROR_SUCCESS, key_.Close());
    EXPECT_EQ(nullptr, key_.Handle());
    EXPECT_EQ(ERROR_SUCCESS, key_.Close());
}

TEST_F(FRegKeyTest, OpenClosesTheKeyHeldBefore)
{
    FRegKey key(HKEY_CURRENT_USER);
    ASSERT_EQ(ERROR_SUCCESS, key.Open(u"Software\\QevTest"));
    // The raw handle is copied because the object forgets it on the next Open. Closing the copy by
    // hand must then fail, which shows that the object had closed it already.
    HKEY old = key.Handle();
    ASSERT_EQ(ERROR_SUCCESS, key.Open(u"Software"));
    // A handle value may come back for the new key; only another one tells.
    if (key.Handle() != old) {
        EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(old));
    }
    HKEY created = nullptr;
    {
        FRegKey scoped(HKEY_CURRENT_USER);
        ASSERT_EQ(ERROR_SUCCESS, scoped.Create(u"Software\\QevTest\\Scoped"));
        created = scoped.Handle();
    }
    // The inner block has ended, so the destructor has run and the handle must be dead.
    EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(created));
}

struct EnumCase {
    const char* label;
    DWORD type;
    std::vector<BYTE> data;
    bool terminated;  // a 16-bit zero follows the data
};

// The zero goes at the byte offset where the data ends, whatever its alignment: the three bytes of
// the odd size get zeros at offsets 3 and 4. Text that brings its own zero gets another one behind
// it, and types that are not text keep the filler there.
const std::vector<EnumCase> kEnumCases = {
    {"text with its zero", REG_SZ, {'a', 0, 'b', 0, 0, 0}, true},
    {"text without a zero", REG_SZ, {'a', 0, 'b', 0}, true},
    {"expandable text", REG_EXPAND_SZ, {'%', 0, 'x', 0}, true},
    {"multi text", REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0}, true},
    {"odd size", REG_SZ, {'a', 0, 'b'}, true},
    {"binary", REG_BINARY, {1, 2, 3}, false},
    {"dword", REG_DWORD, {1, 0, 0, 0}, false},
    {"empty text", REG_SZ, {}, true},
};

TEST_F(FRegKeyTest, EnumValueTerminatesNameAndStringData)
{
    for (const EnumCase& c : kEnumCases) {
        SCOPED_TRACE(c.label);
        // Starting again from an empty key makes the case's value the one at index 0, and the one
        // after it the end of the list.
        ASSERT_EQ(ERROR_SUCCESS, DeleteSubKey(HKEY_CURRENT_USER, u"Software\\QevTest"));
        ASSERT_EQ(ERROR_SUCCESS, key_.Create(u"Software\\QevTest"));
        Set(u"Value", c.type, c.data.data(), DWORD(c.data.size()));

        WCHAR name[16];
        std::fill(std::begin(name), std::end(name), u'#');
        BYTE data[64];
        std::memset(data, Filler, sizeof data);
        // The name length counts characters, the data size counts bytes. The size is two below the
        // buffer's 64, so data[size] and data[size + 1] stay inside the array for data of up to 62
        // bytes.
        DWORD nameLength = 16, type = 0, size = 62;
        ASSERT_EQ(ERROR_SUCCESS, key_.EnumValue(0, name, &nameLength, &type, data, &size));
        // The length comes back without the terminating zero, five for "Value".
        EXPECT_EQ(5u, nameLength);
        EXPECT_EQ("Value", U8(name));
        EXPECT_EQ(c.type, type);
        ASSERT_EQ(c.data.size(), size);
        EXPECT_EQ(c.data, std::vector<BYTE>(data, data + size));
        BYTE after = c.terminated ? 0 : Filler;
        EXPECT_EQ(after, data[size]);
        EXPECT_EQ(after, data[size + 1]);
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, key_.EnumValue(1, name, &nameLength, &type, data, &size));
    }
}

TEST_F(FRegKeyTest, QueryValueOfAMissingValueLeavesAnEmptyText)
{
    // The old text stands in for a caller's reused buffer: after a failed query it must read as
    // empty, not as the previous value.
    WCHAR text[8] = u"stale";
    DWORD type = 0, size = sizeof text;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key_.QueryValue(u"Missing", &type, reinterpret_cast<BYTE*>(text), &size));
    EXPECT_EQ(0, text[0]);
}

TEST_F(FRegKeyTest, QueryValueTooLargeForTheBufferLeavesAnEmptyText)
{
    // Eight letters and the zero make 9 characters or 18 bytes, against a buffer of 4 characters
    // or 8 bytes.
    Set(u"Long", REG_SZ, u"abcdefgh", 18);
    WCHAR text[4] = u"old";
    DWORD type = 0, size = sizeof text;
    EXPECT_EQ(ERROR_MORE_DATA, key_.QueryValue(u"Long", &type, reinterpret_cast<BYTE*>(text), &size));
    EXPECT_EQ(0, text[0]);
}

// Sizes and capacity are in bytes. With 4 bytes stored, the end of the zero is at 6: a capacity of
// 7 is above that and gets the zero, a capacity of 6 is not and gets none.
struct QueryCase {
    const char* label;
    DWORD type;
    DWORD storedSize;
    DWORD capacity;
    bool terminated;
};

// The zero goes at the returned size only when size + 2 is below the
// capacity passed in.
const QueryCase kQueryCases[] = {
    {"room to spare", REG_SZ, 4, 16, true},
    {"one byte beyond the zero", REG_EXPAND_SZ, 4, 7, true},
    {"exactly room for the zero", REG_MULTI_SZ, 4, 6, false},
    {"binary", REG_BINARY, 4, 16, false},
};

TEST_F(FRegKeyTest, QueryValueTerminatesStringDataOnlyWithRoomToSpare)
{
    const BYTE stored[] = {'a', 0, 'b', 0};
    for (const QueryCase& c : kQueryCases) {
        SCOPED_TRACE(c.label);
        Set(u"Value", c.type, stored, c.storedSize);
        // The array is larger than the largest capacity in the table, so the two bytes behind the
        // data can be checked even where the reader was told of less room.
        BYTE data[32];
        std::memset(data, Filler, sizeof data);
        DWORD type = 0, size = c.capacity;
        ASSERT_EQ(ERROR_SUCCESS, key_.QueryValue(u"Value", &type, data, &size));
        EXPECT_EQ(c.storedSize, size);
        EXPECT_EQ(c.type, type);
        BYTE after = c.terminated ? 0 : Filler;
        EXPECT_EQ(after, data[size]);
        EXPECT_EQ(after, data[size + 1]);
    }
}

TEST_F(FRegKeyTest, QueryDwordReadsFourBytesWhateverTheType)
{
    // The bytes are read in little-endian order: 1f 00 00 80 becomes 0x8000001f. The top bit is
    // set to show that the value stays unsigned.
    const BYTE bytes[] = {0x1f, 0, 0, 0x80};
    Set(u"Binary", REG_BINARY, bytes, 4);
    DWORD number = 7;
    Set(u"Number", REG_DWORD, &number, 4);
    DWORD value = 0;
    EXPECT_EQ(ERROR_SUCCESS, key_.QueryDword(u"Binary", &value));
    EXPECT_EQ(0x8000001fu, value);
    EXPECT_EQ(ERROR_SUCCESS, key_.QueryDword(u"Number", &value));
    EXPECT_EQ(7u, value);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key_.QueryDword(u"Missing", &value));
}

TEST_F(FRegKeyTest, QueryInfoKeyCountsSubkeysAndValuesWithTheirLongestNamesAndData)
{
    FRegKey child(key_.Handle());
    ASSERT_EQ(ERROR_SUCCESS, child.Create(u"Short"));
    // The second Create starts from the parent again and not from "Short"; otherwise the key would
    // have one direct subkey and the count of 2 below would fail.
    ASSERT_EQ(ERROR_SUCCESS, child.Create(u"Much Longer"));
    child.Close();
    // Six letters and the zero take 14 bytes, more than the 4 of the number, so 14 is the largest
    // data. The name lengths count characters without a zero: 11 for "Much Longer" and 12 for
    // "Number Value".
    Set(u"A", REG_SZ, u"abcdef", 14);
    DWORD number = 7;
    Set(u"Number Value", REG_DWORD, &number, 4);
    KeyCounts counts;
    ASSERT_EQ(ERROR_SUCCESS, key_.QueryInfoKey(&counts));
    EXPECT_EQ(2u, counts.subKeys);
    EXPECT_EQ(11u, counts.longestSubKey);
    EXPECT_EQ(2u, counts.values);
    EXPECT_EQ(12u, counts.longestValueName);
    EXPECT_EQ(14u, counts.largestData);

    // A key that is not open answers with the platform's error and leaves
    // the counts as they were.
    FRegKey closed(HKEY_CURRENT_USER);
    EXPECT_NE(ERROR_SUCCESS, closed.QueryInfoKey(&counts));
    EXPECT_EQ(2u, counts.subKeys);
    EXPECT_EQ(14u, counts.largestData);
}

TEST_F(FRegKeyTest, DeleteSubKeyRemovesTheSubtreeAndTakesAnEmptyPathAsSuccess)
{
    FRegKey child(HKEY_CURRENT_USER);
    ASSERT_EQ(ERROR_SUCCESS, child.Create(u"Software\\QevTest\\A\\B"));
    child.Close();
    // Both objects let go of their handles first, so the deletion meets no key that this test
    // still holds open.
    key_.Close();
    EXPECT_EQ(ERROR_SUCCESS, DeleteSubKey(HKEY_CURRENT_USER, u"Software\\QevTest"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, child.Open(u"Software\\QevTest\\A\\B"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, child.Open(u"Software\\QevTest"));
    // An empty path names the root itself. The call reports success but deletes nothing, as the
    // Open of Software after it shows; a caller cannot take this success as proof of a deletion.
    EXPECT_EQ(ERROR_SUCCESS, DeleteSubKey(HKEY_CURRENT_USER, u""));
    EXPECT_EQ(ERROR_SUCCESS, child.Open(u"Software"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteSubKey(HKEY_CURRENT_USER, u"Software\\QevTest"));
}

TEST_F(FRegKeyTest, ReadRegValueReadsOneValueAndAddsNoTerminator)
{
    // Two letters are stored without a zero. FRegKey's QueryValue would add one here, since 4 + 2
    // is below the capacity of 8, but this reader leaves data[4] as it was, so its callers must
    // terminate text themselves.
    Set(u"Text", REG_SZ, u"ab", 4);
    BYTE data[8];
    std::memset(data, Filler, sizeof data);
    DWORD type = 0, size = sizeof data;
    EXPECT_EQ(ERROR_SUCCESS, ReadRegValue(HKEY_CURRENT_USER, u"Software\\QevTest", u"Text", &type, data, &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    EXPECT_EQ(4u, size);
    EXPECT_EQ(Filler, data[4]);
    // A missing key and a missing value give the same error, so the result does not tell which of
    // the two is absent.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              ReadRegValue(HKEY_CURRENT_USER, u"Software\\Missing", u"Text", &type, data, &size));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              ReadRegValue(HKEY_CURRENT_USER, u"Software\\QevTest", u"Missing", &type, data, &size));
}

TEST_F(FRegKeyTest, ReadRegDwordReadsTheLanguageSettingsForm)
{
    DWORD toggle = 1;
    Set(u"LangToggle", REG_DWORD, &toggle, 4);
    DWORD value = 0;
    EXPECT_EQ(ERROR_SUCCESS, ReadRegDword(HKEY_CURRENT_USER, u"Software\\QevTest", u"LangToggle", &value));
    EXPECT_EQ(1u, value);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadRegDword(HKEY_CURRENT_USER, u"Software\\Nowhere", u"LangToggle", &value));
}

// The capacity counts characters, the terminating zero included. Four letters stored without a
// zero in a buffer of 4 lose the last one, "abcd" to "abc", and still count as success, while data
// larger than the buffer gives an error and an empty text.
struct StringCase {
    const char* label;
    std::u16string stored;  // the bytes as stored, zeros included
    DWORD capacity;
    LONG result;
    const char* text;
};

// A count one above the letters takes in the literal's own zero: "My Device" has 9 letters and is
// stored as 10 characters.
const StringCase kStringCases[] = {
    {"with its zero", std::u16string(u"My Device", 10), 32, ERROR_SUCCESS, "My Device"},
    {"without a zero", u"Pocket", 32, ERROR_SUCCESS, "Pocket"},
    {"zero fills the buffer", std::u16string(u"abc", 4), 4, ERROR_SUCCESS, "abc"},
    {"no zero and fills the buffer", u"abcd", 4, ERROR_SUCCESS, "abc"},
    {"too long", u"abcdefgh", 4, ERROR_MORE_DATA, ""},
};

TEST_F(FRegKeyTest, ReadRegStringAlwaysLeavesATerminatedText)
{
    for (const StringCase& c : kStringCases) {
        SCOPED_TRACE(c.label);
        Set(u"Label", REG_SZ, c.stored.data(), DWORD(c.stored.size() * 2));
        // With no zero anywhere in the buffer beforehand, a terminator left out would show up as
        // trailing # characters in the comparison.
        WCHAR text[32];
        std::fill(std::begin(text), std::end(text), u'#');
        EXPECT_EQ(c.result, ReadRegString(HKEY_CURRENT_USER, u"Software\\QevTest", u"Label", text, c.capacity));
        EXPECT_EQ(c.text, U8(text));
    }
    WCHAR text[8] = u"stale";
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadRegString(HKEY_CURRENT_USER, u"Software\\QevTest", u"Missing", text, 8));
    EXPECT_EQ("", U8(text));
}

}  // namespace
