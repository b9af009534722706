/*
 * Builds one text line per message event, from the event's word, the window, the message's name
 * and both parameters in hex, and hands it to the runtime's trace.
 */
#include "user/trace.h"

#include <commctrl.h>

#include "crt/crt.h"
#include "user/window.h"

namespace qev::user {

namespace {

const char* EventName(MsgEvent event)
{
    switch (event) {
    case MsgEvent::Sent: return "sent";
    case MsgEvent::Posted: return "posted";
    case MsgEvent::Dispatched: return "dispatched";
    case MsgEvent::Unhandled: return "unhandled";
    }
    return "?";
}

// The window as the trace names it: handle, class and, for a child, its id.
std::string Describe(HWND hwnd, const Window* window)
{
    std::string text = crt::TraceHex(reinterpret_cast<UINT_PTR>(hwnd));
    // A null handle is marked as a thread message, a non-null one without a record as having no
    // window.
    if (!window)
        return text + (hwnd ? " (no window)" : " (thread)");
    text += " " + crt::ToUtf8(window->cls->name);
    if (!IsTopLevel(*window))
        text += " #" + std::to_string(long(window->id));
    return text;
}

}  // namespace

void TraceMessage(MsgEvent event, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Peek, unlike Find, leaves the last error alone, so tracing doesn't disturb it.
    const Window* window = Peek(hwnd);
    std::u16string_view className = window ? std::u16string_view(window->cls->name) : std::u16string_view();
    std::string line = std::string(EventName(event)) + " " + Describe(hwnd, window) + " " +
                       MessageNameOf(message, className);
    // The header is read through lParam, so it must still exist; a queued message can outlast its
    // sender's structure.
    if (message == WM_NOTIFY && lParam && event != MsgEvent::Posted && event != MsgEvent::Dispatched)
        line += " " + NotificationNameOf(reinterpret_cast<const NMHDR*>(lParam)->code);
    line += " wParam=" + crt::TraceHex(wParam) + " lParam=" + crt::TraceHex(static_cast<ULONG_PTR>(lParam));
    crt::TraceLine(crt::kTraceMsg, line);
}

}  // namespace qev::user
