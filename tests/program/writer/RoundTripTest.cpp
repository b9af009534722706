// What the writer writes, our reader reads back: the forms chosen for
// values the format has no form for keep the rest of the file importable.
#include <string>
#include <vector>

#include <windows.h>

#include "TestDevice.h"
#include "WriterSupport.h"
#include "regfile/RegImport.h"
#include "regfile/RegWriter.h"
#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"

namespace {

using qev::test::DwordBytes;
using qev::test::U16;
using qev::test::Utf16Bytes;

// The data is the raw stored bytes, so its length need not suit the type, and a text has a closing
// zero only if the bytes include one.
struct StoredValue {
    const WCHAR* name;
    DWORD type;
    std::vector<BYTE> data;
};

// A test stores values, sends them through ExportDeleteImport and compares type and bytes
// afterwards. A failed ASSERT in a helper leaves only that helper; the test itself goes on.
class RoundTripTest : public qev::test::DeviceTest {
protected:
    void Store(const WCHAR* path, const std::vector<StoredValue>& values)
    {
        FRegKey key(HKEY_CURRENT_USER);
        ASSERT_EQ(ERROR_SUCCESS, key.Create(path));
        for (const StoredValue& v : values)
            ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key.Handle(), v.name, 0, v.type, v.data.data(), DWORD(v.data.size())));
    }

    // Exports the key, deletes it, imports the file again.
    void ExportDeleteImport(const WCHAR* path)
    {
        std::u16string file = U16(DeviceDir() + "/round.reg");
        ASSERT_TRUE(WriteRegFile(file.c_str(), HKEY_CURRENT_USER, path));
        // The key must be gone before the import, or values the writer had dropped would still be
        // found in the registry and pass.
        ASSERT_EQ(ERROR_SUCCESS, DeleteSubKey(HKEY_CURRENT_USER, path));
        // Only a refused file fails here. An import that ran into problems gets through, which is
        // why the tests also check that no box was shown.
        ASSERT_NE(ApplyRegFile(file.c_str()), ImportResult::Refused);
    }

    void ExpectValue(const WCHAR* path, const StoredValue& v)
    {
        BYTE data[256];
        // The size goes in as the buffer's room and comes back as the value's length, so a stored
        // value may have at most 256 bytes.
        DWORD type = 0, size = sizeof data;
        ASSERT_EQ(ERROR_SUCCESS, ReadRegValue(HKEY_CURRENT_USER, path, v.name, &type, data, &size));
        EXPECT_EQ(v.type, type);
        EXPECT_EQ(v.data, std::vector<BYTE>(data, data + size));
    }
};

TEST_F(RoundTripTest, EveryCommonFormComesBackUnchanged)
{
    // The explicit lengths count the closing zeros: "a\0b\0" with length 5 takes in the literal's
    // own zero and gives 10 bytes. Short, Long and Lines have no plain form, being DWORDs of 2 and
    // 6 bytes and a text with a CR, so they travel as byte lists.
    const std::vector<StoredValue> values = {
        {u"Text", REG_SZ, Utf16Bytes(std::u16string(u"C:\\a\"b", 7))},
        {u"Number", REG_DWORD, DwordBytes(0xffffffff)},
        {u"Bytes", REG_BINARY, std::vector<BYTE>(60, 0x5a)},
        {u"Path", REG_EXPAND_SZ, Utf16Bytes(std::u16string(u"%x%", 4))},
        {u"List", REG_MULTI_SZ, Utf16Bytes(std::u16string(u"a\0b\0", 5))},
        {u"", REG_SZ, Utf16Bytes(std::u16string(u"default", 8))},
        {u"Short", REG_DWORD, {0x1f, 0x00}},
        {u"Long", REG_DWORD, {1, 2, 3, 4, 5, 6}},
        {u"Lines", REG_SZ, Utf16Bytes(std::u16string(u"one\r\ntwo\n", 10))},
    };
    Store(u"Software\\Round", values);
    ExportDeleteImport(u"Software\\Round");
    for (const StoredValue& v : values) {
        SCOPED_TRACE(qev::test::U8(v.name));
        ExpectValue(u"Software\\Round", v);
    }
    // The message is built only when the check fails, so the first line is read only if there is a
    // box.
    EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Lines()[0];
}

TEST_F(RoundTripTest, EmptyByteListsAreSkippedAndTheRestOfTheFileIsImported)
{
    Store(u"Software\\Empty", {{u"NoBytes", REG_BINARY, {}}, {u"NoText", REG_MULTI_SZ, {}}});
    // The value in the subkey stands for the rest of the file, which must survive the two empty
    // values.
    Store(u"Software\\Empty\\Later", {{u"After", REG_DWORD, DwordBytes(7)}});
    ExportDeleteImport(u"Software\\Empty");
    EXPECT_TRUE(boxes_.Boxes().empty()) << boxes_.Lines()[0];
    ExpectValue(u"Software\\Empty\\Later", {u"After", REG_DWORD, DwordBytes(7)});
    DWORD type = 0, size = 0;
    // The empty value is expected to be missing altogether, not to return with zero bytes; asking
    // without a buffer is enough to tell.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, ReadRegValue(HKEY_CURRENT_USER, u"Software\\Empty", u"NoBytes", &type, nullptr, &size));
}

}  // namespace
