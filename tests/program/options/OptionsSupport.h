// The Options sheet on the headless device: the program's start with the
// sheet's page and icons, and the association as lines of text.
#pragma once

#include <functional>
#include <string>

#include <TestDevice.h>

#include "RegTree.h"

namespace qev::test {

class OptionsTest : public DeviceTest {
protected:
    void SetUp() override;

    // Restarts the device and the program's side in the language, with the
    // host's /proc or a fixture laid out like it.
    void StartProgram(bool japanese, const std::string& procDir = "");

    // Runs the Options command over the owner: the first step once the
    // sheet shows, then the script's commands one per wait for input; the
    // sheet's result.
    INT_PTR RunOptions(HWND owner, const std::string& script, std::function<void()> first = {});
};

// The keys ".reg" and "regfile" under HKEY_CLASSES_ROOT with everything
// below them as RegTree lines, each path starting at HKEY_CLASSES_ROOT.
Lines AssociationKeys();

// The four entries the association writes for the program path, in the
// same lines; the command's path quoted when it holds a space.
Lines AssociationFor(const std::string& programPath);

// The running program's path as the platform reports it, UTF-8.
std::string ProgramPath();

}  // namespace qev::test
