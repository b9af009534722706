// How long a user waits for qev: the process started, its registry opened,
// the main window made, filled and painted, then closed by Ctrl+Q from the
// device script. The device folder is made once, so the runs after the
// first find the registry store as a user's second start does; the first
// start (the store seeded) is measured on a folder of its own each time.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::string MakeFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qev-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

// Runs qev on the device folder with a script that closes the window once
// it is shown; ends the benchmark when the run fails.
void RunQev(const std::string& device, const std::string& script)
{
    std::vector<std::string> env = {"QEV_DEVICE_DIR=" + device, "QEV_DEVICE_DISPLAY=headless",
                                    "QEV_DEVICE_SCRIPT=" + script, "XDG_RUNTIME_DIR=" + device};
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("QEV_", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char program[] = QEV_EXECUTABLE;
    char* argv[] = {program, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, envp.data()) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "qev did not end cleanly (status %d)\n", status);
        std::exit(1);
    }
}

std::string WriteScript(const std::string& folder)
{
    std::string script = folder + "/close.script";
    std::ofstream(script) << "key ctrl+q\n";
    return script;
}

void BM_StartAndClose(benchmark::State& state)
{
    std::string folder = MakeFolder();
    std::string script = WriteScript(folder);
    RunQev(folder, script);  // seeds the store
    for (auto _ : state)
        RunQev(folder, script);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StartAndClose)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_FirstStartAndClose(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::string folder = MakeFolder();
        std::string script = WriteScript(folder);
        state.ResumeTiming();
        RunQev(folder, script);
        state.PauseTiming();
        std::filesystem::remove_all(folder);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstStartAndClose)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
