// The message queue: sent messages call the procedure at once; GetMessageW
// and PeekMessageW take posted messages first, then the quit message,
// input, paints and timers, and the device idles before the program blocks.
#include <deque>


#include "registry/registry.h"
#include "user/assembly.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

// Keeps one process-wide queue of posted messages plus a pending-quit flag, and hands out one
// message at a time. GetMessageW loops over PeekMessageW and WaitMessage; PeekMessageW asks
// Retrieve, which tries the sources in a fixed order. DispatchMessageW then runs the timer or
// window procedure. Sends bypass the queue and return the procedure's result directly.
struct Queue {
    std::deque<MSG> posted;
    bool quit = false;
    int quitCode = 0;
    MSG last{};  // the message last retrieved, for GetMessagePos and GetMessageTime
};

// Allocated once and not deleted, so it stays usable while other static objects are destroyed at
// exit.
Queue& TheQueue()
{
    static Queue& queue = *new Queue;
    return queue;
}

void BroadcastSend(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Handles are copied first because a window procedure may create or destroy top-level windows
    // during the loop. SendTo looks each one up again and skips those that are gone.
    std::vector<HWND> targets;
    for (Window* top : Desktop().children)
        targets.push_back(top->hwnd);
    for (HWND hwnd : targets)
        SendTo(hwnd, message, wParam, lParam);
}

bool Retrieve(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    Queue& queue = TheQueue();
    if (TakePosted(msg, filter, first, last, remove))
        return true;
    // Quit is a flag, not a queue entry, so it waits until no posted message matches. It ignores
    // the window filter but respects the range: 0x100 to 0x109 leaves WM_QUIT (0x12) pending. Two
    // PostQuitMessage calls yield one WM_QUIT with the later code.
    if (queue.quit && (first == 0 && last == 0 ? true : (WM_QUIT >= first && WM_QUIT <= last))) {
        *msg = MSG{};
        msg->message = WM_QUIT;
        msg->wParam = WPARAM(queue.quitCode);
        StampMessage(msg);
        if (remove)
            queue.quit = false;
        return true;
    }
    if (TakeInput(msg, filter, first, last, remove))
        return true;
    if (TakePaint(msg, filter, first, last))
        return true;
    return TakeTimer(msg, filter, first, last, remove);
}

}  // namespace

LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Peek(hwnd);
    return window ? Send(window, message, wParam, lParam) : 0;
}

// Accepts the filter window and its descendants; a message with no window fails any non-null
// filter. The range is inclusive, and 0, 0 means no range.
bool MatchesFilter(HWND hwnd, UINT message, HWND filter, UINT first, UINT last)
{
    if (filter && hwnd != filter && !IsChild(filter, hwnd))
        return false;
    if (first == 0 && last == 0)
        return true;
    return message >= first && message <= last;
}

// Takes the oldest match; messages passed over keep their place and order.
bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    auto& posted = TheQueue().posted;
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!MatchesFilter(it->hwnd, it->message, filter, first, last))
            continue;
        *msg = *it;
        // Erasing invalidates the iterator, which is harmless only because the function returns at
        // once.
        if (remove)
            posted.erase(it);
        return true;
    }
    return false;
}

void PostInternal(const MSG& msg)
{
    TheQueue().posted.push_back(msg);
}

void StampMessage(MSG* msg)
{
    msg->time = DeviceNow();
    msg->pt = StylusPoint();
}

void ResetQueue()
{
    TheQueue() = Queue{};
}

bool WorkPending()
{
    MSG msg;
    return Retrieve(&msg, nullptr, 0, 0, false);
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Raises quit again for the outer loop that must end. Without the return, this loop
            // would keep fetching the same WM_QUIT.
            PostQuitMessage(int(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace qev::user

using namespace qev::user;

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd == HWND_BROADCAST) {
        BroadcastSend(Msg, wParam, lParam);
        return 0;
    }
    Window* window = Find(hWnd);
    if (!window)
        return 0;
    return Send(window, Msg, wParam, lParam);
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    EnsureWindowSystem();
    if (hWnd == HWND_BROADCAST) {
        for (Window* top : Desktop().children)
            PostMessageW(top->hwnd, Msg, wParam, lParam);
        return TRUE;
    }
    // A null window is accepted: the message is queued, but DispatchMessageW returns 0 for it
    // unless it is a timer callback.
    if (hWnd && !Find(hWnd))
        return FALSE;
    if (qev::crt::Tracing(qev::crt::kTraceMsg)) [[unlikely]]
        TraceMessage(MsgEvent::Posted, hWnd, Msg, wParam, lParam);
    MSG msg{hWnd, Msg, wParam, lParam, 0, {}};
    // Time and stylus position are those of posting, not of retrieval.
    StampMessage(&msg);
    PostInternal(msg);
    return TRUE;
}

// The thread id is ignored, as there is a single queue.
BOOL PostThreadMessageW(DWORD, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    return PostMessageW(nullptr, Msg, wParam, lParam);
}

void PostQuitMessage(int nExitCode)
{
    Queue& queue = TheQueue();
    queue.quit = true;
    queue.quitCode = nExitCode;
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    EnsureWindowSystem();
    MSG msg;
    bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    if (!Retrieve(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, remove)) {
        // Input that arrived while the program was busy is there without a wait.
        PollInput();
        if (!Retrieve(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, remove))
            return FALSE;
    }
    // A peek without removal leaves GetMessagePos and GetMessageTime unchanged.
    if (wRemoveMsg & PM_REMOVE)
        TheQueue().last = msg;
    if (lpMsg)
        *lpMsg = msg;
    return TRUE;
}

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    EnsureWindowSystem();
    MSG msg;
    // A wake does not promise a message that passes the filter, so each wait is followed by
    // another peek.
    while (!PeekMessageW(&msg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE))
        WaitMessage();
    if (lpMsg)
        *lpMsg = msg;
    return msg.message != WM_QUIT;
}

BOOL WaitMessage()
{
    EnsureWindowSystem();
    if (WorkPending())
        return TRUE;
    // Reached only when nothing is pending, just before blocking.
    qev::registry::Idle();
    DWORD due = 0;
    bool hasDeadline = NextTimerDue(&due);
    WaitForInput(hasDeadline, due);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* lpMsg)
{
    if (!lpMsg)
        return 0;
    if (qev::crt::Tracing(qev::crt::kTraceMsg)) [[unlikely]]
        TraceMessage(MsgEvent::Dispatched, lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    // A WM_TIMER's lParam is called only when it is a procedure that SetTimer
    // registered; anything else posted in that place is dropped.
    if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
        if (IsTimerProc(lpMsg->lParam))
            reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, UINT_PTR(lpMsg->wParam), lpMsg->time);
        // A timer message with a procedure in lParam never reaches the window procedure.
        return 0;
    }
    if (!lpMsg->hwnd)
        return 0;
    Window* window = Find(lpMsg->hwnd);
    if (!window)
        return 0;
    if (lpMsg->message == WM_PAINT)
        window->beganPaint = false;
    LRESULT result = window->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
    // Passes the handle, since the procedure may have destroyed the window and left the pointer
    // dangling.
    if (lpMsg->message == WM_PAINT)
        AfterPaint(lpMsg->hwnd);
    return result;
}

DWORD GetMessagePos()
{
    const POINT& pt = TheQueue().last.pt;
    // Packs x low and y high: (10, 20) gives 0x0014000A.
    return DWORD(MAKELONG(SHORT(pt.x), SHORT(pt.y)));
}

LONG GetMessageTime()
{
    return LONG(TheQueue().last.time);
}
