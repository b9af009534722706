// The value editors on the headless device: the program's start with the
// editors' templates, and the user's steps as a script that runs while an
// editor is open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <windows.h>

#include <TestDevice.h>
#include <qev/script.h>

#include "framework/FDialog.h"

namespace qev::test {

class EditorTest : public DeviceTest {
protected:
    void SetUp() override;

    // Restarts the program's side in the language.
    void StartProgram(bool japanese);

    // Makes the editor the one the steps act on, with a script of no steps.
    void Begin(FDialog* editor);

    // Steps for the editor that runs next, one per wait for input: a
    // device command, or text that replaces the data edit's as typed ("\n"
    // pressing Return), or a check of what the data edit shows.
    void Command(const std::string& command);
    void Type(const std::string& text);
    void ExpectData(const std::string& text);
    // The data edit's text, read at this step into *text.
    void ReadData(std::u16string* text);
    // Runs a step of its own.
    void Step(std::function<void()> step);

    // The dialog the steps act on; set before the editor runs.
    FDialog* dialog_ = nullptr;
};

// The data edit's text of an open editor.
std::u16string DataText(HWND dialog);

// Bytes from a list of numbers, and as "01 02 ..." for messages.
std::vector<BYTE> Bytes(std::initializer_list<int> values);
std::string Hex(const std::vector<BYTE>& bytes);

}  // namespace qev::test
