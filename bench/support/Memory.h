// The process's resident memory as the kernel counts it, for benchmarks
// that report what a large operation costs in memory.
#pragma once

namespace qev::bench {

// Resident ("VmRSS:") or peak resident ("VmHWM:") memory in KiB, or -1.
long StatusKiB(const char* field);

// Lets the peak resident size start again from the current one.
void ResetPeak();

}  // namespace qev::bench
