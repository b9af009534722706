// Helpers of the registry tests: short forms of the common calls, and a
// second process on the same device that the test drives line by line.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

#include <windows.h>

namespace qev::test {

// Creates (or opens) a key with all access; fails the test when it cannot.
HKEY CreateKey(HKEY parent, const std::u16string& path);
LONG SetString(HKEY key, const std::u16string& name, const std::u16string& text, DWORD type = REG_SZ);
LONG SetDword(HKEY key, const std::u16string& name, DWORD number);
// The data of a value as text; the error code instead when the query fails.
std::u16string QueryString(HKEY key, const std::u16string& name, LONG* error = nullptr);
// Every subkey or value name of a key, in enumeration order.
std::vector<std::string> SubkeyNames(HKEY key);
std::vector<std::string> ValueNames(HKEY key);
bool KeyExists(HKEY parent, const std::u16string& path);

// The child program (registry_child) started on a device folder, with
// pipes to its standard input and output (standard error joins output).
class ChildProcess {
public:
    // args follow the device and runtime folders on the child's command line.
    ChildProcess(const std::string& deviceDir, const std::string& runtimeDir, const std::vector<std::string>& args);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line the child wrote, without its line end; empty at its end.
    std::string ReadLine();
    void WriteLine(const std::string& line);
    // Waits for the child to end: its exit code, or 128 + the signal.
    int Wait();
    void Kill(int signal);

private:
    pid_t pid_ = -1;
    int input_ = -1;   // the child's standard input
    int output_ = -1;  // the child's standard output
    std::string buffered_;
};

// Runs the child to its end and returns its exit code; its output lines in
// lines when given.
int RunChild(const std::string& deviceDir, const std::string& runtimeDir, const std::vector<std::string>& args,
             std::vector<std::string>* lines = nullptr);

}  // namespace qev::test
