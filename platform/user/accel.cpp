// Accelerator tables: loaded from RT_ACCELERATOR resources (entries of
// four WORDs: flags, key, command, padding; 0x80 in the flags ends the
// table) or built from ACCEL records, and matched against key messages.
#include <cstring>
#include <vector>

#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

constexpr WORD kLastEntry = 0x80;
// The low 16 bits are zero here and take the table's number, so the first table's handle is
// 0xACC00001.
constexpr ULONG_PTR kAccelTag = 0xACC00000u;  // tells accelerator handles from others
constexpr ULONG_PTR kIndexMask = 0xFFFFu;

// A destroyed table keeps its slot with live false: the numbers of later tables stay valid, and an
// old handle can't come to mean a newer table.
struct Table {
    std::vector<ACCEL> entries;
    bool live = false;
};

std::vector<Table>& Tables()
{
    static std::vector<Table>& tables = *new std::vector<Table>;
    return tables;
}

HACCEL NewTable(std::vector<ACCEL> entries)
{
    auto& tables = Tables();
    tables.push_back(Table{std::move(entries), true});
    return reinterpret_cast<HACCEL>(kAccelTag | tables.size());
}

// The pointer leads into the vector, so it holds only until NewTable adds a table.
Table* FindTable(HACCEL accel)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(accel);
    size_t index = value & kIndexMask;
    auto& tables = Tables();
    if ((value & ~kIndexMask) != kAccelTag || index == 0 || index > tables.size() || !tables[index - 1].live) {
        SetLastError(ERROR_INVALID_ACCEL_HANDLE);
        return nullptr;
    }
    return &tables[index - 1];
}

bool Down(int vk)
{
    return GetKeyState(vk) & 0x8000;
}

// A virtual-key entry needs all three modifiers exactly as flagged: one for Ctrl+S does not match
// Ctrl+Shift+S. A character entry checks Alt alone, and only when flagged, since Shift and Ctrl
// already shaped the character.
bool Matches(const ACCEL& entry, const MSG& msg)
{
    bool keyMessage = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool charMessage = msg.message == WM_CHAR || msg.message == WM_SYSCHAR;
    if (entry.fVirt & FVIRTKEY) {
        if (!keyMessage || entry.key != WORD(msg.wParam))
            return false;
        return bool(entry.fVirt & FSHIFT) == Down(VK_SHIFT) && bool(entry.fVirt & FCONTROL) == Down(VK_CONTROL) &&
               bool(entry.fVirt & FALT) == Down(VK_MENU);
    }
    if (!charMessage || entry.key != WORD(msg.wParam))
        return false;
    return !(entry.fVirt & FALT) || Down(VK_MENU);
}

}  // namespace

}  // namespace qev::user

using namespace qev::user;

HACCEL LoadAcceleratorsW(HINSTANCE hInstance, LPCWSTR lpTableName)
{
    HRSRC info = FindResourceW(hInstance, lpTableName, RT_ACCELERATOR);
    if (!info)
        return nullptr;
    HGLOBAL data = LoadResource(hInstance, info);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(data));
    DWORD size = SizeofResource(hInstance, info);
    if (!bytes) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    // Stops at the end of the data even if no entry carries the end flag, and ignores a trailing
    // piece shorter than 8 bytes.
    for (DWORD at = 0; at + 4 * sizeof(WORD) <= size; at += 4 * sizeof(WORD)) {
        WORD record[4];
        std::memcpy(record, bytes + at, sizeof(record));
        // The end flag is stripped, so flags of 0x89 are kept as 0x09. It is tested only after
        // this, because the entry that carries it still belongs to the table.
        entries.push_back(ACCEL{BYTE(record[0] & ~kLastEntry), record[1], record[2]});
        if (record[0] & kLastEntry)
            break;
    }
    return NewTable(std::move(entries));
}

HACCEL CreateAcceleratorTableW(LPACCEL paccel, int cAccel)
{
    if (!paccel || cAccel <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return NewTable(std::vector<ACCEL>(paccel, paccel + cAccel));
}

BOOL DestroyAcceleratorTable(HACCEL hAccel)
{
    Table* table = FindTable(hAccel);
    if (!table)
        return FALSE;
    table->live = false;
    table->entries.clear();
    return TRUE;
}

int TranslateAcceleratorW(HWND hWnd, HACCEL hAccTable, LPMSG lpMsg)
{
    Table* table = FindTable(hAccTable);
    if (!table || !lpMsg || !Find(hWnd))
        return 0;
    for (const ACCEL& entry : table->entries) {
        if (!Matches(entry, *lpMsg))
            continue;
        // The first match decides: for a disabled window no command is sent, later entries are not
        // tried, and the 0 tells the caller the message was not translated.
        if (!IsWindowEnabled(hWnd))
            return 0;
        // The 1 in the high word marks an accelerator as the source: command 100 arrives as
        // 0x00010064. The handler may create or destroy tables, so neither table nor entry may be
        // used after the call.
        SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
        return 1;
    }
    return 0;
}
