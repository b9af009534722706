// The host's main(): prepares the device, hands the program its command
// line and returns the program's result as the exit status.
#include <cstdio>
#include <cstring>
#include <string>

#include <windows.h>
#include <qev/device.h>

#include "lifecycle/entry.h"

int main(int argc, char** argv)
{
    // An argument the device's command line cannot spell would reach the
    // program as another file, so the program is not started at all.
    std::string refused = qev::entry::UnspellableArgument(argc, argv);
    if (!refused.empty()) {
        const char* name = argc > 0 && argv[0] ? argv[0] : "qev";
        const char* slash = std::strrchr(name, '/');
        std::fprintf(stderr, "%s: cannot pass %s on the device's command line; nothing was done\n",
                     slash ? slash + 1 : name, refused.c_str());
        return 1;
    }
    qev::device::Start();
    std::u16string commandLine = qev::entry::CommandLineFromArguments(argc, argv);
    int result = WinMain(GetModuleHandleW(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    qev::device::Stop();
    return result;
}
