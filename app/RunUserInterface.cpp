#include "app/RunUserInterface.h"

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "framework/Procs.h"
#include "framework/WindowMaps.h"
#include "mainframe/FMainFrame.h"
#include "mainframe/ViewSettings.h"
#include "resources/Accelerators.h"
#include "resources/Icons.h"

namespace {

constexpr DWORD MainWindowStyle = WS_VISIBLE | WS_CLIPCHILDREN;
// The button-shadow colour as a system-colour index with the platform's flag.
constexpr UINT_PTR MainWindowBackground = 0x40000000 | COLOR_BTNSHADOW;

bool RegisterMainClass(UINT_PTR background)
{
    // A class that is already registered is kept as it is, so the background given here then has
    // no effect.
    WNDCLASSW existing;
    if (GetClassInfoW(AppInstance, AppClassName, &existing))
        return true;
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = WndProc;
    windowClass.hInstance = AppInstance;
    windowClass.hIcon = LoadIconW(AppInstance, MAKEINTRESOURCEW(IDI_PROGRAM));
    // The platform expects a system colour in place of a brush to be passed as its index plus one,
    // which keeps colour 0 distinct from a null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(background + 1);
    windowClass.lpszClassName = AppClassName;
    return RegisterClassW(&windowClass) != 0;
}

// The keys of the accelerator table that no edit uses: while an edit has
// the focus (a label being renamed) every other key is the edit's own, as
// Ctrl+C, Ctrl+V or Shift+Delete are in any desktop editor.
struct KeyChord {
    bool control;
    UINT key;
};
constexpr KeyChord KeysBesideEdits[] = {{false, VK_F1}, {true, 'Q'}, {true, 'F'}, {false, VK_F3}};

bool FocusIsEdit()
{
    WCHAR className[16] = u"";
    HWND focus = GetFocus();
    return focus && GetClassNameW(focus, className, 16) && _wcsicmp(className, u"Edit") == 0;
}

// True when the message may go to the accelerator table.
bool MayBeAccelerator(const MSG& message)
{
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || !FocusIsEdit())
        return true;
    bool control = GetKeyState(VK_CONTROL) < 0;
    for (const KeyChord& chord : KeysBesideEdits) {
        if (chord.control == control && chord.key == message.wParam)
            return true;
    }
    return false;
}

// True when a dialog bound to the framework took the message.
bool DialogTookMessage(MSG* message)
{
    for (FWindowHandle* dialog : DialogMap::Entries()) {
        if (dialog->Handle() && IsDialogMessageW(dialog->Handle(), message))
            return true;
    }
    return false;
}

}  // namespace

int RunUserInterface(int showCommand)
{
    SetDefaultViewSettings();
    int exitCode = 0;
    {
        FMainFrame frame;
        if (CreateMainWindow(frame, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, MainWindowStyle, 0,
                             MainWindowBackground)) {
            frame.ShowWindow(showCommand);
            UpdateWindow(frame.Handle());
            exitCode = RunMessageLoop(frame);
        }
    }
    return exitCode;
}

bool CreateMainWindow(FMainFrame& frame, int x, int y, int width, int height, DWORD style, DWORD exStyle,
                      UINT_PTR background)
{
    // A missing icon is reported but does not stop start-up; the window is still created
    // afterwards.
    if (!FindResourceW(AppInstance, MAKEINTRESOURCEW(IDI_PROGRAM), RT_GROUP_ICON))
        FatalBox(nullptr, u"RT_GROUP_ICON[%d]", int(IDI_PROGRAM));
    if (!RegisterMainClass(background))
        return false;
    // The frame's address travels as the creation parameter, so the window procedure can reach it
    // in the creation messages, which arrive before this call returns and SetOwnedHandle runs.
    HWND hwnd = CreateWindowExW(exStyle, AppClassName, AppName, style, x, y, width, height, nullptr, nullptr,
                                AppInstance, &frame);
    frame.SetOwnedHandle(hwnd);
    if (!hwnd)
        return false;
    HICON small = static_cast<HICON>(LoadImageW(AppInstance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    return true;
}

int RunMessageLoop(FMainFrame& frame)
{
    HACCEL accelerators = LoadAcceleratorsW(AppInstance, MAKEINTRESOURCEW(IDR_ACCELERATOR_MAIN));
    if (!accelerators)
        DebugBox(u"IDR_ACCELERATOR_MAIN");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (DialogTookMessage(&message))
            continue;
        if (accelerators && MayBeAccelerator(message) && TranslateAcceleratorW(frame.Handle(), accelerators, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
