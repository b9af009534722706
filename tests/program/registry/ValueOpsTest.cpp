// The value routines on a fresh device registry: new values of each kind,
// renaming, deleting and copying a value.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "RegTree.h"
#include "TestDevice.h"
#include "registry/KeyOps.h"
#include "registry/KeyPaths.h"
#include "registry/ValueOps.h"
#include "resources/Commands.h"

namespace {

using namespace qev::test;

const char16_t Key[] = u"Software\\T\\Values";

// Gives each test an existing key without values, because creating a value does not create its
// key.
class ValueOpsTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        // The single empty line names the key itself and has no value fields, so only the key is
        // made.
        BuildTree(HKEY_CURRENT_USER, Key, {""});
    }

    // Replaces the contents of the key between the cases of a table. The key is created again on
    // its own because lines may be empty, and BuildTree would then write nothing at all.
    void Reset(const Lines& lines)
    {
        DeleteSubKey(HKEY_CURRENT_USER, Key);
        BuildTree(HKEY_CURRENT_USER, Key, {""});
        BuildTree(HKEY_CURRENT_USER, Key, lines);
    }

    Lines Dump() const { return DumpTree(HKEY_CURRENT_USER, Key); }
};

// A menu command and the exact line its new value must dump as.
struct KindCase {
    UINT command;
    const char* dumped;  // the new value as the fixture reads it back
};

// Only sz and dword have words in the dump, so binary and multi-string values show their type
// number. The initial data is an empty text, a zero number, one zero byte and four zero bytes.
const KindCase kKindCases[] = {
    {IDM_NEW_STRING, "|New Value #1|sz|"},
    {IDM_NEW_DWORD, "|New Value #1|dword|0"},
    {IDM_NEW_BINARY, "|New Value #1|3|00"},
    {IDM_NEW_MULTISTRING, "|New Value #1|7|00 00 00 00"},
};

TEST_F(ValueOpsTest, EachNewValueCommandWritesItsTypeAndInitialData)
{
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(c.dumped);
        Reset({});
        const NewValueKind* kind = FindNewValueKind(c.command);
        ASSERT_NE(nullptr, kind);
        // Filled beforehand, so the check below passes only if the call itself writes the name.
        WCHAR name[NameBufferSize] = u"stale";
        ASSERT_EQ(ERROR_SUCCESS, CreateNewValue(HKEY_CURRENT_USER, Key, *kind, name));
        EXPECT_EQ("New Value #1", U8(name));
        EXPECT_EQ(Lines{c.dumped}, Dump());
    }
    // A new key is also a "new" command but makes no value, so the lookup must answer null for it
    // as for an unknown id.
    EXPECT_EQ(nullptr, FindNewValueKind(IDM_NEW_KEY));
    EXPECT_EQ(nullptr, FindNewValueKind(0));
}

// The values already in the key and the name that the next new value must get.
struct NumberCase {
    const char* label;
    Lines existing;
    const char* name;
};

// The number is the first free one, not the count plus one: with #1 and #3 present the result is
// #2. Letter case does not make a name free, and ten taken names lead on to #11.
const NumberCase kNumberCases[] = {
    {"an empty key", {}, "New Value #1"},
    {"the gap between #1 and #3", {"|New Value #1|dword|1", "|New Value #3|dword|3"}, "New Value #2"},
    {"names in other letters are taken", {"|new value #1|dword|1", "|NEW VALUE #2|dword|2"}, "New Value #3"},
    {"no upper bound",
     {"|New Value #1|dword|1", "|New Value #2|dword|2", "|New Value #3|dword|3", "|New Value #4|dword|4",
      "|New Value #5|dword|5", "|New Value #6|dword|6", "|New Value #7|dword|7", "|New Value #8|dword|8",
      "|New Value #9|dword|9", "|New Value #10|dword|10"},
     "New Value #11"},
};

TEST_F(ValueOpsTest, CreateNewValueTakesTheFirstFreeNumberAndWritesNothingOver)
{
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(c.label);
        Reset(c.existing);
        WCHAR name[NameBufferSize];
        // Kind 0 is the string kind, which is why the expected line ends in an empty sz.
        ASSERT_EQ(ERROR_SUCCESS, CreateNewValue(HKEY_CURRENT_USER, Key, NewValueKinds[0], name));
        EXPECT_EQ(c.name, U8(name));
        // The old lines must come back unchanged with the new one after them, so an overwritten
        // value would show as a difference.
        Lines expected = c.existing;
        expected.push_back(std::string("|") + c.name + "|sz|");
        EXPECT_EQ(expected, Dump());
    }
}

TEST_F(ValueOpsTest, CreateNewValueNeedsAnExistingKey)
{
    WCHAR name[NameBufferSize] = u"stale";
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, CreateNewValue(HKEY_CURRENT_USER, u"Software\\T\\Gone", NewValueKinds[1], name));
    // A failed call leaves an empty name, not the old text, so a caller cannot take "stale" for a
    // value that was created.
    EXPECT_EQ("", U8(name));
    // The failure must not create the missing key on the way.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\T\\Gone"));
    EXPECT_NE(ERROR_SUCCESS, CreateNewValue(nullptr, u"", NewValueKinds[1], name));
    // An empty path means the root itself, which counts as an existing key.
    ASSERT_EQ(ERROR_SUCCESS, CreateNewValue(HKEY_USERS, u"", NewValueKinds[1], name));
    EXPECT_TRUE(ValueExists(HKEY_USERS, u"", u"New Value #1"));
}

// The key's contents before and after one rename, together with the result code it must return.
struct RenameCase {
    const char* label;
    Lines before;
    std::u16string oldName;
    std::u16string newName;
    LONG result;
    Lines after;
};

// One character more than the 16383 that a registry value name may have.
const std::u16string kLongName(16384, u'n');

// A renamed value moves to the end of the enumeration, even when only its letter case changes,
// because it is written anew. Renaming to the identical name leaves the order alone. In each
// failing case the before and after lists are equal. The last case holds 17 bytes, one more than
// the 16 offered by the test.
const RenameCase kRenameCases[] = {
    {"to a new name", {"|A|sz|text", "|B|dword|2"}, u"A", u"C", ERROR_SUCCESS, {"|B|dword|2", "|C|sz|text"}},
    {"binary data", {"|A|3|00 ff 10"}, u"A", u"Z", ERROR_SUCCESS, {"|Z|3|00 ff 10"}},
    {"onto another value, which stays", {"|A|sz|a", "|B|sz|b"}, u"A", u"b", ERROR_ALREADY_EXISTS,
     {"|A|sz|a", "|B|sz|b"}},
    {"to another spelling of its name", {"|Abc|dword|7", "|X|dword|1"}, u"abc", u"ABC", ERROR_SUCCESS,
     {"|X|dword|1", "|ABC|dword|7"}},
    {"to its own name", {"|Abc|dword|7", "|X|dword|1"}, u"Abc", u"Abc", ERROR_SUCCESS, {"|Abc|dword|7", "|X|dword|1"}},
    {"the default value", {"||sz|d"}, u"", u"Named", ERROR_SUCCESS, {"|Named|sz|d"}},
    {"to an empty name", {"|A|sz|a"}, u"A", u"", ERROR_INVALID_NAME, {"|A|sz|a"}},
    {"a missing value", {"|A|sz|a"}, u"Gone", u"New", ERROR_FILE_NOT_FOUND, {"|A|sz|a"}},
    {"to a name too long", {"|A|sz|a"}, u"A", kLongName, ERROR_INVALID_PARAMETER, {"|A|sz|a"}},
    {"data larger than the buffer", {"|Big|3|00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10"}, u"Big", u"New",
     ERROR_MORE_DATA, {"|Big|3|00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f 10"}},
};

TEST_F(ValueOpsTest, RenameRegValueKeepsTypeAndDataAndLosesNothing)
{
    for (const RenameCase& c : kRenameCases) {
        SCOPED_TRACE(c.label);
        Reset(c.before);
        // The call is told 16 bytes although the array has two more; the limit that counts for the
        // ERROR_MORE_DATA case is the 16.
        BYTE buffer[16 + 2];
        DWORD type = 0, size = 0;
        EXPECT_EQ(c.result, RenameRegValue(HKEY_CURRENT_USER, Key, c.oldName.c_str(), c.newName.c_str(), buffer,
                                           16, &type, &size));
        EXPECT_EQ(c.after, Dump());
    }
}

TEST_F(ValueOpsTest, RenameRegValueLeavesTheDataInTheBuffer)
{
    Reset({"|Text|sz|abc"});
    BYTE buffer[32 + 2];
    // Fills the buffer with a pattern that is not text, so the "abc" found later must have come
    // from the call.
    std::memset(buffer, 0xCC, sizeof buffer);
    DWORD type = 0, size = 0;
    ASSERT_EQ(ERROR_SUCCESS, RenameRegValue(HKEY_CURRENT_USER, Key, u"Text", u"Words", buffer, 32, &type, &size));
    EXPECT_EQ(DWORD(REG_SZ), type);
    // Three characters and the zero, two bytes each.
    EXPECT_EQ(8u, size);
    EXPECT_EQ("abc", U8(reinterpret_cast<const WCHAR*>(buffer)));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              RenameRegValue(HKEY_CURRENT_USER, u"Software\\T\\Gone", u"A", u"B", buffer, 32, &type, &size));
}

TEST_F(ValueOpsTest, DeleteRegValueRemovesOneValue)
{
    // The subkey holds a value of the same name, which must survive the deletion in its parent.
    Reset({"|A|sz|a", "|B|sz|b", "Sub|A|sz|kept"});
    // The name is given in lower case and still finds A. The second deletion then fails, which
    // shows the value is really gone.
    EXPECT_EQ(ERROR_SUCCESS, DeleteRegValue(HKEY_CURRENT_USER, Key, u"a"));
    EXPECT_EQ((Lines{"|B|sz|b", "Sub", "Sub|A|sz|kept"}), Dump());
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteRegValue(HKEY_CURRENT_USER, Key, u"A"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteRegValue(HKEY_CURRENT_USER, u"Software\\T\\Gone", u"B"));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, Key, u"A"));
    EXPECT_TRUE(ValueExists(HKEY_CURRENT_USER, Key, u"b"));
    EXPECT_FALSE(ValueExists(HKEY_CURRENT_USER, u"Software\\T\\Gone", u"B"));
}

// One destination for a copied value; the source is the same in every case.
struct CopyCase {
    const char* label;
    HKEY destRoot;
    const char16_t* destPath;  // the destination key, created when missing
    const char16_t* destName;
};

// The first case copies within one key, so its result depends on the new name alone. The second
// needs two key levels created, and the last has no key path at all.
const CopyCase kCopyCases[] = {
    {"another name in the same key", HKEY_CURRENT_USER, Key, u"Copy"},
    {"a key that does not exist yet", HKEY_CURRENT_USER, u"Software\\T\\New\\Deeper", u"A"},
    {"another root", HKEY_LOCAL_MACHINE, u"Software\\T", u"A"},
    {"a root itself", HKEY_USERS, u"", u"A"},
};

// Copies the value Source of the test's key to the destination and checks
// what arrived there.
void ExpectCopied(const CopyCase& c, DWORD type, const std::vector<BYTE>& data)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so the remaining
    // combinations still run.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(HKEY_CURRENT_USER, Key, 0, KEY_ALL_ACCESS, &key));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, u"Source", 0, type, data.data(), DWORD(data.size())));
    RegCloseKey(key);
    ASSERT_EQ(ERROR_SUCCESS, CopyValue(HKEY_CURRENT_USER, Key, u"Source", c.destRoot, c.destPath, c.destName));
    // One byte more than expected: the buffer is never empty, even for empty data, and a copy that
    // is one byte too long is seen in the comparison.
    DWORD copiedType = 0, copiedSize = DWORD(data.size() + 1);
    std::vector<BYTE> copied(copiedSize);
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExW(c.destRoot, c.destPath, 0, KEY_ALL_ACCESS, &key));
    EXPECT_EQ(ERROR_SUCCESS, RegQueryValueExW(key, c.destName, nullptr, &copiedType, copied.data(), &copiedSize));
    RegCloseKey(key);
    EXPECT_EQ(type, copiedType);
    // Cut to the size the query reported, so the comparison checks the length as well as the
    // bytes.
    copied.resize(copiedSize);
    EXPECT_EQ(data, copied);
}

TEST_F(ValueOpsTest, CopyValueCopiesTypeAndDataAsTheyAreNow)
{
    // Empty data, and an odd number of bytes with a zero inside: stored under a text type, these
    // show that the copy takes bytes as they are and neither ends at a zero nor adds one.
    const std::vector<std::vector<BYTE>> datas = {{}, {'a', 0, 'b'}, {1, 2, 3, 4}};
    for (const CopyCase& c : kCopyCases) {
        SCOPED_TRACE(c.label);
        // The 42 is no standard registry type and must be carried over as a plain number.
        for (DWORD type : {DWORD(REG_EXPAND_SZ), DWORD(REG_NONE), DWORD(42)}) {
            for (const std::vector<BYTE>& data : datas)
                ExpectCopied(c, type, data);
        }
    }
    // Beyond the value list's buffer: the copy is sized by the value.
    std::vector<BYTE> large(1 << 20);
    // The pattern runs through all 256 byte values before it repeats, so a lost or shifted piece
    // is likely to show.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = BYTE(i * 7);
    ExpectCopied(kCopyCases[1], REG_BINARY, large);
}

TEST_F(ValueOpsTest, CopyValueFailsWithoutTouchingTheDestination)
{
    Reset({"|A|sz|a"});
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              CopyValue(HKEY_CURRENT_USER, Key, u"Gone", HKEY_CURRENT_USER, u"Software\\T\\Dest", u"A"));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              CopyValue(HKEY_CURRENT_USER, u"Software\\T\\Gone", u"A", HKEY_CURRENT_USER, u"Software\\T\\Dest", u"A"));
    // Neither failed copy may leave the destination key behind, so the source has to be read
    // before the destination is created.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\T\\Dest"));
    EXPECT_NE(ERROR_SUCCESS, CopyValue(HKEY_CURRENT_USER, Key, u"A", nullptr, u"", u"A"));
    // Here the source can be read and the key exists; only the name, one character too long, makes
    // the copy fail.
    EXPECT_NE(ERROR_SUCCESS, CopyValue(HKEY_CURRENT_USER, Key, u"A", HKEY_CURRENT_USER, Key, kLongName.c_str()));
    EXPECT_EQ(Lines{"|A|sz|a"}, Dump());
}

}  // namespace
