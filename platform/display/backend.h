// The two display back ends behind one interface. Internal to
// platform/display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

namespace qev::display {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool Headless() const = 0;
    virtual DWORD Now() = 0;
    // Shows the screen's pixels when they changed since the last time.
    virtual void Present() = 0;
    // Waits for input until the clock reaches `until` (forever when
    // !hasUntil); false when no input can ever come.
    virtual bool WaitEvents(bool hasUntil, DWORD until) = 0;
    // Takes the input that arrived and shows the screen, without waiting.
    virtual void Poll() {}
    // Lets time pass without input (a script's `wait` on SDL, the clock on
    // the headless screen).
    virtual void Raise() {}
};

std::unique_ptr<Backend> MakeHeadlessBackend();
// nullptr with the reason in *error when no window can be opened.
std::unique_ptr<Backend> MakeSdlBackend(std::string* error);

// The screen as it is shown: the framebuffer with the overlay (the wait
// cursor) drawn on a copy.
void ComposeScreen(std::vector<std::uint32_t>& pixels, int* width, int* height);

// The headless clock, for tests.
void AdvanceHeadlessClock(DWORD milliseconds);

}  // namespace qev::display
