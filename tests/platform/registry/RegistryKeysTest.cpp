// Conformance of the key functions: creating, opening, names and paths,
// enumeration order, subtree deletion, key information.
#include <windows.h>

#include "RegistrySupport.h"
#include "TestDevice.h"

namespace qev::test {
namespace {

class RegistryKeysTest : public DeviceTest {};

// Creates three levels with one call, then asks for the same path in lower case. The second call
// must find the existing keys, and the disposition tells the two outcomes apart.
TEST_F(RegistryKeysTest, CreateMakesIntermediateKeysAndReportsDisposition)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\A\\B\\C", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    RegCloseKey(key);
    // The levels on the way to the last key must exist as ordinary keys that can be opened by
    // their own paths.
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\A"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Software\\A\\B"));
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\a\\b\\c", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
    HKEY a = CreateKey(HKEY_CURRENT_USER, u"Software\\A");
    // One entry in its first spelling shows that the lower-case call neither added a second "b"
    // nor renamed the key.
    EXPECT_EQ(SubkeyNames(a), std::vector<std::string>{"B"});
    RegCloseKey(a);
}

TEST_F(RegistryKeysTest, OpenAnswersMissingKeysAndKeepsHandlesApart)
{
    // The variable starts with a value that is not null, so the check for null below proves that
    // the failed open wrote it.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"No\\Such\\Key", 0, KEY_ALL_ACCESS, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(key, nullptr);
    HKEY first = nullptr, second = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Ident", 0, KEY_ALL_ACCESS, &first), ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"IDENT", 0, KEY_ALL_ACCESS, &second), ERROR_SUCCESS);
    // Two opens of one key, here under different spellings, give separate handles. Closing the
    // first must leave the second usable, as the read of "Name" shows.
    EXPECT_NE(first, second);
    EXPECT_EQ(RegCloseKey(first), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(second, u"Name"), u"PocketPC");
    RegCloseKey(second);
    // An empty path below a root answers the root; below a key, a new handle.
    ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, u"", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(key, HKEY_USERS);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Ident", 0, KEY_ALL_ACCESS, &first), ERROR_SUCCESS);
    // A null path counts as an empty one when opening: it gives a second handle on the same key,
    // which has to be closed separately.
    ASSERT_EQ(RegOpenKeyExW(first, nullptr, 0, KEY_ALL_ACCESS, &second), ERROR_SUCCESS);
    EXPECT_NE(second, first);
    EXPECT_EQ(QueryString(second, u"Desc"), u"Pocket PC");
    RegCloseKey(first);
    RegCloseKey(second);
}

// Runs each path through create and open, which must agree on whether it is valid. A refused path
// must leave nothing behind, not even the keys for its valid first parts; the list of subkeys at
// the end checks that.
TEST_F(RegistryKeysTest, KeyPathsAreCheckedBeforeAnythingChanges)
{
    // The limit of 255 characters holds for one name, not for the whole path: "Parent\" followed
    // by the 255 characters is 262 long and is accepted, while a single name of 256 is refused.
    std::u16string longest(255, u'k');
    std::u16string tooLong(256, u'k');
    struct Case {
        std::u16string path;
        LONG expected;
    };
    const Case cases[] = {
        {u"Plain", ERROR_SUCCESS},
        {u"Trailing\\", ERROR_SUCCESS},  // one trailing backslash is allowed, as on Windows
        {longest, ERROR_SUCCESS},
        {u"Parent\\" + longest, ERROR_SUCCESS},
        {tooLong, ERROR_INVALID_PARAMETER},
        {u"Parent\\" + tooLong, ERROR_INVALID_PARAMETER},
        {u"\\Leading", ERROR_INVALID_PARAMETER},
        {u"Empty\\\\Inside", ERROR_INVALID_PARAMETER},
        {u"Two\\\\", ERROR_INVALID_PARAMETER},
        {u"\\", ERROR_INVALID_PARAMETER},
    };
    HKEY base = CreateKey(HKEY_CURRENT_USER, u"Paths");
    for (const Case& c : cases) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExW(base, c.path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  c.expected)
            << U8(c.path);
        // For a refused path there is no handle and key is still null, so only the accepted paths
        // have something to close.
        if (key)
            RegCloseKey(key);
        EXPECT_EQ(RegOpenKeyExW(base, c.path.c_str(), 0, KEY_ALL_ACCESS, &key), c.expected) << U8(c.path);
        if (key)
            RegCloseKey(key);
    }
    // "Empty" and "Two" are absent although they are valid names at the start of refused paths:
    // the whole path was checked before the first key was made. "Trailing" appears without its
    // backslash, and "Parent" once although two paths begin with it.
    std::vector<std::string> made = {"Plain", "Trailing", U8(longest), "Parent"};
    EXPECT_EQ(SubkeyNames(base), made);
    RegCloseKey(base);
    HKEY key = nullptr;
    // Creating with a null path is refused, unlike opening with one, which means the key itself.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_INVALID_PARAMETER);
    // The key exists, so the missing place for the new handle is the only reason for this failure.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Paths", 0, KEY_ALL_ACCESS, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryKeysTest, NamesKeepCaseAndCompareByCaseFolding)
{
    struct Case {
        const char* created;
        const char* opened;
    };
    // The two spellings of a pair differ in the case of each letter. Folding that knew only ASCII
    // letters would pass the first pair and fail on the others. The strings are UTF-8 and become
    // UTF-16 through U16 before a call.
    const Case cases[] = {
        {"MixedCase", "mIXEDcASE"},
        {"\xC3\x84rger", "\xC3\xA4RGER"},                              // Ärger / äRGER
        {"\xCE\xA3\xCE\xBF\xCF\x86\xCE\xAF\xCE\xB1", "\xCF\x83\xCE\x9F\xCE\xA6\xCE\x8A\xCE\x91"},  // Σοφία / σΟΦΊΑ
        {"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "\xD0\xBC\xD0\x9E\xD0\xA1\xD0\x9A\xD0\x92\xD0\x90"},  // Москва
        {"\xEF\xBC\xA1\xEF\xBC\xA2", "\xEF\xBD\x81\xEF\xBD\x82"},     // fullwidth ＡＢ / ａｂ
    };
    HKEY base = CreateKey(HKEY_CURRENT_USER, u"Folding");
    std::vector<std::string> created;
    for (const Case& c : cases) {
        RegCloseKey(CreateKey(base, U16(c.created)));
        created.push_back(c.created);
        EXPECT_TRUE(KeyExists(base, U16(c.opened))) << c.opened;
        HKEY key = nullptr;
        DWORD disposition = 0;
        // Creating under the other spelling must open the key that is there. A second key would
        // show up here as REG_CREATED_NEW_KEY and as an extra entry in the list at the end.
        ASSERT_EQ(RegCreateKeyExW(base, U16(c.opened).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  &disposition),
                  ERROR_SUCCESS);
        EXPECT_EQ(disposition, DWORD(REG_OPENED_EXISTING_KEY)) << c.opened;
        RegCloseKey(key);
    }
    // A name must match in full: "MixedCas" is only the beginning of an existing key's name.
    EXPECT_FALSE(KeyExists(base, u"MixedCas"));
    EXPECT_EQ(SubkeyNames(base), created);  // the case given at creation
    RegCloseKey(base);
}

TEST_F(RegistryKeysTest, EnumerationFollowsCreationOrderAndStopsAtTheEnd)
{
    HKEY base = CreateKey(HKEY_CURRENT_USER, u"Order");
    // The names are in no sorted order, with or without regard to case, so a list that came back
    // sorted would differ from this one.
    const std::vector<std::string> names = {"zebra", "Apple", "mango", "Banana"};
    for (const std::string& name : names)
        RegCloseKey(CreateKey(base, U16(name)));
    EXPECT_EQ(SubkeyNames(base), names);
    // Deleting the third of four keys moves "Banana" up to index 2. The new key then goes to the
    // end and does not fill the gap, so the order stays that of creation.
    ASSERT_EQ(RegDeleteKeyW(base, u"mango"), ERROR_SUCCESS);
    RegCloseKey(CreateKey(base, u"Cherry"));
    EXPECT_EQ(SubkeyNames(base), (std::vector<std::string>{"zebra", "Apple", "Banana", "Cherry"}));

    WCHAR name[8];
    DWORD length = 8;
    // Four keys have the indexes 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(RegEnumKeyExW(base, 4, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    length = 6;  // "Banana" needs 7 with its terminator
    EXPECT_EQ(RegEnumKeyExW(base, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    EXPECT_EQ(length, 6u);
    // Seven is the smallest room that works: six letters and the terminator. The length goes in
    // with the terminator counted and comes back without it, as 6.
    length = 7;
    // The first character is set so that the check below can see it being overwritten. These keys
    // have an empty class, so the length must go from 4 to 0 and the text must be just a
    // terminator.
    WCHAR keyClass[4] = {u'x'};
    DWORD classLength = 4;
    FILETIME written{1, 1};
    ASSERT_EQ(RegEnumKeyExW(base, 2, name, &length, nullptr, keyClass, &classLength, &written), ERROR_SUCCESS);
    EXPECT_EQ(U8(name), "Banana");
    EXPECT_EQ(length, 6u);
    EXPECT_EQ(classLength, 0u);
    EXPECT_EQ(keyClass[0], u'\0');
    // Index 0 exists, so these two calls fail only because the name buffer or its length is
    // missing.
    EXPECT_EQ(RegEnumKeyExW(base, 0, nullptr, &length, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegEnumKeyExW(base, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(base);
}

// Builds Tree\Branch\Leaf with a value at each of the two lower levels and a sibling beside
// Branch. Deleting Branch must take the keys and values below it but leave the sibling alone.
TEST_F(RegistryKeysTest, DeleteRemovesTheWholeSubtree)
{
    HKEY deep = CreateKey(HKEY_CURRENT_USER, u"Tree\\Branch\\Leaf");
    ASSERT_EQ(SetDword(deep, u"Number", 7), ERROR_SUCCESS);
    RegCloseKey(deep);
    HKEY branch = CreateKey(HKEY_CURRENT_USER, u"Tree\\Branch");
    ASSERT_EQ(SetString(branch, u"Text", u"here"), ERROR_SUCCESS);
    RegCloseKey(CreateKey(HKEY_CURRENT_USER, u"Tree\\Sibling"));

    // The path has two levels and another spelling than at creation, so the delete has to resolve
    // it just as an open does.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"tree\\BRANCH"), ERROR_SUCCESS);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Tree\\Branch\\Leaf"));
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Tree\\Branch"));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Tree\\Sibling"));
    // A second delete must say that the key is missing and not report success for doing nothing.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Tree\\Branch"), ERROR_FILE_NOT_FOUND);
    // A key made again under the same name starts empty.
    branch = CreateKey(HKEY_CURRENT_USER, u"Tree\\Branch");
    // Before the delete, Branch held the key Leaf and the value Text. Either of them appearing now
    // would mean that remains of the old key had attached themselves to the new one.
    EXPECT_TRUE(SubkeyNames(branch).empty());
    EXPECT_TRUE(ValueNames(branch).empty());
    RegCloseKey(branch);
}

TEST_F(RegistryKeysTest, DeleteWithoutAPathDeletesNothing)
{
    HKEY tree = CreateKey(HKEY_CURRENT_USER, u"Keep\\Child");
    // The cast gives the null entry the same type as the string literals, without which the list
    // has no common element type. "Child\\" with its doubled backslash names no key here, yet the
    // answer is an invalid parameter and not a missing key, so the path is checked first.
    for (const WCHAR* path : {static_cast<const WCHAR*>(nullptr), u"", u"\\", u"Child\\\\"})
        EXPECT_EQ(RegDeleteKeyW(tree, path), ERROR_INVALID_PARAMETER);
    RegCloseKey(tree);
    // Opening a root with an empty path answers the root itself. If deleting read the path the
    // same way, this call would remove everything below HKEY_CURRENT_USER.
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_INVALID_PARAMETER);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, u"Keep\\Child"));
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, u"Ident"));
}

TEST_F(RegistryKeysTest, QueryInfoCountsAndMeasures)
{
    HKEY key = CreateKey(HKEY_CURRENT_USER, u"Info");
    RegCloseKey(CreateKey(key, u"Short"));
    RegCloseKey(CreateKey(key, u"MuchLongerName"));
    ASSERT_EQ(SetString(key, u"A", u"0123456789"), ERROR_SUCCESS);  // 22 bytes with the terminator
    ASSERT_EQ(SetDword(key, u"LongestValueName", 1), ERROR_SUCCESS);
    // The outputs start at 99, a number that none of the checks below expects, so an output that
    // was left unwritten is noticed.
    DWORD subkeys = 99, maxSubkey = 99, maxClass = 99, values = 99, maxValueName = 99, maxData = 99, security = 99;
    WCHAR keyClass[4] = {u'x'};
    DWORD classLength = 4;
    FILETIME written{1, 1};
    ASSERT_EQ(RegQueryInfoKeyW(key, keyClass, &classLength, nullptr, &subkeys, &maxSubkey, &maxClass, &values,
                               &maxValueName, &maxData, &security, &written),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, 2u);
    // Name lengths are in characters without the terminator: "MuchLongerName" has 14 and
    // "LongestValueName" has 16.
    EXPECT_EQ(maxSubkey, 14u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxValueName, 16u);
    // Data is measured in bytes with the terminator, (10 + 1) * 2 = 22, against 4 for the DWORD.
    // The longest data and the longest value name belong to different values, so each maximum has
    // to be found on its own.
    EXPECT_EQ(maxData, 22u);
    EXPECT_EQ(maxClass, 0u);
    EXPECT_EQ(classLength, 0u);
    // Every output may be left out.
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

TEST_F(RegistryKeysTest, DefaultRegistryHoldsEveryCommonTypeAndNoDeviceLabel)
{
    struct Case {
        HKEY root;
        const char16_t* path;
        const char16_t* name;
        DWORD type;
    };
    // Each entry names a value of the default registry and the type it must have. An empty name
    // stands for the default value of the key.
    const Case cases[] = {
        {HKEY_CLASSES_ROOT, u".txt", u"", REG_SZ},
        {HKEY_CLASSES_ROOT, u"txtfile\\Shell\\Open\\Command", u"", REG_SZ},
        {HKEY_CURRENT_USER, u"ControlPanel\\Owner", u"Owner", REG_BINARY},
        {HKEY_CURRENT_USER, u"ControlPanel\\Volume", u"Volume", REG_DWORD},
        {HKEY_LOCAL_MACHINE, u"Ident", u"Name", REG_SZ},
        {HKEY_LOCAL_MACHINE, u"Comm\\Tcpip\\Linkage", u"Bind", REG_MULTI_SZ},
        {HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Shell", u"StartMenuFolder", REG_EXPAND_SZ},
        {HKEY_USERS, u".Default\\ControlPanel\\Desktop", u"Wallpaper", REG_SZ},
    };
    for (const Case& c : cases) {
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(c.root, c.path, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS) << U8(c.path);
        DWORD type = 0;
        // With neither a buffer nor a size the call reports only the type, so the test needs no
        // room for data of unknown length.
        EXPECT_EQ(RegQueryValueExW(key, c.name, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS) << U8(c.name);
        EXPECT_EQ(type, c.type) << U8(c.path);
        RegCloseKey(key);
    }
    HKEY device = nullptr;
    // The key must open first. Otherwise the ERROR_FILE_NOT_FOUND expected below could come from a
    // missing key and would say nothing about the value.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{000214A0-0000-0000-C000-000000000046}", 0, KEY_ALL_ACCESS,
                            &device),
              ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(device, u"DisplayName", nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND);
    RegCloseKey(device);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, u"Software\\Brackwill"));
    HKEY txt = CreateKey(HKEY_CLASSES_ROOT, u".txt");
    // The default value of .txt names the key that holds the open command, the same txtfile key
    // whose command the table above checks.
    EXPECT_EQ(QueryString(txt, u""), u"txtfile");
    RegCloseKey(txt);
}

}  // namespace
}  // namespace qev::test
