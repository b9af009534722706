// The faults of the store: what an SQLite result means as a Win32 error,
// how a fault is told (on standard error, and to the user when it makes the
// store unusable), the removal of the file, and the page limit that stands
// for a disk with little room.
#include <cerrno>
#include <cstdio>
#include <utility>

#include <sqlite3.h>
#include <sys/stat.h>

#include <winerror.h>

#include "registry/statements.h"
#include "registry/store.h"

namespace qev::registry {

namespace {

// SQLite's own ceiling on a database's pages, which stands for no limit.
constexpr int64_t kNoPageLimit = 4294967294;

FaultText Both(const std::string& words)
{
    return {words, words};
}

}  // namespace

FaultText operator+(FaultText first, const FaultText& second)
{
    first.english += second.english;
    first.japanese += second.japanese;
    return first;
}

LONG ErrorOf(int rc)
{
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_DONE:
    case SQLITE_ROW: return ERROR_SUCCESS;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return ERROR_REGISTRY_CORRUPT;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return ERROR_ACCESS_DENIED;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_BUSY;
    case SQLITE_TOOBIG: return ERROR_INVALID_PARAMETER;
    default: return ERROR_REGISTRY_IO_FAILED;
    }
}

// A full disk, a busy store or a lack of memory pass with the moment and
// reach the writer as its error; the other faults make the store unusable
// and are shown to the user as well.
LONG Store::Fail(int rc, FaultWords doing, FaultWords consequence)
{
    LONG error = ErrorOf(rc);
    std::string detail = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    FaultText what = Text(doing);
    bool shown = true;
    switch (error) {
    case ERROR_REGISTRY_CORRUPT:
        what = what + FaultText{": the file is damaged (", ": ﾌｧｲﾙが壊れています ("} + Both(detail + ")");
        break;
    case ERROR_ACCESS_DENIED:
        what = {"the store is read-only; changes are refused", "ﾚｼﾞｽﾄﾘは読み取り専用のため、変更できません"};
        break;
    case ERROR_DISK_FULL:
        what = what + FaultText{": the disk is full", ": ﾃﾞｨｽｸがいっぱいです"};
        shown = false;
        break;
    case ERROR_BUSY:
        what = what + FaultText{": another process holds the store too long", ": 他のﾌﾟﾛｾｽがﾚｼﾞｽﾄﾘを長く使用しています"};
        shown = false;
        break;
    case ERROR_NOT_ENOUGH_MEMORY:
        what = what + Both(": " + detail);
        shown = false;
        break;
    case ERROR_INVALID_PARAMETER: return error;
    default: what = what + Both(": " + detail); break;
    }
    Report(what + Text(consequence), shown);
    return error;
}

void Store::Report(const FaultText& problem, bool shown)
{
    if (problem.english == reported_)
        return;
    reported_ = problem.english;
    std::fprintf(stderr, "device registry: %s: %s\n", path_.c_str(), problem.english.c_str());
    if (shown)
        notice_ = FaultText{"The device registry ", "ﾃﾞﾊﾞｲｽのﾚｼﾞｽﾄﾘ "} + Both(path_) +
                  FaultText{" cannot be used: ", " は使用できません: "} + problem + FaultText{".", "。"};
}

FaultText Store::TakeNotice()
{
    FaultText notice;
    std::swap(notice, notice_);
    return notice;
}

LONG Store::Broken(const FaultText& problem)
{
    broken_ = ERROR_REGISTRY_IO_FAILED;
    Report(problem + FaultText{"; later changes are refused", "。以後の変更はできません"});
    return broken_;
}

// True when the path no longer leads to the file that was opened: writes
// would go to a file nobody can open again.
bool Store::FileReplaced()
{
    struct stat file {};
    if (stat(path_.c_str(), &file) != 0)
        return errno == ENOENT || errno == ENOTDIR;
    return uint64_t(file.st_dev) != fileDevice_ || uint64_t(file.st_ino) != fileInode_;
}

void Store::LimitRoom(int64_t pages)
{
    room_ = pages;
    if (db_ && !readOnly_ && Settle() == ERROR_SUCCESS)
        ApplyPageLimit();
}

void Store::ApplyPageLimit()
{
    int64_t limit = kNoPageLimit;
    sqlite3_stmt* statement = nullptr;
    if (room_ >= 0 && sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        limit = sqlite3_column_int64(statement, 0) + room_;
    sqlite3_finalize(statement);
    std::string pragma = "PRAGMA max_page_count=" + std::to_string(limit) + ";";
    sqlite3_exec(db_, pragma.c_str(), nullptr, nullptr, nullptr);
}

}  // namespace qev::registry
