// Smoke test while the conformance tests are written.
#include <windows.h>

#include "TestDevice.h"

namespace qev::test {
namespace {

class RegistryTest : public DeviceTest {};

TEST_F(RegistryTest, CreateSetQuery)
{
    HKEY key = nullptr;
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Test\\Deep", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, DWORD(REG_CREATED_NEW_KEY));
    // The handle, type and size arguments below fit one DWORD: the 4 passed to the set and the
    // query is its size in bytes.
    DWORD number = 42;
    ASSERT_EQ(RegSetValueExW(key, u"Number", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
    DWORD type = 0, read = 0, size = 4;
    // The value was set as "Number", so this read succeeds only if value names are matched without
    // regard to case.
    ASSERT_EQ(RegQueryValueExW(key, u"NUMBER", nullptr, &type, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
    EXPECT_EQ(read, 42u);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The first close ended the handle, so closing the same value again must be refused and not
    // reported as success.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    HKEY ident = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Ident", 0, KEY_ALL_ACCESS, &ident), ERROR_SUCCESS);
    WCHAR name[64];
    // The size is in bytes, not characters: 64 WCHARs of two bytes give 128. It is reset here
    // because the query above used the same variable.
    size = sizeof name;
    ASSERT_EQ(RegQueryValueExW(ident, u"Name", nullptr, &type, reinterpret_cast<BYTE*>(name), &size), ERROR_SUCCESS);
    EXPECT_EQ(U8(name), "PocketPC");
    RegCloseKey(ident);
}

}  // namespace
}  // namespace qev::test
