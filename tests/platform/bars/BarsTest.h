// The fixture of the bar tests: a headless device with the toolbar image
// strip as a bitmap resource, and a top-level parent window that records
// the commands, notifications and owner-draw requests its bars send it.
#pragma once

#include <string>
#include <vector>

#include <commctrl.h>

#include <TestDevice.h>

namespace qev::test {

constexpr WORD kButtonsBitmap = 2001;  // six 16 x 16 images, squares of kImageColours
extern const COLORREF kImageColours[6];

// One message that reached the parent.
struct Heard {
    UINT message;      // WM_COMMAND, WM_NOTIFY or WM_DRAWITEM
    WPARAM wParam;
    HWND from;         // lParam of WM_COMMAND, hwndFrom of WM_NOTIFY, hwndItem of WM_DRAWITEM
    UINT code;         // WM_NOTIFY: the code; WM_DRAWITEM: itemID
    int iItem;         // TBN_ notifications: the button's command
    int fromHeight;    // the sender's window height when the message arrived
    RECT rect;         // WM_DRAWITEM: rcItem
    ULONG_PTR data;    // WM_DRAWITEM: itemData
};

class BarsTest : public DeviceTest {
protected:
    void SetUp() override;
    // Restarts the device on a 480 x 640 screen at 192 dpi.
    void StartVga();

    HWND MakeChild(const WCHAR* cls, DWORD style, int id, int x, int y, int w, int h, HWND parent = nullptr);
    // The program's toolbar: flat, list, no divider, no resize, with the
    // strip added by CommandBar_AddBitmap and the eight buttons.
    HWND MakeProgramToolbar(HWND parent, int x, int y, int w, int h);

    // What the parent heard since the last call.
    std::vector<Heard> Take();
    // Runs a stylus command ("tap", "down", "move", "up") at a point of a
    // window's client area through the device script.
    void Stylus(const std::string& verb, HWND hwnd, int x, int y);
    void TapAt(HWND hwnd, int x, int y) { Stylus("tap", hwnd, x, y); }
    void Script(const std::string& command);
    static COLORREF PixelAt(HWND hwnd, int x, int y);
    static RECT WindowRectIn(HWND hwnd);  // in the parent's client coordinates
    // A rectangle as {left, top, right, bottom}, so a failed check prints it.
    static std::vector<LONG> Corners(RECT r) { return {r.left, r.top, r.right, r.bottom}; }

    HWND parent_ = nullptr;
};

// The program's eight toolbar buttons: Cut, Copy, Paste, Delete, a
// separator, Refresh, a separator, and Find in the indeterminate state.
extern const TBBUTTON kProgramButtons[8];

}  // namespace qev::test
