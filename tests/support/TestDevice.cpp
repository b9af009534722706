#include "TestDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <qev/script.h>

namespace qev::test {

// Through the device's own UTF-8 code page, which its tests pin byte by byte.
std::u16string U16(const std::string& utf8)
{
    // The conversion fails on a length of zero, so empty text never reaches it.
    if (utf8.empty())
        return std::u16string();
    // The first call only measures. With the size passed in, zeros inside the text are kept and no
    // closing zero is counted.
    int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::u16string out(length, u'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), length);
    return out;
}

std::string U8(const std::u16string& utf16)
{
    if (utf16.empty())
        return std::string();
    int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), nullptr, 0, nullptr,
                                     nullptr);
    std::string out(length, '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), out.data(), length, nullptr,
                        nullptr);
    return out;
}

std::string U8(const WCHAR* utf16)
{
    return utf16 ? U8(std::u16string(utf16)) : std::string();
}

std::string WindowText(HWND window)
{
    // The length leaves out the closing zero, which needs one more character; the resize then cuts
    // it off again.
    std::u16string text(size_t(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return U8(text);
}

std::string ItemText(HWND dialog, int id)
{
    return WindowText(GetDlgItem(dialog, id));
}

std::function<void()> Do(const std::string& command)
{
    // The command is captured by copy because the step may run after the caller's string is gone.
    return [command] {
        std::string error;
        EXPECT_TRUE(device::RunCommand(command, &error)) << command << ": " << error;
    };
}

MessageBoxRecorder::MessageBoxRecorder()
{
    // The handler keeps a pointer to this recorder, so the destructor has to take it out again.
    device::SetMessageBoxHandler([this](const device::MessageBoxRequest& box) {
        boxes_.push_back(box);
        if (!answers_.empty()) {
            int answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        UINT kind = box.type & MB_TYPEMASK;
        // A yes/no box with MB_DEFBUTTON2 is answered IDNO, one without it IDYES.
        bool second = (box.type & MB_DEFMASK) == MB_DEFBUTTON2;
        switch (kind) {
        case MB_YESNO: return second ? IDNO : IDYES;
        case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
        default: return IDOK;
        }
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    device::SetMessageBoxHandler({});
}

std::vector<std::string> MessageBoxRecorder::Lines() const
{
    std::vector<std::string> lines;
    for (const auto& box : boxes_) {
        std::u16string text = box.text;
        while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r'))
            text.pop_back();
        lines.push_back(U8(box.caption) + ": " + U8(text));
    }
    return lines;
}

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qev-test-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern is the folder's real name only after the
    // call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // Taking an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::u16string DevicePath(const std::string& host)
{
    std::u16string path = U16(host);
    for (char16_t& c : path) {
        if (c == u'/')
            c = u'\\';
    }
    return path;
}

void WriteFile(const std::string& path, const std::string& contents)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the contents are written out
    // before the function returns.
    std::ofstream(path, std::ios::binary) << contents;
}

void DeviceTest::TearDown()
{
    for (const std::string& step : device::TakeUnrunScriptSteps())
        ADD_FAILURE() << "the device script never ran " << step;
    if (device::ScriptStatus() != 0)
        ADD_FAILURE() << "the device script failed and skipped the rest: " << device::ScriptError();
    device::Stop();
}

void DeviceTest::StartDevice(const std::string& locale)
{
    device::Options options;
    options.locale = locale;
    StartDevice(options);
}

void DeviceTest::StartDevice(device::Options options)
{
    // Folders named in the caller's options are overwritten here; the other options pass through,
    // with only an empty locale replaced.
    options.deviceDir = deviceDir_.Path();
    options.runtimeDir = runtimeDir_.Path();
    if (options.locale.empty())
        options.locale = "C";
    // Tests draw on the headless screen and its virtual clock, also on a
    // developer's desktop.
    setenv("QEV_DEVICE_DISPLAY", "headless", 1);
    device::Start(options);
}

}  // namespace qev::test
