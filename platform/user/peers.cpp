// The other processes of the same device: each process with a window
// system listens on a Unix socket in the device's private runtime folder
// (so two devices never see each other's windows), answers "which
// top-level window has this class and title" and "bring this window to the
// front". Both ends check that the peer runs as the same user; anyone
// else is refused.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "crt/crt.h"
#include "user/assembly.h"
#include "system/system.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr ULONG_PTR kRemoteTag = 0x40000000u;  // above every local handle's generation
constexpr ULONG_PTR kRemoteMask = 0xFFFFu;
constexpr int kPeerTimeoutMs = 2000;
constexpr size_t kMaxRequest = 4096;
const char kSocketPrefix[] = "windows-";
const char kSocketSuffix[] = ".sock";
const char kNoTitle = '\x01';  // a null title: any title matches

struct RemoteWindow {
    std::string socketPath;
    unsigned long value;  // the handle in its own process
};

struct Channel {
    int listener = -1;
    std::string path;
    std::vector<RemoteWindow> remotes;
};

Channel& State()
{
    static Channel& channel = *new Channel;
    return channel;
}

bool SameUser(int fd)
{
    ucred cred{};
    socklen_t length = sizeof(cred);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

bool FillAddress(const std::string& path, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool WaitFor(int fd, short events)
{
    pollfd p{fd, events, 0};
    return poll(&p, 1, kPeerTimeoutMs) == 1 && (p.revents & events);
}

bool ReadLine(int fd, std::string* line)
{
    line->clear();
    char c;
    while (line->size() < kMaxRequest) {
        if (!WaitFor(fd, POLLIN))
            return false;
        ssize_t n = read(fd, &c, 1);
        if (n <= 0)
            return false;
        if (c == '\n')
            return true;
        line->push_back(c);
    }
    return false;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// One request to a peer; false when it cannot be reached or is not ours.
bool Ask(const std::string& path, const std::string& request, std::string* answer)
{
    sockaddr_un address;
    if (!FillAddress(path, &address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && SameUser(fd) &&
              WriteAll(fd, request + "\n") && ReadLine(fd, answer);
    if (!ok && errno == ECONNREFUSED)
        unlink(path.c_str());  // a process that died without removing its socket
    close(fd);
    return ok;
}

std::vector<std::string> PeerSockets()
{
    std::vector<std::string> paths;
    std::string dir = system::DeviceRuntimeDir();
    if (dir.empty())
        return paths;
    DIR* folder = opendir(dir.c_str());
    if (!folder)
        return paths;
    while (dirent* entry = readdir(folder)) {
        std::string name = entry->d_name;
        if (name.rfind(kSocketPrefix, 0) != 0 || name.size() <= sizeof(kSocketSuffix) ||
            name.compare(name.size() - (sizeof(kSocketSuffix) - 1), std::string::npos, kSocketSuffix) != 0)
            continue;
        std::string path = dir + "/" + name;
        if (path != State().path)
            paths.push_back(path);
    }
    closedir(folder);
    return paths;
}

std::vector<std::string> Split(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

std::string Answer(const std::string& request)
{
    std::vector<std::string> fields = Split(request);
    if (fields.size() == 3 && fields[0] == "find") {
        std::u16string cls = crt::FromUtf8(fields[1]);
        std::u16string title = crt::FromUtf8(fields[2]);
        bool anyTitle = fields[2] == std::string(1, kNoTitle);
        HWND found = FindLocalWindow(cls.empty() ? nullptr : cls.c_str(), anyTitle ? nullptr : title.c_str());
        return std::to_string(reinterpret_cast<ULONG_PTR>(found));
    }
    if (fields.size() == 2 && fields[0] == "front") {
        HWND hwnd = reinterpret_cast<HWND>(std::strtoul(fields[1].c_str(), nullptr, 10));
        Window* window = Peek(hwnd);
        if (!window || !IsTopLevel(*window) || window->shell)
            return "0";
        ActivateWindow(window, false);
        BringDeviceToFront();
        return "1";
    }
    return "0";
}

void Serve(int fd)
{
    std::string request;
    // The answer may run the program's window procedures; a fault there is
    // the program's, so the connection closes on the way out.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    if (SameUser(fd) && ReadLine(fd, &request))
        WriteAll(fd, Answer(request) + "\n");
}

const RemoteWindow* FindRemote(HWND hwnd)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(hwnd);
    size_t index = value & kRemoteMask;
    const auto& remotes = State().remotes;
    if ((value & ~kRemoteMask) != kRemoteTag || index == 0 || index > remotes.size())
        return nullptr;
    return &remotes[index - 1];
}

}  // namespace

void StartPeerChannel()
{
    Channel& channel = State();
    std::string dir = system::DeviceRuntimeDir();
    if (dir.empty() || channel.listener >= 0)
        return;
    channel.path = dir + "/" + kSocketPrefix + std::to_string(getpid()) + kSocketSuffix;
    sockaddr_un address;
    if (!FillAddress(channel.path, &address))
        return;
    unlink(channel.path.c_str());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    channel.listener = fd;
}

void StopPeerChannel()
{
    Channel& channel = State();
    if (channel.listener >= 0) {
        close(channel.listener);
        unlink(channel.path.c_str());
    }
    channel = Channel{};
}

int PeerChannelFd()
{
    return State().listener;
}

void ServePeers()
{
    int listener = State().listener;
    if (listener < 0)
        return;
    for (;;) {
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        Serve(fd);
    }
}

bool IsRemoteWindow(HWND hwnd)
{
    return FindRemote(hwnd) != nullptr;
}

HWND FindRemoteWindow(const WCHAR* className, const WCHAR* title)
{
    if (className && IS_INTRESOURCE(className))
        return nullptr;  // atoms mean nothing in another process
    auto fits = [](const WCHAR* text) {
        for (; text && *text; ++text) {
            if (*text == u'\t' || *text == u'\n' || *text == kNoTitle)
                return false;  // would break the request line
        }
        return true;
    };
    if (!fits(className) || !fits(title))
        return nullptr;
    std::string request = "find\t" + (className ? crt::ToUtf8(className) : std::string()) + "\t" +
                          (title ? crt::ToUtf8(title) : std::string(1, kNoTitle));
    for (const std::string& path : PeerSockets()) {
        std::string answer;
        if (!Ask(path, request, &answer))
            continue;
        unsigned long value = std::strtoul(answer.c_str(), nullptr, 10);
        if (value == 0)
            continue;
        auto& remotes = State().remotes;
        remotes.push_back(RemoteWindow{path, value});
        return reinterpret_cast<HWND>(kRemoteTag | remotes.size());
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

bool ForegroundRemoteWindow(HWND hwnd)
{
    const RemoteWindow* remote = FindRemote(hwnd);
    if (!remote)
        return false;
    std::string answer;
    return Ask(remote->socketPath, "front\t" + std::to_string(remote->value), &answer) && answer == "1";
}

}  // namespace qev::user
