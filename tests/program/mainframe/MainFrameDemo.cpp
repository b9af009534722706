// Starts the program without a file on the device, driven by whatever
// device script QEV_DEVICE_SCRIPT names: for looking at the main window.
// Prints the run's exit code.
#include <cstdio>
#include <string>

#include <windows.h>
#include <qev/device.h>

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow);

int main()
{
    qev::device::Start();
    std::u16string noFile;
    int result = WinMain(GetModuleHandleW(nullptr), nullptr, noFile.data(), SW_SHOWNORMAL);
    std::printf("%d\n", result);
    qev::device::Stop();
    return 0;
}
