#include "QevRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qev::test {

namespace {

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: standard input, output and error as the run wants them.
void Redirect(int input, const std::string& outFile, const std::string& errFile)
{
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (input < 0 || out < 0 || err < 0)
        _exit(126);
    dup2(input, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
}

}  // namespace

QevRun::QevRun(std::string deviceDir, std::string runtimeBase, std::string home) : home_(std::move(home))
{
    env_["QEV_DEVICE_DIR"] = std::move(deviceDir);
    env_["XDG_RUNTIME_DIR"] = std::move(runtimeBase);
    env_["QEV_DEVICE_DISPLAY"] = "headless";
    env_["LANG"] = "C";
}

std::vector<std::string> QevRun::Environment() const
{
    std::vector<std::string> env;
    const char* path = std::getenv("PATH");
    env.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
    env.push_back("HOME=" + home_);
    env.push_back("XDG_DATA_HOME=" + home_ + "/data");
    for (const auto& [name, value] : env_)
        env.push_back(name + "=" + value);
    // Sanitizer builds pass their settings on to the child.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name))
            env.push_back(std::string(name) + "=" + value);
    }
    return env;
}

int QevRun::Spawn(const std::string& executable, const std::vector<std::string>& args, const std::string& input,
                  const std::string& outFile, const std::string& errFile) const
{
    std::vector<std::string> argv = {executable};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = Environment();
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = fork();
    if (pid == 0) {
        Redirect(open(input.c_str(), O_RDWR | O_NOCTTY), outFile, errFile);
        execve(executable.c_str(), argp.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int QevRun::Start(const std::string& executable, const std::vector<std::string>& args, const std::string& outFile,
                  const std::string& errFile) const
{
    return Spawn(executable, args, "/dev/null", outFile, errFile);
}

int QevRun::Wait(int pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

RunResult QevRun::Run(const std::string& executable, const std::vector<std::string>& args,
                      const std::string& terminalInput) const
{
    std::string outFile = home_ + "/run.out";
    std::string errFile = home_ + "/run.err";
    std::string input = "/dev/null";
    int terminal = -1;
    if (!terminalInput.empty()) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 ||
            write(terminal, terminalInput.data(), terminalInput.size()) < 0)
            return {};
        input = ptsname(terminal);
    }
    RunResult result;
    result.exitCode = Wait(Spawn(executable, args, input, outFile, errFile));
    if (terminal >= 0)
        close(terminal);
    result.out = ReadWholeFile(outFile);
    result.err = ReadWholeFile(errFile);
    return result;
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace qev::test
