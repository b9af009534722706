/*
 * Hosts a list view in a real parent window, drives it with messages and stylus commands, and logs
 * the notifications the parent receives. ParentProc turns each WM_NOTIFY into a Note in a shared
 * log and replies from the running test's answers, or with 0. Take empties that log, so a test
 * sees what has arrived since the last call. The log, the answers pointer and the list handle are
 * file-wide because a window procedure has no access to the fixture. MakeParent must therefore run
 * before MakeList, and TearDown resets all three.
 */
#include "ListFixture.h"

#include <ostream>

#include "gdi/gdi.h"

namespace qev::test {

namespace {

std::vector<Note>& Notes()
{
    static std::vector<Note> notes;
    return notes;
}

// Points at the answers of the running fixture and is null between tests, so the window procedure
// cannot reach into a fixture that is gone.
std::map<UINT, LRESULT>* answers = nullptr;

// The notification code decides which structure lies behind the header, so each cast is made only
// under its own codes. Other notifications from the list keep just their code.
Note Record(const NMHDR* header, HWND list)
{
    Note note;
    note.code = header->code;
    // A sender other than theList counts as the header. That includes the list itself while it is
    // being created, before MakeList has stored its handle; MakeList discards those notes.
    note.fromHeader = header->hwndFrom != list;
    switch (header->code) {
    case LVN_ITEMCHANGING: case LVN_ITEMCHANGED: case LVN_INSERTITEM: case LVN_DELETEITEM:
    case LVN_DELETEALLITEMS: case LVN_COLUMNCLICK: case NM_CLICK: case NM_DBLCLK: case NM_RCLICK: {
        auto* nm = reinterpret_cast<const NMLISTVIEW*>(header);
        note.item = nm->iItem;
        note.subItem = nm->iSubItem;
        note.oldState = nm->uOldState;
        note.newState = nm->uNewState;
        note.changed = nm->uChanged;
        break;
    }
    case LVN_BEGINLABELEDITW: case LVN_ENDLABELEDITW: {
        auto* nm = reinterpret_cast<const NMLVDISPINFOW*>(header);
        note.item = nm->item.iItem;
        note.hasText = (nm->item.mask & LVIF_TEXT) != 0;
        // The mask and the pointer are separate: a note can have hasText set with its text left at
        // the default when the pointer is null.
        if (note.hasText && nm->item.pszText)
            note.text = nm->item.pszText;
        break;
    }
    case LVN_KEYDOWN: note.key = reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey; break;
    default:
        if (note.fromHeader)
            note.item = reinterpret_cast<const NMHEADERW*>(header)->iItem;
    }
    return note;
}

HWND theList = nullptr;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // Recording comes before the answer is looked up, so a notification the test refuses still
        // appears in the log.
        Notes().push_back(Record(header, theList));
        if (answers) {
            auto it = answers->find(header->code);
            if (it != answers->end())
                return it->second;
        }
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Note& n)
{
    // Notification codes are negative numbers held in an unsigned type, and the cast prints them
    // in that familiar form.
    out << "{code " << int(n.code) << " item " << n.item << " sub " << n.subItem << " old " << n.oldState << " new "
        << n.newState << " changed " << n.changed;
    if (n.hasText)
        out << " text \"" << U8(n.text) << "\"";
    if (n.key)
        out << " key " << n.key;
    return out << (n.fromHeader ? " header}" : "}");
}

Note Changing(int item, UINT oldState, UINT newState)
{
    Note n;
    n.code = LVN_ITEMCHANGING;
    n.item = item;
    n.oldState = oldState;
    n.newState = newState;
    n.changed = LVIF_STATE;
    return n;
}

Note Changed(int item, UINT oldState, UINT newState)
{
    Note n = Changing(item, oldState, newState);
    n.code = LVN_ITEMCHANGED;
    return n;
}

unsigned Rgb(int colour)
{
    COLORREF c = GetSysColor(colour);
    // A COLORREF keeps red in its lowest byte, while Pixel returns red in the highest of three.
    // RGB(1, 2, 3) is 0x030201 and becomes 0x010203 here, so the two can be compared.
    return unsigned(GetRValue(c)) << 16 | unsigned(GetGValue(c)) << 8 | GetBValue(c);
}

Note Code(UINT code, int item, int subItem)
{
    Note n;
    n.code = code;
    n.item = item;
    n.subItem = subItem;
    return n;
}

void ListTest::SetUp()
{
    // Both variables are cleared before the device starts, so values from the surrounding
    // environment do not affect the test.
    unsetenv("QEV_DEVICE_SCREEN");
    unsetenv("QEV_DEVICE_DPI");
    DeviceTest::SetUp();
    MakeParent();
}

void ListTest::Restart(const char* screen, const char* dpi)
{
    setenv("QEV_DEVICE_SCREEN", screen, 1);
    setenv("QEV_DEVICE_DPI", dpi, 1);
    StartDevice("C");
    MakeParent();  // the window system starts here and reads the screen
    // The variables are needed only until the window system has read them, and removing them keeps
    // them from reaching later tests.
    unsetenv("QEV_DEVICE_SCREEN");
    unsetenv("QEV_DEVICE_DPI");
}

void ListTest::MakeParent()
{
    WNDCLASSW wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ParentProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = u"ListParent";
    RegisterClassW(&wc);
    parent_ = CreateWindowExW(0, u"ListParent", u"Parent", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(parent_);
    answers = &answers_;
    device::PumpMessages();
}

void ListTest::TearDown()
{
    // The pointer is cleared before the base class shuts down, so notifications sent during the
    // shutdown get the default reply.
    answers = nullptr;
    theList = nullptr;
    Notes().clear();
    DeviceTest::TearDown();
}

HWND ListTest::MakeList(DWORD style, int x, int y, int w, int h, bool columns)
{
    list_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent_,
                            reinterpret_cast<HMENU>(INT_PTR(11000)), nullptr, nullptr);
    theList = list_;
    if (columns) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.cx = 100;
        column.pszText = const_cast<WCHAR*>(u"Name");
        SendMessageW(list_, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        // The structure is reused with a new width and title. Tests compute positions from these
        // widths: titles end at 100 and 180.
        column.cx = 80;
        column.pszText = const_cast<WCHAR*>(u"Data");
        SendMessageW(list_, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    }
    device::PumpMessages();
    // Creating the list and its columns may have sent notifications, and the caller should start
    // with an empty log.
    Take();
    return list_;
}

// Appends a row by inserting at the current count. The data goes in with a second message, sent to
// the index the list returned; empty data sends none. Unlike AddRows, this leaves the resulting
// notifications in the log.
int ListTest::AddRow(const std::u16string& label, const std::u16string& data, LPARAM param)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = int(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = const_cast<WCHAR*>(label.c_str());
    item.lParam = param;
    int index = int(SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (!data.empty()) {
        item.iSubItem = 1;
        item.pszText = const_cast<WCHAR*>(data.c_str());
        SendMessageW(list_, LVM_SETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    }
    return index;
}

void ListTest::AddRows(const std::vector<std::u16string>& labels)
{
    for (const std::u16string& label : labels)
        AddRow(label);
    device::PumpMessages();
    Take();
}

std::vector<Note> ListTest::Take()
{
    std::vector<Note> notes;
    // Swapping hands over the notes and leaves the log empty in one step.
    notes.swap(Notes());
    return notes;
}

std::vector<UINT> Codes(const std::vector<Note>& notes)
{
    std::vector<UINT> codes;
    for (const Note& note : notes)
        codes.push_back(note.code);
    return codes;
}

LRESULT SetState(HWND list, int index, UINT state, UINT mask)
{
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return SendMessageW(list, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

std::vector<UINT> ListTest::TakeCodes()
{
    return Codes(Take());
}

void ListTest::Run(const std::string& command)
{
    ASSERT_TRUE(device::RunCommand(command)) << command;
    device::PumpMessages();
}

void ListTest::RunScript(const std::string& lines)
{
    bool done = false;
    device::SetScript(lines);
    // The last step wakes the loop, so it ends before the device finds the
    // script run out and closes the windows.
    device::AddScriptStep([&done, this] {
        done = true;
        // GetMessageW waits until a message arrives. Without this one the loop might not get round
        // to checking done again.
        PostMessageW(parent_, WM_NULL, 0, 0);
    });
    MSG msg;
    // The flag is tested first, so the loop does not wait for another message once the last step
    // has run. The step refers to a local variable of this function, which the loop keeps alive
    // until then.
    while (!done && GetMessageW(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    ASSERT_EQ(device::ScriptStatus(), 0) << device::ScriptError();
    device::PumpMessages();
}

// Turns client coordinates into the "x y" screen position that commands take. They are relative to
// the list unless another window, such as its header, is given.
std::string ListTest::At(int x, int y, HWND hwnd) const
{
    POINT pt{x, y};
    ClientToScreen(hwnd ? hwnd : list_, &pt);
    return std::to_string(pt.x) + " " + std::to_string(pt.y);
}

RECT ListTest::ItemRect(int index, int code) const
{
    RECT r{};
    // The part of the row to measure goes in through the left field, which the reply then
    // overwrites.
    r.left = code;
    SendMessageW(list_, LVM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

POINT ListTest::RowCentre(int index) const
{
    RECT r = ItemRect(index, LVIR_LABEL);
    // Only the height is centred. The x position is 10 pixels into the label, so it does not
    // depend on how wide the label is.
    return POINT{r.left + 10, (r.top + r.bottom) / 2};
}

void ListTest::TapRow(int index, const std::string& verb)
{
    POINT pt = RowCentre(index);
    // A hold goes through the script and its message loop, while other verbs run as a single
    // command.
    if (verb == "hold")
        RunScript(verb + " " + At(pt.x, pt.y));
    else
        Run(verb + " " + At(pt.x, pt.y));
}

UINT ListTest::State(int index, UINT mask) const
{
    return UINT(SendMessageW(list_, LVM_GETITEMSTATE, WPARAM(index), LPARAM(mask)));
}

std::vector<int> ListTest::Selected() const
{
    std::vector<int> rows;
    // Starting from -1 includes row 0. Each search continues after the row just found and ends
    // when the result is -1, so the rows come out in ascending order.
    for (int i = int(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(-1), LVNI_SELECTED)); i >= 0;
         i = int(SendMessageW(list_, LVM_GETNEXTITEM, WPARAM(i), LVNI_SELECTED)))
        rows.push_back(i);
    return rows;
}

std::u16string ListTest::Text(int index, int subItem) const
{
    // The buffer holds 63 characters and a terminator, so longer text comes back cut. It starts
    // zeroed and reads as empty if nothing is written.
    WCHAR buffer[64] = {};
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = 64;
    SendMessageW(list_, LVM_GETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

unsigned ListTest::Pixel(int x, int y) const
{
    // The mask drops the top byte, leaving the same red, green, blue layout that Rgb produces.
    return gdi::Screen().At(x, y) & 0xFFFFFF;
}

}  // namespace qev::test
