/*
 * Wraps the registry calls the tests repeat and runs a helper process that shares the device with
 * the test. The registry helpers mostly turn two-step or index-driven calls into plain strings and
 * lists, recording unexpected errors as test failures without ending the test. ChildProcess holds
 * one pipe in each direction plus the process id, and keeps bytes already read but not yet
 * returned. RunChild uses it in the order the pipes need: start, read to the end, then wait.
 */
#include "RegistrySupport.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestDevice.h"

extern char** environ;

namespace qev::test {

HKEY CreateKey(HKEY parent, const std::u16string& path)
{
    HKEY key = nullptr;
    LONG error = RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    EXPECT_EQ(error, ERROR_SUCCESS) << U8(path);
    return key;
}

LONG SetString(HKEY key, const std::u16string& name, const std::u16string& text, DWORD type)
{
    // The size is in bytes and counts the terminator: "text" gives (4 + 1) * 2 = 10.
    return RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                          DWORD((text.size() + 1) * sizeof(WCHAR)));
}

LONG SetDword(HKEY key, const std::u16string& name, DWORD number)
{
    return RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
}

std::u16string QueryString(HKEY key, const std::u16string& name, LONG* error)
{
    DWORD size = 0;
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size);
    // The spare unit leaves room for odd sizes and keeps an empty value's buffer non-empty: 3
    // bytes give 3 / 2 + 1 = 2 units.
    std::u16string text(size / sizeof(WCHAR) + 1, u'\0');
    if (result == ERROR_SUCCESS)
        result = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text.data()), &size);
    if (error)
        *error = result;
    if (result != ERROR_SUCCESS)
        return U16("error " + std::to_string(result));
    text.resize(size / sizeof(WCHAR));
    // Text stored with no terminator, one or several reads back the same.
    while (!text.empty() && text.back() == u'\0')
        text.pop_back();
    return text;
}

std::vector<std::string> SubkeyNames(HKEY key)
{
    std::vector<std::string> names;
    WCHAR name[256];
    for (DWORD index = 0;; ++index) {
        // Reset on each round, because the call replaces the capacity with the length of the name
        // it found.
        DWORD length = 256;
        LONG error = RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (error != ERROR_SUCCESS) {
            EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);
            return names;
        }
        names.push_back(U8(name));
    }
}

std::vector<std::string> ValueNames(HKEY key)
{
    std::vector<std::string> names;
    // Value names can have 16383 units; one more is for the terminator.
    std::u16string name(16384, u'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = DWORD(name.size());
        LONG error = RegEnumValueW(key, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
        if (error != ERROR_SUCCESS) {
            EXPECT_EQ(error, ERROR_NO_MORE_ITEMS);
            return names;
        }
        names.push_back(U8(name.substr(0, length)));
    }
}

bool KeyExists(HKEY parent, const std::u16string& path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

ChildProcess::ChildProcess(const std::string& deviceDir, const std::string& runtimeDir,
                           const std::vector<std::string>& args)
{
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0)
        throw std::runtime_error("pipe");
    std::vector<std::string> argv = {QEV_REGISTRY_CHILD, deviceDir, runtimeDir};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    // The pointers refer into argv's strings, so argv must not change from here until the spawn;
    // the list must end in null.
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDERR_FILENO);
    // The child must not keep the parent's ends: holding the write end of its own input, it would
    // never see end of file there.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    int rc = posix_spawn(&pid_, QEV_REGISTRY_CHILD, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends for the same reason: with fromChild[1] open here, ReadLine
    // would never reach the end of output.
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    if (rc != 0)
        throw std::runtime_error("cannot start the child");
}

ChildProcess::~ChildProcess()
{
    if (pid_ > 0) {
        // Killing first keeps Wait from blocking on a child that is still running, and Wait then
        // reaps it.
        kill(pid_, SIGKILL);
        Wait();
    }
    if (input_ >= 0)
        close(input_);
    if (output_ >= 0)
        close(output_);
}

std::string ChildProcess::ReadLine()
{
    while (true) {
        // One read can bring several lines or part of one: after "a\nb" this returns "a" and keeps
        // "b" for the next call.
        size_t end = buffered_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        char chunk[4096];
        ssize_t got = read(output_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // At the end or on a read error, an unfinished last line is handed out once; the call
            // after that returns empty.
            std::string rest;
            rest.swap(buffered_);
            return rest;
        }
        buffered_.append(chunk, size_t(got));
    }
}

void ChildProcess::WriteLine(const std::string& line)
{
    std::string text = line + "\n";
    ssize_t written = write(input_, text.data(), text.size());
    EXPECT_EQ(written, ssize_t(text.size()));
}

int ChildProcess::Wait()
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Forgetting the id makes a second Wait return -1 and stops Kill from signalling a process
    // that later reuses the number.
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::Kill(int signal)
{
    if (pid_ > 0)
        kill(pid_, signal);
}

int RunChild(const std::string& deviceDir, const std::string& runtimeDir, const std::vector<std::string>& args,
             std::vector<std::string>* lines)
{
    ChildProcess child(deviceDir, runtimeDir, args);
    // Output is drained before waiting, since a child blocked on a full pipe would never exit. A
    // blank line also ends the loop.
    for (std::string line = child.ReadLine(); !line.empty(); line = child.ReadLine()) {
        if (lines)
            lines->push_back(line);
    }
    return child.Wait();
}

}  // namespace qev::test
