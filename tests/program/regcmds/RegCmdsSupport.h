// The Import and Export commands on a fresh headless device: the program
// started with the key tree in a window of its own as the main window,
// My Documents in the device folder where the file dialogs start, and the
// user's steps as a script that runs while the commands' dialogs are open.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <TestDevice.h>

#include "PaneHost.h"

namespace qev::test {

// The file dialog's Name box and Type button.
constexpr int kNameBox = 1152;
constexpr int kTypeButton = 1136;

class RegCmdsTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts device and program in the language, with a fresh key tree.
    void StartProgram(bool japanese);

    // The refresh the main window does after an import: the tree rebuilt
    // and the list emptied; each one is counted.
    std::function<void()> Refresh();

    // Selects the key item at the end of the labels (none: the device item).
    void Select(const std::vector<std::string>& labels);

    // The next step of the script: a device command, or checks in C++.
    static void Then(const std::string& command);
    static void Then(std::function<void()> check);
    // Reads what the active dialog shows: its title, and the text of the
    // control with the id.
    static void ReadTitle(std::string* title);
    static void ReadItem(int id, std::string* text);

    // Host and device paths in My Documents.
    std::string Docs(const std::string& name) const { return docs_ + "/" + name; }
    std::u16string DocsPath(const std::string& name) const { return DevicePath(Docs(name)); }

    std::unique_ptr<PaneHost> host_;
    int refreshes_ = 0;
    std::string docs_;
};

}  // namespace qev::test
