// Stands in for a first copy of qev that shows its main window: holds the
// program's mutex, shows a window of the program's class with another
// window over it, says "ready" on standard output, and once its window is
// brought to the front says "front" and ends.
#include <cstdio>

#include <unistd.h>

#include <windows.h>
#include <qev/device.h>

namespace {

const WCHAR kProgramClass[] = u"Qevlorn";
const WCHAR kCoverClass[] = u"Cover";
// A test that went wrong may never bring the window to the front.
constexpr unsigned kGiveUpSeconds = 90;
bool watching = false;  // activations before "ready" are the window's own start

void Say(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

LRESULT CALLBACK ProgramWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && watching) {
        Say("front");
        PostQuitMessage(0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND ShowTopLevel(HINSTANCE instance, const WCHAR* className, WNDPROC procedure)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, className, className, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

}  // namespace

int main()
{
    alarm(kGiveUpSeconds);
    qev::device::Start();
    CreateMutexW(nullptr, FALSE, kProgramClass);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    ShowTopLevel(instance, kProgramClass, ProgramWindowProc);
    HWND cover = ShowTopLevel(instance, kCoverClass, DefWindowProcW);
    SetForegroundWindow(cover);
    watching = true;
    Say("ready");

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    qev::device::Stop();
    return static_cast<int>(message.wParam);
}
