// Folder listings: FindFirstFileW takes a snapshot of the matching entries
// of one folder, FindNextFileW hands them out one by one. Names match the
// pattern's * and ? without regard to case, as on the device's file
// systems, and come in that folded order.
#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <windows.h>

#include "crt/casefold.h"
#include "crt/crt.h"
#include "system/handles.h"
#include "system/system.h"

namespace {

// 100-nanosecond steps from 1601 to 1970, the start of the host's clock.
constexpr ULONGLONG kEpochDifference = 116444736000000000ull;

class FindSearch : public qev::system::KernelObject {
public:
    std::vector<WIN32_FIND_DATAW> entries;  // the matches, in the order handed out
    size_t next = 0;                        // the entry FindNextFileW hands out next
};

FILETIME FileTime(const struct timespec& time)
{
    ULONGLONG ticks = kEpochDifference;
    if (time.tv_sec > 0 || (time.tv_sec == 0 && time.tv_nsec > 0))
        ticks += static_cast<ULONGLONG>(time.tv_sec) * 10000000ull + static_cast<ULONGLONG>(time.tv_nsec) / 100;
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// The file's birth time where the file system keeps one, else its last
// change of contents.
struct timespec BirthTime(int folder, const char* name, const struct stat& info)
{
    struct statx extended;
    if (statx(folder, name, AT_STATX_SYNC_AS_STAT, STATX_BTIME, &extended) == 0 &&
        (extended.stx_mask & STATX_BTIME))
        return timespec{static_cast<time_t>(extended.stx_btime.tv_sec), static_cast<long>(extended.stx_btime.tv_nsec)};
    return info.st_mtim;
}

// * matches any run of characters, ? exactly one; letters fold.
bool Matches(std::u16string_view pattern, std::u16string_view name)
{
    size_t p = 0, n = 0;
    size_t starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == u'?' || qev::crt::FoldCase(pattern[p]) == qev::crt::FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// The entry `name` of a folder (open as `folder`) that the device lists
// as `wide`; hostPath is where it is on the host.
bool Entry(int folder, const char* name, const std::string& hostPath, const std::u16string& wide,
           WIN32_FIND_DATAW& data)
{
    if (wide.size() >= MAX_PATH)
        return false;  // no room in cFileName: the device could not name it
    struct stat info;
    if (fstatat(folder, name, &info, 0) != 0 && fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    data = WIN32_FIND_DATAW{};
    data.dwFileAttributes = qev::system::FileAttributes(hostPath, info);
    data.ftCreationTime = FileTime(BirthTime(folder, name, info));
    data.ftLastAccessTime = FileTime(info.st_atim);
    data.ftLastWriteTime = FileTime(info.st_mtim);
    if (!S_ISDIR(info.st_mode)) {
        ULONGLONG size = static_cast<ULONGLONG>(info.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size);
    }
    data.dwOID = static_cast<DWORD>(info.st_ino);
    std::copy(wide.begin(), wide.end(), data.cFileName);
    return true;
}

bool IsCardName(const std::vector<qev::system::StorageCard>& cards, const std::u16string& name)
{
    for (const qev::system::StorageCard& card : cards) {
        if (_wcsicmp(card.name.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

// Lists the entries of a host folder that match a pattern, and the
// storage cards beside them when it is the device's root (where a card
// hides a host folder of its name); false with the last error set when the
// folder cannot be read.
bool List(const std::string& folderPath, std::u16string_view pattern, bool deviceRoot,
          std::vector<WIN32_FIND_DATAW>& out)
{
    DIR* folder = opendir(folderPath.c_str());
    if (!folder) {
        SetLastError(errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
        return false;
    }
    // The device's old "*.*" names every entry, with or without a dot.
    if (pattern == u"*.*")
        pattern = u"*";
    std::vector<qev::system::StorageCard> cards;
    if (deviceRoot)
        cards = qev::system::StorageCards();
    std::string prefix = folderPath == "/" ? std::string() : folderPath;
    while (struct dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;  // the device's folders have no such entries
        std::u16string wide = qev::crt::FromFileName(name);
        WIN32_FIND_DATAW data;
        if (Matches(pattern, wide) && !IsCardName(cards, wide) &&
            Entry(dirfd(folder), name.c_str(), prefix + "/" + name, wide, data))
            out.push_back(data);
    }
    closedir(folder);
    for (const qev::system::StorageCard& card : cards) {
        WIN32_FIND_DATAW data;
        if (Matches(pattern, card.name) && Entry(AT_FDCWD, card.hostPath.c_str(), card.hostPath, card.name, data))
            out.push_back(data);
    }
    std::sort(out.begin(), out.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        return _wcsicmp(a.cFileName, b.cFileName) < 0;
    });
    return true;
}

}  // namespace

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData)
{
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string path = qev::system::HostPath(lpFileName);
    if (path.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A device path with no folder after its first backslash lists the
    // device's root, storage cards included.
    std::u16string_view device(lpFileName);
    bool deviceRoot = device[0] == u'\\' && device.find(u'\\', 1) == std::u16string_view::npos;
    std::string folder = deviceRoot ? std::string("/") : qev::system::ParentFolder(path);
    // The last part of the path (all of it when it names no folder).
    std::u16string pattern = deviceRoot ? std::u16string(device.substr(1))
                                        : qev::crt::FromFileName(path.substr(path.find_last_of('/') + 1));
    auto search = std::make_unique<FindSearch>();
    if (!List(folder, pattern, deviceRoot, search->entries))
        return INVALID_HANDLE_VALUE;
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *lpFindFileData = search->entries[0];
    search->next = 1;
    return qev::system::AddHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData)
{
    auto* search = qev::system::LookupHandleAs<FindSearch>(hFindFile);
    if (!search)
        return FALSE;
    if (!lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (search->next >= search->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile)
{
    if (!qev::system::LookupHandleAs<FindSearch>(hFindFile))
        return FALSE;
    return CloseHandle(hFindFile);
}
