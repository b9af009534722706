#include "app/Language.h"

#include <windows.h>

#include "app/AppValues.h"
#include "registry/KeyPaths.h"

namespace {

constexpr LANGID kJapanese = 0x0411;
const WCHAR kSettingsKey[] = u"Software\\Brackwill";
const WCHAR kLangToggle[] = u"LangToggle";

}  // namespace

void InitLanguage()
{
    IsJapanese = (GetUserDefaultLangID() & 0xFFFF) == kJapanese;

    // "LangToggle" names no language: non-zero means the other one than the
    // device's. A missing or oversized value leaves the device's language.
    DWORD toggle = 0;
    if (ReadRegDword(HKEY_CURRENT_USER, kSettingsKey, kLangToggle, &toggle) == ERROR_SUCCESS && toggle != 0)
        IsJapanese = !IsJapanese;

    HDC screen = GetDC(nullptr);
    DpiX = GetDeviceCaps(screen, LOGPIXELSX);
    DpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}
