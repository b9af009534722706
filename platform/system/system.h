// The device's services as the other platform modules see them: starting
// the device on first use, where its folders are, its language and clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windef.h>

struct stat;

namespace qev::device {
struct Options;
}

namespace qev::system {

// Starts the device with the options last asked for (the defaults at
// first) unless it runs; every API entry that needs the device's folders
// or settings calls it. Stopping the device commits the registry and
// releases everything it holds.
void EnsureDeviceStarted();
void StopDevice();

// The start and stop behind them, installed by the device's lifecycle as
// the process starts (the services they start are above this module).
void InstallDeviceLifecycle(void (*start)(), void (*stop)());

// Takes the options a start asked for and answers them with the defaults
// filled in (what device::Current reports from now on).
const device::Options& UseOptions(const device::Options& options);
// What the last start asked for.
const device::Options& RequestedOptions();

// The host path of a path as the program names it: a path that begins with
// a backslash is a device path whose root is the host's root, except that
// the name of a storage card leads into the card's folder; any other is a
// host path. Names that are no UTF-8 come back as their bytes.
std::string HostPath(const WCHAR* path);

// A storage card: the name it shows in the device's root folder and the
// host folder it is mounted on.
struct StorageCard {
    std::u16string name;
    std::string hostPath;
};

// The device's storage cards, in the order found: the folders the device's
// options name (QEV_DEVICE_CARDS), else the mounts of its mount table that
// CardMountPoints takes. The system partitions are never cards.
std::vector<StorageCard> StorageCards();

// The mount points of a mount table (mountinfo text) that are storage
// cards: those below /media, /run/media and /mnt, each once.
std::vector<std::string> CardMountPoints(const std::string& mountinfo);

// True when a host folder is the folder of a storage card.
bool IsStorageCardFolder(const std::string& hostPath);

// A byte count in one of the device's 32-bit fields: a larger count reads
// as 0xFFFFFFFF, as the device documents for its memory and store queries.
DWORD Saturated(ULONGLONG value);
// A part of a whole in the same 32-bit fields: as it is while the whole
// fits, otherwise shrunk by the factor that saturates the whole, so that
// part / whole stays the host's proportion (a part above the whole is cut
// to it).
DWORD ScaledPart(ULONGLONG part, ULONGLONG whole);

// The folder a host path names its entry in ("." for a bare name).
std::string ParentFolder(const std::string& hostPath);

// The attributes of a file or folder the host found at a host path.
DWORD FileAttributes(const std::string& hostPath, const struct stat& info);

// The Win32 code of a failed look-up of a host path (errno given).
DWORD MissingError(const std::string& hostPath, int error);
// The same for a file that could not be opened or made.
DWORD OpenError(const std::string& hostPath, int error);

// The device path of the user's documents folder, "My Documents" in the
// device folder, made on first use; empty with the last error set when it
// cannot be made.
std::u16string DocumentsFolder();

// The device's private runtime folder (mode 0700, owned by the user),
// created on first use; empty with the last error set when it is unsafe.
std::string RuntimeDir();
// The private folder of one device inside it: the device's mutexes and the
// sockets of its processes, so that copies on two devices never meet.
std::string DeviceRuntimeDir();

// The module handle of the program's executable, the only module of the
// process (what GetModuleHandleW(nullptr) answers).
HMODULE MainModule();

// True when the device's locale names Japanese.
bool IsJapaneseLocale();

// Replaces the clock behind GetTickCount (the headless screen runs on a
// virtual clock); an empty function restores the host's monotonic clock.
void SetClock(std::function<DWORD()> clock);

// Closes every kernel handle still open, when the device stops.
void CloseAllHandles();

}  // namespace qev::system
