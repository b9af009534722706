// The registry trace (QEV_DEBUG=+reg): one line per registry call with its
// key, the name or index it was given and its result. Internal to
// platform/registry.
#pragma once

#include <string>

#include <windows.h>

#include "crt/trace.h"

namespace qev::registry {

// Writes "Function(key, argument) = result"; callers test
// crt::Tracing(crt::kTraceReg) first.
void TraceCall(const char* function, HKEY key, const std::string& argument, LONG result);

// The handle a successful open or create returned, as " -> 0x...".
std::string TraceOpened(LONG result, const HKEY* opened);

}  // namespace qev::registry
