// Storage cards as a desktop has them: the file systems mounted below
// /media, /run/media and /mnt (a USB stick at /media/USER/STICK), or the
// folders QEV_DEVICE_CARDS names. Each appears in the device's root folder
// under its mount point's last name, and device paths below that name lead
// into it.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <qev/device.h>
#include <windows.h>

#include "crt/crt.h"
#include "system/system.h"

namespace qev::system {

namespace {

// Where a desktop mounts removable media, and the system partitions that
// are never cards, whoever names them.
constexpr const char* kCardParents[] = {"/media/", "/run/media/", "/mnt/"};
constexpr const char* kSystemPartitions[] = {"/", "/boot", "/boot/efi"};

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

// A mount point as the mount table writes it: space, tab, newline and
// backslash are octal escapes ("\040").
std::string Unescape(const std::string& field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
            IsOctal(field[i + 3])) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

// The folder without the slashes at its end ("/" stays).
std::string WithoutTrailingSlashes(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

bool IsSystemPartition(const std::string& folder)
{
    for (const char* system : kSystemPartitions) {
        if (folder == system)
            return true;
    }
    return false;
}

bool IsUnderCardParent(const std::string& folder)
{
    for (const char* parent : kCardParents) {
        std::string_view prefix(parent);
        if (folder.size() > prefix.size() && folder.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

// The folders QEV_DEVICE_CARDS names, "DIR:DIR".
std::vector<std::string> NamedFolders(const std::string& list)
{
    std::vector<std::string> folders;
    std::istringstream parts(list);
    for (std::string folder; std::getline(parts, folder, ':');) {
        if (!folder.empty())
            folders.push_back(WithoutTrailingSlashes(folder));
    }
    return folders;
}

std::vector<std::string> MountedFolders()
{
    std::ifstream table(device::Current().procDir + "/self/mountinfo");
    std::ostringstream text;
    text << table.rdbuf();
    return CardMountPoints(text.str());
}

// The name a card shows in the root: its folder's last name, numbered from
// 2 when an earlier card has it already (names compare without case).
std::u16string CardName(const std::string& folder, const std::vector<StorageCard>& earlier)
{
    std::u16string base = crt::FromFileName(folder.substr(folder.find_last_of('/') + 1));
    std::u16string name = base;
    for (int n = 2;; ++n) {
        bool taken = false;
        for (const StorageCard& card : earlier)
            taken = taken || _wcsicmp(card.name.c_str(), name.c_str()) == 0;
        if (!taken)
            return name;
        name = base + crt::FromUtf8(std::to_string(n));
    }
}

}  // namespace

std::vector<std::string> CardMountPoints(const std::string& mountinfo)
{
    std::vector<std::string> points;
    std::istringstream lines(mountinfo);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point;
        if (!(fields >> id >> parent >> numbers >> root >> point))
            continue;
        point = WithoutTrailingSlashes(Unescape(point));
        if (!IsUnderCardParent(point) || IsSystemPartition(point))
            continue;
        bool seen = false;
        for (const std::string& earlier : points)
            seen = seen || earlier == point;
        if (!seen)
            points.push_back(point);  // a folder mounted over again is still one card
    }
    return points;
}

std::vector<StorageCard> StorageCards()
{
    const std::string& named = device::Current().cards;
    std::vector<std::string> folders = named.empty() ? MountedFolders() : NamedFolders(named);
    std::vector<StorageCard> cards;
    for (const std::string& folder : folders) {
        if (folder.empty() || folder[0] != '/' || IsSystemPartition(folder))
            continue;
        cards.push_back(StorageCard{CardName(folder, cards), folder});
    }
    return cards;
}

bool IsStorageCardFolder(const std::string& hostPath)
{
    std::string folder = WithoutTrailingSlashes(hostPath);
    // Only a folder where cards can be looks at the cards at all, so that
    // listing other folders does not read the mount table for each entry.
    if (device::Current().cards.empty() && !IsUnderCardParent(folder))
        return false;
    for (const StorageCard& card : StorageCards()) {
        if (card.hostPath == folder)
            return true;
    }
    return false;
}

}  // namespace qev::system
