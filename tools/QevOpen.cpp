// qev-open FILE: the device shell's "open". It finds the program the
// device registry associates with the file's extension (the class named
// by HKEY_CLASSES_ROOT\.ext and the class's Shell\Open\Command) and starts
// that command with %1 replaced by the file's absolute path, as one
// argument and without any shell; the program's exit status is its own.
//
// Its own failures end it as env(1) ends: 125 when there is nothing to
// start, 126 when the program cannot be run, 127 when it is not there.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <windows.h>
#include <qev/device.h>

#include "ShellAssociation.h"
#include "ShellCommand.h"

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

// What the device's error codes that the tool reports mean, in the words
// the host uses for them.
std::string Reason(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "No such file or directory";
    case ERROR_ACCESS_DENIED: return "Permission denied";
    case ERROR_BAD_EXE_FORMAT: return "Exec format error";
    case ERROR_FILENAME_EXCED_RANGE: return "File name too long";
    default: return "error " + std::to_string(error);
    }
}

// The file as an absolute path, so that no name can pass for an option of
// the program: a device path already is one, a host path gets the current
// folder in front unless it starts at the root.
bool MakeAbsolute(const std::string& file, std::string& absolute, std::error_code& error)
{
    if (file[0] == '/' || IsDevicePath(file)) {
        absolute = file;
        return true;
    }
    std::filesystem::path folder = std::filesystem::current_path(error);
    if (error)
        return false;
    absolute = folder.string();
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

// Starts the words (program first) with the process's own standard files
// and environment, and waits: the program's exit status, 128 + the signal
// that ended it, or the tool's own when it could not be started.
int Run(const std::vector<std::string>& words)
{
    std::u16string program = qev::device::FromHostText(words[0]);
    std::u16string arguments = qev::device::FromHostText(qev::shell::JoinArguments(words));
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), arguments.c_str(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                        &started)) {
        DWORD error = GetLastError();
        return Fail(error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? kNotFound : kCannotRun,
                    "cannot start \"" + words[0] + "\": " + Reason(error));
    }
    DWORD status = 0;
    if (WaitForSingleObject(started.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(started.hProcess, &status)) {
        DWORD error = GetLastError();
        CloseHandle(started.hProcess);
        return Fail(kCannotRun, "lost the program it started: " + Reason(error));
    }
    CloseHandle(started.hProcess);
    return int(status);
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
    qev::shell::OpenCommand found = qev::shell::FindOpenCommand(qev::device::FromHostText(extension));
    std::string fileClass = qev::device::ToHostText(found.fileClass);
    if (found.result == qev::shell::OpenCommand::NoAssociation) {
        Fail(status, "no program is associated with \"" + extension + "\" files (HKEY_CLASSES_ROOT\\" + extension +
                         " has no class)");
        return {};
    }
    std::vector<std::string> words = qev::shell::SplitCommandLine(qev::device::ToHostText(found.command));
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
    std::error_code folderError;
    if (!MakeAbsolute(file, absolute, folderError))
        return Fail(kNothingToStart, "cannot tell the current folder: " + folderError.message());

    qev::device::Start();
    DWORD attributes = GetFileAttributesW(qev::device::FromHostText(absolute).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        DWORD error = GetLastError();
        qev::device::Stop();
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return Fail(kNothingToStart, file + ": " + Reason(error));
        return Fail(kNothingToStart, file + " is a folder, not a file");
    }
    int status = 0;
    std::vector<std::string> words = OpenCommandFor(absolute, status);
    // The registry is closed before the program opens it in turn.
    qev::device::Stop();
    if (words.empty())
        return status;
    return Run(words);
}
