// The clipboard: opening and closing, ownership of the data handed to it,
// the owner's messages, promised formats, and the seam to the host's
// clipboard.
#include "UserTest.h"

#include <cstring>

#include "user/user.h"

namespace qev::test {
namespace {

// Drives the clipboard calls from test windows and checks return values with the last error, the
// messages sent to the owner, and the text read back. TextBlock makes the blocks handed over,
// while ClipboardText opens, reads and closes the clipboard by itself, so it gives "<not open>" if
// called while a test still holds it open. The fixture's two windows are logged as Parent and
// Child, which is how an expected sequence says who got a message. Each log check needs the log
// cleared just before the step it looks at.
HANDLE TextBlock(const std::u16string& text)
{
    // One more WCHAR holds the terminator: "first" takes 6 of them, 12 bytes. LMEM_FIXED makes the
    // handle the pointer itself, so it can be written without a lock.
    HANDLE block = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
    std::memcpy(block, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return block;
}

std::u16string ClipboardText()
{
    if (!OpenClipboard(nullptr))
        return u"<not open>";
    // Asking for the data can run the owner's window procedure when the format was only promised.
    // The text is copied before closing, because the block belongs to the clipboard and not to the
    // reader.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    std::u16string text = data ? static_cast<const WCHAR*>(data) : u"<none>";
    CloseClipboard();
    return text;
}

// An owner that renders its promised text when asked.
LRESULT CALLBACK RenderingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Whoever asked for the data has the clipboard open at this moment, so the owner sets the
    // format without opening it.
    if (message == WM_RENDERFORMAT && wParam == CF_UNICODETEXT)
        SetClipboardData(CF_UNICODETEXT, TextBlock(u"rendered"));
    // Here nobody is reading, so the owner must open and close the clipboard itself. It does not
    // empty it first.
    if (message == WM_RENDERALLFORMATS && OpenClipboard(hwnd)) {
        SetClipboardData(CF_UNICODETEXT, TextBlock(u"rendered at the end"));
        CloseClipboard();
    }
    // Both messages still go on to the log after the rendering, so a test can check that they
    // came.
    return LoggingProc(hwnd, message, wParam, lParam);
}

class ClipboardTest : public UserTest {
protected:
    void SetUp() override
    {
        UserTest::SetUp();
        owner_ = MakeWindow(u"Owner", WS_OVERLAPPED, 0, 30, 50, 50);
        other_ = MakeWindow(u"Other", WS_OVERLAPPED, 0, 30, 50, 50);
        Log().Ignore(WM_GETTEXT);
        Log().SetWindows(owner_, other_);
    }
    // Puts one text on the clipboard for the window.
    void Copy(HWND window, const std::u16string& text)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(OpenClipboard(window));
        // Emptying makes the window the owner and tells the previous one with WM_DESTROYCLIPBOARD,
        // so it has to come before the data is set.
        ASSERT_TRUE(EmptyClipboard());
        ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, TextBlock(text)));
        ASSERT_TRUE(CloseClipboard());
    }

    HWND owner_ = nullptr;  // logged as the parent
    HWND other_ = nullptr;  // logged as the child
};

TEST_F(ClipboardTest, TextSetByOneWindowIsReadByAnyUntilTheNextCopy)
{
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    ASSERT_TRUE(OpenClipboard(owner_));
    EXPECT_EQ(GetOpenClipboardWindow(), owner_);
    ASSERT_TRUE(EmptyClipboard());
    HANDLE block = TextBlock(u"first");
    // Success returns the same handle. From here the block is the clipboard's, and the test must
    // not free it.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), block);
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), block);  // lent back while open
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    EXPECT_EQ(GetClipboardOwner(), owner_);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // Setting Unicode text does not make CF_TEXT available as well, hence the count of 1 below.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_EQ(ClipboardText(), u"first");

    // Setting a format again replaces its data; the old block is the system's to free.
    ASSERT_TRUE(OpenClipboard(owner_));
    ASSERT_TRUE(SetClipboardData(CF_UNICODETEXT, TextBlock(u"second")));
    // LPTR zeroes the single byte, which makes an empty CF_TEXT string.
    ASSERT_TRUE(SetClipboardData(CF_TEXT, LocalAlloc(LPTR, 1)));
    // Formats come in the order they were first set, and replacing the text keeps its place. The
    // closing 0 with ERROR_SUCCESS means the end of the list, not a failure.
    EXPECT_EQ(EnumClipboardFormats(0), UINT(CF_UNICODETEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_UNICODETEXT), UINT(CF_TEXT));
    EXPECT_EQ(EnumClipboardFormats(CF_TEXT), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    ASSERT_TRUE(CloseClipboard());
    EXPECT_EQ(ClipboardText(), u"second");

    Log().Clear();
    Copy(other_, u"third");
    ExpectSequence(Log(), {{WM_DESTROYCLIPBOARD, Sent | Parent}}, "the old owner loses the clipboard");
    EXPECT_EQ(GetClipboardOwner(), other_);
    // Down from two formats to one: the copy emptied CF_TEXT along with the old text.
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_EQ(ClipboardText(), u"third");
}

TEST_F(ClipboardTest, CallsThatNeedTheClipboardOpenFailWithoutIt)
{
    Copy(owner_, u"kept");
    struct Case {
        const char* call;
        bool (*run)();
    } cases[] = {
        {"CloseClipboard", [] { return CloseClipboard() != FALSE; }},
        {"EmptyClipboard", [] { return EmptyClipboard() != FALSE; }},
        {"SetClipboardData", [] { return SetClipboardData(CF_UNICODETEXT, nullptr) != nullptr; }},
        {"GetClipboardData", [] { return GetClipboardData(CF_UNICODETEXT) != nullptr; }},
        {"EnumClipboardFormats", [] { return EnumClipboardFormats(0) != 0; }},
    };
    for (const Case& c : cases) {
        // Cleared each time so that the error of the case before cannot satisfy the check. For
        // SetClipboardData the error is the real evidence, as a null handle returns null even when
        // the promise is accepted.
        SetLastError(0);
        EXPECT_FALSE(c.run()) << c.call;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN)) << c.call;
    }
    // The refused EmptyClipboard has not touched the text.
    EXPECT_EQ(ClipboardText(), u"kept");
}

TEST_F(ClipboardTest, OpeningIsRefusedWhileOpenAndForAStaleWindow)
{
    ASSERT_TRUE(OpenClipboard(owner_));
    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(other_));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    ASSERT_TRUE(CloseClipboard());

    HWND gone = MakeWindow(u"Gone", WS_OVERLAPPED, 0, 30, 50, 50);
    DestroyWindow(gone);
    SetLastError(0);
    EXPECT_FALSE(OpenClipboard(gone));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));

    // A window that goes while it holds the clipboard open closes it.
    HWND holder = MakeWindow(u"Holder", WS_OVERLAPPED, 0, 30, 50, 50);
    ASSERT_TRUE(OpenClipboard(holder));
    DestroyWindow(holder);
    EXPECT_EQ(GetOpenClipboardWindow(), nullptr);
    // Opening for another window proves that the clipboard was really let go.
    EXPECT_TRUE(OpenClipboard(owner_));
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ClipboardTest, OpenedForNoWindowAndEmptiedItHoldsNoData)
{
    Copy(owner_, u"old");
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    // The owner is the window given on opening, here none, and without an owner data is refused
    // although the clipboard is open.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    HANDLE block = TextBlock(u"refused");
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
    LocalFree(block);  // refused, so still the caller's
    ASSERT_TRUE(CloseClipboard());
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

TEST_F(ClipboardTest, APromisedFormatIsRenderedByItsOwnerWhenAskedOrWhenTheOwnerGoes)
{
    HWND renderer = MakeWindow(u"Renderer", WS_OVERLAPPED, 0, 30, 50, 50);
    SetWindowLongPtrW(renderer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RenderingProc));
    // The renderer takes the Child role in the log in place of other_.
    Log().SetWindows(owner_, renderer);
    ASSERT_TRUE(OpenClipboard(renderer));
    ASSERT_TRUE(EmptyClipboard());
    // Null promises the format. The return value is null for success too, so the availability
    // check below is what shows that the promise was taken.
    EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, nullptr), nullptr);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    Log().Clear();
    EXPECT_EQ(ClipboardText(), u"rendered");
    ExpectSequence(Log(), {{WM_RENDERFORMAT, Sent | Child}}, "rendered on demand");

    // The first promise was used up by the read above, so a new one is needed for the owner's end.
    ASSERT_TRUE(OpenClipboard(renderer));
    ASSERT_TRUE(EmptyClipboard());
    SetClipboardData(CF_UNICODETEXT, nullptr);
    ASSERT_TRUE(CloseClipboard());
    Log().Clear();
    DestroyWindow(renderer);
    // The message must come first, while the window can still answer. The data then outlives its
    // owner.
    EXPECT_EQ(Log().AsMsgs().front().message, UINT(WM_RENDERALLFORMATS));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(ClipboardText(), u"rendered at the end");
}

TEST_F(ClipboardTest, TheHostIsToldOfEachTextAndItsNewerTextReplacesTheDevicesOnOpening)
{
    std::vector<std::u16string> told;
    std::u16string hostText;
    user::SetClipboardHost({[&](const std::u16string& text) { told.push_back(text); },
                            [&](std::u16string* text) {
                                // False means that the host has nothing newer. Otherwise the text
                                // is moved out, so each host text is handed over once.
                                if (hostText.empty())
                                    return false;
                                *text = std::exchange(hostText, u"");
                                return true;
                            }});
    Copy(owner_, u"from the device");
    EXPECT_EQ(told, std::vector<std::u16string>{u"from the device"});
    EXPECT_EQ(ClipboardText(), u"from the device");

    hostText = u"from the host";
    Log().Clear();
    // Asking for a format is enough to fetch the host's text, without opening the clipboard.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ExpectSequence(Log(), {{WM_DESTROYCLIPBOARD, Sent | Parent}}, "the host's copy takes the clipboard");
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    EXPECT_EQ(ClipboardText(), u"from the host");
    // Still only the device's own copy: text that came from the host is not told back to it.
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(ClipboardTest, TheDeviceStopsWithAnEmptyClipboard)
{
    Copy(owner_, u"gone with the device");
    StartDevice("C");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    EXPECT_EQ(GetClipboardOwner(), nullptr);
}

}  // namespace
}  // namespace qev::test
