// The language of the user interface and the screen's resolution.
#include <vector>

#include <gtest/gtest.h>

#include "TestDevice.h"
#include "app/AppValues.h"
#include "app/Language.h"

namespace {

const char kJapanese[] = "ja_JP.UTF-8";
const char kEnglish[] = "en_US.UTF-8";
const WCHAR kBrackwill[] = u"Software\\Brackwill";

class LanguageTest : public qev::test::DeviceTest {
protected:
    // Creates the key when needed and stores the bytes unchanged, so a case can give a type and
    // length that do not fit a DWORD.
    void SetLangToggle(DWORD type, const std::vector<BYTE>& data)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kBrackwill, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, u"LangToggle", 0, type, data.data(), static_cast<DWORD>(data.size())),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
};

struct LanguageCase {
    const char* name;
    const char* locale;
    DWORD type;               // REG_NONE with no data: no "LangToggle" at all
    std::vector<BYTE> data;
    bool japanese;
};

TEST_F(LanguageTest, LanguageFollowsTheDeviceAndLangToggle)
{
    // Any non-zero toggle flips the device's language. The bytes count, not the type: {0, 0, 0,
    // 0x80} is 0x80000000 in little-endian order and flips, as does the single byte 2, but five
    // bytes do not fit and are ignored.
    const LanguageCase cases[] = {
        {"Japanese device", kJapanese, REG_NONE, {}, true},
        {"Japanese device toggled", kJapanese, REG_DWORD, {1, 0, 0, 0}, false},
        {"English device toggled", kEnglish, REG_DWORD, {1, 0, 0, 0}, true},
        {"English device, toggle 0", kEnglish, REG_DWORD, {0, 0, 0, 0}, false},
        {"C locale", "C", REG_NONE, {}, false},
        {"toggle in the high byte", kEnglish, REG_DWORD, {0, 0, 0, 0x80}, true},
        {"type is not checked", kEnglish, REG_SZ, {'1', 0, 0, 0}, true},
        {"one byte is enough", kJapanese, REG_BINARY, {2}, false},
        {"longer than 4 bytes is ignored", kEnglish, REG_BINARY, {1, 0, 0, 0, 0}, false},
    };
    for (const LanguageCase& c : cases) {
        StartDevice(c.locale);
        // Removes any toggle left from before, so that the REG_NONE cases really run without one.
        RegDeleteKeyW(HKEY_CURRENT_USER, kBrackwill);
        if (c.type != REG_NONE || !c.data.empty())
            SetLangToggle(c.type, c.data);
        // Starts from the wrong answer, so a case passes only if InitLanguage sets the flag
        // itself.
        IsJapanese = !c.japanese;
        InitLanguage();
        EXPECT_EQ(IsJapanese, c.japanese) << c.name;
    }
}

TEST_F(LanguageTest, ResolutionComesFromTheScreen)
{
    // Cleared so that the 96 can only come from InitLanguage.
    DpiX = DpiY = 0;
    InitLanguage();
    EXPECT_EQ(DpiX, 96);
    EXPECT_EQ(DpiY, 96);
}

}  // namespace
