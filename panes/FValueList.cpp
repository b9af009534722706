#include "panes/FValueList.h"

#include <cstring>
#include <iterator>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "app/WaitCursor.h"
#include "registry/FRegKey.h"
#include "registry/ValueOps.h"
#include "resources/Icons.h"

// Reload and EndLabelEdit overwrite this buffer, so data kept here does not survive a change of
// key or a label edit.
alignas(WCHAR) BYTE ValueBuffer[ValueBufferSize + ValueBufferSlack];

namespace {

// LVS_SHAREIMAGELISTS keeps the control from destroying the image list with itself; the destructor
// does that through m_images. LVS_EDITLABELS enables the in-place editing that ends in
// EndLabelEdit.
constexpr DWORD ListStyle = WS_CHILD | WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SHAREIMAGELISTS |
                            LVS_AUTOARRANGE | LVS_EDITLABELS;
constexpr DWORD ListExStyle = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;

// Characters of an enumerated name: one more than the list keeps, so that
// a name too long for the list fails to enumerate instead of being cut.
constexpr DWORD EnumNameSize = ValueNameSize + 1;

struct Column {
    const WCHAR* english;
    const WCHAR* japanese;
    int width;
};
// The position here becomes the sub-item number. Name must stay first, because FindRow and
// GetRowName work on the item label, and Data second, because SetRow writes sub-item 1.
const Column Columns[] = {
    {u"Name", u"名前", 100},
    {u"Data", u"ﾃﾞｰﾀ", 150},
};

// Added to the image list in this order, so the positions must match TextValueImage,
// MultiValueImage and BinaryValueImage.
const UINT ListIcons[] = {IDI_VALUE_TEXT, IDI_VALUE_MULTI, IDI_VALUE_BINARY};

const WCHAR BinarySizeE[] = u"(%d length binary value)";
const WCHAR BinarySizeJ[] = u"(長さ %d のﾊﾞｲﾅﾘ)";
const WCHAR MultiSizeE[] = u"(%d length multi string)";
const WCHAR MultiSizeJ[] = u"(長さ %d のﾏﾙﾁｽﾄﾘﾝｸﾞ)";
const WCHAR SetFailedE[] = u"Can't set registry value %d";
const WCHAR SetFailedJ[] = u"ﾚｼﾞｽﾄﾘの設定に失敗しました %d";

int ImageOf(DWORD type)
{
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return TextValueImage;
    case REG_MULTI_SZ: return MultiValueImage;
    default: return BinaryValueImage;
    }
}

// The size shown is in bytes, not characters.
std::u16string SizeText(const WCHAR* english, const WCHAR* japanese, DWORD size)
{
    WCHAR text[64];
    _snwprintf(text, std::size(text), IsJapanese ? japanese : english, int(size));
    return text;
}

// The string a value's bytes hold, up to its first zero character; data
// need not be terminated.
std::u16string StoredText(const BYTE* data, DWORD size)
{
    std::u16string text;
    // Testing at + 1 keeps the two-byte read inside the data: 5 bytes give the characters at 0 and
    // 2 and ignore the last byte, and size 0 gives an empty text.
    for (DWORD at = 0; at + 1 < size; at += 2) {
        WCHAR c;
        // Copied rather than read through a cast, since data need not be aligned for WCHAR.
        std::memcpy(&c, data + at, sizeof c);
        if (!c)
            break;
        text.push_back(c);
    }
    return text;
}

}  // namespace

std::u16string ValueDataText(DWORD type, const BYTE* data, DWORD size)
{
    switch (type) {
    case REG_SZ:
        return u"\"" + StoredText(data, size) + u"\"";
    case REG_MULTI_SZ:
        return SizeText(MultiSizeE, MultiSizeJ, size);
    case REG_DWORD:
        // A number needs its four bytes; shorter data is shown by its size
        // rather than as a number made up from bytes that are not there.
        if (size >= sizeof(DWORD)) {
            DWORD value;
            std::memcpy(&value, data, sizeof value);
            WCHAR text[32];
            // The same 32 bits are shown unsigned in hexadecimal and signed in decimal: 0xFFFFFFFF
            // becomes "FFFFFFFF (-1)".
            _snwprintf(text, std::size(text), u"%08X (%d)", value, int(value));
            return text;
        }
        // A REG_DWORD of 2 bytes ends up here and reads "(2 length binary value)" in English.
        [[fallthrough]];
    default:
        return SizeText(BinarySizeE, BinarySizeJ, size);
    }
}

FValueList::~FValueList()
{
    m_images.Destroy();
}

HWND FValueList::Create(HWND parent, UINT id)
{
    HWND hwnd = CreateWindowExW(0, WC_LISTVIEWW, u"", ListStyle, 0, 0, 0, 0, parent,
                                reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), AppInstance, nullptr);
    // Must come before the messages below, which go to the window this object holds.
    SetOwnedHandle(hwnd);
    // A mask of 0 in wParam makes the control take over all the extended styles as given.
    SendMessageW(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ListExStyle);
    if (m_images.Create(16, 16, ILC_MASK, 4, 4)) {
        for (UINT icon : ListIcons)
            m_images.AddIcon(AppInstance, icon, 16, 16);
    }
    SendMessageW(LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(m_images.Handle()));
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        column.fmt = LVCFMT_LEFT;
        column.cx = Columns[i].width;
        column.pszText = const_cast<LPWSTR>(IsJapanese ? Columns[i].japanese : Columns[i].english);
        column.iSubItem = i;
        SendMessageW(LVM_INSERTCOLUMNW, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    }
    return hwnd;
}

void FValueList::SetKey(HKEY root, const WCHAR* path)
{
    m_root = root;
    // A null path is stored as an empty one, which stands for the root itself.
    m_path = path ? path : u"";
    Reload();
    LVITEMW state{};
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    if (SendMessageW(LVM_GETITEMCOUNT, 0, 0) > 0)
        SendMessageW(LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
}

void FValueList::Reload()
{
    // Cleared before the key is checked, so that no key, or one that cannot be opened, leaves an
    // empty list instead of the previous key's rows.
    SendMessageW(LVM_DELETEALLITEMS, 0, 0);
    if (!m_root)
        return;
    FRegKey key(m_root);
    if (key.Open(m_path.c_str()) != ERROR_SUCCESS)
        return;

    // Turned off only after the early returns, so none of them can leave the list with redrawing
    // disabled.
    SendMessageW(WM_SETREDRAW, FALSE, 0);
    BeginWaitCursor();
    WCHAR name[EnumNameSize];
    for (DWORD index = 0;; ++index) {
        // Both lengths go in as capacities and come back as actual sizes, so they are set afresh
        // for each value.
        DWORD nameLength = EnumNameSize;
        DWORD type = 0;
        DWORD size = ValueBufferSize;
        LONG result = key.EnumValue(index, name, &nameLength, &type, ValueBuffer, &size);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // A value too large for the buffer, or with a name longer than the
        // program's name buffers hold, is left out; the next one may still
        // be listed. (A cut name could name another value.)
        if (result == ERROR_SUCCESS && nameLength < ValueNameSize)
            SetRow(-1, name, type, ValueBuffer, size);
    }
    key.Close();
    EndWaitCursor();
    SendMessageW(WM_SETREDRAW, TRUE, 0);
    // Turning redrawing back on does not repaint what changed meanwhile, so the whole list is
    // invalidated.
    InvalidateRect(m_hWnd, nullptr, TRUE);
}

HKEY FValueList::GetKey(WCHAR* path) const
{
    path[0] = 0;
    // A path of 259 characters just fits with its terminating zero; one of 260 yields a null root
    // and an empty path, the same answer as when no key is shown.
    if (m_path.size() >= KeyTextSize)
        return nullptr;
    std::memcpy(path, m_path.c_str(), (m_path.size() + 1) * sizeof(WCHAR));
    return m_root;
}

int FValueList::SetRow(int index, const WCHAR* name, DWORD type, const BYTE* data, DWORD size)
{
    LVITEMW row{};
    row.mask = LVIF_TEXT | LVIF_IMAGE;
    row.pszText = const_cast<LPWSTR>(name);
    row.iImage = ImageOf(type);
    if (index == -1) {
        // Appending at the current count keeps the rows in the order in which they are added.
        row.iItem = int(SendMessageW(LVM_GETITEMCOUNT, 0, 0));
        index = int(SendMessageW(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row)));
        if (index < 0)
            return -1;
    } else {
        row.iItem = index;
        SendMessageW(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&row));
    }
    // The Data cell is a sub-item, which the item messages above cannot set, so it takes a message
    // of its own.
    std::u16string text = ValueDataText(type, data, size);
    LVITEMW cell{};
    cell.iSubItem = 1;
    cell.pszText = text.data();
    SendMessageW(LVM_SETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&cell));
    return index;
}

bool FValueList::ReadValue(const WCHAR* name, DWORD* type, BYTE* data, DWORD* size)
{
    FRegKey key(m_root);
    if (OpenRow(name, key) < 0)
        return false;
    return key.QueryValue(name, type, data, size) == ERROR_SUCCESS;
}

bool FValueList::ModifyValue(const WCHAR* name, DWORD type, const BYTE* data, DWORD size)
{
    FRegKey key(m_root);
    // Looked up before the write, so a name that is not listed is refused rather than created.
    int row = OpenRow(name, key);
    if (row < 0)
        return false;
    LONG result = RegSetValueExW(key.Handle(), name, 0, type, data, size);
    key.Close();
    if (result != ERROR_SUCCESS) {
        ErrorBox(m_hWnd, IsJapanese ? SetFailedJ : SetFailedE, int(result));
        return false;
    }
    // The registry keeps the value's own spelling of the name, and so does
    // the row, whatever case the caller wrote it in.
    WCHAR label[ValueNameSize];
    SetRow(row, GetRowName(row, label, ValueNameSize) ? label : name, type, data, size);
    return true;
}

int FValueList::CreateValue(const WCHAR* name, DWORD type, const BYTE* data, DWORD size)
{
    // The check is against the listed rows; it keeps an existing value from being overwritten by a
    // new one of the same name.
    if (FindRow(name) >= 0 || !m_root)
        return -1;
    FRegKey key(m_root);
    if (key.Open(m_path.c_str()) != ERROR_SUCCESS)
        return -1;
    if (RegSetValueExW(key.Handle(), name, 0, type, data, size) != ERROR_SUCCESS)
        return -1;
    key.Close();
    return SetRow(-1, name, type, data, size);
}

bool FValueList::DeleteValue(const WCHAR* name)
{
    int row = ListedRow(name);
    // The registry goes first: if the deletion fails, the row stays.
    if (row < 0 || DeleteRegValue(m_root, m_path.c_str(), name) != ERROR_SUCCESS)
        return false;
    SendMessageW(LVM_DELETEITEM, WPARAM(row), 0);
    return true;
}

bool FValueList::RenameValue(const WCHAR* oldName, const WCHAR* newName, BYTE* buffer, DWORD capacity)
{
    // At most 259 characters, so that GetRowName can later return the whole label from a
    // ValueNameSize buffer.
    if (wcslen(newName) >= ValueNameSize)
        return false;
    int row = ListedRow(oldName);
    DWORD type = 0;
    DWORD size = 0;
    // The row test comes first, so the registry is not touched for an unlisted name. On success
    // type, size and buffer describe the value for SetRow.
    if (row < 0 ||
        RenameRegValue(m_root, m_path.c_str(), oldName, newName, buffer, capacity, &type, &size) != ERROR_SUCCESS)
        return false;
    SetRow(row, newName, type, buffer, size);
    return true;
}

bool FValueList::FirstSelected(WCHAR* name, DWORD capacity)
{
    // Searching after row -1 starts at row 0.
    m_cursor = -1;
    return NextSelected(name, capacity);
}

bool FValueList::NextSelected(WCHAR* name, DWORD capacity)
{
    // The search begins after the cursor, which is a plain row index: deleting rows between calls
    // shifts the rows that follow and can make the walk skip one.
    int row = int(SendMessageW(LVM_GETNEXTITEM, WPARAM(m_cursor), MAKELPARAM(LVNI_SELECTED, 0)));
    if (row < 0)
        return false;
    m_cursor = row;
    return GetRowName(row, name, capacity);
}

LRESULT FValueList::EndLabelEdit(const NMLVDISPINFOW* info)
{
    // A null text means the edit was cancelled, so there is nothing to rename.
    if (!(info->item.mask & LVIF_TEXT) || !info->item.pszText)
        return 1;
    // The old name is the edited row's own: with several rows selected the
    // first selected one may be another value.
    WCHAR oldName[ValueNameSize];
    if (!GetRowName(info->item.iItem, oldName, ValueNameSize))
        return 0;
    return RenameValue(oldName, info->item.pszText, ValueBuffer, ValueBufferSize) ? 1 : 0;
}

bool FValueList::FocusedName(WCHAR* name, DWORD capacity) const
{
    int row = int(SendMessageW(LVM_GETNEXTITEM, WPARAM(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
    return row >= 0 && GetRowName(row, name, capacity);
}

bool FValueList::SelectOnly(const WCHAR* name)
{
    int row = FindRow(name);
    if (row < 0)
        return false;
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(LVM_SETITEMSTATE, WPARAM(-1), reinterpret_cast<LPARAM>(&state));
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(LVM_SETITEMSTATE, WPARAM(row), reinterpret_cast<LPARAM>(&state));
    SendMessageW(LVM_ENSUREVISIBLE, WPARAM(row), FALSE);
    return true;
}

int FValueList::ListedRow(const WCHAR* name) const
{
    // Without a key the answer is -1 even if the name matches, which spares callers a root check
    // of their own.
    return m_root ? FindRow(name) : -1;
}

int FValueList::OpenRow(const WCHAR* name, FRegKey& key) const
{
    int row = ListedRow(name);
    if (row < 0 || key.Open(m_path.c_str()) != ERROR_SUCCESS)
        return -1;
    return row;
}

int FValueList::FindRow(const WCHAR* name) const
{
    // Without LVFI_PARTIAL the whole label has to match, so "Size" does not find "SizeMax". The
    // start index of -1 searches from the first row.
    LVFINDINFOW find{};
    find.flags = LVFI_STRING;
    find.psz = name;
    return int(SendMessageW(LVM_FINDITEMW, WPARAM(-1), reinterpret_cast<LPARAM>(&find)));
}

bool FValueList::GetRowName(int row, WCHAR* name, DWORD capacity) const
{
    if (!capacity)
        return false;
    // Leaves a valid empty string should the control copy nothing.
    name[0] = 0;
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = name;
    item.cchTextMax = int(capacity);
    SendMessageW(LVM_GETITEMTEXTW, WPARAM(row), reinterpret_cast<LPARAM>(&item));
    // Success is judged by the row index, not by the text length, because an empty label is a
    // legitimate name: the key's default value has one. A label longer than the capacity is cut
    // and still reported as true.
    return row >= 0 && row < int(SendMessageW(LVM_GETITEMCOUNT, 0, 0));
}
