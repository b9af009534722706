// The host's main(): prepares the device, hands the program its command
// line and returns the program's result as the exit status.
#include <string>

#include <windows.h>
#include <qev/device.h>

#include "lifecycle/entry.h"

int main(int argc, char** argv)
{
    qev::device::Start();
    std::u16string commandLine = qev::entry::CommandLineFromArguments(argc, argv);
    int result = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    qev::device::Stop();
    return result;
}
