// Choosing the display back end, the device clock, and what happens when
// the program waits for input: the device script's next command, then the
// back end's own wait. When a headless script has run out (or there never
// was one) the device asks the program's windows to close, one level of
// modality at a time, so the program ends on its own path.
#include "display/display.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include <qev/device.h>

#include "display/backend.h"
#include "display/script.h"
#include "system/system.h"
#include "user/user.h"

namespace qev::display {

namespace {

constexpr int kScriptFailed = 3;
constexpr DWORD kGiveUpAfter = 10 * 60 * 1000;  // virtual time the program may keep running after the end

struct DisplayState {
    std::unique_ptr<Backend> backend;
    Script script;
    bool ended = false;           // the end of the script was handled
    DWORD endedAt = 0;
    std::set<HWND> askedToClose;
    bool announced = false;
};

DisplayState& State()
{
    static DisplayState& state = *new DisplayState;
    return state;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::unique_ptr<Backend> ChooseBackend()
{
    std::string forced = Environment("QEV_DEVICE_DISPLAY");
    bool wantSdl = forced == "sdl" ||
                   (forced.empty() && (!Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty()));
    if (!forced.empty() && forced != "sdl" && forced != "headless")
        std::fprintf(stderr, "qev device: QEV_DEVICE_DISPLAY=%s is neither sdl nor headless; using headless\n",
                     forced.c_str());
    if (!wantSdl)
        return MakeHeadlessBackend();
    std::string error;
    if (auto sdl = MakeSdlBackend(&error))
        return sdl;
    std::fprintf(stderr, "qev device: cannot open a window for the device screen: %s\n", error.c_str());
    if (forced == "sdl") {
        std::fprintf(stderr, "qev device: check DISPLAY, or run with QEV_DEVICE_DISPLAY=headless\n");
        std::exit(1);
    }
    std::fprintf(stderr, "qev device: going on without a screen (headless)\n");
    return MakeHeadlessBackend();
}

void LoadScriptFile()
{
    std::string path = Environment("QEV_DEVICE_SCRIPT");
    if (path.empty())
        return;
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "qev device: cannot read the device script %s\n", path.c_str());
        std::exit(kScriptFailed);
    }
    std::stringstream text;
    text << file.rdbuf();
    State().script.Load(text.str(), true);
}

[[noreturn]] void NothingCanHappen()
{
    std::fprintf(stderr,
                 "qev device: the program waits for input that cannot come (no display, no script left, "
                 "its windows asked to close); ending it with status %d\n",
                 kScriptFailed);
    std::fflush(stderr);
    system::StopDevice();
    std::exit(kScriptFailed);
}

// Posts WM_CLOSE to the visible, enabled program windows not yet asked;
// a disabled owner is asked once its modal box is gone.
bool AskWindowsToClose()
{
    bool asked = false;
    for (HWND hwnd : user::ProgramWindows()) {
        if (!IsWindowVisible(hwnd) || !IsWindowEnabled(hwnd) || State().askedToClose.count(hwnd))
            continue;
        State().askedToClose.insert(hwnd);
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
        asked = true;
    }
    return asked;
}

void HandleEnd()
{
    DisplayState& state = State();
    if (!state.ended) {
        state.ended = true;
        state.endedAt = Now();
        user::UpdateScreenMessageBox();
    }
}

}  // namespace

void Start()
{
    DisplayState& state = State();
    if (state.backend)
        return;
    state.backend = ChooseBackend();
    system::SetClock([] { return Now(); });
    LoadScriptFile();
}

void Stop()
{
    DisplayState& state = State();
    state.backend.reset();
    state.script.Clear();
    state.ended = false;
    state.askedToClose.clear();
    system::SetClock({});
}

bool Headless()
{
    return !State().backend || State().backend->Headless();
}

DWORD Now()
{
    return State().backend ? State().backend->Now() : 0;
}

bool Interactive()
{
    return State().backend && (!State().backend->Headless() || State().script.Active());
}

void BringToFront()
{
    if (State().backend)
        State().backend->Raise();
}

void ProgramWindowShown()
{
    DisplayState& state = State();
    if (!Headless() || state.script.Active() || state.announced)
        return;
    state.announced = true;
    std::fprintf(stderr,
                 "qev device: there is no screen to show the program's windows on; run it on a display "
                 "(DISPLAY), under xvfb-run, or with a device script (QEV_DEVICE_SCRIPT=FILE)\n");
}

void Wait(bool hasDeadline, DWORD deadline)
{
    DisplayState& state = State();
    user::ServePeers();
    state.backend->Present();
    bool waiting = false;
    DWORD until = 0;
    if (state.script.Active()) {
        if (state.script.Step(Now(), &waiting, &until))
            return;
    }
    if (!state.script.Active()) {
        HandleEnd();
        if (state.backend->Headless()) {
            if (AskWindowsToClose())
                return;
            if (static_cast<int32_t>(Now() - state.endedAt) > static_cast<int32_t>(kGiveUpAfter))
                NothingCanHappen();
        }
    }
    if (waiting && (!hasDeadline || static_cast<int32_t>(until - deadline) < 0)) {
        hasDeadline = true;
        deadline = until;
    }
    if (!state.backend->WaitEvents(hasDeadline, deadline))
        NothingCanHappen();
}

void Poll()
{
    if (State().backend)
        State().backend->Poll();
}

Script& CurrentScript()
{
    return State().script;
}

void RestartScriptEnd()
{
    State().ended = false;
    State().askedToClose.clear();
    user::UpdateScreenMessageBox();
}

}  // namespace qev::display
