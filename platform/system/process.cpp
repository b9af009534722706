// Host programs started as processes of the device: CreateProcessW finds
// the program, splits the command line into its arguments as a Windows
// program splits its own, and starts it with the caller's standard files
// and environment; WaitForSingleObject and GetExitCodeProcess follow it.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <windows.h>
#include <qev/device.h>

#include "crt/crt.h"
#include "system/handles.h"
#include "system/system.h"

extern char** environ;

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// One argument of a command line, pos on its first character: blanks end
// it outside double quotes, the quotes themselves are removed, "" inside
// quotes stands for one quote, and backslashes are literal except before a
// quote, where 2n of them give n and 2n+1 give n and a literal quote.
std::u16string ReadArgument(std::u16string_view line, size_t& pos)
{
    std::u16string word;
    bool quoted = false;
    while (pos < line.size()) {
        char16_t c = line[pos];
        if (c == u'\\') {
            size_t run = line.find_first_not_of(u'\\', pos);
            size_t count = (run == std::u16string_view::npos ? line.size() : run) - pos;
            pos += count;
            if (pos < line.size() && line[pos] == u'"') {
                word.append(count / 2, u'\\');
                if (count % 2 == 1) {
                    word += u'"';
                    ++pos;
                }
            } else {
                word.append(count, u'\\');
            }
        } else if (c == u'"') {
            if (quoted && pos + 1 < line.size() && line[pos + 1] == u'"') {
                word += u'"';
                pos += 2;
            } else {
                quoted = !quoted;
                ++pos;
            }
        } else if (IsBlank(c) && !quoted) {
            break;
        } else {
            word += c;
            ++pos;
        }
    }
    return word;
}

class Process : public qev::system::KernelObject {
public:
    explicit Process(pid_t pid) : pid_(pid) {}

    // Collects the process's end when it has come; waits for it when asked.
    bool Ended(bool wait)
    {
        if (ended_)
            return true;
        int status = 0;
        pid_t done;
        do {
            done = waitpid(pid_, &status, wait ? 0 : WNOHANG);
        } while (done < 0 && errno == EINTR);
        if (done != pid_)
            return false;
        ended_ = true;
        exitCode_ = WIFSIGNALED(status) ? DWORD(128 + WTERMSIG(status)) : DWORD(WEXITSTATUS(status));
        return true;
    }
    DWORD ExitCode() const { return ended_ ? exitCode_ : DWORD(STILL_ACTIVE); }

private:
    pid_t pid_;
    bool ended_ = false;
    DWORD exitCode_ = STILL_ACTIVE;
};

// The host file that runs as the program: a device path on the host's
// root, a name with a folder as it is, a bare name looked for in PATH as a
// shell would (but never run by one).
std::string ProgramFile(const WCHAR* image)
{
    if (image[0] == u'\\')
        return qev::system::HostPath(image);
    std::string program = qev::crt::ToFileName(image);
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

DWORD SpawnError(const std::string& file, int error)
{
    return error == ENOEXEC ? DWORD(ERROR_BAD_EXE_FORMAT) : qev::system::MissingError(file, error);
}

}  // namespace

namespace qev::device {

std::vector<std::u16string> SplitArguments(std::u16string_view line)
{
    std::vector<std::u16string> words;
    size_t pos = 0;
    for (;;) {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
        if (pos == line.size())
            return words;
        words.push_back(ReadArgument(line, pos));
    }
}

}  // namespace qev::device

BOOL CreateProcessW(LPCWSTR pszImageName, LPCWSTR pszCmdLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID pvEnvironment, LPWSTR pszCurDir, LPSTARTUPINFOW psiStartInfo,
                    LPPROCESS_INFORMATION pProcInfo)
{
    if (!pszImageName || !pszImageName[0] || !pProcInfo || pvEnvironment || pszCurDir || psiStartInfo) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::vector<std::string> words{qev::crt::ToFileName(pszImageName)};
    for (const std::u16string& word : qev::device::SplitArguments(pszCmdLine ? pszCmdLine : u""))
        words.push_back(qev::crt::ToFileName(word));
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string file = ProgramFile(pszImageName);
    pid_t pid = 0;
    int error = posix_spawn(&pid, file.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        SetLastError(SpawnError(file, error));
        return FALSE;
    }
    *pProcInfo = PROCESS_INFORMATION{};
    pProcInfo->hProcess = qev::system::AddHandle(std::make_unique<Process>(pid));
    pProcInfo->dwProcessId = DWORD(pid);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds)
{
    Process* process = qev::system::LookupHandleAs<Process>(hHandle);
    if (!process)
        return WAIT_FAILED;
    if (dwMilliseconds == INFINITE)
        return process->Ended(true) ? WAIT_OBJECT_0 : WAIT_FAILED;
    // A bounded wait looks at the process every few milliseconds until it
    // has ended or the time is up.
    auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(dwMilliseconds);
    while (!process->Ended(false)) {
        if (std::chrono::steady_clock::now() >= due)
            return WAIT_TIMEOUT;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WAIT_OBJECT_0;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    Process* process = qev::system::LookupHandleAs<Process>(hProcess);
    if (!process)
        return FALSE;
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    process->Ended(false);
    *lpExitCode = process->ExitCode();
    return TRUE;
}
