// The device's language and ANSI code page, from its locale name.
#include <windows.h>

#include <qev/device.h>

#include "system/system.h"

namespace {

constexpr LANGID kJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
constexpr LANGID kEnglishUS = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
constexpr UINT kJapaneseCodePage = 932;
constexpr UINT kWesternCodePage = 1252;

}  // namespace

namespace qev::system {

bool IsJapaneseLocale()
{
    // Only the first two letters count, and in lower case: "ja" and "ja_JP" pass, while "JA" or an
    // empty locale falls to the English side.
    const std::string& locale = device::Current().locale;
    return locale.size() >= 2 && locale[0] == 'j' && locale[1] == 'a';
}

}  // namespace qev::system

LANGID GetUserDefaultLangID()
{
    return qev::system::IsJapaneseLocale() ? kJapanese : kEnglishUS;
}

LANGID GetSystemDefaultLangID()
{
    return GetUserDefaultLangID();
}

UINT GetACP()
{
    // Rests on the same test as the language, so code page 932 goes with Japanese and 1252 with
    // every other locale.
    return qev::system::IsJapaneseLocale() ? kJapaneseCodePage : kWesternCodePage;
}
