/*
 * Keeps turns with a POSIX record lock on the first byte of a file beside the store. StartWaiting
 * takes the byte shared, so several processes can wait together; GiveWay asks for it exclusively,
 * which blocks until those shared locks are gone, and drops it at once. With no file open, both
 * return without locking.
 */
#include "registry/turns.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace qev::registry {

WriterTurns::~WriterTurns()
{
    Close();
}

void WriterTurns::Open(const std::string& storePath)
{
    Close();
    fd_ = open((storePath + "-turns").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

void WriterTurns::Close()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    waiting_ = false;
}

bool WriterTurns::Lock(short type, bool wait)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    int rc;
    do {
        rc = fcntl(fd_, wait ? F_SETLKW : F_SETLK, &lock);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// A waiter holds a shared lock on the file's first byte: taking the
// exclusive lock waits until every waiter has started its transaction.
void WriterTurns::GiveWay()
{
    if (fd_ < 0)
        return;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = 0;
    probe.l_len = 1;
    // F_GETLK reports only locks of other processes, so this process's own shared lock does not
    // count as a waiter.
    if (fcntl(fd_, F_GETLK, &probe) != 0 || probe.l_type == F_UNLCK)
        return;
    if (Lock(F_WRLCK, true))
        Lock(F_UNLCK, false);
}

void WriterTurns::StartWaiting()
{
    if (fd_ >= 0 && !waiting_)
        waiting_ = Lock(F_RDLCK, true);
}

void WriterTurns::StopWaiting()
{
    if (waiting_)
        Lock(F_UNLCK, false);
    waiting_ = false;
}

}  // namespace qev::registry
