/*
 * Holds the pane settings in one global that the main window's layout reads and the splitter drag
 * changes, and copies it to and from a key under HKEY_CURRENT_USER. SetDefaultViewSettings
 * overwrites both fields, so it has to run before LoadViewSettings.
 */
#include "mainframe/ViewSettings.h"

#include "registry/FRegKey.h"

namespace {

const WCHAR SettingsKey[] = u"Software\\Brackwill\\Qev";
const WCHAR VerticalValue[] = u"Vertical";
const WCHAR PosValue[] = u"Pos";
constexpr LONG DefaultPos = 40;

}  // namespace

FViewSettings ViewSettings = {0, DefaultPos};

void SetDefaultViewSettings()
{
    ViewSettings.Vertical = GetSystemMetrics(SM_CYSCREEN) > GetSystemMetrics(SM_CXSCREEN) ? 1 : 0;
    ViewSettings.Pos = DefaultPos;
}

void LoadViewSettings()
{
    FRegKey key(HKEY_CURRENT_USER);
    if (key.Open(SettingsKey) != ERROR_SUCCESS)
        return;
    key.QueryDword(VerticalValue, &ViewSettings.Vertical);
    // LONG and DWORD are both 32 bits wide, so the cast loses nothing.
    key.QueryDword(PosValue, reinterpret_cast<DWORD*>(&ViewSettings.Pos));
}

void SaveViewSettings()
{
    FRegKey key(HKEY_CURRENT_USER);
    if (key.Create(SettingsKey) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key.Handle(), VerticalValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ViewSettings.Vertical),
                   sizeof(DWORD));
    RegSetValueExW(key.Handle(), PosValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ViewSettings.Pos),
                   sizeof(DWORD));
}
