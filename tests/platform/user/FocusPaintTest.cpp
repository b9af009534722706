// Focus, activation and capture with their messages; painting only when
// nothing else waits, backgrounds, and clipping to what is visible.
#include "UserTest.h"

#include <algorithm>
#include <functional>

#include <qev/script.h>

namespace qev::test {
namespace {

// Checks focus, activation, window order, capture and painting, either by clearing the log, taking
// one step and comparing the messages, or by reading pixels off the screen. SetWindows picks the
// two handles logged as Parent and Child; these are roles in the log and need not match the real
// parentage, and other logged windows show without either flag. Child positions are relative to
// the parent, while taps and Pixel use screen coordinates, so a parent placed at y = 30 shifts its
// children down by 30. Messages left from creating windows have to be pumped or cleared before a
// sequence is checked.
class FocusPaintTest : public UserTest {};

TEST_F(FocusPaintTest, FocusMovesWithKillFocusBeforeSetFocus)
{
    HWND parent = MakeWindow(u"P", WS_VISIBLE, 0, 30, 100, 100);
    HWND a = MakeWindow(u"A", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 1);
    HWND b = MakeWindow(u"B", WS_CHILD | WS_VISIBLE, 20, 0, 10, 10, parent, 2);
    SetFocus(a);
    Log().SetWindows(parent, b);
    Log().Clear();
    // SetFocus returns the window that had the focus before.
    EXPECT_EQ(SetFocus(b), a);
    // a is neither the parent nor the logged child: it shows as plain Sent.
    ExpectSequence(Log(), {{WM_KILLFOCUS, Sent}, {WM_SETFOCUS, Sent | Child}}, "focus a -> b");
    EXPECT_EQ(GetFocus(), b);
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), nullptr);  // a disabled window gives the focus up
    // Null would also fit a window that took the focus from nobody. The GetFocus at the end
    // settles it: b, being disabled, did not take it.
    EXPECT_EQ(SetFocus(b), nullptr);
    Log().Clear();
    DestroyWindow(a);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(FocusPaintTest, ActivationGoesToTheShownWindowAndBackToTheOwner)
{
    HWND first = MakeWindow(u"First", WS_VISIBLE, 0, 30, 100, 100);
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
    // Created without WS_VISIBLE, so the first window stays active until ShowWindow below.
    HWND second = MakeWindow(u"Second", WS_POPUP, 0, 30, 100, 100, first);
    Log().SetWindows(first, second);
    Log().Clear();
    ShowWindow(second, SW_SHOW);
    // Parent: the owner losing activation; Child: the popup gaining it.
    std::vector<Msg> activate = {{WM_SHOWWINDOW, Sent | Child},
                                 {WM_WINDOWPOSCHANGING, Sent | Child},
                                 {WM_WINDOWPOSCHANGED, Sent | Child},
                                 {WM_NCACTIVATE, Sent | Parent | WParam, FALSE},
                                 {WM_ACTIVATE, Sent | Parent | WParam, WA_INACTIVE},
                                 {WM_WINDOWPOSCHANGING, Sent | Child},
                                 {WM_NCACTIVATE, Sent | Child | WParam, TRUE},
                                 {WM_ACTIVATE, Sent | Child | WParam, WA_ACTIVE},
                                 {WM_KILLFOCUS, Sent | Parent},
                                 {WM_SETFOCUS, Sent | Child}};
    // The order matters: the old window is deactivated before the new one is activated, and the
    // focus moves last.
    ExpectSequence(Log(), activate, "show an owned popup");
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetForegroundWindow(), second);
    DestroyWindow(second);
    // With the active popup gone, activation and focus return to its owner.
    EXPECT_EQ(GetActiveWindow(), first);
    EXPECT_EQ(GetFocus(), first);
}

// Activated again, a window gets the focus from its default procedure's
// WM_ACTIVATE, on itself: giving a child its focus back is the window's own
// work, as a frame or a dialog does it.
TEST_F(FocusPaintTest, TheDefaultProcedureFocusesTheActivatedWindowItself)
{
    HWND first = MakeWindow(u"First", WS_VISIBLE, 0, 30, 100, 100);
    HWND child = MakeWindow(u"C", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, first, 1);
    SetFocus(child);
    WNDCLASSW wc{};
    // With the plain default procedure this window logs nothing, so its own loss of activation
    // stays out of the sequence checked below.
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"Unlogged";
    RegisterClassW(&wc);
    HWND second = CreateWindowExW(0, u"Unlogged", u"Second", WS_VISIBLE, 0, 30, 100, 100, nullptr, nullptr, nullptr,
                                  nullptr);
    EXPECT_EQ(GetFocus(), second);
    Log().SetWindows(first, child);
    Log().Clear();
    SetActiveWindow(first);
    ExpectSequence(Log(),
                   {{WM_WINDOWPOSCHANGING, Sent | Parent},
                    {WM_WINDOWPOSCHANGED, Sent | Parent | Optional},
                    {WM_NCACTIVATE, Sent | Parent | WParam, TRUE},
                    {WM_ACTIVATE, Sent | Parent | WParam, WA_ACTIVE},
                    {WM_SETFOCUS, Sent | Parent}},
                   "reactivated");
    // The focus is on the window itself, although its child had it before the window was
    // deactivated.
    EXPECT_EQ(GetFocus(), first);
    // A window that answers WM_ACTIVATE itself keeps no focus of another.
    SetWindowLongPtrW(second, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        // Swallowing WM_ACTIVATE keeps the default procedure from setting the focus. The first
        // window has lost it by then, so nobody has it afterwards.
        return m == WM_ACTIVATE ? 0 : DefWindowProcW(h, m, w, l);
    }));
    SetActiveWindow(second);
    EXPECT_EQ(GetActiveWindow(), second);
    EXPECT_EQ(GetFocus(), nullptr);
}

// The top-level windows from the topmost down, the device's chrome left out.
std::vector<HWND> ZOrder(std::initializer_list<HWND> of)
{
    std::vector<HWND> order;
    // Any listed window will do as the start, since GW_HWNDFIRST goes to the top of its siblings,
    // but the list must not be empty. A handle that is not found on the walk is missing from the
    // result, so the comparison fails.
    for (HWND h = GetWindow(*of.begin(), GW_HWNDFIRST); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (std::find(of.begin(), of.end(), h) != of.end())
            order.push_back(h);
    }
    return order;
}

// An owned window is always above its owner: raising the owner brings the
// windows it owns along, and an owned window never goes below its owner.
TEST_F(FocusPaintTest, OwnedWindowsStayAboveTheirOwner)
{
    HWND owner = MakeWindow(u"Owner", WS_VISIBLE, 0, 30, 100, 100);
    HWND box = MakeWindow(u"Box", WS_POPUP | WS_VISIBLE, 10, 40, 50, 50, owner);
    HWND inner = MakeWindow(u"Inner", WS_POPUP | WS_VISIBLE, 20, 50, 20, 20, box);
    HWND other = MakeWindow(u"Other", WS_VISIBLE, 0, 30, 100, 100);
    // Each new window starts on top, so the last one made leads. The ownership is a chain: inner
    // belongs to box, and box to owner.
    EXPECT_EQ(ZOrder({owner, box, inner, other}), (std::vector<HWND>{other, inner, box, owner}));
    // The steps share one set of windows and each starts from the order the step before left, so
    // moving a step changes what it tests. The last one first activates the other window, giving
    // {other, inner, box, owner}; activating box must then lift its owner as well as inner above
    // other.
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<HWND> order;
    } steps[] = {
        {"the owner to the top", [&] { SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {inner, box, owner, other}},
        {"the other activated", [&] { SetActiveWindow(other); }, {other, inner, box, owner}},
        {"the owner activated", [&] { SetActiveWindow(owner); }, {inner, box, owner, other}},
        {"an owned window to the bottom", [&] { SetWindowPos(box, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
         {inner, box, owner, other}},
        {"an owned window activated", [&] { SetActiveWindow(other); SetActiveWindow(box); }, {inner, box, owner, other}},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(ZOrder({owner, box, inner, other}), step.order) << step.what;
    }
}

// Window handles keep bit 0 free: the handle ORed with 0x01 asks
// SetForegroundWindow for the window's last active popup, as on Windows CE.
TEST_F(FocusPaintTest, SetForegroundWithBitZeroReactivatesTheLastActivePopup)
{
    HWND owner = MakeWindow(u"Owner", WS_VISIBLE, 0, 30, 100, 100);
    HWND box = MakeWindow(u"Box", WS_POPUP | WS_VISIBLE, 10, 40, 50, 50, owner);
    HWND other = MakeWindow(u"Other", WS_VISIBLE, 0, 30, 100, 100);
    for (HWND h : {owner, box, other}) {
        EXPECT_EQ(reinterpret_cast<ULONG_PTR>(h) & 1, 0u);
        // With the bit set the value is no window to IsWindow, so the flagged form cannot be
        // confused with a real handle.
        EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(h) | 1)));
    }
    auto withBit = [](HWND h) { return reinterpret_cast<HWND>(reinterpret_cast<ULONG_PTR>(h) | 1); };
    EnableWindow(owner, FALSE);  // as under a modal box
    EXPECT_TRUE(SetForegroundWindow(withBit(owner)));
    EXPECT_EQ(GetActiveWindow(), box);
    // The order was other, box, owner. The popup comes to the front and its disabled owner follows
    // it past the other window.
    EXPECT_EQ(ZOrder({owner, box, other}), (std::vector<HWND>{box, owner, other}));
    // Activating the other window first makes sure that the next call has something to change.
    SetActiveWindow(other);
    EnableWindow(owner, TRUE);
    EXPECT_TRUE(SetForegroundWindow(owner));  // without the bit: the window itself
    EXPECT_EQ(GetActiveWindow(), owner);
    DestroyWindow(box);
    SetActiveWindow(other);
    EXPECT_TRUE(SetForegroundWindow(withBit(owner)));  // no popup left: the owner
    EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(FocusPaintTest, CaptureKeepsTheStylusAndAnnouncesItsLoss)
{
    HWND parent = MakeWindow(u"P", WS_VISIBLE, 0, 30, 200, 200);
    HWND a = MakeWindow(u"A", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent, 1);
    HWND b = MakeWindow(u"B", WS_CHILD | WS_VISIBLE, 100, 0, 50, 50, parent, 2);
    PumpLogged();
    Log().Ignore(WM_NCHITTEST);
    // The roles are swapped on purpose: b is logged as Parent and a as Child.
    Log().SetWindows(b, a);
    SetCapture(a);
    Log().Clear();
    // On the screen b covers x 100 to 149 and y 30 to 79, so the tap at (120, 40) lands on it.
    // Both messages must still reach a.
    ASSERT_TRUE(device::RunCommand("tap 120 40"));  // over b, but a has the capture
    PumpLogged();
    ExpectSequence(Log(), {{WM_LBUTTONDOWN, Posted | Child}, {WM_LBUTTONUP, Posted | Child}}, "captured taps");
    Log().Clear();
    // WM_CAPTURECHANGED goes to the window that loses the capture: a here, and b on the release
    // below.
    SetCapture(b);
    ExpectSequence(Log(), {{WM_CAPTURECHANGED, Sent | Child}}, "capture moves");
    Log().Clear();
    ReleaseCapture();
    ExpectSequence(Log(), {{WM_CAPTURECHANGED, Sent | Parent}}, "released");
    EXPECT_EQ(GetCapture(), nullptr);
    Log().Clear();
    // Without a capture the same point belongs to b again. The second press arrives as
    // WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN.
    ASSERT_TRUE(device::RunCommand("double-tap 120 40"));
    PumpLogged();
    ExpectSequence(Log(), {{WM_LBUTTONDOWN, Posted | Parent}, {WM_LBUTTONUP, Posted | Parent},
                           {WM_LBUTTONDBLCLK, Posted | Parent}, {WM_LBUTTONUP, Posted | Parent}},
                   "double tap on b");
}

TEST_F(FocusPaintTest, PaintComesOnlyWhenNothingElseWaitsAndErasesFirst)
{
    HWND hwnd = MakeWindow(u"W", WS_VISIBLE, 0, 30, 100, 100);
    PumpLogged();
    Log().Clear();
    InvalidateRect(hwnd, nullptr, TRUE);
    // Posted after the invalidation but delivered before the paint, because WM_PAINT waits until
    // the queue holds nothing else. The erase is sent from within the paint.
    PostMessageW(hwnd, WM_USER, 0, 0);
    PumpLogged();
    ExpectSequence(Log(), {{WM_USER, Posted}, {WM_PAINT, Posted}, {WM_ERASEBKGND, Sent}}, "paint after posted");
    EXPECT_EQ(Pixel(50, 80), 0xFFFFFFu);  // COLOR_WINDOW + 1 background
    Log().Clear();
    PumpLogged();
    // Painting has validated the window; if it had not, WM_PAINT would come again on each pump.
    ExpectSequence(Log(), {}, "validated");
    // FALSE asks for no erase, so WM_ERASEBKGND must be missing from the next sequence.
    InvalidateRect(hwnd, nullptr, FALSE);
    Log().Clear();
    UpdateWindow(hwnd);
    ExpectSequence(Log(), {{WM_PAINT, Sent}}, "UpdateWindow paints at once, no erase");
}

// Fills the whole client area black on WM_PAINT and leaves the rest to the default procedure. The
// classes using it have no background brush, so the black comes from this fill and not from an
// erase.
LRESULT CALLBACK BlackProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region. Without it the window would stay invalid and
    // WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(hwnd, &ps);
    return 0;
}

TEST_F(FocusPaintTest, ClipChildrenKeepsTheParentsPaintOffItsChildren)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = BlackProc;
    wc.lpszClassName = u"Black";
    RegisterClassW(&wc);
    // Both passes use the one class registered above and differ only in the style. Each destroys
    // its windows before the next begins.
    for (DWORD clip : {DWORD(0), DWORD(WS_CLIPCHILDREN)}) {
        HWND parent = CreateWindowExW(0, u"Black", u"P", WS_VISIBLE | clip, 0, 30, 100, 100, nullptr, nullptr,
                                      nullptr, nullptr);
        HWND child = MakeWindow(u"C", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent, 1);
        device::PumpMessages();
        // The child covers screen x 10 to 29 and y 40 to 59, so (20, 50) is inside it.
        EXPECT_EQ(Pixel(20, 50), 0xFFFFFFu) << "the child painted last";
        // Painting the parent again alone: without WS_CLIPCHILDREN its
        // black covers the child.
        HDC dc = GetDC(parent);
        RECT r{0, 0, 100, 100};
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ReleaseDC(parent, dc);
        // With the style, the parent's DC is clipped around the child and the pixel stays white;
        // without it the fill reaches the pixel and turns it to 0.
        EXPECT_EQ(Pixel(20, 50), clip ? 0xFFFFFFu : 0u) << "clip " << clip;
        // This is (5, 5) in the parent, outside the child, and black in both passes.
        EXPECT_EQ(Pixel(5, 35), 0u);
        DestroyWindow(parent);
        // Destroying the parent takes the child with it.
        EXPECT_FALSE(IsWindow(child));
    }
}

TEST_F(FocusPaintTest, TheNavigationBarShowsTheActiveWindowsTitle)
{
    MakeWindow(u"Title", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    device::PumpMessages();
    int light = 0;
    // Counts white pixels in a 54 by 26 part of the bar. The limit of 10 is loose, so the test
    // does not depend on the exact shape of the letters.
    for (int y = 0; y < 26; ++y)
        for (int x = 26; x < 80; ++x)
            light += Pixel(x, y) == 0xFFFFFFu;
    EXPECT_GT(light, 10) << "white title text on the blue bar";
    // A pixel near the corner that is not white rules out a bar that is simply blank, which would
    // pass the count above.
    EXPECT_NE(Pixel(2, 2), 0xFFFFFFu);
    EXPECT_EQ(Pixel(120, 200), 0xFFFFFFu);
}

}  // namespace
}  // namespace qev::test
