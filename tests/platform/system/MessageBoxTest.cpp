// Message boxes: the seams in their order, and the headless form on
// standard error and the terminal.
#include <cstdio>
#include <fcntl.h>
#include <pty.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <windows.h>

#include "TestDevice.h"
#include "user/messagebox.h"

namespace {

// Its own name, so its cases stand apart from other suites' in CTest.
class MessageBoxTest : public qev::test::DeviceTest {};

// Shows a box headless with standard input replaced by `input` (a file
// descriptor, closed here) and answers its stderr output.
class HeadlessBox {
public:
    explicit HeadlessBox(int input)
    {
        qev::device::SetMessageBoxHandler({});
        savedInput_ = dup(STDIN_FILENO);
        dup2(input, STDIN_FILENO);
        close(input);
    }
    ~HeadlessBox()
    {
        dup2(savedInput_, STDIN_FILENO);
        close(savedInput_);
    }
    int Show(const WCHAR* text, const WCHAR* caption, UINT type)
    {
        testing::internal::CaptureStderr();
        int answer = MessageBoxW(nullptr, text, caption, type);
        output_ = testing::internal::GetCapturedStderr();
        return answer;
    }
    const std::string& Output() const { return output_; }

private:
    int savedInput_;
    std::string output_;
};

int NoTerminal()
{
    return open("/dev/null", O_RDONLY);
}

TEST_F(MessageBoxTest, HeadlessBoxIsOneLineOnStandardError)
{
    const struct {
        const WCHAR* text;
        const WCHAR* caption;
        const char* line;
    } cases[] = {
        {u"Can't set registry value 5", u"Error", "Error: Can't set registry value 5\n"},
        {u"Done.\r\n", u"Message", "Message: Done.\n"},
        {u"line one\r\nline two\nthree\r\n\r\n", u"Fatal", "Fatal: line one line two three\n"},
        {u"ｴﾗｰが発生しました", u"ｴﾗｰ", "ｴﾗｰ: ｴﾗｰが発生しました\n"},
        {u"", u"Debug", "Debug: \n"},
        {nullptr, nullptr, "Error: \n"},
    };
    for (const auto& c : cases) {
        HeadlessBox box(NoTerminal());
        EXPECT_EQ(box.Show(c.text, c.caption, MB_OK | MB_ICONHAND), IDOK);
        EXPECT_EQ(box.Output(), c.line);
    }
}

// Nobody can answer: the box takes the button that changes nothing, Cancel
// or No where it has one, and its default button otherwise.
TEST_F(MessageBoxTest, HeadlessBoxWithoutTerminalTakesTheButtonThatChangesNothing)
{
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_YESNO, IDNO},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL, IDCANCEL},
        {MB_OKCANCEL, IDCANCEL},
        {MB_RETRYCANCEL, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_YESNO | MB_DEFBUTTON3, IDNO},
    };
    for (const auto& c : cases) {
        HeadlessBox box(NoTerminal());
        EXPECT_EQ(box.Show(u"Do you impoort registry file 'a.reg'?", u"Cofirm", c.type), c.answer) << c.type;
        EXPECT_EQ(box.Output(), "Cofirm: Do you impoort registry file 'a.reg'?\n");
    }
}

// The question goes to a terminal: the answer is read from it, asking
// again until it is y or n.
TEST_F(MessageBoxTest, HeadlessQuestionIsAskedOnATerminal)
{
    const struct {
        const char* typed;
        UINT type;
        int answer;
    } cases[] = {
        {"y\n", MB_YESNO | MB_DEFBUTTON2, IDYES},
        {"N\n", MB_YESNO | MB_DEFBUTTON2, IDNO},
        {"maybe\nyes\n", MB_YESNO | MB_DEFBUTTON2, IDYES},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxy\nn\n", MB_YESNO | MB_DEFBUTTON2,
         IDNO},  // one overlong answer
        {"", MB_YESNO, IDNO},        // the end of input: unanswered, whatever the default
        {"", MB_YESNOCANCEL, IDCANCEL},
        {"y\n", MB_YESNO, IDYES},  // the next question after an end of input is asked again
    };
    for (const auto& c : cases) {
        int master, slave;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        ASSERT_EQ(write(master, c.typed, std::char_traits<char>::length(c.typed)), static_cast<ssize_t>(std::char_traits<char>::length(c.typed)));
        if (!*c.typed) {
            char endOfInput = 4;  // ^D at the start of a line
            ASSERT_EQ(write(master, &endOfInput, 1), 1);
        }
        {
            HeadlessBox box(slave);
            EXPECT_EQ(box.Show(u"Import?", u"Cofirm", c.type), c.answer) << c.typed;
            EXPECT_EQ(box.Output().rfind("Cofirm: Import? [y/n] ", 0), 0u) << box.Output();
        }
        close(master);
    }
}

TEST_F(MessageBoxTest, HandlersComeBeforeTheScreenAndTheScreenBeforeHeadless)
{
    std::vector<std::string> seen;
    qev::user::SetScreenMessageBox([&](const qev::device::MessageBoxRequest& box) {
        seen.push_back("screen " + qev::test::U8(box.text));
        return IDRETRY;
    });
    boxes_.Answer(IDNO);
    HWND owner = reinterpret_cast<HWND>(0x40);
    EXPECT_EQ(MessageBoxW(owner, u"first", u"Cofirm", MB_YESNO | MB_ICONQUESTION), IDNO);
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].owner, owner);
    EXPECT_EQ(boxes_.Boxes()[0].caption, u"Cofirm");
    EXPECT_EQ(boxes_.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_TRUE(seen.empty());

    qev::device::SetMessageBoxHandler({});
    EXPECT_EQ(MessageBoxW(nullptr, u"second", u"Error", MB_OK), IDRETRY);
    EXPECT_EQ(seen, std::vector<std::string>{"screen second"});
    qev::user::SetScreenMessageBox({});
}

TEST_F(MessageBoxTest, UnknownBoxTypeIsRefused)
{
    EXPECT_EQ(MessageBoxW(nullptr, u"x", u"y", 0x0000000E), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(boxes_.Boxes().empty());
}

}  // namespace
