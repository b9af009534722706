/*
 * Paints the battery page by reading the power status once per paint and passing each battery's
 * percentage and flag to DrawBatteryBlock, which turns them into a gauge and a label.
 */
#include "about/FAboutBattery.h"

#include "about/AboutBlocks.h"
#include "app/AppValues.h"
#include "framework/FPaintDC.h"
#include "resources/Icons.h"

namespace {

// Where the blocks stand, in design units.
constexpr int kLeft = 4;
constexpr int kMainTop = 4;
constexpr int kBackupTop = 46;

}  // namespace

BOOL FAboutBattery::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    FPaintDC paint(hwnd);
    SYSTEM_POWER_STATUS_EX power{};
    // FALSE takes the system's cached status, which may be some seconds old, rather than having
    // the battery driver queried during a paint.
    if (!GetSystemPowerStatusEx(&power, FALSE)) {
        // Nothing could be learnt: both batteries show as unknown.
        power.BatteryLifePercent = power.BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
        power.BatteryFlag = power.BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
    }
    DrawBatteryBlock(paint.Handle(), kLeft, kMainTop, power.BatteryLifePercent, power.BatteryFlag,
                     IDI_ABOUT_BATTERY, IsJapanese ? u"ﾒｲﾝﾊﾞｯﾃﾘ" : u"Main Battery");
    DrawBatteryBlock(paint.Handle(), kLeft, kBackupTop, power.BackupBatteryLifePercent, power.BackupBatteryFlag,
                     IDI_ABOUT_BATTERY, IsJapanese ? u"ﾊﾞｯｸｱｯﾌﾟﾊﾞｯﾃﾘ" : u"Backup Battery");
    return TRUE;
}
