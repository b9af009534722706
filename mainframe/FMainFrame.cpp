/*
 * Builds the main window and turns its messages into work on the bars and panes. WM_CREATE makes
 * the menu bar, status bar and toolbar, then the key tree and value list, and fills the tree. From
 * then on a key selected in the tree reaches RefreshValues, either directly or through
 * RefreshTimer, and that one method brings the list, the status bar and the value commands into
 * line with the tree. The view settings are loaded before the window exists and saved after it is
 * gone.
 */
#include "mainframe/FMainFrame.h"

#include <iterator>

#include <aygshell.h>

#include "app/AppValues.h"
#include "mainframe/ViewSettings.h"
#include "registry/KeyPaths.h"
#include "resources/Bitmaps.h"
#include "resources/Commands.h"
#include "resources/Menus.h"

namespace {

constexpr DWORD StatusBarStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD RebarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | RBS_BANDBORDERS |
                             CCS_NODIVIDER | CCS_NOPARENTALIGN | CCS_TOP;
constexpr DWORD ToolbarStyle = WS_CHILD | WS_VISIBLE | TBSTYLE_LIST | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE;
constexpr int ToolbarBandHeight = 24;  // at 96 dpi
constexpr int ToolbarImages = 5;
constexpr int ToolbarImageSize = 16;

constexpr TBBUTTON Button(int image, WORD command)
{
    // The closing -1 means that the button has no text, which matters because TBSTYLE_LIST would
    // put a text beside the image.
    return {image, command, TBSTATE_ENABLED, TBSTYLE_BUTTON, {0, 0}, 0, -1};
}

constexpr TBBUTTON Separator()
{
    return {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {0, 0}, 0, 0};
}

const TBBUTTON ToolbarButtons[] = {
    Button(0, IDM_EDIT_CUT),
    Button(1, IDM_EDIT_COPY),
    Button(2, IDM_EDIT_PASTE),
    Button(3, IDM_EDIT_DELETE),
    Separator(),
    Button(4, IDM_VIEW_REFRESH),
    Separator(),
    Button(5, IDM_EDIT_FIND),
};

HMENU ChildId(UINT id)
{
    return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
}

}  // namespace

FMainFrame::FMainFrame()
{
    // Done here and not in OnCreate, because OnCreate already reads ViewSettings.Vertical.
    LoadSettings();
}

FMainFrame::~FMainFrame()
{
    // A window that outlives the run is destroyed while the whole object
    // still answers its messages: the panes' last notifications reach it.
    if (m_bOwned && m_hWnd)
        DestroyWindow();
    SaveSettings();
    m_clipboard.Clear();
}

LRESULT FMainFrame::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate(hwnd, message, wParam, lParam);
    case WM_DESTROY: return OnDestroy(hwnd, message, wParam, lParam);
    case WM_SIZE: Layout(); return 0;
    case WM_SETTINGCHANGE: OnSettingChange(wParam); return 0;
    case WM_NOTIFY: return OnNotify(hwnd, message, wParam, reinterpret_cast<const NMHDR*>(lParam));
    case WM_HELP: OnHelp(); return 0;
    case WM_COMMAND: return OnCommand(hwnd, message, wParam, lParam);
    case WM_TIMER: OnTimer(wParam); return 0;
    case WM_LBUTTONDOWN: OnStylusDown(); return 0;
    case WM_MOUSEMOVE: OnStylusMove(lParam); return 0;
    case WM_LBUTTONUP: OnStylusUp(); return 0;
    case WM_ACTIVATE: return OnActivate(hwnd, message, wParam, lParam);
    case WM_SETFOCUS: return OnSetFocus(hwnd, message, wParam, lParam);
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Single steps are not checked: a bar or pane that cannot be made is
// simply missing, and the window works without it.
LRESULT FMainFrame::OnCreate(HWND /*hwnd*/, UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    // The steps below use m_hWnd and not the message's handle, so the object must be bound to its
    // window before WM_CREATE arrives.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_WIN95_CLASSES | ICC_COOL_CLASSES};
    if (InitCommonControlsEx(&controls))
        SHInitExtraControls();
    CreateMenuBar();
    CreateStatusBar();
    CreateToolbar();

    // Set after the bars are made, since these calls change menu and toolbar state. No value has
    // been selected yet, so the value commands start disabled.
    EnablePaste(false);
    EnableValueCommands(false);

    m_keyTree.Create(m_hWnd, KeyTreeId);
    m_valueList.Create(m_hWnd, ValueListId);
    m_splitter.SetVertical(ViewSettings.Vertical);
    m_keyTree.Rebuild();
    SetFocus(m_keyTree.Handle());
    UpdateVerticalCheck();
    return 0;
}

LRESULT FMainFrame::OnDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Stops a refresh still waiting from a selection by the keys, before the base class posts the
    // quit message.
    KillTimer(hwnd, RefreshTimer);
    return FFrameWindow::OnDestroy(hwnd, message, wParam, lParam);
}

void FMainFrame::RefreshValues()
{
    // The null root and empty path are what the list and status bar get when GetSelectedKey fills
    // in nothing; its result is not tested.
    HKEY root = nullptr;
    WCHAR path[KeyTextSize] = u"";
    m_keyTree.GetSelectedKey(&root, path);
    m_valueList.SetKey(root, path);
    WCHAR name[KeyTextSize] = u"";
    FormatKeyName(name, std::size(name), root, path);
    m_statusBar.SendMessageW(SB_SETTEXTW, SBT_NOBORDERS, reinterpret_cast<LPARAM>(name));
    // Comes after SetKey, because the new contents of the list decide whether a row is selected.
    SyncValueCommands();
}

void FMainFrame::LoadSettings()
{
    LoadViewSettings();
}

void FMainFrame::SaveSettings()
{
    SaveViewSettings();
}

void FMainFrame::CreateMenuBar()
{
    SHMENUBARINFO info = {};
    info.cbSize = sizeof info;
    info.hwndParent = m_hWnd;
    // With this flag nToolBarId names a menu resource instead of a toolbar resource.
    info.dwFlags = SHCMBF_HMENU;
    info.nToolBarId = IsJapanese ? IDR_MAIN_MENU_J : IDR_MAIN_MENU_E;
    info.hInstRes = AppInstance;
    if (!SHCreateMenuBar(&info))
        return;
    // Both handles are only borrowed from the shell. If the bar could not be made, neither is set.
    m_menuBar.SetHandle(info.hwndMB);
    m_menu.SetHandle(reinterpret_cast<HMENU>(m_menuBar.SendMessageW(SHCMBM_GETMENU, 0, 0)));
}

void FMainFrame::CreateStatusBar()
{
    HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, u"", StatusBarStyle, 0, 0, 0, 0, m_hWnd, ChildId(StatusBarId),
                               AppInstance, nullptr);
    m_statusBar.SetOwnedHandle(bar);
    if (!bar)
        return;
    // A status bar otherwise moves itself to the bottom edge of its parent. These styles stop
    // that, so GetPaneArea can put it where the layout wants it.
    SetWindowLongW(bar, GWL_STYLE, GetWindowLongW(bar, GWL_STYLE) | CCS_TOP | CCS_NOPARENTALIGN);
    m_statusBar.SendMessageW(SB_SETTEXTW, SBT_NOBORDERS, reinterpret_cast<LPARAM>(u""));
}

void FMainFrame::CreateToolbar()
{
    // The screen's size is only a starting value; GetPaneArea places the rebar later.
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, u"", RebarStyle, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                 GetSystemMetrics(SM_CYSCREEN), m_hWnd, ChildId(RebarId), AppInstance, nullptr);
    m_rebar.SetOwnedHandle(rebar);
    if (!rebar)
        return;
    HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, u"", ToolbarStyle, 0, 0, 0, 0, rebar, ChildId(ToolbarId),
                                   AppInstance, nullptr);
    m_toolbar.SetHandle(toolbar);
    if (!toolbar)
        return;
    // Must be sent before any bitmap or button is added: the control learns the size of TBBUTTON
    // from it.
    m_toolbar.SendMessageW(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);

    REBARBANDINFOW band = {};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID;
    band.hwndChild = toolbar;
    band.cyMinChild = UINT(ScaleY(ToolbarBandHeight));
    band.wID = ToolbarId;
    // Index -1 appends the band at the end. Without a band the toolbar would have no place in the
    // rebar, so it is given up, and m_toolbar drops the handle first so that it never names a
    // destroyed window.
    if (!m_rebar.SendMessageW(RB_INSERTBANDW, WPARAM(-1), reinterpret_cast<LPARAM>(&band))) {
        m_toolbar.SetHandle(nullptr);
        ::DestroyWindow(toolbar);
        return;
    }
    CommandBar_AddBitmap(toolbar, AppInstance, IDB_TOOLBAR, ToolbarImages, ToolbarImageSize, ToolbarImageSize);
    m_toolbar.SendMessageW(TB_ADDBUTTONSW, std::size(ToolbarButtons), reinterpret_cast<LPARAM>(ToolbarButtons));
}

void FMainFrame::OnKeyExpanding(const NMTREEVIEWW* view)
{
    // The notification also comes for a collapse, which needs no work here.
    if (view->action == TVE_EXPAND)
        m_keyTree.ExpandKey(view->itemNew.hItem);
}

void FMainFrame::OnKeySelected(const NMTREEVIEWW* view)
{
    // Each selection first cancels the refresh that is still waiting, so only the last key of a
    // quick run is read. With arrow presses at 0, 200 and 400 ms, the single refresh comes at
    // about 900 ms. A selection made by the program matches neither action below, so its caller
    // must call RefreshValues itself, as ShowMatch does.
    KillTimer(m_hWnd, RefreshTimer);
    if (view->action == TVC_BYMOUSE)
        RefreshValues();
    else if (view->action == TVC_BYKEYBOARD)
        SetTimer(m_hWnd, RefreshTimer, RefreshDelay, nullptr);
}

void FMainFrame::OnSettingChange(WPARAM what)
{
    // The input panel was shown, hidden or moved.
    if (what == SPI_SETSIPINFO)
        Layout();
}

// On the device, Help from the Start menu while the program is in front.
void FMainFrame::OnHelp()
{
    // While a dialog of the program is active, Help does nothing. The command is posted, not sent,
    // so WM_HELP is finished before the command runs.
    if (GetActiveWindow() == m_hWnd)
        PostMessageW(WM_COMMAND, IDM_HELP_ABOUT, 0);
}

void FMainFrame::OnTimer(UINT_PTR timer)
{
    if (timer != RefreshTimer)
        return;
    // A window timer repeats until it is killed; this makes it fire once for each pause.
    KillTimer(m_hWnd, RefreshTimer);
    RefreshValues();
}
