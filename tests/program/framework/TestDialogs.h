// A dialog template pair for the framework's tests, laid out like the
// value editors: a label, an edit, two command buttons, a fault button and
// the input-panel preference control.
#pragma once

#include <windows.h>

namespace qev::test {

constexpr WORD kTestEdit = 100;
constexpr WORD kCommand20 = 20;
constexpr WORD kCommand21 = 21;
constexpr WORD kFaultButton = 30;

// Registers "DlgTest_E" and "DlgTest_J" and the program's menu bar and
// bitmap resources for the module.
void RegisterTestDialogs(HINSTANCE instance);

// The headless screen at its default size and resolution, with no script
// file: the device the program's tests drive in-process.
void UseHeadlessScreen();

// Whether the device's language is Japanese, for the demos and fixtures
// that take the device's language for the program's.
bool DeviceIsJapanese();

// The program's start as the tests make it: the instance, language and
// resolution, these resources and the shell's extra controls.
void StartTestProgram(bool japanese);

}  // namespace qev::test
