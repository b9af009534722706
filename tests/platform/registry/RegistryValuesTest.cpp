// Conformance of the value functions: setting and replacing, size queries,
// ERROR_MORE_DATA, enumeration, limits of names and data.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include "RegistrySupport.h"
#include "TestDevice.h"

namespace qev::test {
namespace {

// Gives each test an open key named Values under the current user. The base class sets up first,
// because the key is created on its device, and the key is closed before the base class tears
// down.
class RegistryValuesTest : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        key_ = CreateKey(HKEY_CURRENT_USER, u"Values");
    }
    void TearDown() override
    {
        RegCloseKey(key_);
        DeviceTest::TearDown();
    }
    // A test that restarts the device closes this handle and assigns a new one, so that TearDown
    // closes a handle that is still open.
    HKEY key_ = nullptr;
};

TEST_F(RegistryValuesTest, EveryTypeKeepsItsBytes)
{
    struct Case {
        const char16_t* name;
        DWORD type;
        std::string bytes;
    };
    // Lengths are passed explicitly because the data holds null bytes that would otherwise cut it
    // short: "String" is two UTF-16 letters and a terminator, 6 bytes. "ShortDword" shows that the
    // size is not checked against the type.
    const Case cases[] = {
        {u"String", REG_SZ, std::string("a\0b\0\0\0", 6)},
        {u"Expand", REG_EXPAND_SZ, std::string("%\0x\0%\0\0\0", 8)},
        {u"Binary", REG_BINARY, std::string("\x00\xFF\x10", 3)},
        {u"Dword", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
        {u"Multi", REG_MULTI_SZ, std::string("a\0\0\0b\0\0\0\0\0", 10)},
        {u"None", REG_NONE, std::string()},
        {u"Other", 0x12345, std::string("odd", 3)},  // unknown types are carried as they are
        {u"ShortDword", REG_DWORD, std::string("\x01", 1)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(RegSetValueExW(key_, c.name, 0, c.type, reinterpret_cast<const BYTE*>(c.bytes.data()),
                                 DWORD(c.bytes.size())),
                  ERROR_SUCCESS);
    }
    // Reading starts only after all values are written, so a write that disturbed an earlier value
    // would show up here.
    for (const Case& c : cases) {
        // The size goes in as the buffer's capacity and comes out as the data's length, so it
        // starts at 64 again for each value.
        DWORD type = 0, size = 64;
        BYTE data[64];
        ASSERT_EQ(RegQueryValueExW(key_, c.name, nullptr, &type, data, &size), ERROR_SUCCESS) << U8(c.name);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), c.bytes) << U8(c.name);
    }
}

TEST_F(RegistryValuesTest, QueryAnswersSizesAndMoreData)
{
    const std::string bytes(100, 'z');
    ASSERT_EQ(RegSetValueExW(key_, u"Data", 0, REG_BINARY, reinterpret_cast<const BYTE*>(bytes.data()), 100),
              ERROR_SUCCESS);
    DWORD type = 0, size = 0;
    // The value was stored as "Data"; asking for "data" also checks that lookup ignores case.
    EXPECT_EQ(RegQueryValueExW(key_, u"data", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 100u);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    // One byte short of the 100 stored: the call must fail, yet still report the full 100 so that
    // a caller can retry with enough room.
    BYTE small[99];
    std::memset(small, 0xAA, sizeof small);
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExW(key_, u"Data", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 100u);
    // With neither buffer nor size, the query only tells whether the value exists. A buffer
    // without a size is refused, as its capacity is unknown.
    EXPECT_EQ(RegQueryValueExW(key_, u"Data", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExW(key_, u"Data", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueExW(key_, u"Data", &reserved, nullptr, nullptr, &size), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValuesTest, TheDefaultValueHasTheEmptyName)
{
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key_, nullptr, nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(SetString(key_, u"", u"default"), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key_, u""), u"default");
    const WCHAR text[] = u"by null";
    ASSERT_EQ(RegSetValueExW(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
              ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key_, u""), u"by null");
    // A single empty name shows that the write through a null name replaced the value set through
    // u"" instead of adding a second one.
    EXPECT_EQ(ValueNames(key_), std::vector<std::string>{""});
    EXPECT_EQ(RegDeleteValueW(key_, nullptr), ERROR_SUCCESS);
    EXPECT_TRUE(ValueNames(key_).empty());
}

TEST_F(RegistryValuesTest, ReplacingKeepsThePlaceAndTheFirstSpelling)
{
    ASSERT_EQ(SetDword(key_, u"First", 1), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key_, u"Second", 2), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(key_, u"Third", 3), ERROR_SUCCESS);
    // This changes the type from number to text as well as the data, while the list below still
    // has "First" in first place.
    ASSERT_EQ(SetString(key_, u"FIRST", u"now text"), ERROR_SUCCESS);
    EXPECT_EQ(ValueNames(key_), (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(QueryString(key_, u"first"), u"now text");
    ASSERT_EQ(RegDeleteValueW(key_, u"second"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(key_, u"Second"), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(SetDword(key_, u"Fourth", 4), ERROR_SUCCESS);
    // A new value goes to the end and does not fill the gap that "Second" left.
    EXPECT_EQ(ValueNames(key_), (std::vector<std::string>{"First", "Third", "Fourth"}));
}

TEST_F(RegistryValuesTest, EnumerationReportsNamesTypesAndData)
{
    ASSERT_EQ(SetString(key_, u"Name", u"text"), ERROR_SUCCESS);  // 10 bytes
    WCHAR name[8];
    DWORD nameLength = 8, type = 0, size = 16;
    BYTE data[16];
    ASSERT_EQ(RegEnumValueW(key_, 0, name, &nameLength, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(U8(name), "Name");
    // The length that comes back leaves out the terminator, while the capacity that goes in must
    // include it: "Name" needs 5 and reports 4.
    EXPECT_EQ(nameLength, 4u);
    EXPECT_EQ(type, DWORD(REG_SZ));
    EXPECT_EQ(size, 10u);
    EXPECT_EQ(U8(reinterpret_cast<WCHAR*>(data)), "text");

    struct Case {
        DWORD nameCapacity;
        DWORD dataCapacity;
        bool withData;
        LONG expected;
        DWORD nameOut;
        DWORD sizeOut;
    };
    const Case cases[] = {
        {5, 16, true, ERROR_SUCCESS, 4, 10},
        {4, 16, true, ERROR_MORE_DATA, 4, 10},  // no room for the terminator: both sizes needed
        {5, 9, true, ERROR_MORE_DATA, 4, 10},   // data too small: both sizes needed
        {5, 0, false, ERROR_SUCCESS, 4, 10},    // no buffer: the size alone
    };
    for (const Case& c : cases) {
        // Both variables are overwritten by the call, so each case has to set its capacities
        // afresh.
        nameLength = c.nameCapacity;
        size = c.dataCapacity;
        EXPECT_EQ(RegEnumValueW(key_, 0, name, &nameLength, nullptr, nullptr, c.withData ? data : nullptr, &size),
                  c.expected)
            << c.nameCapacity << " " << c.dataCapacity;
        EXPECT_EQ(nameLength, c.nameOut);
        EXPECT_EQ(size, c.sizeOut);
    }
    nameLength = 8;
    // The key holds one value, so index 1 is already past the end. The next two calls check that a
    // name buffer is required and that a data buffer needs a size.
    EXPECT_EQ(RegEnumValueW(key_, 1, name, &nameLength, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(RegEnumValueW(key_, 0, nullptr, &nameLength, nullptr, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegEnumValueW(key_, 0, name, &nameLength, nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(RegistryValuesTest, NamesAndDataHaveLimits)
{
    std::u16string longest(16383, u'n');
    std::u16string tooLong(16384, u'n');
    EXPECT_EQ(SetDword(key_, longest, 1), ERROR_SUCCESS);
    // Setting a name of 16384 units is an invalid parameter, but querying one is an ordinary miss,
    // since no such value can exist.
    EXPECT_EQ(SetDword(key_, tooLong, 1), ERROR_INVALID_PARAMETER);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key_, tooLong.c_str(), nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // 16 << 20 is 16777216 bytes, the largest data accepted; one byte more is refused below.
    const size_t limit = size_t(16) << 20;
    std::string big(limit, '\x5A');
    // One differing byte in a uniform block lets the final comparison notice data that was shifted
    // or put together in the wrong order.
    big[12345] = 1;
    ASSERT_EQ(RegSetValueExW(key_, u"Big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(big.data()), DWORD(limit)),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key_, u"TooBig", 0, REG_BINARY, reinterpret_cast<const BYTE*>(big.data()),
                             DWORD(limit + 1)),
              ERROR_INVALID_PARAMETER);
    // Null data is refused when the size promises 4 bytes, but accepted with size 0, which stores
    // an empty value.
    EXPECT_EQ(RegSetValueExW(key_, u"NoData", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegSetValueExW(key_, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(key_), ERROR_SUCCESS);

    // It survives a restart of the device byte for byte.
    RegCloseKey(key_);
    StartDevice("C");
    key_ = CreateKey(HKEY_CURRENT_USER, u"Values");
    std::string read(limit, '\0');
    size = DWORD(limit);
    ASSERT_EQ(RegQueryValueExW(key_, u"Big", nullptr, nullptr, reinterpret_cast<BYTE*>(read.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, DWORD(limit));
    // Compared inside EXPECT_TRUE so that a failure does not print both 16 MiB strings.
    EXPECT_TRUE(read == big);
    // The refused names, the overlong one, "TooBig" and "NoData", must have left nothing behind,
    // and the order of creation outlives the restart.
    EXPECT_EQ(ValueNames(key_), (std::vector<std::string>{U8(longest), "Big", "Empty"}));
    // Starts at 1 so that the 0 expected afterwards must come from the call.
    size = 1;
    EXPECT_EQ(RegQueryValueExW(key_, u"Empty", nullptr, nullptr, reinterpret_cast<BYTE*>(read.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
}

TEST_F(RegistryValuesTest, NamesAreExactUtf16)
{
    // An unpaired surrogate is kept as it is, not replaced.
    const std::u16string odd = {u'a', char16_t(0xD800), u'b'};
    ASSERT_EQ(SetDword(key_, odd, 5), ERROR_SUCCESS);
    ASSERT_EQ(RegFlushKey(key_), ERROR_SUCCESS);
    RegCloseKey(key_);
    StartDevice("C");
    key_ = CreateKey(HKEY_CURRENT_USER, u"Values");
    WCHAR name[8];
    DWORD length = 8;
    ASSERT_EQ(RegEnumValueW(key_, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // Compared as UTF-16 units because UTF-8 has no valid form for a lone surrogate. The explicit
    // length makes all 3 units count.
    EXPECT_EQ(std::u16string(name, length), odd);
}

}  // namespace
}  // namespace qev::test
