// The main window on a fresh headless device, made the way the user
// interface makes it: the program's resources registered as the entry
// point registers them, the view settings at their defaults and read, the
// window created, shown and laid out.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include <TestDevice.h>

#include "mainframe/FMainFrame.h"

namespace qev::test {

// What of the program's resources a test leaves out.
struct ProgramResources {
    bool accelerators = true;
    bool icons = true;
};

// The start of the program as the entry point makes it, in the language.
void StartMainProgram(bool japanese, ProgramResources resources = {});

// A fresh device of the default screen with the program started in English.
class FrameTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Restarts the device on the same folders with a screen of its own
    // ("320x240"; empty for the default) and the language.
    void RestartDevice(const std::string& screen, bool japanese = false);
    // The frame made and shown as the user interface makes it, messages
    // pumped; false when its window could not be made.
    bool OpenFrame();
    // Destroys the window and then the object, which stores the settings.
    void CloseFrame();

    FMainFrame& Frame() { return *frame_; }
    HWND Window() const { return frame_->Handle(); }
    HWND Tree() const { return frame_->KeyTree().Handle(); }
    HWND List() const { return frame_->ValueList().Handle(); }
    std::string StatusText() const;
    // The pane area as the layout computes it.
    RECT PaneArea() const;

    // The resources the program starts with; a fixture may leave some out
    // in its constructor (a resource once registered stays for the process).
    ProgramResources resources_;
    std::unique_ptr<FMainFrame> frame_;
};

// Runs one device script command and dispatches what it caused.
void Drive(const std::string& command);

// Opens the keys down to the last label as the stylus would, brings its
// item into view and taps it (the device item for no labels); the item.
HTREEITEM TapKey(HWND tree, const std::vector<std::string>& labels);
// Makes exactly these rows of the list selected.
void SelectRows(HWND list, std::initializer_list<int> rows);

// One thing the user does, or a check, while the program waits for input.
using Step = std::function<void()>;
// Tap-and-hold at a screen point ("X Y"), as steps: the stylus held still
// past the shell's hold time while the control follows it, then lifted.
std::vector<Step> Hold(const std::string& point);
// The screen point at the centre of a list row's label or a tree item's.
std::string RowPoint(HWND list, int row);
std::string ItemPoint(HWND tree, HTREEITEM item);
// Runs the program's own message loop (dialogs, accelerators, dispatch)
// over the frame, one step per wait for input, and ends it after the last.
void RunSteps(FMainFrame& frame, const std::vector<std::vector<Step>>& steps);
// The open popup menu's command entries: whether each is enabled.
std::map<UINT, bool> PopupEntries();
// A screen point inside a window, by client coordinates.
std::string ScreenPoint(HWND window, int x, int y);
// A window's rectangle in its parent's client coordinates.
RECT PlaceInParent(HWND window);
// The view settings as the registry holds them: -1 for a missing value,
// -2 for one that is not a 4-byte REG_DWORD.
long long StoredSetting(const WCHAR* name);
void StoreSetting(const WCHAR* name, DWORD value);

}  // namespace qev::test
