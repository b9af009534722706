// Characters of the buffers in which the panes hold key names, key paths
// and value names, the terminating zero included.
#pragma once

#include <windows.h>

constexpr DWORD KeyTextSize = 260;
constexpr DWORD ValueNameSize = 260;
