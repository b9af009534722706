// FindWindowW and SetForegroundWindow reaching the top-level windows of
// another device process of the same user.
#include "UserTest.h"

#include <csignal>
#include <cstdio>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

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
