// Fair turns at the store's write lock between the processes of a device.
// A process that waits for the lock says so with a shared lock on a file
// beside the store, and a process about to start a transaction first lets
// every such waiter have its turn, so that a writer never waits behind a
// stream of another process's transactions (an import, say).
#pragma once

#include <string>

namespace qev::registry {

class WriterTurns {
public:
    WriterTurns() = default;
    ~WriterTurns();
    WriterTurns(const WriterTurns&) = delete;
    WriterTurns& operator=(const WriterTurns&) = delete;

    // The turns of the store at storePath; without a file (a folder that
    // may not be written) every writer simply takes its chance.
    void Open(const std::string& storePath);
    void Close();
    // Before a transaction starts: returns once no other process waits.
    void GiveWay();
    // Around the time this process waits for the lock.
    void StartWaiting();
    void StopWaiting();

private:
    bool Lock(short type, bool wait);

    int fd_ = -1;
    bool waiting_ = false;
};

}  // namespace qev::registry
