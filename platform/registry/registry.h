// The device registry as the device lifecycle and the window system see it:
// starting it on a device folder, committing what is pending, stopping it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace qev::registry {

// Serves the registry from deviceDir/registry.db, created and seeded on
// first use. A registry already started is stopped first.
void Start(const std::string& deviceDir);

// Commits pending writes, invalidates every open key handle and closes the
// store.
void Stop();

// Called whenever the program waits for input: commits pending writes.
void Idle();

// Replaces the monotonic clock that times the commit deadline of pending
// writes; an empty function restores the host's steady clock.
using Clock = std::function<std::chrono::milliseconds()>;
void SetClock(Clock clock);

// A fault's words in the device's two languages: standard error always
// reads the English, the user sees the device's language.
struct FaultText {
    std::string english;
    std::string japanese;
};
FaultText operator+(FaultText first, const FaultText& second);

// Shows the user a fault that makes the store unusable (damaged, foreign,
// read-only, removed, failing), once per fault, after the registry call
// that met it has returned. The text names the file and the fault.
using FaultNotice = std::function<void(const FaultText& text)>;
void SetFaultNotice(FaultNotice notice);

// Lets the store grow by this many database pages at most, as a disk with
// only that much room left would; a negative number lifts the limit. The
// room is measured from the store's size when it is set or opened.
constexpr int64_t kUnlimitedRoom = -1;
void SetStoreRoom(int64_t pages);

}  // namespace qev::registry
