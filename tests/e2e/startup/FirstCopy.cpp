// Stands in for a first copy of qev that shows its main window: holds the
// program's mutex, shows a window of the program's class with another
// window over it, says "ready" on standard output, and once its window is
// brought to the front says "front" and ends. Started with "box", the
// window is disabled under a box it owns, as under a message box; once the
// box is brought to the front with the window right below it, it says
// "box" and ends.
#include <cstdio>
#include <string>

#include <unistd.h>

#include <windows.h>
#include <qev/device.h>

namespace {

const WCHAR kProgramClass[] = u"Qevlorn";
const WCHAR kCoverClass[] = u"Cover";
const WCHAR kBoxClass[] = u"Box";
// A test that went wrong may never bring the window to the front.
constexpr unsigned kGiveUpSeconds = 90;
bool watching = false;  // activations before "ready" are the window's own start
HWND mainWindow = nullptr;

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

LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && watching) {
        Say(GetWindow(window, GW_HWNDNEXT) == mainWindow ? "box" : "box, but not over the window");
        PostQuitMessage(0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND ShowTopLevel(HINSTANCE instance, const WCHAR* className, WNDPROC procedure, HWND owner = nullptr)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, className, className, WS_VISIBLE | (owner ? WS_POPUP : 0), CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

}  // namespace

int main(int argc, char** argv)
{
    alarm(kGiveUpSeconds);
    qev::device::Start();
    CreateMutexW(nullptr, FALSE, kProgramClass);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    mainWindow = ShowTopLevel(instance, kProgramClass, ProgramWindowProc);
    if (argc > 1 && std::string(argv[1]) == "box") {
        ShowTopLevel(instance, kBoxClass, BoxProc, mainWindow);
        EnableWindow(mainWindow, FALSE);
    }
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
