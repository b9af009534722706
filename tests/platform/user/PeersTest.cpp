// FindWindowW and SetForegroundWindow reaching the top-level windows of
// another device process of the same user.
#include "UserTest.h"

#include <cstdio>
#include <string>

#include <sys/wait.h>

namespace qev::test {
namespace {

class PeersTest : public UserTest {};

TEST_F(PeersTest, AnotherProcessesWindowIsFoundAndBroughtToTheFront)
{
    std::string command = std::string(PEER_WINDOW_PATH) + " '" + DeviceDir() + "/peer' '" + RuntimeDir() + "'";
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
