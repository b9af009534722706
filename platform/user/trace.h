// The message trace (QEV_DEBUG=+msg): one line per message sent, posted or
// dispatched, and a mark on the messages a control left unanswered.
// Internal to platform/user.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "crt/trace.h"

namespace qev::user {

enum class MsgEvent { Sent, Posted, Dispatched, Unhandled };

// Writes the trace line; callers test crt::Tracing(crt::kTraceMsg) first.
void TraceMessage(MsgEvent event, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// "WM_PAINT", "TVM_EXPAND", "TB_GETSTATE" (numbers from WM_USER up are read
// for the window's class), or "WM_USER+5" for one the tables do not know.
std::string MessageNameOf(UINT message, std::u16string_view className);
// "TVN_SELCHANGEDW", or the code as a signed number.
std::string NotificationNameOf(UINT code);

}  // namespace qev::user
