// Where the main window puts its bars and panes, and the splitter drag
// that changes the key tree's share of the room.
#include <sipapi.h>

#include "app/AppValues.h"
#include "mainframe/FMainFrame.h"
#include "mainframe/ViewSettings.h"
#include "resources/Commands.h"

namespace {

constexpr int MenuBarHeight = 26;  // at 96 dpi: the shell's menu bar at the bottom of the client area

bool HasVisibleStyle(HWND window)
{
    return window && (GetWindowLongW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Takes the bar's height off the bottom of the area and, when asked,
// moves the bar there.
void StackBar(HWND bar, RECT* area, bool moveBar)
{
    if (!HasVisibleStyle(bar))
        return;
    RECT place;
    GetWindowRect(bar, &place);
    area->bottom -= place.bottom - place.top;
    if (moveBar)
        MoveWindow(bar, 0, area->bottom, place.right - place.left, place.bottom - place.top, TRUE);
}

}  // namespace

void FMainFrame::GetPaneArea(RECT* area, bool moveBars)
{
    GetClientRect(m_hWnd, area);
    area->bottom -= ScaleY(MenuBarHeight);
    SIPINFO sip = {};
    sip.cbSize = sizeof sip;
    if (SipGetInfo(&sip) && (sip.fdwFlags & SIPF_ON))
        area->bottom -= sip.rcSipRect.bottom - sip.rcSipRect.top;
    StackBar(m_rebar.Handle(), area, moveBars);
    StackBar(m_statusBar.Handle(), area, moveBars);
}

void FMainFrame::Layout()
{
    RECT area;
    GetPaneArea(&area, true);
    int left = area.left;
    int top = area.top;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    int size = m_splitter.SplitSize(ViewSettings.Pos, left, top, width, height);
    if (ViewSettings.Vertical == 1) {
        MoveWindow(m_keyTree.Handle(), left, top, width, size, TRUE);
        MoveWindow(m_valueList.Handle(), left, top + size + SplitterBarWidth, width, height - size - SplitterBarWidth,
                   TRUE);
    } else {
        MoveWindow(m_keyTree.Handle(), left, top, size, height, TRUE);
        MoveWindow(m_valueList.Handle(), left + size + SplitterBarWidth, top, width - size - SplitterBarWidth, height,
                   TRUE);
    }
    m_keyTree.ShowWindow(SW_SHOWNORMAL);
    m_valueList.ShowWindow(SW_SHOWNORMAL);
}

void FMainFrame::ToggleVertical()
{
    ViewSettings.Vertical = ViewSettings.Vertical == 1 ? 0 : 1;
    UpdateVerticalCheck();
    m_splitter.SetVertical(ViewSettings.Vertical);
    Layout();
}

void FMainFrame::UpdateVerticalCheck()
{
    m_menu.CheckMenuItem(IDM_VIEW_VERTICAL, ViewSettings.Vertical == 1 ? MF_CHECKED : MF_UNCHECKED);
}

void FMainFrame::OnStylusDown()
{
    if (!m_splitter.Dragging())
        m_splitter.BeginDrag(m_hWnd, m_keyTree.Handle());
}

void FMainFrame::OnStylusMove(LPARAM lParam)
{
    if (!m_splitter.Dragging())
        return;
    RECT area;
    GetPaneArea(&area, false);
    m_splitter.DragTo(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), area);
}

void FMainFrame::OnStylusUp()
{
    if (!m_splitter.Dragging())
        return;
    int position = m_splitter.EndDrag();
    RECT area;
    GetPaneArea(&area, false);
    // An area with no room along the split keeps the share it had.
    if (ViewSettings.Vertical == 1) {
        if (area.bottom > area.top)
            ViewSettings.Pos = (position - area.top) * 100 / (area.bottom - area.top);
    } else if (area.right > area.left) {
        ViewSettings.Pos = (position - area.left) * 100 / (area.right - area.left);
    }
    Layout();
}
