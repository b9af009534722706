// A second process on a test's device: does one registry task given on its
// command line and reports on standard output, so that tests can watch two
// processes share one store.
//
//   registry_child DEVICE RUNTIME [--nobody] [--fsize BYTES] TASK ARGS...
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

#include <qev/device.h>
#include <windows.h>

namespace {

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());  // the tests pass ASCII
}

// Callers need not check the handle: a failure prints the error and ends the process with code 2.
// std::exit also flushes the line, which is printed without a flush of its own.
HKEY Create(const std::string& path)
{
    HKEY key = nullptr;
    LONG error = RegCreateKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                 nullptr);
    if (error != ERROR_SUCCESS) {
        std::printf("error %ld\n", long(error));
        std::exit(2);
    }
    return key;
}

LONG SetText(HKEY key, const std::string& name, const std::string& text)
{
    std::u16string data = Wide(text);
    return RegSetValueExW(key, Wide(name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                          DWORD((data.size() + 1) * 2));
}

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    // Output to a pipe is buffered in blocks. Without the flush a test waiting for this line would
    // hang, and a killed child would lose it.
    std::fflush(stdout);
}

// Leaves the process from inside a call, as a fatal error of the importer
// does, without stopping the device.
[[noreturn]] void ExitFromDeepInside(int code)
{
    // Runs the exit handlers and static destructors but does not unwind the stack, so destructors
    // of the callers' locals are skipped.
    std::exit(code);
}

int Query(const std::string& path, const std::string& name)
{
    HKEY key = nullptr;
    // Opens instead of creating, so a missing key is reported as an error and the query leaves no
    // key behind.
    LONG error = RegOpenKeyExW(HKEY_CURRENT_USER, Wide(path).c_str(), 0, KEY_ALL_ACCESS, &key);
    WCHAR text[256] = {};
    // Holds back the last 2 of 512 bytes; they stay zero and end the text even if the stored value
    // has no terminator.
    DWORD size = sizeof text - 2;
    if (error == ERROR_SUCCESS)
        error = RegQueryValueExW(key, Wide(name).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    if (error != ERROR_SUCCESS) {
        Say("error " + std::to_string(error));
        return 1;
    }
    std::string narrow;
    for (const WCHAR* c = text; *c; ++c)
        narrow.push_back(char(*c));
    Say("ok " + narrow);
    return 0;
}

// Writes numbered values until killed, committing every ten and saying so.
int Sequence(const std::string& path)
{
    HKEY key = Create(path);
    for (DWORD n = 0; n < 1000000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%06u", unsigned(n));
        if (RegSetValueExW(key, Wide(name).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4) != 0)
            return 1;
        // True for n = 9, 19, 29 and so on. Idle comes before the message, so a reader of
        // "committed 19" can expect values 000000 to 000019 to be stored.
        if (n % 10 == 9) {
            qev::device::Idle();
            Say("committed " + std::to_string(n));
        }
    }
    return 0;
}

int Writes(const std::string& path, int count)
{
    HKEY key = Create(path);
    LONG first = ERROR_SUCCESS;
    for (int n = 0; n < count && first == ERROR_SUCCESS; ++n) {
        first = SetText(key, "v" + std::to_string(n), std::to_string(n));
        // Flushing after each value ties a failure to the write that caused it; the loop then
        // stops and that error is reported.
        if (first == ERROR_SUCCESS)
            first = RegFlushKey(key);
    }
    Say("done " + std::to_string(first));
    return first == ERROR_SUCCESS ? 0 : 1;
}

// Sets count values of size bytes each ("Big", then "Big1", "Big2"...),
// then flushes; tells the first failure of the sets and the flush's result.
int BigValues(const std::string& path, int count, size_t size)
{
    HKEY key = Create(path);
    std::string data(size, 'x');
    LONG set = ERROR_SUCCESS;
    for (int n = 0; n < count && set == ERROR_SUCCESS; ++n) {
        std::u16string name = n ? u"Big" + Wide(std::to_string(n)) : u"Big";
        set = RegSetValueExW(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                             DWORD(size));
    }
    // The flush runs even after a failed set, and both results go into one line. The exit code
    // stays 0, so a test has to read that line.
    LONG flush = RegFlushKey(key);
    Say("set " + std::to_string(set) + " flush " + std::to_string(flush));
    return 0;
}

int Run(int argc, char** argv, int first)
{
    std::string task = first < argc ? argv[first] : "";
    // Counts from the task, which is arg(0); a missing argument becomes an empty string, which
    // atoi turns into 0.
    auto arg = [&](int n) { return std::string(first + n < argc ? argv[first + n] : ""); };
    if (task == "set") {
        Say("set " + std::to_string(SetText(Create(arg(1)), arg(2), arg(3))));
        return 0;  // committed by the exit handler
    }
    if (task == "set-exit") {
        SetText(Create(arg(1)), arg(2), arg(3));
        ExitFromDeepInside(std::atoi(arg(4).c_str()));
    }
    if (task == "query")
        return Query(arg(1), arg(2));
    if (task == "delete") {
        Say("delete " + std::to_string(RegDeleteKeyW(HKEY_CURRENT_USER, Wide(arg(1)).c_str())));
        return 0;
    }
    if (task == "hold") {
        Say("set " + std::to_string(SetText(Create(arg(1)), arg(2), arg(3))));
        Say("holding");
        std::string line;
        // Keeps the process alive with the value set but Idle not yet called, until the test sends
        // a line or closes the pipe.
        std::getline(std::cin, line);
        qev::device::Idle();
        Say("committed");
        return 0;
    }
    if (task == "sequence")
        return Sequence(arg(1));
    if (task == "writes")
        return Writes(arg(1), std::atoi(arg(2).c_str()));
    if (task == "bigvalues")
        return BigValues(arg(1), std::atoi(arg(2).c_str()), std::strtoull(arg(3).c_str(), nullptr, 10));
    Say("unknown task " + task);
    return 64;
}

}  // namespace

int main(int argc, char** argv)
{
    // The program name, both folders and at least one more argument are required.
    if (argc < 4)
        return 64;
    int first = 3;
    // Stops at the first argument without a dash, which is the task. For "D R --fsize 4096 set",
    // first goes from 3 to 4 for the number and then to 5, the task.
    for (; first < argc && argv[first][0] == '-'; ++first) {
        std::string option = argv[first];
        if (option == "--nobody" && geteuid() == 0) {
            const gid_t nobody = 65534;
            // The user id goes last, because changing groups needs the root rights that setuid
            // gives up.
            if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)
                return 65;
        } else if (option == "--fsize" && first + 1 < argc) {
            rlimit limit{};
            limit.rlim_cur = limit.rlim_max = std::strtoull(argv[++first], nullptr, 10);
            // With the signal ignored, a write past the limit fails with an error instead of
            // killing the process.
            std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &limit);
        }
    }
    qev::device::Options options;
    options.deviceDir = argv[1];
    options.runtimeDir = argv[2];
    options.locale = "C";
    // Started after the options are applied, so the device runs under the reduced rights and the
    // file size limit from the beginning.
    qev::device::Start(options);
    return Run(argc, argv, first);
}
