// A fresh device for each test: its own device folder, runtime folder and
// language, and a recorder in place of the user who answers message boxes.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <qev/device.h>

namespace qev::test {

// UTF-16 text of a UTF-8 literal, and back, for assertions.
std::u16string U16(const std::string& utf8);
std::string U8(const std::u16string& utf16);
std::string U8(const WCHAR* utf16);

// A window's text, and the text of a dialog's item ("" when it has none),
// UTF-8.
std::string WindowText(HWND window);
std::string ItemText(HWND dialog, int id);

// A device script step that runs the command and fails the test when the
// command does not run.
std::function<void()> Do(const std::string& command);

// The message boxes shown while it is installed, answered from a queue of
// buttons (the box's default button once the queue is empty).
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void Answer(int button) { answers_.push_back(button); }
    const std::vector<device::MessageBoxRequest>& Boxes() const { return boxes_; }
    // "caption: text" of each box, UTF-8, trailing line ends removed.
    std::vector<std::string> Lines() const;
    void Clear() { boxes_.clear(); }

private:
    std::vector<device::MessageBoxRequest> boxes_;
    std::deque<int> answers_;
};

// Makes a temporary folder and removes it with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The device path of a host path: the same names under backslashes.
std::u16string DevicePath(const std::string& host);

// Writes a file with its folders, for fixtures laid out like the host's.
void WriteFile(const std::string& path, const std::string& contents);

// Base fixture: starts a device on a fresh folder in SetUp (English unless
// the test says otherwise) and stops it in TearDown.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { StartDevice("C"); }
    // Fails the test when steps of its device script never ran or a command
    // of it failed: the assertions in the rest were skipped.
    void TearDown() override;

    // Restarts the device on the same folders with another locale.
    void StartDevice(const std::string& locale);
    // Restarts the device on the same folders with other options (a
    // fixture /proc or /sys); the locale is "C" unless they name one.
    void StartDevice(device::Options options);
    const std::string& DeviceDir() const { return deviceDir_.Path(); }
    const std::string& RuntimeDir() const { return runtimeDir_.Path(); }

    TempDir deviceDir_;
    TempDir runtimeDir_;
    MessageBoxRecorder boxes_;
};

}  // namespace qev::test
