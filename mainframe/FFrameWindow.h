// A top-level window with the shell's menu bar, a toolbar in a rebar band
// and a status bar: what the main window is made of, apart from its panes.
// The class that derives from it creates the bars in OnCreate and answers
// the window's messages and commands.
#pragma once

#include <windows.h>

#include "framework/FControl.h"
#include "framework/FMenu.h"
#include "framework/FWindow.h"

class FFrameWindow : public FWindow {
public:
    FFrameWindow() = default;
    ~FFrameWindow() override = default;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override = 0;
    virtual LRESULT OnCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // Ends the message loop with exit code 0.
    virtual LRESULT OnDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Remembers, when the frame is deactivated, which of its windows had
    // the focus; the default procedure then focuses the frame itself when
    // it is activated again.
    virtual LRESULT OnActivate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The frame's own focus goes on to the window it remembered.
    virtual LRESULT OnSetFocus(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    const FControl& MenuBar() const { return m_menuBar; }
    const FMenu& Menu() const { return m_menu; }
    const FWindow& Rebar() const { return m_rebar; }
    const FControl& Toolbar() const { return m_toolbar; }
    const FWindow& StatusBar() const { return m_statusBar; }

protected:
    HWND m_savedFocus = nullptr;  // the focus when the frame was last deactivated
    FControl m_menuBar;           // the shell's menu bar, never owned
    FMenu m_menu;                 // the menu bar's menu, the shell's
    FWindow m_rebar;              // the rebar holding the toolbar band, owned
    FControl m_toolbar;           // the toolbar inside the rebar
    FWindow m_statusBar;          // the one-part status bar, owned
};
