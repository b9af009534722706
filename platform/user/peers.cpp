// The other processes of the same device: each process with a window
// system listens on a Unix socket in the device's private runtime folder
// (so two devices never see each other's windows) and answers "which
// top-level window has this class and title" and "bring this window to the
// front". A thread of its own answers, from the list of top-level windows
// the window system last published, so that a busy message loop never keeps
// a peer waiting; a raise reaches the window as a request that the next
// wait for input carries out. Both ends check that the peer runs as the
// same user; anyone else is refused, and a peer that dawdles or sends
// nonsense is dropped.
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "crt/crt.h"
#include "system/system.h"
#include "user/assembly.h"
#include "user/user.h"
#include "user/window.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr ULONG_PTR kRemoteTag = 0x40000000u;  // above every local handle's generation
constexpr ULONG_PTR kRemoteMask = 0xFFFFu;
// A peer has this long for its whole request; one that dawdles is dropped.
constexpr int kRequestDeadlineMs = 500;
// How long a copy waits for a live peer's answer. Peers answer on a thread
// of their own at once, so only a wedged process ever runs into it; a peer
// that is gone closes the socket and ends the wait straight away.
constexpr int kAnswerPatienceMs = 30000;
constexpr size_t kMaxRequest = 4096;
const char kSocketPrefix[] = "windows-";
const char kSocketSuffix[] = ".sock";
const char kNoTitle = '\x01';  // a null title: any title matches

// A handle value means something only in the process that issued it, so it is kept together with
// that process's socket.
struct RemoteWindow {
    std::string socketPath;
    unsigned long value;  // the handle in its own process
};

// A top-level window as the answering thread sees it.
struct PublishedWindow {
    unsigned long value;
    std::u16string className;
    std::u16string title;
    bool raisable;  // the program's own, not the shell's
};

// A window to bring to the front, or its last active popup.
struct Raise {
    unsigned long value;
    bool lastActivePopup;
};

struct Channel {
    int listener = -1;
    int wake[2] = {-1, -1};       // written to stop the answering thread
    pid_t owner = 0;              // the process that opened the channel
    std::thread* server = nullptr;
    std::string path;
    std::vector<RemoteWindow> remotes;
    std::mutex lock;                        // guards the two lists below
    std::vector<PublishedWindow> windows;   // in z-order, as last published
    std::vector<Raise> raises;              // raise requests for the next wait
};

Channel& State()
{
    static Channel& channel = *new Channel;
    return channel;
}

using Clock = std::chrono::steady_clock;

int MillisecondsLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? int(left) : 0;
}

// The kernel supplies the peer's credentials, not the peer itself. A failed query counts as
// another user.
bool SameUser(int fd)
{
    ucred cred{};
    socklen_t length = sizeof(cred);
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) == 0 && cred.uid == getuid();
}

// The path must fit together with its terminating zero; a longer one is refused instead of cut,
// since a cut path would name a different socket.
bool FillAddress(const std::string& path, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    if (path.size() >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        int ready = poll(&p, 1, MillisecondsLeft(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready == 1 && (p.revents & events);
    }
}

// One line, read by the deadline; false for a peer that hangs up, dawdles
// or sends more than a request can hold.
bool ReadLine(int fd, std::string* line, Clock::time_point deadline)
{
    line->clear();
    char buffer[512];
    while (line->size() < kMaxRequest) {
        if (!WaitFor(fd, POLLIN, deadline))
            return false;
        ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        line->append(buffer, size_t(n));
        size_t end = line->find('\n');
        if (end != std::string::npos) {
            line->resize(end);
            return true;
        }
    }
    return false;
}

// Never raises SIGPIPE: a peer that hung up is only a failed send.
bool SendAll(int fd, const std::string& text, Clock::time_point deadline)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (!WaitFor(fd, POLLOUT, deadline))
                return false;
            continue;
        }
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// One request to a peer; false when it cannot be reached, is not ours or
// is gone before it answers.
bool Ask(const std::string& path, const std::string& request, std::string* answer)
{
    sockaddr_un address;
    if (!FillAddress(path, &address))
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kAnswerPatienceMs);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    if (!connected && errno == ECONNREFUSED)
        unlink(path.c_str());  // a process that died without removing its socket
    bool ok = connected && SameUser(fd) && SendAll(fd, request + "\n", deadline) && ReadLine(fd, answer, deadline);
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

// Empty fields are kept, because Answer counts them: a search without a class has an empty second
// field and must still split into three.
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

// Class names compare as the window system compares them, without regard
// to the case of ASCII letters.
bool SameClassName(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? char16_t(a[i] - 32) : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? char16_t(b[i] - 32) : b[i];
        if (x != y)
            return false;
    }
    return true;
}

// Runs on the answering thread: reads only what the window system
// published, and leaves raises for the window system to carry out.
std::string Answer(const std::string& request)
{
    Channel& channel = State();
    std::vector<std::string> fields = Split(request);
    std::lock_guard<std::mutex> hold(channel.lock);
    if (fields.size() == 3 && fields[0] == "find") {
        std::u16string cls = crt::FromUtf8(fields[1]);
        std::u16string title = crt::FromUtf8(fields[2]);
        bool anyTitle = fields[2] == std::string(1, kNoTitle);
        for (const PublishedWindow& window : channel.windows) {
            if ((cls.empty() || SameClassName(window.className, cls)) && (anyTitle || window.title == title))
                return std::to_string(window.value);
        }
        return "0";
    }
    if ((fields.size() == 2 || fields.size() == 3) && fields[0] == "front") {
        unsigned long value = std::strtoul(fields[1].c_str(), nullptr, 10);
        bool popup = fields.size() == 3 && fields[2] == "1";
        for (const PublishedWindow& window : channel.windows) {
            if (window.value == value && window.raisable) {
                channel.raises.push_back(Raise{value, popup});
                return "1";
            }
        }
        return "0";
    }
    return "";
}

void Serve(int fd)
{
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kRequestDeadlineMs);
    std::string request;
    if (SameUser(fd) && ReadLine(fd, &request, deadline)) {
        std::string answer = Answer(request);
        if (!answer.empty())
            SendAll(fd, answer + "\n", deadline);
    }
    close(fd);
}

void ServeUntilStopped(int listener, int wake)
{
    for (;;) {
        pollfd fds[2] = {{listener, POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            Serve(fd);
    }
}

const RemoteWindow* FindRemote(HWND hwnd)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(hwnd);
    size_t index = (value & kRemoteMask) >> 1;
    const auto& remotes = State().remotes;
    if ((value & ~kRemoteMask) != kRemoteTag || (value & 1) || index == 0 || index > remotes.size())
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
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 8) != 0 ||
        pipe2(channel.wake, O_CLOEXEC) != 0) {
        close(fd);
        return;
    }
    channel.listener = fd;
    channel.owner = getpid();
    PublishWindows();
    channel.server = new std::thread(ServeUntilStopped, fd, channel.wake[0]);
}

void StopPeerChannel()
{
    Channel& channel = State();
    if (channel.listener >= 0 && channel.owner == getpid()) {
        char stop = 0;
        if (write(channel.wake[1], &stop, 1) == 1 && channel.server)
            channel.server->join();
        delete channel.server;
        close(channel.listener);
        close(channel.wake[0]);
        close(channel.wake[1]);
        unlink(channel.path.c_str());
    }
    // A forked child leaves its parent's socket and thread alone: the
    // thread does not exist in the child, and the socket is the parent's.
    // The thread's object stays reachable, untouched.
    if (channel.server && channel.owner != getpid()) {
        static auto* inherited = new std::vector<const void*>;
        inherited->push_back(channel.server);
    }
    channel.server = nullptr;
    channel.listener = -1;
    channel.wake[0] = channel.wake[1] = -1;
    channel.path.clear();
    channel.remotes.clear();
    std::lock_guard<std::mutex> hold(channel.lock);
    channel.windows.clear();
    channel.raises.clear();
}

void PublishWindows()
{
    Channel& channel = State();
    if (channel.listener < 0)
        return;
    std::vector<PublishedWindow> windows;
    for (Window* top : Desktop().children) {
        if (top->life == Life::Alive)
            windows.push_back(PublishedWindow{reinterpret_cast<ULONG_PTR>(top->hwnd), top->cls->name, top->text,
                                              IsTopLevel(*top) && !top->shell});
    }
    std::lock_guard<std::mutex> hold(channel.lock);
    channel.windows.swap(windows);
}

void ServePeers()
{
    Channel& channel = State();
    if (channel.listener < 0)
        return;
    std::vector<Raise> raises;
    {
        std::lock_guard<std::mutex> hold(channel.lock);
        raises.swap(channel.raises);
    }
    for (const Raise& raise : raises) {
        Window* window = Peek(reinterpret_cast<HWND>(raise.value));
        if (window && IsTopLevel(*window) && !window->shell) {
            ActivateWindow(raise.lastActivePopup ? LastActivePopup(window) : window, false);
            BringDeviceToFront();
        }
    }
    PublishWindows();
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
        return reinterpret_cast<HWND>(kRemoteTag | (remotes.size() << 1));  // bit 0 free, as for local windows
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

bool ForegroundRemoteWindow(HWND hwnd, bool lastActivePopup)
{
    const RemoteWindow* remote = FindRemote(hwnd);
    if (!remote)
        return false;
    std::string answer;
    return Ask(remote->socketPath,
               "front\t" + std::to_string(remote->value) + (lastActivePopup ? "\t1" : ""), &answer) &&
           answer == "1";
}

}  // namespace qev::user
