// The process's image of the registry as a bounded working set: a walk
// through far more than it may hold keeps it small, and what it dropped
// reads back exactly as it was written.
#include <string>

#include <windows.h>

#include "RegistrySupport.h"
#include "TestDevice.h"
#include "registry/session.h"

namespace qev::test {
namespace {

class RegistryImageTest : public DeviceTest {};

constexpr int kKeys = 120;
constexpr int kValuesPerKey = 100;
constexpr size_t kDataBytes = 1000;  // 12 MB in all, more than the image keeps
// The image's budget and room for the one key in use beyond it.
constexpr size_t kMostImageBytes = (size_t(8) << 20) + (size_t(1) << 20);

std::u16string KeyPath(int key)
{
    return U16("Big\\K" + std::to_string(key));
}

std::string Data(int key, int value)
{
    return std::string(kDataBytes, char('a' + (key + value) % 26));
}

TEST_F(RegistryImageTest, AWalkThroughMoreThanTheBudgetStaysWithinIt)
{
    size_t most = 0;
    for (int k = 0; k < kKeys; ++k) {
        HKEY key = CreateKey(HKEY_CURRENT_USER, KeyPath(k));
        for (int v = 0; v < kValuesPerKey; ++v) {
            std::string data = Data(k, v);
            ASSERT_EQ(RegSetValueExW(key, U16("v" + std::to_string(v)).c_str(), 0, REG_BINARY,
                                     reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size())),
                      ERROR_SUCCESS);
            most = std::max(most, registry::TheImage().Bytes());
        }
        RegCloseKey(key);
    }
    ASSERT_EQ(RegFlushKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    // A key dropped on the way takes a new value after its old ones.
    HKEY first = CreateKey(HKEY_CURRENT_USER, KeyPath(0));
    ASSERT_EQ(SetDword(first, u"later", 7), ERROR_SUCCESS);
    RegCloseKey(first);

    for (int k = 0; k < kKeys; ++k) {
        HKEY key = CreateKey(HKEY_CURRENT_USER, KeyPath(k));
        std::vector<std::string> names = ValueNames(key);
        ASSERT_EQ(names.size(), size_t(kValuesPerKey + (k == 0 ? 1 : 0))) << k;
        for (int v = 0; v < kValuesPerKey; ++v) {
            ASSERT_EQ(names[size_t(v)], "v" + std::to_string(v));
            char data[kDataBytes];
            DWORD size = sizeof data;
            ASSERT_EQ(RegQueryValueExW(key, U16(names[size_t(v)]).c_str(), nullptr, nullptr,
                                       reinterpret_cast<BYTE*>(data), &size),
                      ERROR_SUCCESS);
            ASSERT_EQ(std::string(data, size), Data(k, v)) << k << " " << v;
            most = std::max(most, registry::TheImage().Bytes());
        }
        if (k == 0) {
            EXPECT_EQ(names.back(), "later");
        }
        RegCloseKey(key);
    }
    EXPECT_LE(most, kMostImageBytes);
}

}  // namespace
}  // namespace qev::test
