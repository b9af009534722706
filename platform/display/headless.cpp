// The headless screen: the framebuffer stays in memory and the clock is
// virtual, moving only when the program waits, so timers fire in a fixed
// order at fixed times whatever the machine's speed.
#include "display/backend.h"

#include <poll.h>

#include "user/user.h"

namespace qev::display {

namespace {

DWORD virtualClock = 0;

class HeadlessBackend final : public Backend {
public:
    bool Headless() const override { return true; }
    DWORD Now() override { return virtualClock; }
    void Present() override {}
    bool WaitEvents(bool hasUntil, DWORD until) override
    {
        if (!hasUntil)
            return false;
        if (static_cast<int32_t>(until - virtualClock) > 0)
            virtualClock = until;
        return true;
    }
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

void AdvanceHeadlessClock(DWORD milliseconds)
{
    virtualClock += milliseconds;
}

}  // namespace qev::display
