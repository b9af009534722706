#include "registry/checkpointer.h"

#include <vector>

#include <sqlite3.h>
#include <unistd.h>

namespace qev::registry {

void Checkpointer::Request(const std::string& path)
{
    std::lock_guard<std::mutex> hold(lock_);
    if (!thread_ || owner_ != getpid()) {
        stopping_ = false;
        owner_ = getpid();
        thread_ = new std::thread(&Checkpointer::Run, this);
    }
    path_ = path;
    wanted_ = true;
    lastLog_ = lastCopied_ = -1;
    changed_.notify_all();
}

bool Checkpointer::CaughtUpWithin(int logPages, int pages)
{
    std::lock_guard<std::mutex> hold(lock_);
    return thread_ && !wanted_ && !running_ && lastCopied_ >= 0 && lastLog_ <= logPages &&
           logPages - lastCopied_ <= pages;
}

void Checkpointer::Stop()
{
    if (!thread_)
        return;
    if (owner_ != getpid()) {
        // A forked child has no such thread, and its copy of the lock may
        // be held: the objects stay reachable, untouched.
        static auto* inherited = new std::vector<const void*>;
        inherited->push_back(thread_);
        thread_ = nullptr;
        db_ = nullptr;
        return;
    }
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
        changed_.notify_all();
    }
    thread_->join();
    delete thread_;
    thread_ = nullptr;
    stopping_ = false;
    wanted_ = false;
}

// A passive checkpoint copies what no reader still needs and never waits
// for a lock; what it leaves, the next one takes. Its faults are the
// writer's to meet and tell: it opens nothing that is not there.
void Checkpointer::Run()
{
    std::unique_lock<std::mutex> hold(lock_);
    std::string opened;
    for (;;) {
        changed_.wait(hold, [this] { return wanted_ || stopping_; });
        if (stopping_)
            break;
        wanted_ = false;
        running_ = true;
        std::string path = path_;
        hold.unlock();
        if (db_ && opened != path) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
        // A connection learns that the file is in WAL mode from its first
        // read; until then it has no log to checkpoint.
        if (!db_ && (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
                         SQLITE_OK ||
                     sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
        }
        opened = path;
        int log = -1, copied = -1;
        if (db_ && sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &copied) != SQLITE_OK)
            log = copied = -1;
        hold.lock();
        running_ = false;
        if (!wanted_) {
            lastLog_ = log;
            lastCopied_ = copied;
        }
    }
    hold.unlock();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

}  // namespace qev::registry
