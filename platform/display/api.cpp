// The device script and clock as tests drive them from C++.
#include <qev/script.h>

#include "display/backend.h"
#include "display/display.h"
#include "display/script.h"
#include "user/user.h"

namespace qev::display {
// Both work on the one script that display.cpp keeps. The two functions below that hand it new
// commands or steps call RestartScriptEnd afterwards: it forgets that the end was handled and
// which windows were asked to close, so when the script runs out again, they are asked again.
Script& CurrentScript();
void RestartScriptEnd();
}  // namespace qev::display

namespace qev::device {

void SetScript(const std::string& commands)
{
    user::EnsureWindowSystem();
    display::CurrentScript().Load(commands, false);
    display::RestartScriptEnd();
}

void AddScriptStep(std::function<void()> step)
{
    user::EnsureWindowSystem();
    display::CurrentScript().AddStep(std::move(step));
    display::RestartScriptEnd();
}

// Reads the script as it stands, without starting the window system first.
int ScriptStatus()
{
    return display::CurrentScript().Status();
}

std::string ScriptError()
{
    return display::CurrentScript().Error();
}

std::vector<std::string> UnrunScriptSteps()
{
    return display::CurrentScript().Unrun();
}

std::vector<std::string> TakeUnrunScriptSteps()
{
    return display::CurrentScript().TakeUnrun();
}

bool RunCommand(const std::string& command, std::string* error)
{
    user::EnsureWindowSystem();
    return display::CurrentScript().RunNow(command, error);
}

void PumpMessages()
{
    user::EnsureWindowSystem();
    user::PumpPending();
}

DWORD Clock()
{
    user::EnsureWindowSystem();
    return display::Now();
}

// Adds to the virtual clock and runs no script step itself. On an SDL screen the clock is real, so
// the call changes nothing.
void AdvanceClock(DWORD milliseconds)
{
    user::EnsureWindowSystem();
    if (display::Headless())
        display::AdvanceHeadlessClock(milliseconds);
}

std::string WindowTreeJson()
{
    user::EnsureWindowSystem();
    return display::WindowTree();
}

bool SaveScreenshot(const std::string& path)
{
    user::EnsureWindowSystem();
    return display::WriteScreenshot(path);
}

}  // namespace qev::device
