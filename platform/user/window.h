// The window manager's records: window classes, windows and the handle
// table that turns an HWND into its window. Internal to platform/user.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "gdi/gdi.h"

namespace qev::user {

struct WindowClass {
    ATOM atom = 0;
    std::u16string name;
    HINSTANCE instance = nullptr;  // nullptr for the device's own classes
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;  // a brush, or a system-colour index + 1
    std::u16string menuName;      // text menu name, or empty
    ULONG_PTR menuId = 0;         // numeric menu name when menuName is empty
};

enum class Life { Creating, Alive, Destroying, Dead };

struct Window {
    HWND hwnd = nullptr;
    std::shared_ptr<WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    HINSTANCE instance = nullptr;
    Window* parent = nullptr;          // the desktop for top-level windows
    HWND owner = nullptr;              // top-level windows only
    std::vector<Window*> children;     // z-order, topmost first
    RECT rect{};                       // window rectangle, parent client coordinates
    RECT client{};                     // client rectangle, relative to the window's top-left
    ULONG_PTR id = 0;                  // child id (GWL_ID), or the menu of a top-level window
    LONG_PTR userData = 0;             // GWL_USERDATA
    LONG_PTR msgResult = 0;            // DWL_MSGRESULT
    LONG_PTR dlgUser = 0;              // DWL_USER
    std::vector<BYTE> extra;           // cbWndExtra bytes
    gdi::Region update;                // invalid part of the client area, client coordinates
    bool erase = false;                // WM_ERASEBKGND owed with the next BeginPaint
    bool frame = false;                // WM_NCPAINT owed
    bool internalPaint = false;        // WM_PAINT owed even with an empty update region
    bool redrawOff = false;            // WM_SETREDRAW FALSE in force
    bool beganPaint = false;           // BeginPaint ran since WM_PAINT was dispatched
    bool shell = false;                // the device's own chrome, not the program's
    HICON bigIcon = nullptr;           // WM_SETICON ICON_BIG
    HICON smallIcon = nullptr;         // WM_SETICON ICON_SMALL
    HWND lastActivePopup = nullptr;    // the owned window last active, on the window that owns them all
    Life life = Life::Creating;
};

// The device's root window: parent of every top-level window.
Window& Desktop();

// The live window behind a handle, or nullptr (last error
// ERROR_INVALID_WINDOW_HANDLE) for a stale, foreign or null handle.
Window* Find(HWND hwnd);
// The same without touching the last error.
Window* Peek(HWND hwnd);
// Keeps a window's record alive across calls into window procedures.
std::shared_ptr<Window> Hold(Window* window);

// A new window record with a fresh handle; Release frees the handle.
Window* NewWindow();
void Release(Window* window);

// Every live window, for teardown and broadcasts (unordered).
std::vector<HWND> AllWindows();

// Window classes: the program's by (instance, name), the device's by name.
std::shared_ptr<WindowClass> FindClass(HINSTANCE instance, const WCHAR* name);
// Registers one of the device's own classes (message boxes, the shell).
void RegisterSystemClass(const WCHAR* name, WNDPROC proc, UINT style, HBRUSH background);

// Classes registered by the program with RegisterClassW.
ATOM AddProgramClass(const WNDCLASSW& wc);
bool RemoveProgramClass(HINSTANCE instance, const WCHAR* name);

// Geometry in screen coordinates.
POINT ClientOrigin(const Window& window);  // screen point of the client area's top-left
RECT ScreenRect(const Window& window);     // window rectangle on the screen
RECT ScreenClient(const Window& window);   // client rectangle on the screen
bool IsTopLevel(const Window& window);
// The top-level window that holds a window (itself when it is one).
Window* TopLevelOf(Window* window);
// Visible itself and every ancestor up to the desktop.
bool ReallyVisible(const Window& window);

// Clears the state kept for the current device (windows, classes).
void ResetWindows();

}  // namespace qev::user
