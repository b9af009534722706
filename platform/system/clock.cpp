// The millisecond clock and sleeping.
#include <chrono>
#include <mutex>
#include <thread>

#include <windows.h>

#include "system/system.h"

namespace {

// Supplies the millisecond tick count and sleeping. A clock installed through SetClock replaces
// the host's ticks, under a shared mutex, but Sleep still waits in real time.
std::mutex clockLock;
std::function<DWORD()> replacementClock;

DWORD HostTicks()
{
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

namespace qev::system {

void SetClock(std::function<DWORD()> replacement)
{
    std::lock_guard<std::mutex> hold(clockLock);
    // An empty function brings the host clock back.
    replacementClock = std::move(replacement);
}

}  // namespace qev::system

DWORD GetTickCount()
{
    std::lock_guard<std::mutex> hold(clockLock);
    // The replacement runs with the lock held, so it must not call GetTickCount or SetClock
    // itself.
    return replacementClock ? replacementClock() : HostTicks();
}

void Sleep(DWORD dwMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}
