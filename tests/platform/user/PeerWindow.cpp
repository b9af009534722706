// A second device process for the cross-process tests: shows two windows,
// says "ready", and says "front" and ends when another process brings its
// first window to the front. Ends with 1 after 20 s of real time.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <windows.h>

#include <qev/device.h>
#include <qev/script.h>

namespace {

HWND first;

LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ACTIVATE && hwnd == first && LOWORD(wParam) != WA_INACTIVE && first) {
        std::printf("front\n");
        std::fflush(stdout);
        PostQuitMessage(0);
    }
    if (message == WM_TIMER && std::time(nullptr) > static_cast<std::time_t>(GetWindowLongPtrW(hwnd, GWL_USERDATA)))
        PostQuitMessage(1);
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    setenv("QEV_DEVICE_DISPLAY", "headless", 1);
    qev::device::Options options;
    options.deviceDir = argv[1];
    options.runtimeDir = argv[2];
    options.locale = "C";
    qev::device::Start(options);
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = u"PeerWindow";
    RegisterClassW(&wc);
    HWND a = CreateWindowExW(0, u"PeerWindow", u"First", WS_VISIBLE, 0, 26, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND b = CreateWindowExW(0, u"PeerWindow", u"Second", WS_VISIBLE, 0, 26, 100, 100, nullptr, nullptr, nullptr, nullptr);
    first = a;
    SetWindowLongPtrW(b, GWL_USERDATA, LONG_PTR(std::time(nullptr) + 20));
    SetTimer(b, 1, 10, nullptr);
    qev::device::SetScript("wait 1000000000");
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0))
        DispatchMessageW(&msg);
    qev::device::Stop();
    return int(msg.wParam);
}
