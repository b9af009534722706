// Message boxes on the device screen: a Pocket PC box across the screen
// with its caption in a title bar, an icon, the text and a row of buttons,
// run modally in a nested loop (its owner disabled) and answered by stylus
// or keys.
#include <algorithm>
#include <vector>

#include "user/assembly.h"
#include "gdi/gdi.h"
#include "system/system.h"
#include "user/classes.h"
#include "user/messagebox.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

const WCHAR kBoxClass[] = u"QevMessageBox";
const WCHAR kButtonClass[] = u"QevMessageBoxButton";
const WCHAR kTextClass[] = u"QevMessageBoxText";
constexpr int kTextId = 0xFFFF;
constexpr COLORREF kTitleColour = RGB(0x0A, 0x2A, 0x80);
constexpr COLORREF kTitleText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kFace = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kInk = RGB(0x00, 0x00, 0x00);

// Sizes at 96 dpi.
constexpr int kMargin = 8;
constexpr int kTitleHeight = 20;
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 8;

struct Box {
    UINT type = 0;
    std::vector<int> buttons;
    int result = 0;
    HICON icon = nullptr;
};

std::vector<std::pair<HWND, Box*>> boxes;  // the boxes now open, innermost last

Box* BoxOf(HWND hwnd)
{
    for (auto& [window, box] : boxes) {
        if (window == hwnd)
            return box;
    }
    return nullptr;
}

std::vector<int> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

const WCHAR* ButtonText(int id)
{
    bool japanese = system::IsJapaneseLocale();
    switch (id) {
    case IDCANCEL: return japanese ? u"キャンセル" : u"Cancel";
    case IDABORT: return japanese ? u"中止" : u"Abort";
    case IDRETRY: return japanese ? u"再試行" : u"Retry";
    case IDIGNORE: return japanese ? u"無視" : u"Ignore";
    case IDYES: return japanese ? u"はい" : u"Yes";
    case IDNO: return japanese ? u"いいえ" : u"No";
    default: return u"OK";
    }
}

const WCHAR* IconName(UINT type)
{
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

int CloseAnswer(const Box& box)
{
    return UnansweredButton(box.type);
}

void PaintButton(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    bool pressed = GetCapture() == hwnd;
    bool focused = GetFocus() == hwnd;
    HBRUSH face = CreateSolidBrush(pressed ? kInk : kFace);
    FillRect(dc, &r, face);
    DeleteObject(reinterpret_cast<HGDIOBJ>(face));
    HBRUSH ink = CreateSolidBrush(kInk);
    FrameRect(dc, &r, ink);
    if (focused) {
        RECT inner = r;
        InflateRect(&inner, -1, -1);
        FrameRect(dc, &inner, ink);
    }
    DeleteObject(reinterpret_cast<HGDIOBJ>(ink));
    WCHAR text[64];
    int n = GetWindowTextW(hwnd, text, 64);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, pressed ? kFace : kInk);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi::DefaultGuiFont()));
    DrawTextW(dc, text, n, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: PaintButton(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        SetCapture(hwnd);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONUP: {
        if (GetCapture() != hwnd)
            return 0;
        ReleaseCapture();
        InvalidateRect(hwnd, nullptr, FALSE);
        RECT r;
        GetClientRect(hwnd, &r);
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (PtInRect(&r, pt))
            SendMessageW(GetParent(hwnd), WM_COMMAND, WPARAM(GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    case WM_CAPTURECHANGED: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_KEYDOWN: return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK TextProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCHITTEST)
        return HTTRANSPARENT;
    if (message != WM_PAINT)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    std::u16string text(size_t(GetWindowTextLengthW(hwnd)) + 1, u'\0');
    int n = GetWindowTextW(hwnd, text.data(), int(text.size()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kInk);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi::DefaultGuiFont()));
    DrawTextW(dc, text.c_str(), n, &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
    return 0;
}

void PaintBox(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    RECT title{0, 0, client.right, ScaledToScreen(kTitleHeight)};
    HBRUSH brush = CreateSolidBrush(kTitleColour);
    FillRect(dc, &title, brush);
    DeleteObject(reinterpret_cast<HGDIOBJ>(brush));
    WCHAR caption[256];
    int n = GetWindowTextW(hwnd, caption, 256);
    RECT text = title;
    text.left += ScaledToScreen(6);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTitleText);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi::BoldGuiFont()));
    DrawTextW(dc, caption, n, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    if (Box* box = BoxOf(hwnd); box && box->icon)
        DrawIconEx(dc, ScaledToScreen(kMargin), ScaledToScreen(kTitleHeight + kMargin), box->icon, GetSystemMetrics(SM_CXICON),
                   GetSystemMetrics(SM_CYICON), 0, nullptr, DI_NORMAL);
    EndPaint(hwnd, &ps);
}

void MoveButtonFocus(HWND box, int step)
{
    std::vector<HWND> buttons;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) != kTextId)
            buttons.push_back(child);
    }
    if (buttons.empty())
        return;
    auto at = std::find(buttons.begin(), buttons.end(), GetFocus());
    int index = at == buttons.end() ? 0 : int(at - buttons.begin());
    index = (index + step + int(buttons.size())) % int(buttons.size());
    SetFocus(buttons[size_t(index)]);
}

LRESULT BoxKey(HWND hwnd, Box* box, WPARAM key)
{
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        if (HWND focus = GetFocus(); focus && GetParent(focus) == hwnd)
            box->result = GetDlgCtrlID(focus);
        else
            box->result = DefaultButton(box->type);
        return 0;
    case VK_ESCAPE:
        if (std::find(box->buttons.begin(), box->buttons.end(), IDCANCEL) != box->buttons.end() ||
            box->buttons.size() == 1)
            box->result = box->buttons.size() == 1 ? box->buttons.front() : IDCANCEL;
        return 0;
    case VK_TAB:
    case VK_RIGHT:
    case VK_DOWN: MoveButtonFocus(hwnd, GetKeyState(VK_SHIFT) < 0 && key == VK_TAB ? -1 : 1); return 0;
    case VK_LEFT:
    case VK_UP: MoveButtonFocus(hwnd, -1); return 0;
    }
    return 0;
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Box* box = BoxOf(hwnd);
    switch (message) {
    case WM_PAINT: PaintBox(hwnd); return 0;
    case WM_COMMAND:
        if (box)
            box->result = LOWORD(wParam);
        return 0;
    case WM_KEYDOWN: return box ? BoxKey(hwnd, box, wParam) : 0;
    case WM_CLOSE:
        if (box)
            box->result = CloseAnswer(*box);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int TextHeight(const std::u16string& text, int width)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi::DefaultGuiFont()));
    RECT r{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return r.bottom - r.top;
}

// Builds the box's window and controls; returns the button to focus.
HWND CreateBox(const device::MessageBoxRequest& request, Box& box, HWND owner, HWND* focus)
{
    RECT work = WorkArea();
    int width = (work.right - work.left) - 2 * ScaledToScreen(kMargin);
    int iconSize = box.icon ? GetSystemMetrics(SM_CXICON) : 0;
    int textLeft = ScaledToScreen(kMargin) + (box.icon ? iconSize + ScaledToScreen(kMargin) : 0);
    int textWidth = width - textLeft - ScaledToScreen(kMargin) - 2;
    int textHeight = std::max(TextHeight(request.text, textWidth), iconSize);
    int height = ScaledToScreen(kTitleHeight + kMargin) + textHeight + ScaledToScreen(kMargin + kButtonHeight + kMargin) + 2;
    height = std::min<int>(height, work.bottom - work.top);
    int x = work.left + ScaledToScreen(kMargin);
    int y = work.top + std::max(0, int((work.bottom - work.top) - height) / 2);
    DWORD exStyle = (request.type & (MB_SETFOREGROUND | MB_TOPMOST)) ? WS_EX_TOPMOST : 0;
    HWND hwnd = CreateWindowExW(exStyle, kBoxClass, request.caption.c_str(), WS_POPUP | WS_BORDER, x, y, width,
                                height, owner, nullptr, nullptr, nullptr);
    if (!hwnd)
        return nullptr;
    boxes.emplace_back(hwnd, &box);
    CreateWindowExW(0, kTextClass, request.text.c_str(), WS_CHILD | WS_VISIBLE, textLeft,
                    ScaledToScreen(kTitleHeight + kMargin), textWidth, textHeight, hwnd, reinterpret_cast<HMENU>(kTextId),
                    nullptr, nullptr);
    int count = int(box.buttons.size());
    int rowWidth = count * ScaledToScreen(kButtonWidth) + (count - 1) * ScaledToScreen(kButtonGap);
    int bx = (width - 2 - rowWidth) / 2;
    int by = height - 2 - ScaledToScreen(kMargin + kButtonHeight);
    int defaultButton = DefaultButton(request.type);
    for (int id : box.buttons) {
        HWND button = CreateWindowExW(0, kButtonClass, ButtonText(id), WS_CHILD | WS_VISIBLE | WS_TABSTOP, bx, by,
                                      ScaledToScreen(kButtonWidth), ScaledToScreen(kButtonHeight), hwnd,
                                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        if (id == defaultButton)
            *focus = button;
        bx += ScaledToScreen(kButtonWidth + kButtonGap);
    }
    return hwnd;
}

// Puts the owner and the list of open boxes back however the box's loop
// ends, a fault in a window procedure included.
struct BoxScope {
    Box* box;
    HWND owner;
    bool enableOwner;
    HWND hwnd = nullptr;
    // The box is read without the wait cursor over its text; the cursor
    // comes back when it closes.
    HCURSOR cursor = SetCursor(nullptr);
    ~BoxScope()
    {
        SetCursor(cursor);
        if (enableOwner)
            EnableWindow(owner, TRUE);
        boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [&](auto& entry) { return entry.second == box; }),
                    boxes.end());
        if (hwnd && IsWindow(hwnd))
            DestroyWindow(hwnd);
        if (owner && IsWindow(owner))
            SetActiveWindow(owner);
    }
};

int RunBox(const device::MessageBoxRequest& request)
{
    Box box;
    box.type = request.type;
    box.buttons = ButtonsOf(request.type);
    if (const WCHAR* icon = IconName(request.type))
        box.icon = LoadIconW(nullptr, icon);
    Window* ownerWindow = TopLevelOf(Peek(request.owner));
    HWND owner = ownerWindow ? ownerWindow->hwnd : nullptr;
    BoxScope scope{&box, owner, false};
    HWND focus = nullptr;
    HWND hwnd = scope.hwnd = CreateBox(request, box, owner, &focus);
    if (hwnd) {
        // Up before its owner is disabled, so the owner goes inactive with
        // its focus intact.
        ShowWindow(hwnd, SW_SHOW);
        SetFocus(focus);
        scope.enableOwner = owner && EnableWindow(owner, FALSE) == FALSE;
        MSG msg;
        while (!box.result && IsWindow(hwnd)) {
            if (!GetMessageW(&msg, nullptr, 0, 0)) {
                PostQuitMessage(int(msg.wParam));  // the outer loop ends too
                box.result = CloseAnswer(box);
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    return box.result ? box.result : CloseAnswer(box);
}

}  // namespace

void InitScreenMessageBox()
{
    RegisterSystemClass(kBoxClass, BoxProc, 0, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    RegisterSystemClass(kButtonClass, ButtonProc, 0, nullptr);
    RegisterSystemClass(kTextClass, TextProc, 0, nullptr);
    boxes.clear();
    UpdateScreenMessageBox();
}

// Boxes go on the screen while somebody can answer them there: on a
// display, or headless while a device script runs.
// A presenter someone else set (a test) stays.
void UpdateScreenMessageBox()
{
    static bool presenting = false;
    if (Interactive()) {
        SetScreenMessageBox(RunBox);
        presenting = true;
    } else if (presenting) {
        SetScreenMessageBox({});
        presenting = false;
    }
}

}  // namespace qev::user
