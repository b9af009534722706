// A child process for the lexer's fatal errors: imports a file on a given
// device, optionally with little address space left, so the test can see
// its exit status, its standard error and what it left in the registry.
//
//   reader_fatal_import DEVICE_DIR RUNTIME_DIR FILE [SPARE_MIB]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/resource.h>

#include <qev/device.h>

#include "TestDevice.h"
#include "regfile/RegImport.h"

namespace {

// The process's address space now, from /proc/self/statm (in pages).
size_t AddressSpaceBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * 4096;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s DEVICE_DIR RUNTIME_DIR FILE [SPARE_MIB]\n", argv[0]);
        return 64;
    }
    qev::device::Options options;
    options.deviceDir = argv[1];
    options.runtimeDir = argv[2];
    options.locale = "C";
    qev::device::Start(options);
    if (argc > 4) {
        rlimit limit{};
        limit.rlim_cur = limit.rlim_max = AddressSpaceBytes() + (std::strtoul(argv[4], nullptr, 10) << 20);
        setrlimit(RLIMIT_AS, &limit);
    }
    ImportResult result = ApplyRegFile(qev::test::U16(argv[3]).c_str());
    // Reaching this point means the lexer did not stop the process.
    return result == ImportResult::Refused ? 1 : 0;
}
