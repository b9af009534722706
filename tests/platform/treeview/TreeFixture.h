// A tree view in a parent window that records every notification the tree
// sends, with what it carried at that moment, and answers them as a test
// says.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <commctrl.h>

#include <TestDevice.h>

namespace qev::test {

struct Note {
    UINT code = 0;
    UINT action = 0;                // NMTREEVIEWW's action
    HTREEITEM oldItem = nullptr;    // NMTREEVIEWW's itemOld, NMTVDISPINFOW's item
    HTREEITEM newItem = nullptr;
    LPARAM oldParam = 0, newParam = 0;
    UINT newState = 0;
    bool hasText = false;           // label edits and display requests
    std::u16string text;
    UINT mask = 0;                  // NMTVDISPINFOW's item mask
    WORD key = 0;                   // TVN_KEYDOWN
    HTREEITEM caret = nullptr;      // the tree's selection while the parent was told
};

// A RECT carrying an item's handle, as TVM_GETITEMRECT takes it.
RECT ItemRectRequest(HTREEITEM item);

class TreeTest : public DeviceTest {
protected:
    static constexpr int kTreeId = 12000;
    static constexpr DWORD kProgramStyle = WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_EDITLABELS |
                                           TVS_SHOWSELALWAYS;

    void SetUp() override;
    void TearDown() override;

    // (Re)creates the tree at (0, 0) in the parent's client area.
    HWND Make(DWORD style = kProgramStyle, int width = 200, int height = 160);
    HTREEITEM Add(HTREEITEM parent, const char16_t* text, HTREEITEM after = TVI_LAST, LPARAM param = 0);
    // The notifications since the last call, and their codes alone.
    std::vector<Note> Take();
    std::vector<UINT> Codes();
    std::u16string Text(HTREEITEM item);
    UINT State(HTREEITEM item);
    HTREEITEM Next(HTREEITEM item, UINT code);
    HTREEITEM Caret() { return Next(nullptr, TVGN_CARET); }
    // The labels of a parent's children in order.
    std::vector<std::u16string> Children(HTREEITEM parent);
    RECT Label(HTREEITEM item);

    // Stylus and keys through the device's input queue.
    void Run(const std::string& command);
    // "x y" of a client point of the tree on the screen, as script commands take it.
    std::string ScreenAt(POINT client) const;
    void TapAt(POINT client, const std::string& verb = "tap");
    void TapItem(HTREEITEM item);
    void Hold(POINT client);  // tap-and-hold, until the tree reports it
    void Key(const std::string& name);

    HWND parent_ = nullptr;
    HWND tree_ = nullptr;
    std::vector<Note> notes_;
    std::map<UINT, LRESULT> answers_;             // per notification code; 0 when absent
    std::function<LRESULT(NMHDR*)> handler_;      // runs before the answer; nonzero replaces it

    static TreeTest* current_;
    static LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace qev::test
