// The batteries and the AC line from fixture power-supply folders laid out
// as the host's /sys/class/power_supply.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"

namespace {

// Describes power supplies as attribute files in a temporary folder and checks the battery and
// line values derived from them. Status lays out the folder, starts the device on it and returns
// the filled structure. The tests cover a single battery in many states, a machine with none, and
// one with two, where the second is reported as the backup.
constexpr DWORD kUnknown = BATTERY_LIFE_UNKNOWN;

// One supply: its folder name and attribute files.
struct Supply {
    // The name becomes the folder, each attribute a file in it. An attribute left out means a
    // missing file, which is how the cases express that the kernel does not know a value.
    const char* name;
    std::map<std::string, std::string> attributes;
};

const Supply kMains = {"AC", {{"type", "Mains"}, {"online", "1"}}};
const Supply kMainsOff = {"AC", {{"type", "Mains"}, {"online", "0"}}};

class PowerTest : public qev::test::DeviceTest {
protected:
    SYSTEM_POWER_STATUS_EX Status(const std::vector<Supply>& supplies, bool classFolder = true)
    {
        // Removed when the method returns, so the status has to be read before that, as it is
        // below.
        qev::test::TempDir sys;
        // The placeholder file makes the class folder exist even with no supplies. With the flag
        // false and no supplies there is no such folder at all.
        if (classFolder)
            qev::test::WriteFile(sys.Path() + "/class/power_supply/.keep", "");
        for (const Supply& supply : supplies) {
            for (const auto& [name, value] : supply.attributes)
                qev::test::WriteFile(sys.Path() + "/class/power_supply/" + supply.name + "/" + name, value + "\n");
        }
        qev::device::Options options;
        options.sysDir = sys.Path();
        StartDevice(options);
        SYSTEM_POWER_STATUS_EX status;
        // Filled with a pattern, so that a field the call forgets to write shows up as a wrong
        // value and not as a chance zero.
        memset(&status, 0x5A, sizeof status);
        EXPECT_TRUE(GetSystemPowerStatusEx(&status, FALSE));
        return status;
    }
};

TEST_F(PowerTest, MainBatteryStates)
{
    const struct {
        const char* what;
        std::vector<Supply> supplies;
        // Without a mains entry the line follows the battery's status: discharging means offline,
        // charging means online, and anything else is unknown. In the flags, 3 % is critical, 24 %
        // low, 50 % neither, and 70 % and above high. Charging is added as a further bit.
        BYTE ac, flag, percent;
        // Seconds, from the amount over the rate: 40000000 / 10000000 is 4 hours, and the full
        // 50000000 gives 5. In the critical case 300000 / 600000 would be 1800, but the kernel's
        // own 1700 wins, while the full life is still computed as 10 hours, 36000. A rate of 0
        // leaves both unknown.
        DWORD life, fullLife;
    } cases[] = {
        {"discharging at 80 %, energy over power",
         {kMainsOff, {"BAT0", {{"type", "Battery"}, {"present", "1"}, {"status", "Discharging"}, {"capacity", "80"},
                               {"energy_now", "40000000"}, {"energy_full", "50000000"}, {"power_now", "10000000"}}}},
         AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 80, 4 * 3600, 5 * 3600},
        {"charging at 24 % on the mains",
         {kMains, {"BAT0", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "24"}}}},
         AC_LINE_ONLINE, BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING, 24, kUnknown, kUnknown},
        {"critical at 3 %, charge over current, the kernel's estimate first",
         {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "3"}, {"charge_now", "300000"},
                    {"charge_full", "6000000"}, {"current_now", "600000"}, {"time_to_empty_now", "1700"}}}},
         AC_LINE_OFFLINE, BATTERY_FLAG_CRITICAL, 3, 1700, 36000},
        {"half full: neither high nor low",
         {kMains, {"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "50"}}}},
         AC_LINE_ONLINE, 0, 50, kUnknown, kUnknown},
        {"the percentage from energy when capacity is missing",
         {kMains, {"BAT0", {{"type", "Battery"}, {"status", "Not charging"}, {"energy_now", "7"}, {"energy_full", "10"}}}},
         AC_LINE_ONLINE, BATTERY_FLAG_HIGH, 70, kUnknown, kUnknown},
        {"only a level: the flag without a percentage",
         {{"BAT0", {{"type", "Battery"}, {"status", "Unknown"}, {"capacity_level", "Low"}}}},
         AC_LINE_UNKNOWN, BATTERY_FLAG_LOW, BATTERY_PERCENTAGE_UNKNOWN, kUnknown, kUnknown},
        {"nothing known but that it charges",
         {{"BAT0", {{"type", "Battery"}, {"status", "Charging"}}}},
         AC_LINE_ONLINE, BATTERY_FLAG_CHARGING, BATTERY_PERCENTAGE_UNKNOWN, kUnknown, kUnknown},
        {"nothing known at all",
         {{"BAT0", {{"type", "Battery"}}}},
         AC_LINE_UNKNOWN, BATTERY_FLAG_UNKNOWN, BATTERY_PERCENTAGE_UNKNOWN, kUnknown, kUnknown},
        {"odd values: over 100 % and a rate of zero",
         {{"BAT0", {{"type", "Battery"}, {"status", "Discharging"}, {"capacity", "150"}, {"energy_now", "5"},
                    {"power_now", "0"}}}},
         AC_LINE_OFFLINE, BATTERY_FLAG_HIGH, 100, kUnknown, kUnknown},
        {"a capacity that is no number",
         {kMains, {"BAT0", {{"type", "Battery"}, {"capacity", "-4"}, {"capacity_level", "Full"}}}},
         AC_LINE_ONLINE, BATTERY_FLAG_HIGH, BATTERY_PERCENTAGE_UNKNOWN, kUnknown, kUnknown},
        {"a mouse's battery and an absent one are not the machine's",
         {kMains,
          {"BAT0", {{"type", "Battery"}, {"present", "0"}, {"capacity", "90"}}},
          {"hid-mouse", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "10"}}}},
         AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, BATTERY_PERCENTAGE_UNKNOWN, kUnknown, kUnknown},
        {"a USB supply online is line power",
         {{"usb", {{"type", "USB"}, {"online", "1"}}}},
         AC_LINE_ONLINE, BATTERY_FLAG_NO_BATTERY, BATTERY_PERCENTAGE_UNKNOWN, kUnknown, kUnknown},
    };
    for (const auto& c : cases) {
        SYSTEM_POWER_STATUS_EX status = Status(c.supplies);
        EXPECT_EQ(status.ACLineStatus, c.ac) << c.what;
        EXPECT_EQ(status.BatteryFlag, c.flag) << c.what;
        EXPECT_EQ(status.BatteryLifePercent, c.percent) << c.what;
        EXPECT_EQ(status.BatteryLifeTime, c.life) << c.what;
        EXPECT_EQ(status.BatteryFullLifeTime, c.fullLife) << c.what;
        // Holds in every case, since none has a second battery of the machine's own; the mouse's
        // battery must not turn up as the backup either.
        EXPECT_EQ(status.BackupBatteryFlag, BATTERY_FLAG_NO_BATTERY) << c.what;
        EXPECT_EQ(status.BackupBatteryLifePercent, BATTERY_PERCENTAGE_UNKNOWN) << c.what;
    }
}

TEST_F(PowerTest, NoBatteryIsFlag128AndPercent255)
{
    // An empty class folder and a missing one must look alike. With no battery to run from, the
    // machine counts as being on line power.
    for (bool classFolder : {true, false}) {
        SYSTEM_POWER_STATUS_EX status = Status({}, classFolder);
        EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
        // Plain numbers here, where the other tests use the constants, so a wrong value in a
        // constant would be noticed.
        EXPECT_EQ(status.BatteryFlag, 128);
        EXPECT_EQ(status.BatteryLifePercent, 255);
        EXPECT_EQ(status.BatteryLifeTime, kUnknown);
        EXPECT_EQ(status.BatteryFullLifeTime, kUnknown);
        EXPECT_EQ(status.BackupBatteryFlag, 128);
        EXPECT_EQ(status.BackupBatteryLifePercent, 255);
        EXPECT_EQ(status.BackupBatteryLifeTime, kUnknown);
        EXPECT_EQ(status.BackupBatteryFullLifeTime, kUnknown);
        // The combined value is 0 only if all three are, and after the pattern fill in Status that
        // means the call cleared them.
        EXPECT_EQ(status.Reserved1 | status.Reserved2 | status.Reserved3, 0);
    }
    SetLastError(0);
    EXPECT_FALSE(GetSystemPowerStatusEx(nullptr, TRUE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(PowerTest, ASecondBatteryIsTheBackup)
{
    // BAT1 is listed first, yet BAT0 must become the main battery: the order of the list does not
    // count.
    SYSTEM_POWER_STATUS_EX status =
        Status({kMains, {"BAT1", {{"type", "Battery"}, {"status", "Charging"}, {"capacity", "20"}}},
                {"BAT0", {{"type", "Battery"}, {"status", "Full"}, {"capacity", "100"}}}});
    EXPECT_EQ(status.BatteryLifePercent, 100);  // BAT0 comes first by name
    // Charging belongs to each battery separately: BAT1 is charging, and the flag appears only on
    // the backup.
    EXPECT_EQ(status.BatteryFlag, BATTERY_FLAG_HIGH);
    EXPECT_EQ(status.BackupBatteryLifePercent, 20);
    EXPECT_EQ(status.BackupBatteryFlag, BATTERY_FLAG_LOW | BATTERY_FLAG_CHARGING);
}

}  // namespace
