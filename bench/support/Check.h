// Ends a benchmark whose set-up failed: the figures would measure nothing.
#pragma once

#include <windows.h>

namespace qev::bench {

// Exits with the call's name and error code unless the result is success.
void Check(LONG result, const char* what);

}  // namespace qev::bench
