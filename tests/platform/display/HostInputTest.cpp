// What the desktop window brings, through the SDL back end in-process on
// SDL's offscreen driver: the mouse wheel scrolling the control under the
// pointer, an input method's pre-edit text at the caret of the focused
// edit, and the clipboard exchanged with the desktop's.
#include <TestDevice.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <SDL.h>
#include <commctrl.h>
#include <qev/script.h>

#include "display/backend.h"
#include "display/hostinput.h"

namespace qev::test {
namespace {

constexpr std::uint32_t kPreeditBack = 0xFFFFE1;  // the pale ground under the text being composed

// Puts the text on the device's clipboard as a program copies it: a block
// that the clipboard owns from then on.
void CopyOnTheDevice(HWND owner, const std::u16string& text)
{
    HLOCAL block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
    std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    CloseClipboard();
}

class HostInputTest : public DeviceTest {
protected:
    void SetUp() override
    {
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        // The window system starts with the first window, on this display.
        setenv("QEV_DEVICE_DISPLAY", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Drawn in software, so no graphics library is loaded and left
        // behind at exit.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        InitCommonControls();
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = u"Plain";
        RegisterClassW(&wc);
        top_ = CreateWindowExW(0, u"Plain", u"Top", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(top_);
        DeviceTest::TearDown();
        unsetenv("QEV_DEVICE_DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
    }

    // Lets the back end take the pushed events until the condition holds
    // (it looks at its window's events every few milliseconds).
    static bool Until(const std::function<bool()>& done)
    {
        Uint32 start = SDL_GetTicks();
        while (!done()) {
            if (SDL_GetTicks() - start > 5000)
                return false;
            device::PumpMessages();
        }
        return true;
    }

    static int PaleRowPixels(int top, int bottom)
    {
        std::vector<std::uint32_t> pixels;
        int width = 0, height = 0;
        display::ComposeScreen(pixels, &width, &height);
        int count = 0;
        for (int y = top; y < bottom && y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += (pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF) == kPreeditBack;
        return count;
    }

    HWND top_ = nullptr;
};

TEST_F(HostInputTest, TheWheelScrollsTheControlUnderThePointerThreeLinesANotch)
{
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 120, top_,
                                nullptr, nullptr, nullptr);
    std::vector<HTREEITEM> items;
    for (int i = 0; i < 40; ++i) {
        std::u16string text = u"Item " + U16(std::to_string(i));
        TVINSERTSTRUCTW insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT;
        insert.item.pszText = text.data();
        items.push_back(reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, LPARAM(&insert))));
    }
    device::PumpMessages();
    auto first = [&] { return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0)); };
    ASSERT_EQ(first(), items[0]);

    // The desktop window shows the screen at twice its size: the tree's
    // middle at (110, 26 + 70) on the screen is (220, 192) in the window.
    const struct {
        int notches;
        size_t firstVisible;
    } steps[] = {{-1, 3}, {-2, 9}, {1, 6}, {3, 0}};
    for (const auto& step : steps) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = step.notches;  // positive: away from the user, up
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        event.wheel.mouseX = 220;
        event.wheel.mouseY = 192;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_TRUE(Until([&] { return first() == items[step.firstVisible]; })) << step.notches;
    }
}

TEST_F(HostInputTest, PreeditTextShowsAtTheCaretOfTheFocusedEditUntilCommitted)
{
    HWND edit = CreateWindowExW(0, u"Edit", u"abc", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 40, 200, 24, top_,
                                nullptr, nullptr, nullptr);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 3, 3);
    device::PumpMessages();
    // The edit's row on the screen: y 26 + 40 to 26 + 64.
    EXPECT_EQ(PaleRowPixels(66, 90), 0);

    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "にほん");
    editing.edit.start = 3;
    ASSERT_EQ(SDL_PushEvent(&editing), 1);
    ASSERT_TRUE(Until([] { return !display::PreeditText().empty(); }));
    EXPECT_EQ(display::PreeditText(), u"にほん");
    EXPECT_GT(PaleRowPixels(66, 90), 50);
    EXPECT_EQ(PaleRowPixels(0, 66), 0);
    EXPECT_EQ(WindowText(edit), "abc");  // nothing is typed while it is composed

    SDL_Event input{};
    input.type = SDL_TEXTINPUT;
    std::strcpy(input.text.text, "日本");
    ASSERT_EQ(SDL_PushEvent(&input), 1);
    ASSERT_TRUE(Until([&] { return WindowText(edit) == "abc日本"; }));
    EXPECT_EQ(display::PreeditText(), u"");
    EXPECT_EQ(PaleRowPixels(66, 90), 0);
}

// A text copied on the desktop is what the device pastes, and the device's
// copied text is on the desktop's clipboard at once.
TEST_F(HostInputTest, TheClipboardTextGoesBothWaysWithTheDesktops)
{
    auto deviceText = [] {
        std::string text;
        if (OpenClipboard(nullptr)) {
            if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
                text = U8(static_cast<const WCHAR*>(data));
            CloseClipboard();
        }
        return text;
    };
    ASSERT_EQ(SDL_SetClipboardText("from the desktop ﾃｽﾄ"), 0);
    EXPECT_EQ(deviceText(), "from the desktop ﾃｽﾄ");

    ASSERT_NO_FATAL_FAILURE(CopyOnTheDevice(top_, u"from the device 日本"));
    char* desktop = SDL_GetClipboardText();
    EXPECT_STREQ(desktop, "from the device 日本");
    SDL_free(desktop);
    EXPECT_EQ(deviceText(), "from the device 日本");  // and the device keeps reading its own
}

// The same exchange with a real desktop's clipboard, on an X display with
// xclip standing for another desktop program (run under Xvfb by CTest);
// skipped where there is no display or no xclip.
class DesktopClipboardTest : public DeviceTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY") || std::system("command -v xclip > /dev/null") != 0)
            GTEST_SKIP() << "no X display or no xclip";
        unsetenv("QEV_DEVICE_SCRIPT");
        DeviceTest::SetUp();
        setenv("QEV_DEVICE_DISPLAY", "sdl", 1);
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.lpszClassName = u"Plain";
        RegisterClassW(&wc);
        top_ = CreateWindowExW(0, u"Plain", u"Top", WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override
    {
        if (top_)
            DestroyWindow(top_);
        DeviceTest::TearDown();
        unsetenv("QEV_DEVICE_DISPLAY");
    }

    // What another program reads from the desktop's clipboard; the device
    // answers the request while it waits.
    std::string DesktopText()
    {
        std::string file = DeviceDir() + "/pasted.txt";
        pid_t reader = fork();
        if (reader == 0) {
            execlp("sh", "sh", "-c", ("xclip -selection clipboard -o > '" + file + "'").c_str(), nullptr);
            _exit(127);
        }
        int status = 0;
        Uint32 start = SDL_GetTicks();
        while (waitpid(reader, &status, WNOHANG) == 0 && SDL_GetTicks() - start < 5000)
            device::PumpMessages();
        return ReadFile(file);
    }

    static std::string ReadFile(const std::string& path)
    {
        std::string text;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[256];
            size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                text.append(buffer, n);
            std::fclose(file);
        }
        return text;
    }

    HWND top_ = nullptr;
};

TEST_F(DesktopClipboardTest, TextCopiedOnTheDesktopPastesAndTheDevicesCopyReachesTheDesktop)
{
    ASSERT_EQ(std::system("printf 'copied on the desktop' | xclip -selection clipboard -i"), 0);
    // xclip takes the clipboard from the background once it has forked.
    Uint32 start = SDL_GetTicks();
    while (std::system("xclip -selection clipboard -o 2> /dev/null | grep -q 'copied on the desktop'") != 0)
        ASSERT_LT(SDL_GetTicks() - start, 5000u) << "xclip never held the clipboard";
    std::string pasted;
    ASSERT_TRUE(OpenClipboard(nullptr));
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT))
        pasted = U8(static_cast<const WCHAR*>(data));
    CloseClipboard();
    EXPECT_EQ(pasted, "copied on the desktop");

    ASSERT_NO_FATAL_FAILURE(CopyOnTheDevice(top_, u"copied on the device ﾃﾞﾊﾞｲｽ"));
    EXPECT_EQ(DesktopText(), "copied on the device ﾃﾞﾊﾞｲｽ");
}

}  // namespace
}  // namespace qev::test
