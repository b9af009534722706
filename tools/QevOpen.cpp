// qev-open FILE: the device shell's "open". It finds the program the
// device registry associates with the file's extension (the class named
// by HKEY_CLASSES_ROOT\.ext and the class's Shell\Open\Command) and starts
// that command with %1 replaced by the file's absolute path, as one
// argument and without any shell; the program's exit status is its own.
//
// Its own failures end it as env(1) ends: 125 when there is nothing to
// start, 126 when the program cannot be run, 127 when it is not there.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qev/device.h>

#include "ShellAssociation.h"
#include "ShellCommand.h"
#include "crt/crt.h"
#include "system/system.h"

extern char** environ;

namespace {

constexpr int kNothingToStart = 125;
constexpr int kCannotRun = 126;
constexpr int kNotFound = 127;

int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "qev-open: %s\n", message.c_str());
    return status;
}

bool IsDevicePath(const std::string& path)
{
    return !path.empty() && path[0] == '\\';
}

// The file as an absolute path, so that no name can pass for an option of
// the program: a device path already is one, a host path gets the current
// folder in front unless it starts at the root.
bool MakeAbsolute(const std::string& file, std::string& absolute)
{
    if (file[0] == '/' || IsDevicePath(file)) {
        absolute = file;
        return true;
    }
    std::vector<char> folder(4096);
    while (!getcwd(folder.data(), folder.size())) {
        if (errno != ERANGE)
            return false;
        folder.resize(folder.size() * 2);
    }
    absolute = folder.data();
    if (absolute.back() != '/')
        absolute += '/';
    absolute += file;
    return true;
}

// The extension of the path's last name, from its last dot; empty when the
// name has none or ends with the dot.
std::string Extension(const std::string& path)
{
    size_t name = path.find_last_of(IsDevicePath(path) ? "\\" : "/");
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (name != std::string::npos && dot < name) || dot + 1 == path.size())
        return std::string();
    return path.substr(dot);
}

// The host file that runs as the program: a device path on the host's
// root, a bare name looked for in PATH as a shell would, but never run by one.
std::string ProgramFile(const std::string& program)
{
    if (IsDevicePath(program))
        return qev::system::HostPath(qev::crt::FromUtf8(program).c_str());
    if (program.find('/') != std::string::npos)
        return program;
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= folders.size();) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = end > start ? folders.substr(start, end - start) : ".";
        std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return program;
}

// Starts the words (program first) with the process's own standard files
// and environment, and waits: the program's exit status, 128 + the signal
// that ended it, or the tool's own when it could not be started.
int Run(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::string file = ProgramFile(words[0]);
    pid_t pid = 0;
    int error = posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        return Fail(error == ENOENT || error == ENOTDIR ? kNotFound : kCannotRun,
                    "cannot start \"" + words[0] + "\": " + std::strerror(error));
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return Fail(kCannotRun, std::string("lost the program it started: ") + std::strerror(errno));
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// The command that opens the file, split into its words with the file put
// in; empty after a message when there is none.
std::vector<std::string> OpenCommandFor(const std::string& absolute, int& status)
{
    status = kNothingToStart;
    std::string extension = Extension(absolute);
    if (extension.empty()) {
        Fail(status, absolute + " has no extension to find its program by");
        return {};
    }
    qev::shell::OpenCommand found = qev::shell::FindOpenCommand(qev::crt::FromUtf8(extension));
    std::string fileClass = qev::crt::ToUtf8(found.fileClass);
    if (found.result == qev::shell::OpenCommand::NoAssociation) {
        Fail(status, "no program is associated with \"" + extension + "\" files (HKEY_CLASSES_ROOT\\" + extension +
                         " has no class)");
        return {};
    }
    std::vector<std::string> words = qev::shell::SplitCommandLine(qev::crt::ToUtf8(found.command));
    if (words.empty()) {
        Fail(status, "\"" + extension + "\" files are of the class \"" + fileClass +
                         "\", which has no open command (HKEY_CLASSES_ROOT\\" + fileClass + "\\Shell\\Open\\Command)");
        return {};
    }
    qev::shell::SubstituteFile(words, absolute);
    return words;
}

}  // namespace

int main(int argc, char** argv)
{
    int first = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    if (argc - first != 1 || argv[first][0] == '\0') {
        return Fail(kNothingToStart, "usage: qev-open FILE\n"
                                     "opens FILE with the program the device registry associates with its extension");
    }
    std::string file = argv[first];
    std::string absolute;
    if (!MakeAbsolute(file, absolute))
        return Fail(kNothingToStart, std::string("cannot tell the current folder: ") + std::strerror(errno));
    std::string host = IsDevicePath(absolute) ? qev::system::HostPath(qev::crt::FromUtf8(absolute).c_str()) : absolute;
    struct stat info;
    if (stat(host.c_str(), &info) != 0)
        return Fail(kNothingToStart, file + ": " + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return Fail(kNothingToStart, file + " is a folder, not a file");

    qev::device::Start();
    int status = 0;
    std::vector<std::string> words = OpenCommandFor(absolute, status);
    // The registry is closed before the program opens it in turn.
    qev::device::Stop();
    if (words.empty())
        return status;
    return Run(words);
}
