// A list view on the headless device under a parent that records every
// notification it receives (with the fields that matter, copied while the
// structure lived) and answers the ones a test wants to veto.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <commctrl.h>
#include <qev/script.h>

#include <TestDevice.h>

namespace qev::test {

struct Note {
    UINT code = 0;
    int item = -1;
    int subItem = 0;
    UINT oldState = 0;
    UINT newState = 0;
    UINT changed = 0;
    std::u16string text;   // the text of label-edit notifications
    bool hasText = false;  // their item has LVIF_TEXT
    WORD key = 0;          // LVN_KEYDOWN
    bool fromHeader = false;
    bool operator==(const Note&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Note& note);

// Shorthands for the expected tables.
constexpr UINT S = LVIS_SELECTED;
constexpr UINT F = LVIS_FOCUSED;
Note Changing(int item, UINT oldState, UINT newState);
Note Changed(int item, UINT oldState, UINT newState);
Note Code(UINT code, int item = -1, int subItem = 0);
// The codes of the notes, in order.
std::vector<UINT> Codes(const std::vector<Note>& notes);

// LVM_SETITEMSTATE of the states under the mask, for one row or all (-1).
LRESULT SetState(HWND list, int index, UINT state, UINT mask);

// A system colour as the screen holds it, 0xRRGGBB (as Pixel returns).
unsigned Rgb(int colour);

class ListTest : public DeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the device again on a screen of the given size and resolution,
    // with a new parent window.
    void Restart(const char* screen, const char* dpi);
    void MakeParent();

    // A report list at (x, y) of the parent with the given styles, columns
    // "Name" (100) and "Data" (80) unless columns is false.
    HWND MakeList(DWORD style = LVS_REPORT, int x = 0, int y = 0, int w = 200, int h = 150, bool columns = true);
    void AddRows(const std::vector<std::u16string>& labels);
    int AddRow(const std::u16string& label, const std::u16string& data = u"", LPARAM param = 0);

    // The notifications the parent had since the last call (the list's
    // header's among them), and their codes alone.
    std::vector<Note> Take();
    std::vector<UINT> TakeCodes();
    void Answer(UINT code, LRESULT result) { answers_[code] = result; }

    void Run(const std::string& command);
    // Runs script lines as the device runs them, one per wait for input
    // (holds and waits need the program to wait), until they are done.
    void RunScript(const std::string& lines);
    // Screen point of a client point of the list.
    std::string At(int x, int y, HWND hwnd = nullptr) const;
    // LVM_GETITEMRECT of a row for the part code (LVIR_BOUNDS, LVIR_LABEL, ...).
    RECT ItemRect(int index, int code = LVIR_BOUNDS) const;
    POINT RowCentre(int index) const;
    void TapRow(int index, const std::string& verb = "tap");

    UINT State(int index, UINT mask = ~0U) const;
    std::vector<int> Selected() const;
    std::u16string Text(int index, int subItem = 0) const;
    unsigned Pixel(int x, int y) const;  // on the screen, 0xRRGGBB

    HWND parent_ = nullptr;
    HWND list_ = nullptr;
    std::map<UINT, LRESULT> answers_;
};

}  // namespace qev::test
