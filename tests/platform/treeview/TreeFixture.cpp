/*
 * Builds a parent window with a tree view in it, and turns each notification the tree sends into a
 * Note that tests read back. Input goes in through Run and Hold, which drive the device and pump
 * messages; the tree then calls ParentProc, which records the Note and picks the answer. Because a
 * window procedure is static, it finds the running test through current_, set in SetUp and cleared
 * in TearDown. Take and Codes empty the record, so each call sees only what came since the last
 * one.
 */
#include "TreeFixture.h"

#include <cstdlib>
#include <cstring>

#include <qev/script.h>

namespace qev::test {

TreeTest* TreeTest::current_ = nullptr;

void TreeTest::SetUp()
{
    unsetenv("QEV_DEVICE_SCRIPT");
    DeviceTest::SetUp();
    // Set before any window exists, as ParentProc hands every message to DefWindowProcW while
    // current_ is null.
    current_ = this;
    WNDCLASSW wc{};
    wc.lpfnWndProc = ParentProc;
    wc.lpszClassName = u"TreeParent";
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(0, u"TreeParent", u"Parent", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent_);
    Make();
}

void TreeTest::TearDown()
{
    // The windows go while current_ is still set, so ParentProc can record what the tree sends as
    // it is destroyed. The check covers a test that has already destroyed the parent.
    if (IsWindow(parent_))
        DestroyWindow(parent_);
    current_ = nullptr;
    DeviceTest::TearDown();
}

LRESULT CALLBACK TreeTest::ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NOTIFY || !current_)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    Note note;
    note.code = header->code;
    // Asked from inside the notification, so it shows the selection at that moment: for
    // TVN_SELCHANGINGW still the old item, for TVN_SELCHANGEDW the new one.
    note.caret = reinterpret_cast<HTREEITEM>(
        SendMessageW(header->hwndFrom, TVM_GETNEXTITEM, TVGN_CARET, 0));
    switch (header->code) {
    case TVN_SELCHANGINGW:
    case TVN_SELCHANGEDW:
    case TVN_ITEMEXPANDINGW:
    case TVN_ITEMEXPANDEDW:
    case TVN_DELETEITEMW: {
        auto* info = reinterpret_cast<NMTREEVIEWW*>(lParam);
        note.action = info->action;
        note.oldItem = info->itemOld.hItem;
        note.newItem = info->itemNew.hItem;
        note.oldParam = info->itemOld.lParam;
        note.newParam = info->itemNew.lParam;
        note.newState = info->itemNew.state;
        break;
    }
    case TVN_BEGINLABELEDITW:
    case TVN_ENDLABELEDITW:
    case TVN_GETDISPINFOW: {
        auto* info = reinterpret_cast<NMTVDISPINFOW*>(lParam);
        note.oldItem = info->item.hItem;
        note.oldParam = info->item.lParam;
        note.mask = info->item.mask;
        // For TVN_GETDISPINFOW pszText is a buffer for the parent to fill, not text to read. A
        // cancelled label edit passes null.
        note.hasText = info->item.pszText != nullptr && header->code != TVN_GETDISPINFOW;
        if (note.hasText)
            note.text = info->item.pszText;
        break;
    }
    case TVN_KEYDOWN: note.key = reinterpret_cast<NMTVKEYDOWN*>(lParam)->wVKey; break;
    }
    // Recorded before the handler runs, so notifications the handler sets off follow their cause.
    // Deleting an item during TVN_ITEMEXPANDINGW gives expanding, deleted, expanded.
    current_->notes_.push_back(note);
    // A nonzero result from the handler wins; otherwise the answer stored for the code is used,
    // and 0, which vetoes nothing, when there is none.
    LRESULT result = current_->handler_ ? current_->handler_(header) : 0;
    if (result)
        return result;
    auto answer = current_->answers_.find(header->code);
    return answer != current_->answers_.end() ? answer->second : 0;
}

HWND TreeTest::Make(DWORD style, int width, int height)
{
    if (tree_)
        DestroyWindow(tree_);
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, width, height, parent_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTreeId)), nullptr, nullptr);
    EXPECT_TRUE(tree_);
    // Creation may leave messages queued; they are handled first, then the record is emptied, so a
    // test starts with no notes.
    device::PumpMessages();
    notes_.clear();
    return tree_;
}

HTREEITEM TreeTest::Add(HTREEITEM parent, const char16_t* text, HTREEITEM after, LPARAM param)
{
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.lParam = param;
    // Every item gets image 1, and image 2 when selected, so tests can read known values back.
    insert.item.iImage = 1;
    insert.item.iSelectedImage = 2;
    return TreeView_InsertItem(tree_, &insert);
}

std::vector<Note> TreeTest::Take()
{
    std::vector<Note> taken;
    taken.swap(notes_);
    return taken;
}

std::vector<UINT> TreeTest::Codes()
{
    std::vector<UINT> codes;
    for (const Note& note : Take())
        codes.push_back(note.code);
    return codes;
}

std::u16string TreeTest::Text(HTREEITEM item)
{
    WCHAR buffer[260] = {};
    TVITEMW tvi{};
    tvi.mask = TVIF_TEXT;
    tvi.hItem = item;
    tvi.pszText = buffer;
    tvi.cchTextMax = 260;
    return TreeView_GetItem(tree_, &tvi) ? std::u16string(buffer) : u"<none>";
}

UINT TreeTest::State(HTREEITEM item)
{
    TVITEMW tvi{};
    tvi.mask = TVIF_STATE;
    tvi.hItem = item;
    tvi.stateMask = 0xFFFF;
    return TreeView_GetItem(tree_, &tvi) ? tvi.state : 0xDEAD;
}

HTREEITEM TreeTest::Next(HTREEITEM item, UINT code)
{
    return TreeView_GetNextItem(tree_, item, code);
}

std::vector<std::u16string> TreeTest::Children(HTREEITEM parent)
{
    std::vector<std::u16string> labels;
    for (HTREEITEM child = Next(parent, TVGN_CHILD); child; child = Next(child, TVGN_NEXT))
        labels.push_back(Text(child));
    return labels;
}

RECT ItemRectRequest(HTREEITEM item)
{
    RECT r{};
    // TVM_GETITEMRECT reads the item's handle from the first bytes of the RECT it later fills.
    // Copying the bytes avoids accessing the RECT through a pointer of another type.
    std::memcpy(&r, &item, sizeof item);
    return r;
}

RECT TreeTest::Label(HTREEITEM item)
{
    RECT r = ItemRectRequest(item);
    // TRUE asks for the label's rectangle alone. The call fails for an item hidden under a
    // collapsed parent, so expand first.
    EXPECT_TRUE(SendMessageW(tree_, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
    return r;
}

void TreeTest::Run(const std::string& command)
{
    ASSERT_TRUE(device::RunCommand(command)) << command;
    // Pumped here so that the command's notifications are recorded by the time the caller looks.
    device::PumpMessages();
}

std::string TreeTest::ScreenAt(POINT client) const
{
    ClientToScreen(tree_, &client);
    return std::to_string(client.x) + " " + std::to_string(client.y);
}

void TreeTest::TapAt(POINT client, const std::string& verb)
{
    Run(verb + " " + ScreenAt(client));
}

void TreeTest::TapItem(HTREEITEM item)
{
    RECT r = Label(item);
    TapAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void TreeTest::Hold(POINT client)
{
    // Only notes from this index on count, so an NM_RCLICK from an earlier hold does not end the
    // loop at once.
    std::size_t before = notes_.size();
    device::SetScript("hold " + ScreenAt(client) + "\n");
    // Until the tree tells of the gesture: when a script runs out the device
    // closes its windows, so the loop stops before the script's end.
    auto told = [&] {
        for (std::size_t i = before; i < notes_.size(); ++i)
            if (notes_[i].code == NM_RCLICK)
                return true;
        return false;
    };
    MSG msg;
    while (!told() && GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    device::PumpMessages();
}

void TreeTest::Key(const std::string& name)
{
    Run("key " + name);
}

}  // namespace qev::test
