// Tap-and-hold: after a stylus press, SHRecognizeGesture follows the
// stylus until it is lifted, moved away, or held still for the hold time.
// Messages that arrive meanwhile are dispatched; the stylus messages that
// end the gesture stay queued for the control.
#include <cstdlib>

#include <aygshell.h>

#include "shell/shell.h"

namespace {

constexpr UINT kHoldTime = 500;         // ms the stylus must stay down and still
constexpr UINT_PTR kHoldTimer = 0xFEED;  // the timer of the wait, on the client window

enum class Outcome { Waiting, Held, Ended };

Outcome Follow(HWND client, POINT downScreen)
{
    MSG msg;
    if (PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE)) {
        if (msg.message != WM_MOUSEMOVE)
            return Outcome::Ended;
        int slopX = GetSystemMetrics(SM_CXDRAG), slopY = GetSystemMetrics(SM_CYDRAG);
        if (std::abs(msg.pt.x - downScreen.x) > slopX || std::abs(msg.pt.y - downScreen.y) > slopY)
            return Outcome::Ended;
        PeekMessageW(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
        return Outcome::Waiting;
    }
    if (PeekMessageW(&msg, client, WM_TIMER, WM_TIMER, PM_NOREMOVE) && msg.wParam == kHoldTimer) {
        PeekMessageW(&msg, client, WM_TIMER, WM_TIMER, PM_REMOVE);
        return Outcome::Held;
    }
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT || (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST))
            return Outcome::Ended;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageW(&msg);
        return Outcome::Waiting;
    }
    WaitMessage();
    return Outcome::Waiting;
}

}  // namespace

DWORD SHRecognizeGesture(SHRGINFO* shrg)
{
    if (!shrg || shrg->cbSize < sizeof(SHRGINFO) || !IsWindow(shrg->hwndClient)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (GetAsyncKeyState(VK_LBUTTON) >= 0)
        return 0;
    HWND client = shrg->hwndClient;
    POINT down = shrg->ptDown;
    ClientToScreen(client, &down);
    SetTimer(client, kHoldTimer, kHoldTime, nullptr);
    Outcome outcome = Outcome::Waiting;
    while (outcome == Outcome::Waiting && IsWindow(client))
        outcome = Follow(client, down);
    if (IsWindow(client))
        KillTimer(client, kHoldTimer);
    if (outcome != Outcome::Held)
        return 0;
    if (shrg->dwFlags & SHRG_NOTIFYPARENT) {
        NMRGINFO info{};
        info.hdr.hwndFrom = client;
        info.hdr.idFrom = UINT_PTR(GetDlgCtrlID(client));
        info.hdr.code = GN_CONTEXTMENU;
        info.ptAction = down;
        if (HWND parent = GetParent(client))
            SendMessageW(parent, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    }
    return GN_CONTEXTMENU;
}
