// The device registry as the device lifecycle and the window system see it:
// starting it on a device folder, committing what is pending, stopping it.
#pragma once

#include <chrono>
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

}  // namespace qev::registry
