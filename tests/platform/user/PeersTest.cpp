// FindWindowW and SetForegroundWindow reaching the top-level windows of
// another device process of the same user.
#include "UserTest.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "user/user.h"

namespace qev::test {
namespace {

class PeersTest : public UserTest {};

// The peer program on a device of its own, stopped when the test is done
// with it.
class OtherDevicePeer {
public:
    OtherDevicePeer(const std::string& deviceDir, const std::string& runtimeDir)
    {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            execl(PEER_WINDOW_PATH, PEER_WINDOW_PATH, deviceDir.c_str(), runtimeDir.c_str(), nullptr);
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }
    ~OtherDevicePeer()
    {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        std::fclose(output_);
    }
    OtherDevicePeer(const OtherDevicePeer&) = delete;
    OtherDevicePeer& operator=(const OtherDevicePeer&) = delete;
    std::string ReadLine()
    {
        char line[64] = {};
        return std::fgets(line, sizeof line, output_) ? line : "";
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

// This process's own window server socket, found in the runtime folder.
std::string OwnSocket(const std::string& runtimeDir)
{
    std::string name = "windows-" + std::to_string(getpid()) + ".sock";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(runtimeDir)) {
        if (entry.path().filename() == name)
            return entry.path().string();
    }
    return "";
}

// A raw client of a window server, which may misbehave on purpose.
class RawPeer {
public:
    explicit RawPeer(const std::string& path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawPeer() { close(fd_); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    bool Connected() const { return connected_; }
    void Send(const std::string& bytes)
    {
        EXPECT_EQ(send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), ssize_t(bytes.size()));
    }
    // The answer up to the server's closing of the connection; a server
    // that stays silent for the patience of a wedged process gives "timeout".
    std::string Answer()
    {
        std::string answer;
        char buffer[256];
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 20000) != 1)
                return "timeout";
            ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0)
                return answer;
            answer.append(buffer, size_t(n));
        }
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

// The server answers on a thread of its own while this thread, its message
// loop, is busy asking; peers that hang up, dawdle or send nonsense are
// dropped without harm, and the next one is answered.
TEST_F(PeersTest, TheWindowServerAnswersWhateverItsPeersDo)
{
    HWND window = MakeWindow(u"Served", WS_OVERLAPPED, 0, 30, 10, 10);
    std::string path = OwnSocket(RuntimeDir());
    ASSERT_FALSE(path.empty());
    std::string find = "find\tTestWindow\tServed\n";
    std::string found = std::to_string(reinterpret_cast<ULONG_PTR>(window)) + "\n";
    const struct {
        const char* what;
        std::string bytes;
        bool hangUp;         // closes before the answer could come
        const char* answer;  // what the peer hears, when it waits
    } misbehaving[] = {
        {"hangs up after asking", find, true, ""},
        {"stops in mid-request", "find\tTest", false, ""},
        {"sends a line too long", std::string(5000, 'x'), false, ""},
        {"sends nonsense", "nonsense\n", false, ""},
        {"asks for a raise of no window", "front\t12345\n", false, "0\n"},
    };
    for (const auto& peer : misbehaving) {
        SCOPED_TRACE(peer.what);
        {
            RawPeer bad(path);
            ASSERT_TRUE(bad.Connected());
            bad.Send(peer.bytes);
            if (!peer.hangUp) {
                EXPECT_EQ(bad.Answer(), peer.answer);
            }
        }
        RawPeer good(path);
        ASSERT_TRUE(good.Connected());
        good.Send(find);
        EXPECT_EQ(good.Answer(), found);
    }
}

// A raise is answered at once and carried out when the window system next
// waits for input, as a request posted to it.
TEST_F(PeersTest, ARaiseReachesTheWindowAtItsNextWait)
{
    HWND window = MakeWindow(u"Raised", WS_OVERLAPPED | WS_VISIBLE, 0, 30, 10, 10);
    HWND cover = MakeWindow(u"Cover", WS_OVERLAPPED | WS_VISIBLE, 0, 30, 10, 10);
    SetForegroundWindow(cover);
    ASSERT_EQ(GetForegroundWindow(), cover);
    RawPeer peer(OwnSocket(RuntimeDir()));
    peer.Send("front\t" + std::to_string(reinterpret_cast<ULONG_PTR>(window)) + "\n");
    EXPECT_EQ(peer.Answer(), "1\n");
    EXPECT_EQ(GetForegroundWindow(), cover);
    user::ServePeers();
    EXPECT_EQ(GetForegroundWindow(), window);
}

// "front" with the last-active mark raises what the window's user last
// worked in: its open box, not the window disabled under it.
TEST_F(PeersTest, ARaiseOfAWindowUnderABoxActivatesTheBox)
{
    HWND window = MakeWindow(u"Raised", WS_OVERLAPPED | WS_VISIBLE, 0, 30, 10, 10);
    HWND box = MakeWindow(u"Box", WS_POPUP | WS_VISIBLE, 0, 30, 10, 10, window);
    EnableWindow(window, FALSE);
    HWND cover = MakeWindow(u"Cover", WS_OVERLAPPED | WS_VISIBLE, 0, 30, 10, 10);
    ASSERT_EQ(GetForegroundWindow(), cover);
    RawPeer peer(OwnSocket(RuntimeDir()));
    peer.Send("front\t" + std::to_string(reinterpret_cast<ULONG_PTR>(window)) + "\t1\n");
    EXPECT_EQ(peer.Answer(), "1\n");
    user::ServePeers();
    EXPECT_EQ(GetForegroundWindow(), box);
    EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), window);
}

// Two devices run side by side: a window of the other one is never found.
TEST_F(PeersTest, AWindowOfAnotherDeviceIsNotFound)
{
    TempDir other;
    OtherDevicePeer peer(other.Path(), RuntimeDir());
    ASSERT_EQ(peer.ReadLine(), "ready\n");
    EXPECT_EQ(FindWindowW(u"PeerWindow", u"First"), nullptr);
    EXPECT_EQ(FindWindowW(u"PeerWindow", nullptr), nullptr);
}

TEST_F(PeersTest, AnotherProcessesWindowIsFoundAndBroughtToTheFront)
{
    std::string command = std::string(PEER_WINDOW_PATH) + " '" + DeviceDir() + "' '" + RuntimeDir() + "'";
    FILE* peer = popen(command.c_str(), "r");
    ASSERT_TRUE(peer);
    char line[64] = {};
    ASSERT_TRUE(std::fgets(line, sizeof line, peer));
    EXPECT_STREQ(line, "ready\n");
    EXPECT_EQ(FindWindowW(u"PeerWindow", u"Nobody"), nullptr);
    HWND remote = FindWindowW(u"peerwindow", u"First");  // class names compare without regard to case
    ASSERT_TRUE(remote);
    EXPECT_TRUE(IsWindow(remote));
    EXPECT_TRUE(SetForegroundWindow(remote));
    ASSERT_TRUE(std::fgets(line, sizeof line, peer));
    EXPECT_STREQ(line, "front\n");
    int status = pclose(peer);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(SetForegroundWindow(remote)) << "the process is gone";
}

TEST_F(PeersTest, LocalWindowsAreFoundFirstByClassAndTitle)
{
    HWND a = MakeWindow(u"Alpha", WS_OVERLAPPED, 0, 30, 10, 10);
    HWND b = MakeWindow(u"Beta", WS_OVERLAPPED, 0, 30, 10, 10);
    EXPECT_EQ(FindWindowW(u"TestWindow", u"Alpha"), a);
    EXPECT_EQ(FindWindowW(nullptr, u"Beta"), b);
    EXPECT_EQ(FindWindowW(u"TestWindow", nullptr), b);  // the topmost one
    EXPECT_EQ(FindWindowW(u"TestWindow", u"alpha"), nullptr);  // titles compare exactly
}

}  // namespace
}  // namespace qev::test
