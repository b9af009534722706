// Creating and destroying windows, showing and sizing them, window longs
// and stale handles.
#include "UserTest.h"

#include <qev/script.h>

namespace qev::test {
namespace {

class WindowLifeTest : public UserTest {};

TEST_F(WindowLifeTest, CreationSendsCreateWithItsParameterThenSizeAndMove)
{
    static int parameter = 42;
    HWND parent = MakeWindow(u"Parent", WS_OVERLAPPED, 0, 30, 200, 200);
    ASSERT_TRUE(parent);
    // Drops the messages of the parent's own creation, so the sequence below starts with the
    // child.
    Log().Clear();
    HWND child = CreateWindowExW(0, u"TestWindow", u"Child", WS_CHILD, 10, 20, 50, 40, parent,
                                 reinterpret_cast<HMENU>(7), nullptr, &parameter);
    ASSERT_TRUE(child);
    // The child's handle is known only once creation has returned, so the log learns the pair
    // here, before ExpectSequence has to tell Child from Parent.
    Log().SetWindows(parent, child);
    EXPECT_EQ(Log().lastCreateParam, &parameter);
    ExpectSequence(Log(), {{WM_NCCREATE, Sent | Child}, {WM_NCCALCSIZE, Sent | Child}, {WM_CREATE, Sent | Child},
                           {WM_SIZE, Sent | Child}, {WM_MOVE, Sent | Child}, {WM_PARENTNOTIFY, Sent | Parent}},
                   "create child");
    // For a WS_CHILD window the menu argument carries the control id, so the 7 passed above finds
    // the child again.
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    EXPECT_EQ(GetParent(child), parent);
}

TEST_F(WindowLifeTest, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst)
{
    HWND parent = MakeWindow(u"Parent", WS_OVERLAPPED, 0, 30, 200, 200);
    HWND child = MakeWindow(u"Child", WS_CHILD, 0, 0, 10, 10, parent, 1);
    Log().SetWindows(parent, child);
    Log().Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    // WM_DESTROY travels down the tree and WM_NCDESTROY comes back up: the child still exists when
    // the parent gets the first, and is already finished when the parent gets the second.
    ExpectSequence(Log(), {{WM_DESTROY, Sent | Parent}, {WM_DESTROY, Sent | Child}, {WM_NCDESTROY, Sent | Child},
                           {WM_NCDESTROY, Sent | Parent}},
                   "destroy");
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowLifeTest, DefaultSizedTopLevelWindowFillsTheScreenBelowTheNavigationBar)
{
    HWND hwnd = MakeWindow(u"Main", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, 0);
    // The bar takes the top 26 of the 320 rows, which leaves the window 240 x 294.
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.right, 240);
    EXPECT_EQ(r.bottom, 320);
    RECT work;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_TRUE(EqualRect(&r, &work));
}

TEST_F(WindowLifeTest, ShowingAndMovingSendPositionChangesThenMoveAndSize)
{
    HWND parent = MakeWindow(u"Parent", WS_OVERLAPPED, 0, 30, 200, 200);
    HWND child = MakeWindow(u"Child", WS_CHILD, 0, 0, 10, 10, parent, 1);
    Log().SetWindows(parent, child);
    Log().Clear();
    ShowWindow(child, SW_SHOW);
    // Showing changes neither place nor size, so no WM_MOVE or WM_SIZE follows.
    ExpectSequence(Log(), {{WM_SHOWWINDOW, Sent | Child}, {WM_WINDOWPOSCHANGING, Sent | Child},
                           {WM_WINDOWPOSCHANGED, Sent | Child}},
                   "show child");
    Log().Clear();
    MoveWindow(child, 5, 6, 30, 40, TRUE);
    // The size goes from 10 x 10 to 30 x 40, so the client area is calculated again before the
    // change is reported.
    ExpectSequence(Log(), {{WM_WINDOWPOSCHANGING, Sent | Child}, {WM_NCCALCSIZE, Sent | Child},
                           {WM_WINDOWPOSCHANGED, Sent | Child}, {WM_MOVE, Sent | Child}, {WM_SIZE, Sent | Child}},
                   "move and size");
    Log().Clear();
    // With SWP_NOSIZE the two zeros are ignored and the child stays 30 x 40, so WM_NCCALCSIZE and
    // WM_SIZE are absent this time.
    SetWindowPos(child, nullptr, 8, 9, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ExpectSequence(Log(), {{WM_WINDOWPOSCHANGING, Sent | Child}, {WM_WINDOWPOSCHANGED, Sent | Child},
                           {WM_MOVE, Sent | Child}},
                   "move only");
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 8);
    // GetWindowRect answers in screen coordinates: the parent's top at 30 plus the child's 9
    // within it.
    EXPECT_EQ(r.top, 30 + 9);
    EXPECT_EQ(r.right - r.left, 30);
}

TEST_F(WindowLifeTest, StaleHandlesFailWithTheInvalidWindowError)
{
    HWND hwnd = MakeWindow(u"Gone", WS_OVERLAPPED, 0, 30, 10, 10);
    DestroyWindow(hwnd);
    // A live window made right after the destroy gives the old handle something it could wrongly
    // reach in the calls below.
    HWND again = MakeWindow(u"New", WS_OVERLAPPED, 0, 30, 10, 10);
    EXPECT_NE(again, hwnd);  // the slot is reused under a new generation
    RECT r;
    // Cleared first, so the code read afterwards can only come from the GetWindowRect call.
    SetLastError(0);
    EXPECT_FALSE(GetWindowRect(hwnd, &r));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
    EXPECT_FALSE(SetWindowTextW(hwnd, u"x"));
    EXPECT_EQ(SendMessageW(hwnd, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessageW(hwnd, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(hwnd));
    // Made-up values are refused as well, not just handles that once named a window.
    EXPECT_EQ(GetParent(reinterpret_cast<HWND>(0x12345678)), nullptr);
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(0x7)));
}

// Every window handle is even, through many reuses of the slots, and the
// same value with bit 0 set names no window: that form is kept for asking
// for a window's last active popup.
TEST_F(WindowLifeTest, WindowHandlesAreEvenAndBitZeroNamesNoWindow)
{
    HWND parent = MakeWindow(u"Parent", WS_OVERLAPPED, 0, 30, 100, 100);
    // The parent lives through all 40 rounds while the other two are made and destroyed in each,
    // so both a lasting handle and renewed ones are checked.
    for (int round = 0; round < 40; ++round) {
        HWND top = MakeWindow(u"Top", WS_OVERLAPPED, 0, 30, 10, 10);
        HWND child = MakeWindow(u"Child", WS_CHILD, 0, 0, 5, 5, parent, round + 1);
        for (HWND hwnd : {parent, top, child}) {
            auto value = reinterpret_cast<ULONG_PTR>(hwnd);
            // This has to hold before the check below means anything: with bit 0 already set,
            // value | 1 would be the window's own handle.
            ASSERT_EQ(value & 1, 0u) << "round " << round;
            ASSERT_TRUE(IsWindow(hwnd));
            SetLastError(0);
            EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(value | 1))) << "round " << round;
        }
        // The child belongs to the parent and not to this window, so it outlives this call and
        // needs its own destroy.
        DestroyWindow(top);
        DestroyWindow(child);
        EXPECT_FALSE(IsWindow(top));
    }
}

}  // namespace
}  // namespace qev::test
