// The device script from C++: what QEV_DEVICE_SCRIPT feeds the device, for
// tests that drive a program in-process, and the headless screen's clock.
// Program code never includes this header.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

namespace qev::device {

// Replaces the device script with the given commands (the same text a
// QEV_DEVICE_SCRIPT file holds); they run one per wait for input, as the
// program next waits. A failed command ends the script with status 3.
void SetScript(const std::string& commands);
// Adds a C++ step to the end of the script: it runs when its turn comes,
// like a command (for assertions in the middle of a run).
void AddScriptStep(std::function<void()> step);
// 0 while the script runs or after it ran out; 3 after a failed command.
int ScriptStatus();
// What went wrong with the failed command, empty otherwise.
std::string ScriptError();
// The commands and steps that never ran, as "line N: text": those still
// waiting and those a later SetScript replaced. A test whose dialog never
// opened finds its steps here.
std::vector<std::string> UnrunScriptSteps();
// The same, after which they are dropped: a test that expects steps not
// to run (a dialog that must not open) takes them and checks them.
std::vector<std::string> TakeUnrunScriptSteps();

// Runs one script command at once (its input goes to the queue); false
// with the reason in *error when it fails.
bool RunCommand(const std::string& command, std::string* error = nullptr);

// Dispatches every message, input event, paint and due timer that waits,
// without waiting; a quit message stays queued.
void PumpMessages();

// The device clock in milliseconds; on the headless screen it moves only
// through AdvanceClock, `wait` commands and the program's own waits.
DWORD Clock();
void AdvanceClock(DWORD milliseconds);

// The window tree as the `windows` command writes it, and the screen as
// `shot` writes it.
std::string WindowTreeJson();
bool SaveScreenshot(const std::string& path);

}  // namespace qev::device
