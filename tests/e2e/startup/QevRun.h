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

    // Runs the executable with the arguments. Standard input is /dev/null,
    // or a terminal that receives terminalInput when it is not empty.
    RunResult Run(const std::string& executable, const std::vector<std::string>& args,
                  const std::string& terminalInput = "") const;

    // Starts the executable without waiting; Wait collects it.
    int Start(const std::string& executable, const std::vector<std::string>& args, const std::string& outFile,
              const std::string& errFile) const;
    static int Wait(int pid);

private:
    std::vector<std::string> Environment() const;
    // Forks and runs the executable with standard input from the file
    // `input` and the output into the two files; the child's pid.
    int Spawn(const std::string& executable, const std::vector<std::string>& args, const std::string& input,
              const std::string& outFile, const std::string& errFile) const;

    std::string home_;
    std::map<std::string, std::string> env_;
};

std::string ReadWholeFile(const std::string& path);

}  // namespace qev::test
