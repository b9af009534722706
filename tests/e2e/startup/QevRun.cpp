/*
 * Starts a program with a controlled environment and captures its output and exit code. Run and
 * Start both go through Spawn, which forks, connects the three standard streams and executes the
 * program with what Environment builds. Run sends output to files in the home folder and waits for
 * the end; Start returns at once with the reading end of a pipe, for ReadLine to follow. A process
 * begun with Start still has to be collected with Wait, also after KillGroup.
 */
#include "QevRun.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qev::test {

namespace {

// The pointers lead into the strings' own buffers, so texts must stay alive and unchanged until
// execve. The closing null is how execve finds the end: two strings give three pointers.
std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

int CreateOutputFile(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

}  // namespace

QevRun::QevRun(std::string deviceDir, std::string runtimeBase, std::string home) : home_(std::move(home))
{
    env_["QEV_DEVICE_DIR"] = std::move(deviceDir);
    env_["XDG_RUNTIME_DIR"] = std::move(runtimeBase);
    env_["QEV_DEVICE_DISPLAY"] = "headless";
    env_["LANG"] = "C";
}

// Built from nothing rather than copied, so apart from PATH and the sanitizer settings no variable
// of the test's own environment reaches the child.
std::vector<std::string> QevRun::Environment() const
{
    std::vector<std::string> env;
    const char* path = std::getenv("PATH");
    env.push_back(std::string("PATH=") + (path ? path : "/usr/bin:/bin"));
    env.push_back("HOME=" + home_);
    env.push_back("XDG_DATA_HOME=" + home_ + "/data");
    for (const auto& [name, value] : env_)
        env.push_back(name + "=" + value);
    // Sanitizer builds pass their settings on to the child; the leak
    // checker's note on the leaks it was told to ignore would be taken for
    // the program's own output.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* value = std::getenv(name);
        // A value set through SetEnv wins over the inherited one.
        if (value && !env_.count(name))
            env.push_back(std::string(name) + "=" + value);
    }
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    env.push_back(std::string("LSAN_OPTIONS=") + (leakOptions ? std::string(leakOptions) + ":" : "") +
                  "print_suppressions=0");
    return env;
}

// The argument and environment arrays are made before the fork, which leaves the child little more
// than system calls to do.
int QevRun::Spawn(const std::string& executable, const std::vector<std::string>& args, const std::string& input,
                  int out, int err) const
{
    std::vector<std::string> argv = {executable};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = Environment();
    std::vector<char*> argp = Pointers(argv);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = fork();
    if (pid == 0) {
        setpgid(0, 0);  // its own process group, so that KillGroup reaches its children too
        int in = open(input.c_str(), O_RDWR | O_NOCTTY);
        // Failures in the child show up as exit codes: 126 when its streams or folder cannot be
        // set up, 127 when execve fails. _exit keeps it from flushing output buffers copied from
        // the test.
        if (in < 0 || out < 0 || err < 0 || (!workingDir_.empty() && chdir(workingDir_.c_str()) != 0))
            _exit(126);
        // The copies dup2 makes do not inherit close-on-exec, so they survive execve while the
        // originals close.
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(executable.c_str(), argp.data(), envp.data());
        _exit(127);
    }
    return pid;
}

int QevRun::Start(const std::string& executable, const std::vector<std::string>& args, int* output,
                  const std::string& errFile) const
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return -1;
    int err = CreateOutputFile(errFile);
    int pid = Spawn(executable, args, "/dev/null", pipeEnds[1], err);
    // The child has its own copy; while this one stayed open, the reader would never see the end
    // of the output.
    close(pipeEnds[1]);
    close(err);
    *output = pipeEnds[0];
    return pid;
}

int QevRun::Wait(int pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

void QevRun::KillGroup(int pid)
{
    // A negative pid addresses the process group, which Spawn created with the child's pid as its
    // number.
    kill(-pid, SIGKILL);
}

// Reads single bytes so that nothing after the newline is taken: the next line stays in the pipe
// for the next call.
std::string QevRun::ReadLine(int fd, int timeoutMs)
{
    std::string line;
    char c;
    for (;;) {
        pollfd ready = {fd, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0 || read(fd, &c, 1) != 1 || c == '\n')
            return line;
        line += c;
    }
}

RunResult QevRun::Run(const std::string& executable, const std::vector<std::string>& args,
                      const std::string& terminalInput) const
{
    // Files rather than pipes: nobody reads while Run waits, and a full pipe would block the
    // child.
    std::string outFile = home_ + "/run.out";
    std::string errFile = home_ + "/run.err";
    std::string input = "/dev/null";
    int terminal = -1;
    if (!terminalInput.empty()) {
        // The typed text is written to the master side before the child starts and waits in the
        // terminal until the child reads it. The child opens the other side, named by ptsname, as
        // its standard input.
        terminal = posix_openpt(O_RDWR | O_NOCTTY);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0 ||
            write(terminal, terminalInput.data(), terminalInput.size()) < 0)
            return {};
        input = ptsname(terminal);
    }
    int out = CreateOutputFile(outFile);
    int err = CreateOutputFile(errFile);
    RunResult result;
    result.exitCode = Wait(Spawn(executable, args, input, out, err));
    close(out);
    close(err);
    // Open until the child has ended, since closing the master side hangs up the terminal.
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
