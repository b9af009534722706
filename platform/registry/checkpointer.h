// Copies the store's log back into its file on a thread of its own, with a
// connection of its own: a checkpoint of a long import's log takes a good
// part of a second, and the writer goes on meanwhile instead of waiting.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <sys/types.h>

struct sqlite3;

namespace qev::registry {

class Checkpointer {
public:
    Checkpointer() = default;
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    ~Checkpointer() { Stop(); }

    // Asks for a checkpoint of the store at path; one asked for while
    // another runs follows it. Never blocks on the store.
    void Request(const std::string& path);
    // True when no checkpoint is asked for or under way, and the last one,
    // of a log no longer than logPages, left at most pages of it behind.
    bool CaughtUpWithin(int logPages, int pages);
    // Waits for a checkpoint under way and closes the connection, before
    // the store's own connection closes and takes the log away.
    void Stop();

private:
    void Run();

    std::mutex lock_;
    std::condition_variable changed_;
    std::thread* thread_ = nullptr;
    pid_t owner_ = 0;  // a forked child has no such thread
    std::string path_;
    sqlite3* db_ = nullptr;
    bool wanted_ = false;
    bool running_ = false;
    int lastLog_ = -1, lastCopied_ = -1;  // the last checkpoint's log and pages copied; -1: none since asked
    bool stopping_ = false;
};

}  // namespace qev::registry
