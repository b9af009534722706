// Operations the window manager's files share: sending, the queue's
// sources (input, paint, timers), focus bookkeeping and invalidation.
// Internal to platform/user.
#pragma once

#include <windows.h>

#include "user/trace.h"
#include "user/window.h"

namespace qev::user {

// Calls a window's procedure.
inline LRESULT Send(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (crt::Tracing(crt::kTraceMsg)) [[unlikely]]
        TraceMessage(MsgEvent::Sent, window->hwnd, message, wParam, lParam);
    return window->proc(window->hwnd, message, wParam, lParam);
}
// Sends to a window that may be gone by now (re-checked through its handle).
LRESULT SendTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The queue's sources, in the order GetMessageW asks them.
bool TakePosted(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
bool TakeInput(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
bool TakePaint(MSG* msg, HWND filter, UINT first, UINT last);
bool TakeTimer(MSG* msg, HWND filter, UINT first, UINT last, bool remove);
bool MatchesFilter(HWND hwnd, UINT message, HWND filter, UINT first, UINT last);
void PostInternal(const MSG& msg);
void StampMessage(MSG* msg);  // time and stylus position of the message
void ResetQueue();
void ResetInput();
void KillWindowTimers(HWND hwnd);
// Whether a live timer of this thread calls the procedure, so that a
// WM_TIMER's lParam can be trusted as a callback.
bool IsTimerProc(LPARAM proc);

// Painting.
gdi::Region VisibleRegion(const Window& window, bool clientOnly);
void Invalidate(Window* window, const RECT* clientRect, bool erase, bool withChildren);
void InvalidateAll(Window* window);  // client, frame and children
// The screen under rect was uncovered: everything there repaints.
void ExposeScreen(const RECT& rect);
bool NeedsPaint(const Window& window);
void AfterPaint(HWND hwnd);

// Focus, activation and capture when a window hides or goes away.
void ForgetWindow(Window* window);
void ActivateWindow(Window* window, bool byClick);
// Whether a top-level window is owned by another, directly or through the
// owners of its owner.
bool OwnedBy(const Window* window, const Window* owner);
// The window a top-level window's user last worked in: the last active of
// the popups it owns that can still be active, else the window itself.
Window* LastActivePopup(Window* owner);
Window* ActiveWindow();
Window* FocusWindow();
Window* CaptureWindow();
void ResetFocus();

// Changes position, size, z-order and visibility with WM_WINDOWPOS* and
// WM_SIZE/WM_MOVE, as SetWindowPos does.
bool SetPosition(Window* window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
// Recomputes the client rectangle through WM_NCCALCSIZE.
void CalcClient(Window* window);

// The scroll bars of WS_VSCROLL / WS_HSCROLL windows, kept by the default
// window procedure: their room in WM_NCCALCSIZE, their drawing after the
// frame in WM_NCPAINT, their hit codes, and a stylus press on one (a modal
// loop until the stylus lifts). ForgetScrollBars drops a window's bars.
void ReserveScrollBars(const Window& window, RECT* client);
void PaintScrollBars(const Window& window);
LRESULT ScrollBarHit(const Window& window, POINT screen);
void PressScrollBar(Window* window, LRESULT hit, POINT screen);
void ForgetScrollBars(HWND hwnd);
// The bar of a ScrollBar control (SB_CTL), kept with the same state,
// drawing and stylus: its range, page and position, its drawing over the
// client area on a track brush, a stylus press at a screen point, and
// the arrows SBM_ENABLE_ARROWS turns off.
int SetBarInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
BOOL GetBarInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
void PaintControlBar(const Window& window, HDC dc, HBRUSH track);
void PressControlBar(Window* window, POINT screen);
void EnableControlArrows(HWND hwnd, UINT arrows);

// Window procedures and lookups shared by the API files.
WNDPROC ResolveProc(WNDPROC proc);  // a procedure token back to the procedure
HWND FindLocalWindow(const WCHAR* className, const WCHAR* title);
LRESULT CALLBACK DesktopProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
POINT StylusPoint();  // where the stylus last was, screen coordinates
void ResetTimers();

// Windows of the user's other device processes.
bool IsRemoteWindow(HWND hwnd);
HWND FindRemoteWindow(const WCHAR* className, const WCHAR* title);
// Brings another process's window to the front, or the last active popup
// it owns.
bool ForegroundRemoteWindow(HWND hwnd, bool lastActivePopup);
void StopPeerChannel();
// Tells the thread that answers other processes which top-level windows
// there are; called whenever they may have changed.
void PublishWindows();

// The clipboard forgets a window that goes (its promised formats rendered
// first when it owns the clipboard), and empties when the device stops.
void ClipboardWindowGone(HWND hwnd);
void ResetClipboard();

// The shell's chrome and the screen message box.
void InitShell();
void NavBarChanged();
void InitScreenMessageBox();

}  // namespace qev::user
