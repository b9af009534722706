// Timers on the device clock. A due timer yields one WM_TIMER when nothing
// else waits and is then due again one interval later, so a slow program
// gets one message per timer, not a backlog.
#include <algorithm>

#include "user/assembly.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr UINT kMinimumInterval = 10;     // USER_TIMER_MINIMUM
constexpr UINT_PTR kFirstThreadTimer = 0x7FFF;

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT interval;
    DWORD due;
    TIMERPROC proc;
    unsigned long serial;  // creation order, for timers due at the same time
};

struct Timers {
    std::vector<Timer> list;
    unsigned long serial = 0;
    UINT_PTR nextThreadId = kFirstThreadTimer;
};

Timers& State()
{
    static Timers& timers = *new Timers;
    return timers;
}

// Clock values wrap after 49 days; compare as a signed distance.
bool IsDue(DWORD due, DWORD now)
{
    // With due 0xFFFFFFF0 and now 0x10 the difference is 0x20, so the timer is due, where a plain
    // now >= due would say no. This holds while the two times are less than 2^31 ms, about 24
    // days, apart.
    return static_cast<int32_t>(now - due) >= 0;
}

}  // namespace

bool TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove)
{
    DWORD now = DeviceNow();
    Timer* best = nullptr;
    for (Timer& timer : State().list) {
        if (!IsDue(timer.due, now) || !MatchesFilter(timer.hwnd, WM_TIMER, filter, first, last))
            continue;
        // The timer that has been due longest wins; on a tie the lower serial does, so the one
        // created first goes first.
        if (!best || static_cast<int32_t>(timer.due - best->due) < 0 ||
            (timer.due == best->due && timer.serial < best->serial))
            best = &timer;
    }
    if (!best)
        return false;
    *msg = MSG{best->hwnd, WM_TIMER, WPARAM(best->id), reinterpret_cast<LPARAM>(best->proc), 0, {}};
    StampMessage(msg);
    // A peek leaves the timer due, so it is found again. Taking it counts the interval from now,
    // not from the old due time: interval 100, due at 1000 and taken at 1350, it is next due at
    // 1450, and the missed turns are dropped.
    if (remove)
        best->due = now + best->interval;
    return true;
}

// With no timers it returns false and leaves *due alone. A time already past is given as now, so a
// wait worked out as *due minus now cannot wrap to a huge value.
bool NextTimerDue(DWORD* due)
{
    const auto& list = State().list;
    if (list.empty())
        return false;
    DWORD now = DeviceNow();
    DWORD soonest = list.front().due;
    for (const Timer& timer : list) {
        if (static_cast<int32_t>(timer.due - soonest) < 0)
            soonest = timer.due;
    }
    *due = IsDue(soonest, now) ? now : soonest;
    return true;
}

void KillWindowTimers(HWND hwnd)
{
    auto& list = State().list;
    list.erase(std::remove_if(list.begin(), list.end(), [hwnd](const Timer& t) { return t.hwnd == hwnd; }),
               list.end());
}

bool IsTimerProc(LPARAM proc)
{
    // Timers set without a callback hold a null proc, so a zero would match them if it got past
    // here.
    if (!proc)
        return false;
    const auto& list = State().list;
    return std::any_of(list.begin(), list.end(),
                       [proc](const Timer& t) { return reinterpret_cast<LPARAM>(t.proc) == proc; });
}

}  // namespace qev::user

using namespace qev::user;

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc)
{
    EnsureWindowSystem();
    // A null window is allowed and makes a thread timer; a handle that names no live window is
    // refused.
    if (hWnd && !Find(hWnd))
        return 0;
    Timers& timers = State();
    UINT interval = std::max(uElapse, kMinimumInterval);
    DWORD due = DeviceNow() + interval;
    // The caller's id is ignored and a fresh one taken, so a new thread timer does not replace an
    // earlier one.
    if (!hWnd)
        nIDEvent = timers.nextThreadId++;
    for (Timer& timer : timers.list) {
        // The same window and id restart the timer in place; it keeps its serial, and so its rank
        // among timers due together.
        if (timer.hwnd == hWnd && timer.id == nIDEvent) {
            timer.interval = interval;
            timer.due = due;
            timer.proc = lpTimerFunc;
            return hWnd ? 1 : nIDEvent;
        }
    }
    timers.list.push_back(Timer{hWnd, nIDEvent, interval, due, lpTimerFunc, timers.serial++});
    return hWnd ? (nIDEvent ? nIDEvent : 1) : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent)
{
    auto& list = State().list;
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
    if (it == list.end())
        return FALSE;
    // WM_TIMER is made from this list in TakeTimer, so once the entry is gone no more messages are
    // made for it.
    list.erase(it);
    return TRUE;
}

namespace qev::user {

void ResetTimers()
{
    // Besides emptying the list, this starts the serials and the thread timer ids from their first
    // values again.
    State() = Timers{};
}

}  // namespace qev::user
