// The file dialog's view: where its controls go, the list of the shown
// folder's subfolders and matching files, and the popups of the Folder
// and Type buttons.
#include <algorithm>
#include <set>

#include <aygshell.h>

#include "commdlg/filedialog.h"
#include "shell/shell.h"

namespace qev::commdlg {

namespace {

using shell::ScaledToScreen;

// Fills and arranges the file dialog from its DialogState. ShowFolder turns the request's folder
// and patterns into state.rows through ListRows and copies them into the list control in the same
// order, so a list index also serves RowAt. The two popups change the request first and then call
// ShowFolder, which rebuilds the list and the button captions from it. LayOut moves windows and
// sets column widths without reading the state.
constexpr int kMarginDesign = 4;
constexpr int kRowDesignHeight = 20;
constexpr int kRowDesignGap = 3;
constexpr int kLabelDesignWidth = 44;
constexpr int kSizeColumnDesignWidth = 56;
// Commands start at 1 because TrackPopupMenu returns 0 under TPM_RETURNCMD when the user dismisses
// the popup.
constexpr UINT kFirstPopupCommand = 1;

// The top of a screen rectangle in the dialog's client area, kept within it.
int TopInClient(HWND dialog, const RECT& client, const RECT& onScreen)
{
    POINT top{onScreen.left, onScreen.top};
    ScreenToClient(dialog, &top);
    // A bar outside the client area takes no room: with a client bottom of 300, a bar at 320 gives
    // 300 and one at 274 gives 274.
    return std::clamp(int(top.y), int(client.top), int(client.bottom));
}

// The bottom of the room for the list: above the dialog's menu bar and
// the input panel while it is up.
int ListBottom(HWND dialog, const RECT& client)
{
    int bottom = client.bottom;
    HWND bar = SHFindMenuBar(dialog);
    RECT r;
    // A bar that is missing or hidden leaves the bottom where it was.
    if (bar && IsWindowVisible(bar) && GetWindowRect(bar, &r))
        bottom = std::min(bottom, TopInClient(dialog, client, r));
    // SipGetInfo needs cbSize filled in before the call.
    SIPINFO sip{};
    sip.cbSize = sizeof(sip);
    if (SipGetInfo(&sip) && (sip.fdwFlags & SIPF_ON))
        bottom = std::min(bottom, TopInClient(dialog, client, sip.rcSipRect));
    // The higher of the two tops wins, so the list clears both the bar and the panel.
    return bottom;
}

bool Folded(const std::u16string& a, const std::u16string& b)
{
    // Compares without regard to case, so "alpha" sorts before "Beta".
    return _wcsicmp(a.c_str(), b.c_str()) < 0;
}

// The entries of a folder that match a pattern, hidden ones left out.
template <typename Keep>
void Collect(const std::u16string& folder, const std::u16string& pattern, Keep keep)
{
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(JoinPath(folder, pattern).c_str(), &data);
    // A folder that cannot be read and a pattern without matches both end here, and the caller
    // simply gets no entries.
    if (find == INVALID_HANDLE_VALUE)
        return;
    // FindFirstFileW has already filled in the first entry, so it is handled before the next one
    // is asked for.
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            keep(data);
    } while (FindNextFileW(find, &data));
    FindClose(find);
}

std::vector<Row> ListRows(const std::u16string& folder, const std::vector<std::u16string>& patterns)
{
    // Subfolders are gathered with "*" whatever the patterns are, so the user can still go into
    // them when no file matches. They keep the order the file system gives; the sort below covers
    // files alone.
    std::vector<Row> folders, files;
    Collect(folder, u"*", [&](const WIN32_FIND_DATAW& data) {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            folders.push_back(Row{data.cFileName, true, 0});
    });
    // A file that matches two patterns, such as "*.txt" and "a*", is listed once: the second
    // insert reports false.
    std::set<std::u16string> seen;
    for (const std::u16string& pattern : patterns) {
        Collect(folder, pattern, [&](const WIN32_FIND_DATAW& data) {
            // The high half is widened before the shift, since shifting a 32-bit value by 32 is
            // undefined; high 1 and low 0 make 4294967296 bytes.
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && seen.insert(data.cFileName).second)
                files.push_back(Row{data.cFileName, false, (ULONGLONG(data.nFileSizeHigh) << 32) | data.nFileSizeLow});
        });
    }
    // Several patterns interleave their matches; one is already in order.
    auto byName = [](const Row& a, const Row& b) { return Folded(a.name, b.name); };
    std::stable_sort(files.begin(), files.end(), byName);
    // Files go after the folders, which is the order the list and RowAt share.
    folders.insert(folders.end(), files.begin(), files.end());
    return folders;
}

// A file's size as the list shows it: bytes, then whole kilobytes and
// megabytes rounded up.
std::u16string SizeText(ULONGLONG size)
{
    // 1023 gives "1023 B", 1024 gives "1 KB" and 1025 gives "2 KB". The unit is chosen before
    // rounding, so 1048575 shows as "1024 KB" and 1048576 as "1 MB".
    constexpr ULONGLONG kKilo = 1024, kMega = 1024 * 1024;
    std::string text = size < kKilo   ? std::to_string(size) + " B"
                       : size < kMega ? std::to_string((size + kKilo - 1) / kKilo) + " KB"
                                      : std::to_string((size + kMega - 1) / kMega) + " MB";
    // The text is plain ASCII, so widening it character by character is enough.
    return std::u16string(text.begin(), text.end());
}

void AddRow(HWND list, int index, const Row& row)
{
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = index;
    // The item structure has a non-const pointer for both reading and writing; inserting only
    // reads the text.
    item.pszText = const_cast<WCHAR*>(row.name.c_str());
    // The control answers with the index it really used, or -1 on failure, and the size must go to
    // that row.
    index = int(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    if (row.folder || index < 0)
        return;
    std::u16string size = SizeText(row.size);
    item.iSubItem = 1;
    item.pszText = size.data();
    SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
}

// How the Folder button and its popup name a folder.
std::u16string FolderLabel(const std::u16string& folder)
{
    // The root "\" has an empty name, so it is shown under the device's own name.
    std::u16string_view name = NameOf(folder);
    return name.empty() ? std::u16string(DialogTexts().device) : std::u16string(name);
}

// Runs a popup of texts under a button; the index chosen, or -1.
int RunPopup(HWND dialog, HWND button, const std::vector<std::u16string>& texts, size_t current)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return -1;
    // Entry i gets command i + 1, which is turned back into i on return.
    for (size_t i = 0; i < texts.size(); ++i)
        AppendMenuW(menu, MF_STRING | (i == current ? MF_CHECKED : MF_UNCHECKED), kFirstPopupCommand + i,
                    texts[i].c_str());
    RECT r;
    GetWindowRect(button, &r);
    UINT command = UINT(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, r.left, r.bottom, 0,
                                       dialog, nullptr));
    DestroyMenu(menu);
    // Command 0 means no choice and becomes -1; command 3 becomes index 2.
    return command >= kFirstPopupCommand ? int(command - kFirstPopupCommand) : -1;
}

}  // namespace

void LayOut(HWND dialog)
{
    RECT client;
    GetClientRect(dialog, &client);
    int margin = ScaledToScreen(kMarginDesign), row = ScaledToScreen(kRowDesignHeight);
    int step = row + ScaledToScreen(kRowDesignGap), label = ScaledToScreen(kLabelDesignWidth);
    // The field takes what the label and the two margins leave, but never a negative width on a
    // very narrow client.
    int fieldLeft = margin + label, fieldWidth = std::max(0, int(client.right) - margin - fieldLeft);
    const WORD rows[][2] = {{kNameLabel, kNameEdit}, {kFolderLabel, kFolderButton}, {kTypeLabel, kTypeButton}};
    int y = margin;
    for (const auto& ids : rows) {
        MoveWindow(GetDlgItem(dialog, ids[0]), margin, y, label, row, TRUE);
        MoveWindow(GetDlgItem(dialog, ids[1]), fieldLeft, y, fieldWidth, row, TRUE);
        y += step;
    }
    HWND list = GetDlgItem(dialog, kFileList);
    // After the loop y lies one step below the last row, so the list starts there and runs edge to
    // edge.
    int width = client.right, height = std::max(0, ListBottom(dialog, client) - y);
    MoveWindow(list, 0, y, width, height, TRUE);
    int sizeWidth = ScaledToScreen(kSizeColumnDesignWidth);
    // The scroll bar and both borders are taken off, so the two columns fit without scrolling
    // sideways.
    int nameWidth = std::max(0, width - sizeWidth - GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXEDGE));
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 0, nameWidth);
    SendMessageW(list, LVM_SETCOLUMNWIDTH, 1, sizeWidth);
}

void ShowFolder(HWND dialog, DialogState& state)
{
    const Request& request = *state.request;
    // Typed patterns win over the chosen filter. With none typed, request.filter must be a valid
    // index; GetFileName ensures this by adding a filter when the record gives none.
    const std::vector<std::u16string>& patterns =
        state.typedPatterns.empty() ? request.filters[request.filter].patterns : state.typedPatterns;
    state.rows = ListRows(request.folder, patterns);
    HWND list = GetDlgItem(dialog, kFileList);
    // Redrawing is off while the rows are replaced, to avoid painting each insertion; the list is
    // invalidated once it is on again.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    for (size_t i = 0; i < state.rows.size(); ++i)
        AddRow(list, int(i), state.rows[i]);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SetDlgItemTextW(dialog, kFolderButton, FolderLabel(request.folder).c_str());
    SetDlgItemTextW(dialog, kTypeButton, request.filters[request.filter].description.c_str());
}

bool ChooseFolder(HWND dialog, DialogState& state)
{
    // The chain runs from the root down to the shown folder, so the last entry is the current one
    // and gets the check mark.
    std::vector<std::u16string> chain = FolderChain(state.request->folder);
    std::vector<std::u16string> labels;
    for (const std::u16string& folder : chain)
        labels.push_back(FolderLabel(folder));
    int chosen = RunPopup(dialog, GetDlgItem(dialog, kFolderButton), labels, chain.size() - 1);
    // Picking the folder already shown counts as no change.
    if (chosen < 0 || size_t(chosen) == chain.size() - 1)
        return false;
    state.request->folder = chain[size_t(chosen)];
    ShowFolder(dialog, state);
    return true;
}

bool ChooseType(HWND dialog, DialogState& state)
{
    Request& request = *state.request;
    std::vector<std::u16string> labels;
    for (const Filter& filter : request.filters)
        labels.push_back(filter.description);
    int chosen = RunPopup(dialog, GetDlgItem(dialog, kTypeButton), labels, request.filter);
    // Picking the current type still counts as a change while a typed pattern holds, because it
    // brings the type's own patterns back.
    if (chosen < 0 || (size_t(chosen) == request.filter && state.typedPatterns.empty()))
        return false;
    request.filter = size_t(chosen);
    // This must come before ShowFolder, which would otherwise go on using the typed patterns.
    state.typedPatterns.clear();
    ShowFolder(dialog, state);
    return true;
}

const Row* RowAt(const DialogState& state, int index)
{
    // An index of -1, as a list gives for no selection, yields nullptr. The pointer lasts until
    // ShowFolder replaces the rows.
    return index >= 0 && size_t(index) < state.rows.size() ? &state.rows[size_t(index)] : nullptr;
}

}  // namespace qev::commdlg
