// The program's main window: the shell's menu bar, a toolbar and a status
// bar, and the key tree beside or above the value list with the splitter
// bar between them. The value list follows the key selected in the tree.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "mainframe/FFrameWindow.h"
#include "mainframe/FSplitter.h"
#include "panes/FKeyTree.h"
#include "panes/FValueList.h"
#include "registry/FRegFind.h"
#include "registry/ValueClipboard.h"

// Identifiers of the frame's child windows and of its one timer.
constexpr UINT ValueListId = 11000;
constexpr UINT KeyTreeId = 12000;
constexpr UINT StatusBarId = 12600;
constexpr UINT RebarId = 13200;
constexpr UINT ToolbarId = 13301;
constexpr UINT_PTR RefreshTimer = 1;
// How long the value list waits after a selection by the keys.
constexpr UINT RefreshDelay = 500;

class FMainFrame : public FFrameWindow {
public:
    // Reads the view settings.
    FMainFrame();
    // Stores the view settings.
    ~FMainFrame() override;

    LRESULT WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCreate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCommand(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(HWND hwnd, UINT message, WPARAM wParam, const NMHDR* header);

    // Shows the key selected in the tree in the value list and names it in
    // the status bar.
    void RefreshValues();
    void LoadSettings();
    void SaveSettings();

    // The pane area in client coordinates; with moveBars the rebar and the
    // status bar are put in their places on the way.
    void GetPaneArea(RECT* area, bool moveBars);
    // Places the bars and both panes, and shows the panes.
    void Layout();
    void ToggleVertical();
    void UpdateVerticalCheck();

    // Menu and toolbar state of the commands that act on selected values,
    // and of Paste.
    void EnableValueCommands(bool selected);
    void EnablePaste(bool enabled);
    // EnableValueCommands by whether the list has a selected row now.
    void SyncValueCommands();
    // The Refresh command: the tree rebuilt with every key collapsed and
    // the device item selected, the list emptied, the window repainted.
    void RefreshAll();
    // The panes' popup menus at the position of the message being handled;
    // the chosen command comes to the window as WM_COMMAND.
    void ShowValueMenu(HWND window);
    void ShowKeyMenu(HWND window);

    FKeyTree& KeyTree() { return m_keyTree; }
    FValueList& ValueList() { return m_valueList; }
    FValueClipboard& Clipboard() { return m_clipboard; }
    const FSplitter& Splitter() const { return m_splitter; }

private:
    // The commands, in MainFrameCommands.cpp (dispatch, Refresh, the
    // clipboard, Modify) and KeyValueCommands.cpp (New, Delete, Rename).
    void OnNewKey();
    void OnNewValue(UINT command);
    void OnDelete();
    void DeleteKey();
    void DeleteValue();
    void OnRename();
    // Starts editing the row's name with it the list's only selected row.
    void EditValueLabel(int row);
    void OnCut(ClipKind kind);
    void OnPaste();
    void OnSelectAll();
    void OnModify();
    // Find, in FindCommand.cpp: the dialog, then the search from the
    // current place; Find Next searches again with the last settings.
    void OnFind();
    void OnFindNext();
    // Where a search starts: after the focused row when the list has the
    // focus, else after the selected key's name (before the first root for
    // the device item).
    FindPlace FindStart() const;
    void Search(const FindPlace& start);
    // Selects the key of a match, and its value's row for a value.
    void ShowMatch(const FindPlace& match);

    // The notifications of each pane; their results are the window
    // procedure's, DefWindowProcW's for what the pane leaves alone.
    LRESULT OnValueListNotify(HWND hwnd, UINT message, WPARAM wParam, const NMHDR* header);
    LRESULT OnKeyTreeNotify(HWND hwnd, UINT message, WPARAM wParam, const NMHDR* header);
    void OnValueChanged(const NMLISTVIEW* view);
    LRESULT OnValueKeyDown(const NMLVKEYDOWN* key);
    // The end of a key's label edit: the key renamed to the typed name.
    LRESULT OnKeyLabelEdited(const NMTVDISPINFOW* info);
    bool RenameKey(const WCHAR* newName);
    // Shows a popup of the menu resource, 0 or 1, at the screen point.
    void TrackPopup(HWND owner, UINT menuId, int popup, POINT at, bool grayPaste);

    void CreateMenuBar();
    void CreateStatusBar();
    void CreateToolbar();
    void OnKeyExpanding(const NMTREEVIEWW* view);
    // The value list follows a selection in the tree: at once for the
    // stylus, after a pause for the keys, not at all for the program's own.
    void OnKeySelected(const NMTREEVIEWW* view);
    void OnSettingChange(WPARAM what);
    void OnHelp();
    void OnTimer(UINT_PTR timer);
    void OnStylusDown();
    void OnStylusMove(LPARAM lParam);
    void OnStylusUp();

    FValueClipboard m_clipboard;  // the values of the last Cut or Copy, and which it was
    FKeyTree m_keyTree;
    FValueList m_valueList;
    FSplitter m_splitter;
    FindSettings m_findSettings;  // what the last search looked for
    bool m_searched = false;      // whether a search was started in this run
};
