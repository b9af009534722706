// The window manager as its neighbours see it: the display back ends feed
// it input and ask it what the screen shows; the shell and the controls
// ask it for the device's chrome. Internal to the platform.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include "gdi/gdi.h"

namespace qev::user {

// Starts the window system on first use (screen, display back end,
// classes), through the start that the device's lifecycle installed.
void EnsureWindowSystem();

// One event of the device's input hardware.
enum class InputKind { StylusDown, StylusMove, StylusUp, RightDown, RightUp, KeyDown, KeyUp, Char };
struct InputEvent {
    InputKind kind = InputKind::StylusDown;
    POINT point{};              // screen point of stylus events
    UINT key = 0;               // virtual key of key events
    WCHAR ch = 0;               // the character of Char events
    bool textFollows = false;   // KeyDown: the host's input method sends the character as a Char event
};
// Queues an event; the program sees it when it next reads its queue.
void PostInput(const InputEvent& event);
bool InputPending();

// The work area below the shell's navigation bar, which default-sized
// top-level windows fill.
RECT WorkArea();

// Top-level windows in z-order (topmost first); the device's own chrome
// (the navigation bar, the desktop) left out.
std::vector<HWND> ProgramWindows();
// Asks every visible top-level program window to close (WM_CLOSE), as the
// device does when nobody is left to use it.
void CloseProgramWindows();

// Whether any message, input, paint or due timer waits for the program.
bool WorkPending();
// The virtual-clock time of the next timer, if any.
bool NextTimerDue(DWORD* due);
// Dispatches everything that waits (posted messages, input, paints, due
// timers) without blocking; for tests and the device script.
void PumpPending();

// Carries out the raises other processes of the device asked for, and
// publishes the top-level windows for their lookups; never blocks.
void ServePeers();

// The part of a window (frame included) that shows on the screen.
gdi::Region VisibleRegionOf(HWND hwnd);

// Puts message boxes on the screen while someone can answer them there
// (Interactive), else leaves them to the headless form.
void UpdateScreenMessageBox();

// Draws what the screen shows beyond the windows (the wait cursor) into a
// copy of the framebuffer, for presenting and screenshots.
void ComposeOverlay(std::vector<std::uint32_t>& pixels, int width, int height);

// The host's clipboard behind the device's text, for a back end that has
// one: told of each text the device's clipboard takes, and asked, before
// the device reads its clipboard, for a text copied on the host since.
struct ClipboardHost {
    std::function<void(const std::u16string& text)> textChanged;
    std::function<bool(std::u16string* text)> newerText;
};
// Installs the host's clipboard until the window system stops.
void SetClipboardHost(ClipboardHost host);

}  // namespace qev::user
