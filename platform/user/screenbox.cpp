// Message boxes on the device screen: an ordinary modal dialog built from a
// template in memory, its icon and text "Static" controls and its answers
// "Button" controls, laid out across the screen when it starts, with the
// caption in a title bar of its own, and answered by stylus or keys.
#include <algorithm>
#include <vector>

#include "gdi/gdi.h"
#include "system/system.h"
#include "user/assembly.h"
#include "user/classes.h"
#include "user/messagebox.h"
#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr WORD kTextId = 0xFFFF;
constexpr WORD kIconId = 0xFFFE;
constexpr COLORREF kTitleColour = RGB(0x0A, 0x2A, 0x80);
constexpr COLORREF kTitleText = RGB(0xFF, 0xFF, 0xFF);

// Sizes at 96 dpi.
constexpr int kMargin = 8;
constexpr int kTitleHeight = 20;
constexpr int kButtonWidth = 56;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 8;

// What the box's dialog procedure knows of its box.
struct Box {
    const device::MessageBoxRequest* request = nullptr;
    std::vector<int> buttons;
    HICON icon = nullptr;
};

std::vector<int> ButtonsOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    // MB_OK and unknown types both get a single OK, so the list is never empty.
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
    // Without an icon CreateBox gives its space to the text.
    default: return nullptr;
    }
}

Box* BoxOf(HWND hwnd)
{
    return reinterpret_cast<Box*>(GetWindowLongPtrW(hwnd, DWL_USER));
}

int TextHeight(const std::u16string& text, int width)
{
    // The box has no window yet, so the text is measured on the screen's DC.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi::DefaultGuiFont()));
    RECT r{0, 0, width, 0};
    // DT_CALCRECT draws nothing and sets the rectangle's height. The font and the other flags must
    // match those in TextProc, or the lines would break differently from what was measured.
    DrawTextW(dc, text.c_str(), int(text.size()), &r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return r.bottom - r.top;
}

// Places the box across the work area, as tall as its text needs, and its
// controls inside: the icon and text below the title bar, the buttons in a
// centred row at the bottom.
void LayOut(HWND hwnd, const Box& box)
{
    auto scale = ScaledToScreen;
    RECT work = WorkArea();
    int width = (work.right - work.left) - 2 * scale(kMargin);
    int iconSize = box.icon ? GetSystemMetrics(SM_CXICON) : 0;
    int textLeft = scale(kMargin) + (box.icon ? iconSize + scale(kMargin) : 0);
    int textWidth = width - textLeft - scale(kMargin) - 2;
    int textHeight = std::max(TextHeight(box.request->text, textWidth), iconSize);
    int height = scale(kTitleHeight + kMargin) + textHeight + scale(kMargin + kButtonHeight + kMargin) + 2;
    height = std::min<int>(height, work.bottom - work.top);
    int y = work.top + std::max(0, int((work.bottom - work.top) - height) / 2);
    SetWindowPos(hwnd, nullptr, work.left + scale(kMargin), y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    int top = scale(kTitleHeight + kMargin);
    MoveWindow(GetDlgItem(hwnd, kIconId), scale(kMargin), top, iconSize, iconSize, FALSE);
    MoveWindow(GetDlgItem(hwnd, kTextId), textLeft, top, textWidth, textHeight, FALSE);
    int count = int(box.buttons.size());
    int rowWidth = count * scale(kButtonWidth) + (count - 1) * scale(kButtonGap);
    int x = (width - 2 - rowWidth) / 2;
    int buttonTop = height - 2 - scale(kMargin + kButtonHeight);
    for (int id : box.buttons) {
        MoveWindow(GetDlgItem(hwnd, id), x, buttonTop, scale(kButtonWidth), scale(kButtonHeight), FALSE);
        x += scale(kButtonWidth + kButtonGap);
    }
}

void PaintTitle(HWND hwnd)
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
    title.left += ScaledToScreen(6);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kTitleText);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(gdi::BoldGuiFont()));
    DrawTextW(dc, caption, n, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

bool Has(const Box& box, int id)
{
    return std::find(box.buttons.begin(), box.buttons.end(), id) != box.buttons.end();
}

// A button answers; Escape (IDCANCEL without its button) answers Cancel, or
// the only button of a box that has one, and nothing else.
void Command(HWND hwnd, const Box& box, int id)
{
    if (Has(box, id))
        EndDialog(hwnd, id);
    else if (id == IDCANCEL && box.buttons.size() == 1)
        EndDialog(hwnd, box.buttons.front());
}

INT_PTR CALLBACK BoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Box* box = message == WM_INITDIALOG ? reinterpret_cast<Box*>(lParam) : BoxOf(hwnd);
    if (!box)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(hwnd, DWL_USER, reinterpret_cast<LONG_PTR>(box));
        LayOut(hwnd, *box);
        SetFocus(GetDlgItem(hwnd, DefaultButton(box->request->type)));
        return FALSE;
    case WM_PAINT: PaintTitle(hwnd); return TRUE;
    case WM_COMMAND: Command(hwnd, *box, LOWORD(wParam)); return TRUE;
    // The device closing the box leaves it unanswered.
    case WM_CLOSE: EndDialog(hwnd, UnansweredButton(box->request->type)); return TRUE;
    }
    return FALSE;
}

// The box as a dialog template: the icon, the text and one push button per
// answer (the default one BS_DEFPUSHBUTTON), all placed by WM_INITDIALOG.
struct Template {
    std::vector<DLGITEMTEMPLATEW> items;
    DLGTEMPLATEW dialog{};
};

void BuildTemplate(const Box& box, Template* t)
{
    const device::MessageBoxRequest& request = *box.request;
    if (const WCHAR* icon = IconName(request.type))
        t->items.push_back({WS_VISIBLE | SS_ICON, 0, 0, 0, 0, 0, kIconId, QEV_DLGCLASS_STATIC, icon});
    t->items.push_back({WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, 0, kTextId, QEV_DLGCLASS_STATIC,
                        request.text.c_str()});
    int defaultButton = DefaultButton(request.type);
    bool first = true;
    for (int id : box.buttons) {
        DWORD style = WS_VISIBLE | WS_TABSTOP | (first ? WS_GROUP : 0) |
                      (id == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        t->items.push_back({style, 0, 0, 0, 0, 0, WORD(id), QEV_DLGCLASS_BUTTON, ButtonText(id)});
        first = false;
    }
    DWORD exStyle = (request.type & (MB_SETFOREGROUND | MB_TOPMOST)) ? WS_EX_TOPMOST : 0;
    t->dialog = DLGTEMPLATEW{WS_POPUP | WS_BORDER | DS_MODALFRAME, exStyle, WORD(t->items.size()), 0, 0, 0, 0,
                             request.caption.c_str(), 0, nullptr, t->items.data()};
}

// The wait cursor stays off the box while it is up: the box is read, and
// the cursor comes back when it closes.
struct CursorOff {
    HCURSOR cursor = SetCursor(nullptr);
    ~CursorOff() { SetCursor(cursor); }
};

int RunBox(const device::MessageBoxRequest& request)
{
    Box box;
    box.request = &request;
    box.buttons = ButtonsOf(request.type);
    if (const WCHAR* icon = IconName(request.type))
        box.icon = LoadIconW(nullptr, icon);
    Template t;
    BuildTemplate(box, &t);
    Window* ownerWindow = TopLevelOf(Peek(request.owner));
    HWND owner = ownerWindow ? ownerWindow->hwnd : nullptr;
    CursorOff cursorOff;
    INT_PTR answer =
        DialogBoxIndirectParamW(nullptr, &t.dialog, owner, BoxProc, reinterpret_cast<LPARAM>(&box));
    // A box that ended without an answer (the quit message) is unanswered.
    return answer > 0 && Has(box, int(answer)) ? int(answer) : UnansweredButton(request.type);
}

}  // namespace

void InitScreenMessageBox()
{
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
