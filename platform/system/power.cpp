// Batteries and the AC line from the power-supply class of the device's
// /sys: the first battery is the main one, a second one the backup.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <qev/device.h>
#include <windows.h>

namespace {

namespace fs = std::filesystem;

// Thresholds of the device's battery flags, in per cent.
constexpr int kHighAbove = 66;
constexpr int kLowBelow = 33;
constexpr int kCriticalBelow = 5;
constexpr ULONGLONG kSecondsPerHour = 3600;

// One attribute file of a supply: its first line, empty when missing.
std::string Attribute(const fs::path& supply, const char* name)
{
    std::ifstream in(supply / name);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

// A non-negative number attribute, or -1 when missing or not a number.
long long Number(const fs::path& supply, const char* name)
{
    std::string text = Attribute(supply, name);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18)
        return -1;
    return std::stoll(text);
}

struct Battery {
    BYTE flag = BATTERY_FLAG_NO_BATTERY;
    BYTE percent = BATTERY_PERCENTAGE_UNKNOWN;
    DWORD lifeTime = BATTERY_LIFE_UNKNOWN;
    DWORD fullLifeTime = BATTERY_LIFE_UNKNOWN;
    bool charging = false;
    bool discharging = false;
};

int Percent(const fs::path& supply)
{
    long long capacity = Number(supply, "capacity");
    if (capacity >= 0)
        return static_cast<int>(std::min(capacity, 100LL));
    for (auto [now, full] : {std::pair{"energy_now", "energy_full"}, std::pair{"charge_now", "charge_full"}}) {
        long long have = Number(supply, now), most = Number(supply, full);
        if (have >= 0 && most > 0)
            return static_cast<int>(std::min(have * 100 / most, 100LL));
    }
    return -1;
}

BYTE LevelFlag(int percent, const std::string& level)
{
    if (percent >= 0) {
        if (percent > kHighAbove)
            return BATTERY_FLAG_HIGH;
        if (percent < kCriticalBelow)
            return BATTERY_FLAG_CRITICAL;
        return percent < kLowBelow ? BATTERY_FLAG_LOW : 0;
    }
    if (level == "Full" || level == "High")
        return BATTERY_FLAG_HIGH;
    if (level == "Normal")
        return 0;
    if (level == "Low")
        return BATTERY_FLAG_LOW;
    if (level == "Critical")
        return BATTERY_FLAG_CRITICAL;
    return BATTERY_FLAG_UNKNOWN;
}

// A known time in seconds: one too long for the field stops just short of
// BATTERY_LIFE_UNKNOWN.
DWORD KnownSeconds(ULONGLONG seconds)
{
    return seconds >= BATTERY_LIFE_UNKNOWN ? BATTERY_LIFE_UNKNOWN - 1 : static_cast<DWORD>(seconds);
}

DWORD Seconds(long long amount, long long rate)
{
    if (amount < 0 || rate <= 0)
        return BATTERY_LIFE_UNKNOWN;
    return KnownSeconds(static_cast<ULONGLONG>(amount) * kSecondsPerHour / static_cast<ULONGLONG>(rate));
}

// How long the battery lasts from now and from full, while it discharges:
// the kernel's estimate, else energy over power, else charge over current.
void LifeTimes(const fs::path& supply, Battery& battery)
{
    if (!battery.discharging)
        return;
    for (auto [now, full, rate] : {std::tuple{"energy_now", "energy_full", "power_now"},
                                   std::tuple{"charge_now", "charge_full", "current_now"}}) {
        long long draw = Number(supply, rate), left = Number(supply, now);
        if (draw <= 0 || left < 0)
            continue;
        battery.lifeTime = Seconds(left, draw);
        battery.fullLifeTime = Seconds(Number(supply, full), draw);
        break;
    }
    long long estimate = Number(supply, "time_to_empty_now");
    if (estimate >= 0)
        battery.lifeTime = KnownSeconds(static_cast<ULONGLONG>(estimate));
}

Battery ReadBattery(const fs::path& supply)
{
    Battery battery;
    std::string status = Attribute(supply, "status");
    battery.charging = status == "Charging";
    battery.discharging = status == "Discharging";
    int percent = Percent(supply);
    battery.percent = percent >= 0 ? static_cast<BYTE>(percent) : BATTERY_PERCENTAGE_UNKNOWN;
    battery.flag = LevelFlag(percent, Attribute(supply, "capacity_level"));
    if (battery.charging)
        battery.flag = battery.flag == BATTERY_FLAG_UNKNOWN ? BATTERY_FLAG_CHARGING : battery.flag | BATTERY_FLAG_CHARGING;
    LifeTimes(supply, battery);
    return battery;
}

// The supplies of the machine, by name; batteries of attached devices
// (a mouse, a headset) are not the machine's and are left out.
std::vector<fs::path> Supplies()
{
    std::vector<fs::path> supplies;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(qev::device::Current().sysDir + "/class/power_supply", error)) {
        if (Attribute(entry.path(), "scope") != "Device")
            supplies.push_back(entry.path());
    }
    std::sort(supplies.begin(), supplies.end());
    return supplies;
}

}  // namespace

BOOL GetSystemPowerStatusEx(PSYSTEM_POWER_STATUS_EX pstatus, BOOL)
{
    if (!pstatus) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<Battery> batteries;
    bool mains = false, online = false;
    for (const fs::path& supply : Supplies()) {
        std::string type = Attribute(supply, "type");
        if (type == "Battery") {
            if (Number(supply, "present") != 0)
                batteries.push_back(ReadBattery(supply));
        } else if (type == "Mains" || type == "USB") {
            mains = true;
            online = online || Number(supply, "online") > 0;
        }
    }
    SYSTEM_POWER_STATUS_EX status{};
    if (mains)
        status.ACLineStatus = online ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
    else if (batteries.empty())
        status.ACLineStatus = AC_LINE_ONLINE;  // running without a battery: on line power
    else
        status.ACLineStatus = batteries[0].discharging ? AC_LINE_OFFLINE
                              : batteries[0].charging  ? AC_LINE_ONLINE
                                                       : AC_LINE_UNKNOWN;
    Battery main = batteries.size() > 0 ? batteries[0] : Battery{};
    Battery backup = batteries.size() > 1 ? batteries[1] : Battery{};
    status.BatteryFlag = main.flag;
    status.BatteryLifePercent = main.percent;
    status.BatteryLifeTime = main.lifeTime;
    status.BatteryFullLifeTime = main.fullLifeTime;
    status.BackupBatteryFlag = backup.flag;
    status.BackupBatteryLifePercent = backup.percent;
    status.BackupBatteryLifeTime = backup.lifeTime;
    status.BackupBatteryFullLifeTime = backup.fullLifeTime;
    *pstatus = status;
    return TRUE;
}
