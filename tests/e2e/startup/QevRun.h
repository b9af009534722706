// Runs the built qev executable on the test's own device, as a user would
// from a shell, and collects what it said and how it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace qev::test {

struct RunResult {
    int exitCode = -1;   // -1 when the process did not exit normally
    std::string out;     // standard output
    std::string err;     // standard error
};

class QevRun {
public:
    // The device folder, the runtime base (XDG_RUNTIME_DIR) and the locale
    // (LANG) every run gets; the home folder is a scratch folder so that
    // nothing can reach the user's own device.
    QevRun(std::string deviceDir, std::string runtimeBase, std::string home);

    void SetLocale(const std::string& lang) { env_["LANG"] = lang; }
    void SetEnv(const std::string& name, const std::string& value) { env_[name] = value; }
    // The folder runs start in; empty: the test's own.
    void SetWorkingDir(const std::string& dir) { workingDir_ = dir; }

    // Runs the executable with the arguments. Standard input is /dev/null,
    // or a terminal that receives terminalInput when it is not empty.
    RunResult Run(const std::string& executable, const std::vector<std::string>& args,
                  const std::string& terminalInput = "") const;

    // Starts the executable without waiting, its standard output on a pipe
    // whose reading end *output receives; Wait collects its exit code.
    int Start(const std::string& executable, const std::vector<std::string>& args, int* output,
              const std::string& errFile) const;
    static int Wait(int pid);
    // Ends a started process with everything it started in turn.
    static void KillGroup(int pid);
    // One line from fd, waiting at most timeoutMs for each character; what
    // was read so far at the end of the output or when time runs out.
    static std::string ReadLine(int fd, int timeoutMs);

private:
    std::vector<std::string> Environment() const;
    // Forks and runs the executable with standard input from the file
    // `input` and its output and errors on the descriptors; the child's pid.
    int Spawn(const std::string& executable, const std::vector<std::string>& args, const std::string& input, int out,
              int err) const;

    std::string home_;
    std::string workingDir_;
    std::map<std::string, std::string> env_;
};

std::string ReadWholeFile(const std::string& path);

}  // namespace qev::test
