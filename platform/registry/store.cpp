#include "registry/store.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include <sqlite3.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <winerror.h>

#include "registry/statements.h"

namespace qev::registry {

namespace {

// Marks the file as a device registry ('QevR') and gives its layout.
constexpr int kApplicationId = 0x51657652;
constexpr int kSchemaVersion = 1;
// A writer waits for another in steps this short, so that it takes the
// lock at once when it is free; it gives up only on a process that held
// the lock for a whole minute, which a live writer never does.
constexpr int kBusyStepMicroseconds = 1000;
constexpr int64_t kBusyGiveUpMs = 60000;
constexpr int kCacheKiB = 16 * 1024;
constexpr int kCheckpointPages = 4096;
// Fewer, larger pages make filling the value table cheaper; a small change
// still writes only the pages it touches.
constexpr int kPageSize = 8192;
constexpr size_t kSharedHeaderWords = 12;
// AUTOINCREMENT never gives out the id of a deleted key again, so a handle that still holds such
// an id cannot come to mean a newer key. The index on parent and folded refuses two children of
// one key with the same folded name. key_values has no such rule for value names; the code that
// writes values must keep them unique. Its primary key stores a key's values together, in seq
// order.
const char* const kSchema = R"(
CREATE TABLE keys(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  parent INTEGER,
  name BLOB NOT NULL,
  folded BLOB NOT NULL,
  seq INTEGER NOT NULL);
CREATE UNIQUE INDEX keys_by_name ON keys(parent, folded);
CREATE INDEX keys_in_order ON keys(parent, seq);
CREATE TABLE key_values(
  key INTEGER NOT NULL,
  seq INTEGER NOT NULL,
  name BLOB NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, seq)) WITHOUT ROWID;
)";

// CreateSchema inserts these in turn into an empty table, so their order settles the root ids and
// must not change.
const char16_t* const kRootNames[kRootCount] = {u"HKEY_CLASSES_ROOT", u"HKEY_CURRENT_USER", u"HKEY_LOCAL_MACHINE",
                                               u"HKEY_USERS"};

// The tree starts with ?1 itself, so a key goes along with everything below it. UNION ALL drops no
// duplicates: a key that was its own ancestor would make the query run without end.
const char* const kSubtree =
    "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN tree ON keys.parent = tree.id) ";

// An insert of rows value rows, their parameters numbered in turn.
std::string InsertValues(int rows)
{
    // Two rows give "VALUES (?,?,?,?,?),(?,?,?,?,?)". Counting rows from 0, row r takes parameters
    // 5r+1 to 5r+5, so the 32-row insert ends at parameter 160.
    std::string sql = "INSERT INTO key_values(key, seq, name, type, data) VALUES ";
    for (int row = 0; row < rows; ++row)
        sql += row ? ",(?,?,?,?,?)" : "(?,?,?,?,?)";
    return sql;
}

// A path as an SQLite file URI, for opening a store read-only in a folder
// where SQLite cannot make its shared-memory file.
std::string FileUri(const std::string& path)
{
    std::string uri = "file:";
    for (unsigned char c : path) {
        // Unescaped, a '?' or '#' in the path would end the file name early: "/a?b" becomes
        // "file:/a%3Fb?immutable=1". The unsigned type keeps UTF-8 bytes from 0x80 up out of the
        // test for control characters.
        if (c == '%' || c == '?' || c == '#' || c < 0x20) {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        } else {
            uri += char(c);
        }
    }
    return uri + "?immutable=1";
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "/a/registry.db" gives "/a", "/registry.db" gives "/" rather than an empty string, and a
    // bare file name gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
}

}  // namespace

Store::~Store()
{
    Close();
}

LONG Store::Open(const std::string& path, bool& created)
{
    Close();
    // A store opened anew tells its own faults, even one its predecessor told.
    reported_.clear();
    path_ = path;
    created = false;
    LONG error = OpenFile(false);
    bool empty = false;
    if (error == ERROR_SUCCESS)
        error = CheckIdentity(empty);
    bool writable = access(path.c_str(), W_OK) == 0 && access(FolderOf(path).c_str(), W_OK) == 0;
    if ((error == ERROR_REGISTRY_IO_FAILED || error == ERROR_ACCESS_DENIED) && access(path.c_str(), F_OK) == 0 &&
        !writable) {
        // SQLite cannot make its shared-memory file for a store it may not
        // write; such a store can still be read as it is.
        Close();
        path_ = path;
        error = OpenFile(true);
        if (error == ERROR_SUCCESS)
            error = CheckIdentity(empty);
    }
    if (error == ERROR_SUCCESS)
        error = Configure(empty);
    if (error == ERROR_SUCCESS && empty) {
        if (readOnly_) {
            Report({"cannot create the store: the file is read-only", "ﾚｼﾞｽﾄﾘを作成できません: ﾌｧｲﾙは読み取り専用です"});
            error = ERROR_ACCESS_DENIED;
        } else {
            error = CreateSchema();
            created = error == ERROR_SUCCESS && inTransaction_;
        }
    }
    if (error == ERROR_SUCCESS && !recordsPrepared_)
        error = PrepareRecords();
    if (error != ERROR_SUCCESS) {
        std::string reported = reported_;
        Close();
        reported_ = reported;
        return error;
    }
    WatchSharedIndex();
    if (!readOnly_)
        turns_.Open(path_);
    return ERROR_SUCCESS;
}

int Store::WaitForLock(void* data, int attempts)
{
    auto* store = static_cast<Store*>(data);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t ms = int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    if (attempts == 0) {
        store->busySince_ = ms;
        if (store->beginning_)
            store->turns_.StartWaiting();
    }
    if (ms - store->busySince_ >= kBusyGiveUpMs)
        return 0;
    usleep(kBusyStepMicroseconds);
    return 1;
}

LONG Store::OpenFile(bool readOnlyFallback)
{
    // SQLite's heap statistics take a global lock on every allocation and
    // nothing here reads them; the setting is refused, harmlessly, once
    // SQLite is initialised.
    static const bool statisticsOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)statisticsOff;
    // The registry serves one thread, so SQLite's own locking is not needed.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    std::string name = path_;
    if (readOnlyFallback) {
        flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
        name = FileUri(path_);
    }
    int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string detail = sqlite3_errstr(rc);
        Report(access(path_.c_str(), F_OK) == 0
                   ? FaultText{"cannot open the store: " + detail, "ﾚｼﾞｽﾄﾘを開けません: " + detail}
                   : FaultText{"cannot create the store: " + detail, "ﾚｼﾞｽﾄﾘを作成できません: " + detail});
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return rc == SQLITE_CANTOPEN ? ERROR_REGISTRY_IO_FAILED : ErrorOf(rc);
    }
    struct stat file {};
    if (stat(path_.c_str(), &file) == 0) {
        fileDevice_ = uint64_t(file.st_dev);
        fileInode_ = uint64_t(file.st_ino);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, WaitForLock, this);
    LONG error = PrepareTransactions();
    if (error != ERROR_SUCCESS)
        return error;
    readOnly_ = readOnlyFallback || sqlite3_db_readonly(db_, "main") == 1;
    return ERROR_SUCCESS;
}

// Reads the file's marks: an empty file becomes a new store, a device
// registry is used, anything else is refused and left alone.
LONG Store::CheckIdentity(bool& empty)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT (SELECT application_id FROM pragma_application_id),"
                                " (SELECT user_version FROM pragma_user_version),"
                                " (SELECT count(*) FROM sqlite_master)",
                                -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    int applicationId = 0, version = 0, objects = 0;
    if (rc == SQLITE_ROW) {
        applicationId = sqlite3_column_int(statement, 0);
        version = sqlite3_column_int(statement, 1);
        objects = sqlite3_column_int(statement, 2);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) {
        if (ErrorOf(rc) == ERROR_REGISTRY_CORRUPT)
            Report({"the file is damaged or not a database; it is left as it is",
                    "ﾌｧｲﾙが壊れているか、ﾃﾞｰﾀﾍﾞｰｽではありません。ﾌｧｲﾙはそのままにします"});
        else if (rc != SQLITE_CANTOPEN)
            return Fail(rc, {"reading the store", "ﾚｼﾞｽﾄﾘの読み込み中"});
        return rc == SQLITE_CANTOPEN ? ERROR_REGISTRY_IO_FAILED : ErrorOf(rc);
    }
    empty = applicationId == 0 && version == 0 && objects == 0;
    if (empty)
        return ERROR_SUCCESS;
    if (applicationId != kApplicationId) {
        Report({"the file is not a device registry; it is left as it is",
                "ﾃﾞﾊﾞｲｽのﾚｼﾞｽﾄﾘのﾌｧｲﾙではありません。ﾌｧｲﾙはそのままにします"});
        return ERROR_REGISTRY_CORRUPT;
    }
    if (version != kSchemaVersion) {
        Report({"the store was written by another version of the device; it is left as it is",
                "別のﾊﾞｰｼﾞｮﾝのﾃﾞﾊﾞｲｽが書いたﾌｧｲﾙです。ﾌｧｲﾙはそのままにします"});
        return ERROR_REGISTRY_CORRUPT;
    }
    return ERROR_SUCCESS;
}

// Makes the tables and the four roots inside a write transaction, unless
// another process made them while this one waited for the lock.
LONG Store::CreateSchema()
{
    bool changed = false;
    LONG error = Begin(changed);
    bool empty = false;
    if (error == ERROR_SUCCESS)
        error = CheckIdentity(empty);
    if (error != ERROR_SUCCESS || !empty)
        return error;
    char marks[96];
    std::snprintf(marks, sizeof marks, "PRAGMA application_id=%d; PRAGMA user_version=%d;", kApplicationId,
                  kSchemaVersion);
    int rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, marks, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Fail(rc, {"creating the store", "ﾚｼﾞｽﾄﾘの作成中"});
    error = PrepareRecords();
    for (int64_t root = 0; error == ERROR_SUCCESS && root < kRootCount; ++root) {
        int64_t id = 0;
        error = InsertKey(0, kRootNames[root], root, id);
    }
    return error;
}

LONG Store::Configure(bool empty)
{
    if (readOnly_)
        return ERROR_SUCCESS;
    // A new file takes its page size before WAL mode fixes it; a store that
    // exists keeps the size it was made with.
    std::string pragmas = empty ? "PRAGMA page_size=" + std::to_string(kPageSize) + ";" : std::string();
    // NORMAL keeps every committed transaction through a crash of the
    // process; only a power loss may lose the last ones, never consistency.
    // A larger log between checkpoints lets a long import's many short
    // transactions reach the file in fewer, larger steps.
    pragmas += "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=" +
               std::to_string(kCheckpointPages) + "; PRAGMA cache_size=-" + std::to_string(kCacheKiB) + ";";
    int rc = sqlite3_exec(db_, pragmas.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Fail(rc, {"opening the store", "ﾚｼﾞｽﾄﾘのｵｰﾌﾟﾝ中"});
    ApplyPageLimit();
    return ERROR_SUCCESS;
}

LONG Store::PrepareAll(const std::pair<sqlite3_stmt**, std::string>* sources, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        int rc = sqlite3_prepare_v3(db_, sources[i].second.c_str(), -1, SQLITE_PREPARE_PERSISTENT, sources[i].first,
                                    nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc, {"opening the store", "ﾚｼﾞｽﾄﾘのｵｰﾌﾟﾝ中"});
    }
    return ERROR_SUCCESS;
}

LONG Store::PrepareTransactions()
{
    statements_ = new Statements;
    Statements& s = *statements_;
    // BEGIN IMMEDIATE takes the write lock at once, so waiting for another writer happens in Begin
    // and not at the first change in the middle of a transaction.
    const std::pair<sqlite3_stmt**, std::string> sources[] = {
        {&s.begin, "BEGIN IMMEDIATE"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
        {&s.dataVersion, "PRAGMA data_version"},
    };
    return PrepareAll(sources, std::size(sources));
}

// The statements on the tables, prepared once the tables exist.
LONG Store::PrepareRecords()
{
    Statements& s = *statements_;
    const std::string subtree(kSubtree);
    const std::pair<sqlite3_stmt**, std::string> sources[] = {
        {&s.readKey, "SELECT parent, name, seq FROM keys WHERE id = ?1"},
        {&s.readChildren, "SELECT id, name, seq FROM keys WHERE parent = ?1 ORDER BY seq"},
        {&s.readValues, "SELECT seq, name, type, data FROM key_values WHERE key = ?1 ORDER BY seq"},
        {&s.insertKey, "INSERT INTO keys(id, parent, name, folded, seq) VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&s.insertValue, InsertValues(1)},
        {&s.insertValues[0], InsertValues(kBatchRows[0])},
        {&s.insertValues[1], InsertValues(kBatchRows[1])},
        {&s.updateValue, "UPDATE key_values SET type = ?3, data = ?4 WHERE key = ?1 AND seq = ?2"},
        {&s.deleteValue, "DELETE FROM key_values WHERE key = ?1 AND seq = ?2"},
        {&s.deleteTreeValues, subtree + "DELETE FROM key_values WHERE key IN tree"},
        {&s.deleteTreeKeys, subtree + "DELETE FROM keys WHERE id IN tree"},
    };
    LONG error = PrepareAll(sources, std::size(sources));
    recordsPrepared_ = error == ERROR_SUCCESS;
    return error;
}

// Finds the header of the WAL index that every writer rewrites on commit,
// so that a change by another process costs one comparison to notice.
void Store::WatchSharedIndex()
{
    sharedHeader_ = nullptr;
    sqlite3_file* file = nullptr;
    // xShmMap exists only from version 2 of the methods. Without it sharedHeader_ stays null and
    // ChangedElsewhere asks data_version on each call.
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
        !file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return;
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32 * 1024, 0, &region) == SQLITE_OK && region)
        sharedHeader_ = static_cast<const volatile uint32_t*>(region);
    // Only records the present version to compare with later, so the result is dropped.
    DataVersionChanged();
}

void Store::Close()
{
    StopValueWriter();
    delete statements_;
    statements_ = nullptr;
    recordsPrepared_ = false;
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    inTransaction_ = false;
    readOnly_ = false;
    broken_ = ERROR_SUCCESS;
    fileDevice_ = fileInode_ = 0;
    turns_.Close();
    pending_.clear();
    pendingBytes_.clear();
    sharedHeader_ = nullptr;
    lastDataVersion_ = -1;
    std::memset(lastHeader_, 0, sizeof lastHeader_);
}

void Store::Abandon()
{
    // Kept reachable, never freed: freeing would touch the parent's state.
    static auto* abandoned = new std::vector<const void*>;
    abandoned->push_back(statements_);
    abandoned->push_back(db_);
    statements_ = nullptr;
    db_ = nullptr;
    // With both pointers null this only resets the fields and makes no SQLite call.
    Close();
}

LONG Store::Step(sqlite3_stmt* statement, FaultWords doing)
{
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return ERROR_SUCCESS;
    bool writing = inTransaction_;
    LONG error;
    if (inTransaction_ && sqlite3_get_autocommit(db_)) {
        inTransaction_ = false;
        lostTransaction_ = true;
        error = Fail(rc, doing, kUncommittedLost);
    } else {
        error = Fail(rc, doing);
    }
    if (writing && error == ERROR_REGISTRY_IO_FAILED)
        broken_ = error;
    return error;
}

bool Store::TakeLostTransaction()
{
    bool lost = lostTransaction_;
    lostTransaction_ = false;
    return lost;
}

LONG Store::Begin(bool& changed)
{
    changed = false;
    if (inTransaction_)
        return ERROR_SUCCESS;
    if (readOnly_)
        return Fail(SQLITE_READONLY, {"writing", "書き込み中"});
    if (broken_ != ERROR_SUCCESS)
        return broken_;
    if (FileReplaced())
        return Broken(Text(kFileRemoved));
    turns_.GiveWay();
    beginning_ = true;
    int rc = sqlite3_step(statements_->begin);
    sqlite3_reset(statements_->begin);
    beginning_ = false;
    turns_.StopWaiting();
    if (rc != SQLITE_DONE) {
        LONG error = Fail(rc, {"starting to write", "書き込みの開始中"});
        if (error == ERROR_REGISTRY_IO_FAILED)
            broken_ = error;
        return error;
    }
    inTransaction_ = true;
    nextKeyId_ = 0;
    changed = DataVersionChanged();
    return ERROR_SUCCESS;
}

LONG Store::Commit()
{
    if (!inTransaction_)
        return ERROR_SUCCESS;
    if (LONG error = FlushValues(); error != ERROR_SUCCESS) {
        lostTransaction_ = false;  // told as the commit's own failure
        return error;
    }
    int rc = SQLITE_DONE;
    LONG error = ERROR_SUCCESS;
    if (FileReplaced()) {
        error = Broken(Text(kFileRemoved) + Text(kUncommittedLost));
    } else {
        rc = sqlite3_step(statements_->commit);
        sqlite3_reset(statements_->commit);
        if (rc == SQLITE_DONE) {
            inTransaction_ = false;
            return ERROR_SUCCESS;
        }
        error = Fail(rc, {"committing", "変更の確定中"}, kUncommittedLost);
        if (error == ERROR_REGISTRY_IO_FAILED)
            broken_ = error;
    }
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(statements_->rollback);
        sqlite3_reset(statements_->rollback);
    }
    inTransaction_ = false;
    return error;
}

bool Store::ChangedElsewhere()
{
    if (!db_ || inTransaction_)
        return false;
    if (sharedHeader_) {
        uint32_t header[kSharedHeaderWords];
        for (size_t i = 0; i < kSharedHeaderWords; ++i)
            header[i] = sharedHeader_[i];
        if (std::memcmp(header, lastHeader_, sizeof header) == 0)
            return false;
        std::memcpy(lastHeader_, header, sizeof header);
    }
    // This process's own commits rewrite the header too, while data_version moves only for commits
    // by others. After an own commit the headers differ once, and this call then answers false.
    return DataVersionChanged();
}

bool Store::DataVersionChanged()
{
    if (!statements_ || !statements_->dataVersion)
        return false;
    // If the step fails, the old version stands and no change is told.
    int64_t version = lastDataVersion_;
    if (sqlite3_step(statements_->dataVersion) == SQLITE_ROW)
        version = sqlite3_column_int64(statements_->dataVersion, 0);
    sqlite3_reset(statements_->dataVersion);
    // -1 means that no version was read yet, so the first reading never counts as a change; later,
    // going from 2 to 3 does.
    bool changed = lastDataVersion_ != -1 && version != lastDataVersion_;
    lastDataVersion_ = version;
    return changed;
}

}  // namespace qev::registry
