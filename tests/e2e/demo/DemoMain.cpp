// A small device program for the window system's end-to-end runs (not a
// product feature): a window with Latin and Japanese text, lines and an
// icon, two buttons, and a message box. It reports what happens on
// standard output so that a run can be checked.
#include <cstdio>
#include <string>

#include <windows.h>

#include <qev/device.h>

namespace {

const WCHAR kMainClass[] = u"QevDemo";
const WCHAR kButtonClass[] = u"DemoButton";
constexpr int kHelloId = 101;
constexpr int kQuitId = 102;
// The accelerator in main sends this id, while the Quit button sends kQuitId; OnCommand takes
// either, so both routes end the program the same way.
constexpr WORD kQuitCommand = 40103;

// Flushed line by line, because standard output to a pipe or a file is buffered in blocks and
// whoever follows the run would otherwise see nothing until the program ends.
void Report(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
}

// A push button built on a plain window. Mouse capture is its only pressed state: button down
// takes it, button up gives it back and notifies the parent with WM_COMMAND, and painting just
// asks who holds it.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        bool pressed = GetCapture() == hwnd;
        FillRect(dc, &r, GetSysColorBrush(pressed ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        FrameRect(dc, &r, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        WCHAR text[32];
        // The size counts the terminating null, so at most 31 characters of a longer caption are
        // drawn.
        int n = GetWindowTextW(hwnd, text, 32);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, text, n, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            // Capture goes first: the repaint must find the button released, and the parent's
            // handler may run a message box that needs the mouse.
            ReleaseCapture();
            InvalidateRect(hwnd, nullptr, FALSE);
            // The call returns only after the parent has handled the command. For Quit that
            // includes destroying this button, so nothing may use hwnd afterwards.
            SendMessageW(GetParent(hwnd), WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void PaintMain(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    SetBkMode(dc, TRANSPARENT);
    RECT latin{8, 8, client.right - 8, 28};
    DrawTextW(dc, u"Hello, Pocket PC!", -1, &latin, DT_LEFT | DT_SINGLELINE);
    RECT japanese{8, 32, client.right - 8, 52};
    DrawTextW(dc, u"レジストリ 日本語 ｶﾀｶﾅ", -1, &japanese, DT_LEFT | DT_SINGLELINE);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0x8B));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 0, 60, nullptr);
    LineTo(dc, client.right, 60);
    MoveToEx(dc, 8, 70, nullptr);
    LineTo(dc, 120, 150);
    // A pen must not be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
    DrawIconEx(dc, 160, 80, LoadIconW(nullptr, IDI_APPLICATION), 32, 32, 0, nullptr, DI_NORMAL);
    EndPaint(hwnd, &ps);
}

void OnCommand(HWND hwnd, WORD id)
{
    if (id == kHelloId) {
        Report("pressed: Hello");
        int answer = MessageBoxW(hwnd, u"Hello from the device.\nDo you like it?", u"Demo", MB_YESNO | MB_ICONQUESTION);
        Report(answer == IDYES ? "answer: yes" : answer == IDNO ? "answer: no" : "answer: other");
    } else if (id == kQuitId || id == kQuitCommand) {
        Report("pressed: Quit");
        DestroyWindow(hwnd);
    }
}

// Both ways out meet in WM_DESTROY: WM_CLOSE and the Quit command each call DestroyWindow, and the
// quit message posted there ends the loop in main.
LRESULT CALLBACK MainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // For a child window the menu parameter carries the control id, which ButtonProc reads
        // back with GetDlgCtrlID.
        CreateWindowExW(0, kButtonClass, u"Hello", WS_CHILD | WS_VISIBLE, 20, 200, 80, 28, hwnd,
                        reinterpret_cast<HMENU>(kHelloId), nullptr, nullptr);
        CreateWindowExW(0, kButtonClass, u"Quit", WS_CHILD | WS_VISIBLE, 140, 200, 80, 28, hwnd,
                        reinterpret_cast<HMENU>(kQuitId), nullptr, nullptr);
        return 0;
    case WM_PAINT: PaintMain(hwnd); return 0;
    case WM_COMMAND: OnCommand(hwnd, LOWORD(wParam)); return 0;
    case WM_CLOSE: Report("closed"); DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int main()
{
    qev::device::Start();
    WNDCLASSW wc{};
    wc.lpfnWndProc = ButtonProc;
    wc.lpszClassName = kButtonClass;
    RegisterClassW(&wc);
    wc.lpfnWndProc = MainProc;
    // A system colour index is passed as a brush with 1 added, so that colour 0 differs from no
    // brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kMainClass;
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, kMainClass, u"Qev demo", WS_VISIBLE | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!main)
        return 2;
    UpdateWindow(main);
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'Q', kQuitCommand}};
    HACCEL accel = CreateAcceleratorTableW(keys, 1);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0)) {
        // A translated accelerator has already been delivered as WM_COMMAND, so its key message
        // must not be dispatched as well.
        if (TranslateAcceleratorW(main, accel, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    DestroyAcceleratorTable(accel);
    qev::device::Stop();
    return int(msg.wParam);
}
