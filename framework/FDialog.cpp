#include "framework/FDialog.h"

#include <aygshell.h>
#include <commctrl.h>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "framework/DrawLines.h"
#include "framework/FControl.h"
#include "framework/FPaintDC.h"
#include "framework/Procs.h"
#include "framework/WindowMaps.h"

namespace {

constexpr int kFirstEndingCommand = 1;   // commands 1 to 20 end a dialog by default
constexpr int kLastEndingCommand = 20;
constexpr DWORD kPocketPcDialog = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
constexpr UINT kDialogMenuBar = 99;
constexpr int kMenuBarImages = 105;
constexpr int kMenuBarImagesHighDpi = 106;
constexpr int kHighDpi = 130;
constexpr int kMenuBarImageCount = 9;
constexpr int kCaptionLength = 260;
// A COLORREF holds blue in its high byte, so this is a dark blue, not a dark red.
constexpr COLORREF kCaptionColour = 0x008B0000;
// Combines the down flag 0x40 with the right flag 0x10; the header line is horizontal, so only
// 0x40 moves it.
constexpr UINT kHeaderLineFlags = 0x50;

// Header geometry in design units at 96 dpi.
constexpr int kHeaderLineY = 23;
constexpr int kCaptionLeft = 4;
constexpr int kCaptionTop = 6;
constexpr int kCaptionBottom = 20;

}  // namespace

FDialog::~FDialog()
{
    // A dialog window that outlives its object answers with the defaults.
    DialogMap::Remove(this);
}

INT_PTR FDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY: return OnDestroy(hwnd, message, wParam, lParam);
    case WM_PAINT: return OnPaint(hwnd, message, wParam, lParam);
    case WM_NOTIFY: return OnNotify(hwnd, message, wParam, lParam);
    case WM_INITDIALOG: return OnInitDialog(hwnd, message, wParam, lParam);
    case WM_COMMAND: return OnCommand(hwnd, message, wParam, lParam);
    case WM_SETTINGCHANGE: return OnSettingChange(hwnd, message, wParam, lParam);
    }
    return FALSE;
}

BOOL FDialog::OnInitDialog(HWND hwnd, UINT, WPARAM, LPARAM)
{
    SHINITDLGINFO info{SHIDIM_FLAGS, hwnd, kPocketPcDialog};
    SHInitDialog(&info);
    CreateDialogMenuBar(hwnd);
    return TRUE;
}

BOOL FDialog::OnDestroy(HWND, UINT, WPARAM, LPARAM)
{
    return TRUE;
}

BOOL FDialog::OnSettingChange(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

BOOL FDialog::OnCommand(HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    int id = LOWORD(wParam);
    // The notification code in the high word is not looked at, so a control numbered 1 to 20 ends
    // the dialog with any notification, even an edit's change. Controls that must not do so need
    // ids from 21 up, or an override.
    if (id < kFirstEndingCommand || id > kLastEndingCommand)
        return FALSE;
    EndDialog(hwnd, id);
    return TRUE;
}

BOOL FDialog::OnNotify(HWND, UINT, WPARAM, LPARAM)
{
    return TRUE;
}

BOOL FDialog::OnPaint(HWND hwnd, UINT, WPARAM, LPARAM)
{
    FPaintDC dc(hwnd);
    int width = GetSystemMetrics(SM_CXSCREEN);
    POINT line[2] = {{0, ScaleY(kHeaderLineY)}, {width, ScaleY(kHeaderLineY)}};
    DrawLines(dc.Handle(), line, 2, kHeaderLineFlags);
    WCHAR caption[kCaptionLength];
    GetWindowTextW(hwnd, caption, kCaptionLength);
    SetTextColor(dc.Handle(), kCaptionColour);
    // The right margin mirrors the left: unscaled on a screen 240 wide, the text gets 4 to 236
    // across and 6 to 20 down, clear of the line at 23.
    RECT r{ScaleX(kCaptionLeft), ScaleY(kCaptionTop), width - ScaleX(kCaptionLeft), ScaleY(kCaptionBottom)};
    DrawTextW(dc.Handle(), caption, -1, &r, DT_NOPREFIX);
    return TRUE;
}

INT_PTR FDialog::DoModal(HWND parent, const WCHAR* templateName)
{
    HRSRC found = FindDialogTemplate(parent, templateName);
    auto tmpl = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(AppInstance, found)));
    // The object travels as the lParam of WM_INITDIALOG; it must outlive this call, which returns
    // only after the dialog has ended.
    return DialogBoxIndirectParamW(AppInstance, tmpl, parent, DlgProc, reinterpret_cast<LPARAM>(this));
}

HWND FDialog::Create(HWND parent, const WCHAR* templateName)
{
    HRSRC found = FindDialogTemplate(parent, templateName);
    auto tmpl = static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(AppInstance, found)));
    if (!tmpl)
        return nullptr;
    return CreateDialogIndirectParamW(AppInstance, tmpl, parent, DlgProc, reinterpret_cast<LPARAM>(this));
}

HRSRC FindDialogTemplate(HWND owner, const WCHAR* templateName)
{
    HRSRC found = FindResourceW(AppInstance, templateName, RT_DIALOG);
    if (!found)
        FatalBox(owner, u"DIALOG[%s]", templateName);
    return found;
}

std::u16string LanguageTemplateName(const WCHAR* stem)
{
    return std::u16string(stem) + (IsJapanese ? u"_J" : u"_E");
}

void CreateDialogMenuBar(HWND hwnd)
{
    SHMENUBARINFO info{};
    info.cbSize = sizeof(info);
    info.hwndParent = hwnd;
    info.dwFlags = 0;
    info.nToolBarId = kDialogMenuBar;
    info.hInstRes = AppInstance;
    // The limit itself takes the larger images: 129 selects bitmap 105, 130 selects 106.
    info.nBmpId = DpiX < kHighDpi ? kMenuBarImages : kMenuBarImagesHighDpi;
    info.cBmpImages = kMenuBarImageCount;
    if (!SHCreateMenuBar(&info))
        return;
    // The wrapper goes at the end of this function, while the bar itself stays with the dialog.
    FControl bar(info.hwndMB);
    TBBUTTON buttons[2] = {
        {0, IDCANCEL, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 0},
        {1, IDOK, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, 1},
    };
    bar.SendMessageW(TB_ADDBUTTONSW, 2, reinterpret_cast<LPARAM>(buttons));
    // The texts follow the order of the buttons above, Cancel first; reorder both together.
    const WCHAR* tooltips[2] = {IsJapanese ? u"ｷｬﾝｾﾙ" : u"Cancel", u"OK"};
    bar.SendMessageW(TB_SETTOOLTIPS, 2, reinterpret_cast<LPARAM>(tooltips));
}
