// The durable copy of the registry: one SQLite database in WAL mode shared
// by every process of the device. Results are Win32 error codes; a fault of
// the file itself is also told once on standard error, naming the file, and
// one that makes the store unusable is kept for the user to be shown.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

#include <windef.h>
#include <winerror.h>

#include "registry/records.h"
#include "registry/registry.h"
#include "registry/turns.h"

struct sqlite3;
struct sqlite3_stmt;

namespace qev::registry {

// The words of a fault as two literals: cheap to hand to every call that
// may fail, and made into a text only when one does.
struct FaultWords {
    const char* english;
    const char* japanese;
};
inline FaultText Text(FaultWords words)
{
    return {words.english, words.japanese};
}

// Words that several faults share.
constexpr FaultWords kUncommittedLost = {"; the changes not yet committed are lost", "。確定していない変更は失われました"};
constexpr FaultWords kFileRemoved = {"the file was removed", "ﾌｧｲﾙが削除されました"};

class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens the store at path, creating it when it does not exist. A store
    // just created (created true) is left inside a write transaction with
    // only its four roots, for the caller to seed and commit. An existing
    // file is never replaced or altered when it cannot be used.
    LONG Open(const std::string& path, bool& created);
    void Close();
    // Forgets a connection inherited across fork() without touching it:
    // only its parent may use or close it.
    void Abandon();
    bool IsOpen() const { return db_ != nullptr; }
    const std::string& Path() const { return path_; }

    // Starts a write transaction, waiting for other writers; changed tells
    // whether another process committed since the store was last read.
    LONG Begin(bool& changed);
    LONG Commit();
    bool InTransaction() const { return inTransaction_; }
    // True once after SQLite gave up the whole open transaction because a
    // write failed (a full disk, an I/O error).
    bool TakeLostTransaction();

    // True when another connection committed since the last time this was
    // asked; cheap when nothing changed.
    bool ChangedElsewhere();

    // Lets the database grow by this many pages at most, as a disk with no
    // more room would; a negative number lifts the limit.
    void LimitRoom(int64_t pages);
    // The text of the last fault that makes the store unusable, once; empty
    // when there is none to show.
    bool HasNotice() const { return !notice_.english.empty(); }
    FaultText TakeNotice();

    LONG ReadKey(int64_t id, KeyRecord& key, bool& found);
    LONG ReadChildren(int64_t id, const std::function<void(KeyRecord&&)>& add);
    LONG ReadValues(int64_t id, const std::function<void(ValueRecord&&)>& add);

    LONG InsertKey(int64_t parent, std::u16string_view name, int64_t seq, int64_t& id);
    LONG InsertValue(int64_t key, const ValueRecord& value);
    LONG UpdateValue(int64_t key, const ValueRecord& value);
    LONG DeleteValue(int64_t key, int64_t seq);
    // Removes the key with every key below it and all their values.
    LONG DeleteTree(int64_t id);

private:
    struct Statements;
    // A value row waiting to be written: its name and data are held in
    // pendingBytes_ at the offsets given.
    // A key waits the same way, in order with the values: then id is the
    // new key's id, key its parent and data its folded name.
    struct PendingValue {
        int64_t key = 0;
        int64_t seq = 0;
        uint32_t type = 0;
        size_t name = 0, nameBytes = 0, data = 0, dataBytes = 0;
        int64_t id = 0;  // 0 for a value
    };
    void AddPending(PendingValue row, std::u16string_view name, std::string_view data);
    LONG NextKeyId(int64_t& id);

    LONG OpenFile(bool readOnlyFallback);
    LONG CheckIdentity(bool& empty);
    LONG CreateSchema();
    LONG Configure(bool empty);
    LONG PrepareAll(const std::pair<sqlite3_stmt**, std::string>* sources, size_t count);
    LONG PrepareTransactions();
    LONG PrepareRecords();
    void WatchSharedIndex();
    LONG Fail(int rc, FaultWords doing, FaultWords consequence = {"", ""});
    // Tells a fault on standard error; shown, it also waits to be shown to
    // the user.
    void Report(const FaultText& problem, bool shown = true);
    // Refuses every later write once the file was removed or gave an I/O
    // error: what it would write could not be kept.
    LONG Broken(const FaultText& problem);
    bool FileReplaced();
    void ApplyPageLimit();
    LONG Step(sqlite3_stmt* statement, FaultWords doing);
    LONG ReadRows(sqlite3_stmt* statement, int64_t id, const std::function<void(sqlite3_stmt*)>& row,
                  FaultWords doing);
    bool DataVersionChanged();
    // New values wait and go to SQLite many rows to a statement; every
    // other write, a read of values and the commit send them first. A
    // failure to send them gives up the whole transaction.
    LONG FlushValues();
    // SQLite's busy handler: waits in short steps for another process's
    // transaction, announcing the wait while a transaction is to begin.
    static int WaitForLock(void* store, int attempts);
    int InsertRows(sqlite3_stmt* statement, const PendingValue* rows, int count, const char* bytes);
    int InsertBatch(std::vector<PendingValue>& rows, std::string& bytes);
    int InsertKeyRow(const PendingValue& row, const char* bytes);
    // Many waiting values go to SQLite on the value writer's thread while
    // the caller goes on; Settle waits for them before anything else uses
    // the connection, and answers their failure as FlushValues would.
    LONG SendValuesAhead();
    LONG Settle();
    void WriteValuesAhead();
    void StopValueWriter();
    LONG LoseTransaction(int rc, FaultWords doing);

    std::string path_;
    sqlite3* db_ = nullptr;
    Statements* statements_ = nullptr;
    bool recordsPrepared_ = false;
    bool inTransaction_ = false;
    bool lostTransaction_ = false;
    bool readOnly_ = false;
    std::string reported_;                             // the last fault told on stderr, told once
    FaultText notice_;                                 // a fault the user has not been shown yet
    LONG broken_ = ERROR_SUCCESS;                      // set for good once writes can no longer be kept
    uint64_t fileDevice_ = 0, fileInode_ = 0;          // the file opened, to notice its removal
    WriterTurns turns_;
    bool beginning_ = false;                           // Begin waits for the write lock
    int64_t busySince_ = 0;                            // when the current wait began, in ms
    int64_t room_ = -1;                                // pages the file may still grow by; -1: what the disk holds
    const volatile uint32_t* sharedHeader_ = nullptr;  // the WAL index header other writers update
    uint32_t lastHeader_[12] = {};
    int64_t lastDataVersion_ = -1;
    std::vector<PendingValue> pending_;
    std::string pendingBytes_;
    // The value writer and the batch it inserts; the connection is its own
    // while aheadBusy_ is set.
    std::thread* valueWriter_ = nullptr;
    pid_t valueWriterOwner_ = 0;  // a forked child has no such thread
    std::mutex aheadLock_;
    std::condition_variable aheadChanged_;
    std::vector<PendingValue> ahead_;
    std::string aheadBytes_;
    bool aheadBusy_ = false;
    bool stopWriter_ = false;
    int64_t nextKeyId_ = 0;  // the id the next new key gets in this transaction; 0: not read yet
    int aheadResult_ = 101;  // what the last batch gave: SQLITE_DONE when it went in
};

}  // namespace qev::registry
