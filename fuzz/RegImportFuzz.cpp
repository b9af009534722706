// libFuzzer target: every input is imported as a .reg file, through the
// lexer and the grammar, into a throw-away device registry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <qev/device.h>
#include <windows.h>

#include "regfile/RegImport.h"

namespace {

// A fresh device after this many inputs keeps the registry small.
constexpr int InputsPerDevice = 2000;

std::string g_folder;
std::u16string g_input;
int g_inputs = 0;

void StartFreshDevice()
{
    qev::device::Stop();
    std::filesystem::remove_all(g_folder + "/device");
    qev::device::Options options;
    options.deviceDir = g_folder + "/device";
    options.runtimeDir = g_folder + "/runtime";
    options.locale = (g_inputs / InputsPerDevice) % 2 ? "ja_JP.UTF-8" : "C";
    qev::device::Start(options);
    qev::device::SetMessageBoxHandler([](const qev::device::MessageBoxRequest&) { return IDOK; });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qev-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_folder = pattern;
    std::string input = g_folder + "/input.reg";
    g_input.assign(input.begin(), input.end());
    StartFreshDevice();
    std::atexit([] { qev::device::Stop(); std::filesystem::remove_all(g_folder); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (++g_inputs % InputsPerDevice == 0)
        StartFreshDevice();
    std::string path(g_input.begin(), g_input.end());
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (ApplyRegFile(g_input.c_str()) == ImportResult::Refused)
        std::abort();
    // Commit now and then, as the program does whenever it waits.
    if (g_inputs % 64 == 0)
        qev::device::Idle();
    return 0;
}
