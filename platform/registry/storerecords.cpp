// The records of the store: reading a key, its subkeys and its values,
// and writing them, each through one prepared statement.
#include <cstring>
#include <iterator>

#include <unistd.h>

#include <sqlite3.h>

#include <winerror.h>

#include "registry/names.h"
#include "registry/statements.h"
#include "registry/store.h"

namespace qev::registry {

namespace {

// Values larger than this are written at once rather than copied to wait.
constexpr size_t kBatchedValueBytes = 4096;
// This many waiting values go ahead to the value writer's thread.
constexpr size_t kRowsSentAhead = 1024;

// Names and data travel as blobs: names are UTF-16 exactly as given, so
// even an unpaired surrogate survives.
void BindText(sqlite3_stmt* statement, int column, std::u16string_view text)
{
    // sqlite3_bind_blob takes a null pointer as NULL, and an empty view may hold one. Pointing at
    // this static character makes an empty name a blob of no bytes instead.
    static const char16_t empty = 0;
    sqlite3_bind_blob(statement, column, text.empty() ? &empty : text.data(), int(text.size() * sizeof(char16_t)),
                      SQLITE_STATIC);
}

void BindBytes(sqlite3_stmt* statement, int column, const std::string& bytes)
{
    // SQLITE_STATIC means SQLite keeps the pointer and copies nothing, so bytes must stay alive
    // and unchanged until the statement has run. An empty std::string still has a non-null data(),
    // so it binds as an empty blob.
    sqlite3_bind_blob64(statement, column, bytes.data(), bytes.size(), SQLITE_STATIC);
}

std::u16string ColumnText(sqlite3_stmt* statement, int column)
{
    // SQLite gives a null pointer for a blob of no bytes, which becomes an empty name. A stray odd
    // byte is dropped: 5 bytes give 2 characters, and 4 bytes are copied.
    const void* bytes = sqlite3_column_blob(statement, column);
    size_t size = size_t(sqlite3_column_bytes(statement, column));
    std::u16string text(size / sizeof(char16_t), u'\0');
    if (bytes && !text.empty())
        std::memcpy(text.data(), bytes, text.size() * sizeof(char16_t));
    return text;
}

std::string ColumnBytes(sqlite3_stmt* statement, int column)
{
    // The bytes are copied out because SQLite's pointer lasts only until the next step or reset.
    // NULL and an empty blob both come back as an empty string.
    const char* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return bytes ? std::string(bytes, size_t(size)) : std::string();
}

}  // namespace

LONG Store::ReadKey(int64_t id, KeyRecord& key, bool& found)
{
    found = false;
    // The key asked for may still be waiting in pending_, where a query would not see it.
    if (LONG error = FlushValues(); error != ERROR_SUCCESS)
        return error;
    sqlite3_stmt* statement = statements_->readKey;
    sqlite3_bind_int64(statement, 1, id);
    int rc = sqlite3_step(statement);
    // A missing key is no error: the result is ERROR_SUCCESS with found false, and key is left as
    // it was.
    found = rc == SQLITE_ROW;
    if (found) {
        key.id = id;
        key.parent = sqlite3_column_int64(statement, 0);
        key.name = ColumnText(statement, 1);
        key.seq = sqlite3_column_int64(statement, 2);
    }
    sqlite3_reset(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc, {"reading a key", "ｷｰの読み込み中"});
}

LONG Store::ReadRows(sqlite3_stmt* statement, int64_t id, const std::function<void(sqlite3_stmt*)>& row,
                     FaultWords doing)
{
    // Sends the waiting rows first, then hands each row to the callback while the statement is
    // still open. The callback must therefore not start another read through the same statement,
    // which cannot be bound again before its reset. When a later step fails, the rows already
    // handed over stay with the caller.
    if (LONG error = FlushValues(); error != ERROR_SUCCESS)
        return error;
    sqlite3_bind_int64(statement, 1, id);
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        row(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE ? ERROR_SUCCESS : Fail(rc, doing);
}

LONG Store::ReadChildren(int64_t id, const std::function<void(KeyRecord&&)>& add)
{
    auto row = [&](sqlite3_stmt* statement) {
        KeyRecord key;
        key.id = sqlite3_column_int64(statement, 0);
        key.parent = id;
        key.name = ColumnText(statement, 1);
        key.seq = sqlite3_column_int64(statement, 2);
        add(std::move(key));
    };
    return ReadRows(statements_->readChildren, id, row, {"reading the subkeys of a key", "ｻﾌﾞｷｰの読み込み中"});
}

LONG Store::ReadValues(int64_t id, const std::function<void(ValueRecord&&)>& add)
{
    if (LONG error = FlushValues(); error != ERROR_SUCCESS)
        return error;
    auto row = [&](sqlite3_stmt* statement) {
        ValueRecord value;
        value.seq = sqlite3_column_int64(statement, 0);
        value.name = ColumnText(statement, 1);
        value.type = uint32_t(sqlite3_column_int64(statement, 2));
        value.data = ColumnBytes(statement, 3);
        add(std::move(value));
    };
    return ReadRows(statements_->readValues, id, row, {"reading the values of a key", "値の読み込み中"});
}

// Within the transaction this process holds the write lock, so it can
// number its new keys itself, as the table's own numbering would, and let
// them wait with the values.
LONG Store::NextKeyId(int64_t& id)
{
    if (!nextKeyId_) {
        // The value writer may be using the connection, so it has to finish before this query.
        // Rows still in pending_ need not be sent: a key waiting there took its id from this same
        // counter.
        if (LONG error = Settle(); error != ERROR_SUCCESS)
            return error;
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db_,
                                    "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'keys'), 0),"
                                    " coalesce((SELECT max(id) FROM keys), 0))",
                                    -1, &statement, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(statement);
        // The sequence remembers ids of deleted keys, so the larger of the two is taken: a
        // sequence of 12 with a highest id of 9 gives 13. With no keys and no sequence row the
        // first id is 1.
        if (rc == SQLITE_ROW)
            nextKeyId_ = sqlite3_column_int64(statement, 0) + 1;
        sqlite3_finalize(statement);
        if (rc != SQLITE_ROW)
            return Fail(rc, {"creating a key", "ｷｰの作成中"});
    }
    id = nextKeyId_++;
    return ERROR_SUCCESS;
}

void Store::AddPending(PendingValue row, std::u16string_view name, std::string_view data)
{
    // Offsets are kept rather than pointers, since appending may move the buffer. With 10 bytes
    // already held, a name of 2 characters and 3 bytes of data give name 10, nameBytes 4, data 14
    // and dataBytes 3, and the buffer grows to 17. The caller's name and data are free to go
    // afterwards.
    row.name = pendingBytes_.size();
    row.nameBytes = name.size() * sizeof(char16_t);
    pendingBytes_.append(reinterpret_cast<const char*>(name.data()), row.nameBytes);
    row.data = pendingBytes_.size();
    row.dataBytes = data.size();
    pendingBytes_.append(data);
    pending_.push_back(row);
}

LONG Store::InsertKey(int64_t parent, std::u16string_view name, int64_t seq, int64_t& id)
{
    id = 0;
    int64_t next = 0;
    // The id is settled here though the row is written later, so the caller can at once add values
    // and subkeys under it. A failure to write the row shows up in a later call that settles or
    // flushes.
    if (LONG error = NextKeyId(next); error != ERROR_SUCCESS)
        return error;
    std::u16string folded = FoldName(name);
    PendingValue row;
    row.key = parent;
    row.seq = seq;
    row.id = next;
    AddPending(row, name,
               std::string_view(reinterpret_cast<const char*>(folded.data()), folded.size() * sizeof(char16_t)));
    id = next;
    return pending_.size() < kRowsSentAhead ? ERROR_SUCCESS : SendValuesAhead();
}

// Small values wait for a many-row insert; a large one goes at once, after
// those waiting, without being copied.
LONG Store::InsertValue(int64_t key, const ValueRecord& value)
{
    // Exactly 4096 bytes still wait; 4097 go directly. The flush comes first because the value's
    // key may itself be among the waiting rows.
    if (value.data.size() > kBatchedValueBytes) {
        LONG error = FlushValues();
        if (error != ERROR_SUCCESS)
            return error;
        sqlite3_stmt* statement = statements_->insertValue;
        sqlite3_bind_int64(statement, 1, key);
        sqlite3_bind_int64(statement, 2, value.seq);
        BindText(statement, 3, value.name);
        sqlite3_bind_int64(statement, 4, value.type);
        BindBytes(statement, 5, value.data);
        return Step(statement, {"writing a value", "値の書き込み中"});
    }
    PendingValue row;
    row.key = key;
    row.seq = value.seq;
    row.type = value.type;
    AddPending(row, value.name, value.data);
    // The 1024th waiting row sends the whole lot, keys and values counted together.
    return pending_.size() < kRowsSentAhead ? ERROR_SUCCESS : SendValuesAhead();
}

int Store::InsertRows(sqlite3_stmt* statement, const PendingValue* rows, int count, const char* bytes)
{
    for (int i = 0; i < count; ++i) {
        const PendingValue& row = rows[i];
        // Parameters count from 1, five to a row: the first row fills 1 to 5, the second 6 to 10.
        // The statement must have been prepared for exactly count rows.
        int column = i * 5;
        sqlite3_bind_int64(statement, column + 1, row.key);
        sqlite3_bind_int64(statement, column + 2, row.seq);
        sqlite3_bind_blob64(statement, column + 3, bytes + row.name, row.nameBytes, SQLITE_STATIC);
        sqlite3_bind_int64(statement, column + 4, row.type);
        sqlite3_bind_blob64(statement, column + 5, bytes + row.data, row.dataBytes, SQLITE_STATIC);
    }
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

int Store::InsertKeyRow(const PendingValue& row, const char* bytes)
{
    sqlite3_stmt* statement = statements_->insertKey;
    // The id is given explicitly, so the stored key has the number InsertKey already handed out. A
    // parent of 0 is stored as NULL.
    sqlite3_bind_int64(statement, 1, row.id);
    if (row.key)
        sqlite3_bind_int64(statement, 2, row.key);
    else
        sqlite3_bind_null(statement, 2);
    sqlite3_bind_blob64(statement, 3, bytes + row.name, row.nameBytes, SQLITE_STATIC);
    sqlite3_bind_blob64(statement, 4, bytes + row.data, row.dataBytes, SQLITE_STATIC);
    sqlite3_bind_int64(statement, 5, row.seq);
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc;
}

// Inserts the rows in order, each run of values many to a statement, and
// empties them.
int Store::InsertBatch(std::vector<PendingValue>& rows, std::string& bytes)
{
    // Even a row of an empty name and empty data then points at a byte, so
    // that it binds as an empty blob, not as NULL.
    bytes.push_back('\0');
    // The single-row statement comes last and takes whatever the two batch sizes leave over. Were
    // the sizes 50, 10 and 1, a run of 73 values would go as one 50, two 10s and three single
    // rows.
    sqlite3_stmt* const statements[] = {statements_->insertValues[0], statements_->insertValues[1],
                                        statements_->insertValue};
    const int sizes[] = {kBatchRows[0], kBatchRows[1], 1};
    int rc = SQLITE_DONE;
    for (size_t done = 0; done < rows.size() && rc == SQLITE_DONE;) {
        // A key goes in alone and in its place, so it is there before the values and subkeys added
        // after it. Rows of key, value, value, key, value become a key, a run of two, a key and a
        // run of one.
        if (rows[done].id) {
            rc = InsertKeyRow(rows[done++], bytes.data());
            continue;
        }
        size_t end = done;
        while (end < rows.size() && !rows[end].id)
            ++end;
        for (size_t s = 0; s < std::size(sizes) && rc == SQLITE_DONE; ++s) {
            for (; rc == SQLITE_DONE && end - done >= size_t(sizes[s]); done += size_t(sizes[s]))
                rc = InsertRows(statements[s], &rows[done], sizes[s], bytes.data());
        }
    }
    // The rows go even after a failure, because the callers then give up the whole transaction.
    rows.clear();
    bytes.clear();
    return rc;
}

LONG Store::FlushValues()
{
    // The batch sent ahead is older than the rows in pending_, so it must be in before them; its
    // end also frees the connection for this thread.
    if (LONG error = Settle(); error != ERROR_SUCCESS)
        return error;
    if (pending_.empty())
        return ERROR_SUCCESS;
    int rc = InsertBatch(pending_, pendingBytes_);
    return rc == SQLITE_DONE ? ERROR_SUCCESS : LoseTransaction(rc, {"writing a value", "値の書き込み中"});
}

LONG Store::SendValuesAhead()
{
    // Waits for the previous batch, so at most one is under way and ahead_ is empty when the swap
    // below leaves pending_ ready for new rows.
    if (LONG error = Settle(); error != ERROR_SUCCESS)
        return error;
    // The thread starts with the first batch. After fork() the child inherits the pointer but not
    // the thread, which the differing process id reveals.
    if (!valueWriter_ || valueWriterOwner_ != getpid()) {
        stopWriter_ = false;
        valueWriterOwner_ = getpid();
        valueWriter_ = new std::thread(&Store::WriteValuesAhead, this);
    }
    std::lock_guard<std::mutex> hold(aheadLock_);
    ahead_.swap(pending_);
    aheadBytes_.swap(pendingBytes_);
    // From here until the writer clears the flag, this thread must not touch the connection,
    // ahead_ or aheadBytes_. Success means only that the batch was handed over; the next Settle
    // tells how it went.
    aheadBusy_ = true;
    aheadChanged_.notify_all();
    return ERROR_SUCCESS;
}

LONG Store::Settle()
{
    if (!valueWriter_)
        return ERROR_SUCCESS;
    int rc;
    {
        std::unique_lock<std::mutex> hold(aheadLock_);
        aheadChanged_.wait(hold, [this] { return !aheadBusy_; });
        // Taking the result also resets it, so one failed batch gives up one transaction and is
        // not answered again by the next call. The rollback then runs on the caller's thread,
        // after the lock is released and with the writer idle.
        rc = aheadResult_;
        aheadResult_ = SQLITE_DONE;
    }
    return rc == SQLITE_DONE ? ERROR_SUCCESS : LoseTransaction(rc, {"writing a value", "値の書き込み中"});
}

void Store::WriteValuesAhead()
{
    std::unique_lock<std::mutex> hold(aheadLock_);
    for (;;) {
        aheadChanged_.wait(hold, [this] { return aheadBusy_ || stopWriter_; });
        // Work comes before stopping: with both flags set the batch is inserted first, and the
        // next round ends the thread.
        if (!aheadBusy_)
            return;
        // The insert runs without the lock; aheadBusy_ alone keeps the other side away from the
        // batch meanwhile. The result is stored before the flag is cleared, both under the lock,
        // so a waiter sees them together.
        hold.unlock();
        int rc = InsertBatch(ahead_, aheadBytes_);
        hold.lock();
        aheadResult_ = rc;
        aheadBusy_ = false;
        aheadChanged_.notify_all();
    }
}

void Store::StopValueWriter()
{
    if (valueWriter_ && valueWriterOwner_ == getpid()) {
        {
            std::lock_guard<std::mutex> hold(aheadLock_);
            stopWriter_ = true;
            aheadChanged_.notify_all();
        }
        // Joining lets a batch already handed over finish first.
        valueWriter_->join();
        delete valueWriter_;
    } else if (valueWriter_) {
        // A forked child has no such thread; the object stays reachable,
        // untouched.
        static auto* inherited = new std::vector<const void*>;
        // Joining would wait for a thread this process does not have, and destroying a joinable
        // std::thread ends the process, so the object is only set aside.
        inherited->push_back(valueWriter_);
    }
    valueWriter_ = nullptr;
    aheadBusy_ = false;
    // A result not yet collected is dropped here, so whoever needs it must call Settle before.
    aheadResult_ = SQLITE_DONE;
    ahead_.clear();
    aheadBytes_.clear();
}

LONG Store::LoseTransaction(int rc, FaultWords doing)
{
    // The fault is told before the rollback, which would replace the message sqlite3_errmsg gives.
    LONG error = Fail(rc, doing, kUncommittedLost);
    // A full disk or a busy store leaves broken_ alone, so a later transaction may still succeed.
    if (error == ERROR_REGISTRY_IO_FAILED)
        broken_ = error;
    // SQLite rolls back by itself after some failures and is then in autocommit mode again, where
    // another rollback would itself be an error.
    if (!sqlite3_get_autocommit(db_)) {
        sqlite3_step(statements_->rollback);
        sqlite3_reset(statements_->rollback);
    }
    inTransaction_ = false;
    // TakeLostTransaction later passes this on to the caller.
    lostTransaction_ = true;
    return error;
}

LONG Store::UpdateValue(int64_t key, const ValueRecord& value)
{
    // The row to change may still be waiting; an update sent before its insert would find nothing.
    if (LONG error = FlushValues(); error != ERROR_SUCCESS)
        return error;
    sqlite3_stmt* statement = statements_->updateValue;
    sqlite3_bind_int64(statement, 1, key);
    sqlite3_bind_int64(statement, 2, value.seq);
    sqlite3_bind_int64(statement, 3, value.type);
    BindBytes(statement, 4, value.data);
    return Step(statement, {"writing a value", "値の書き込み中"});
}

LONG Store::DeleteValue(int64_t key, int64_t seq)
{
    // Deleting ahead of a waiting insert would miss the row, which would then appear after all.
    if (LONG error = FlushValues(); error != ERROR_SUCCESS)
        return error;
    sqlite3_stmt* statement = statements_->deleteValue;
    sqlite3_bind_int64(statement, 1, key);
    sqlite3_bind_int64(statement, 2, seq);
    return Step(statement, {"deleting a value", "値の削除中"});
}

LONG Store::DeleteTree(int64_t id)
{
    if (LONG error = FlushValues(); error != ERROR_SUCCESS)
        return error;
    // Values go before keys: a value row names only its own key, so the tree's values can be found
    // only while the keys still link it together. If this step fails, the keys are not touched.
    sqlite3_bind_int64(statements_->deleteTreeValues, 1, id);
    LONG error = Step(statements_->deleteTreeValues, {"deleting a key", "ｷｰの削除中"});
    if (error != ERROR_SUCCESS)
        return error;
    sqlite3_bind_int64(statements_->deleteTreeKeys, 1, id);
    return Step(statements_->deleteTreeKeys, {"deleting a key", "ｷｰの削除中"});
}

}  // namespace qev::registry
