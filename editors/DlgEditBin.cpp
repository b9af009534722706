/*
 * Shows bytes as lines of two-digit hex and turns the edited text back into bytes. Edit hands the
 * buffer to the base class, which calls Fill when the dialog opens and Parse when changed text is
 * saved. Parse cuts each line at spaces and tabs and stops at the first token that is not hex,
 * leaving it selected for correction.
 */
#include "editors/DlgEditBin.h"

#include <string>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "editors/EditLines.h"

namespace {

constexpr DWORD kBytesPerLine = 8;
// Room for 26 characters: a full line takes 16 digits, 7 spaces and a CR LF, 25 in all.
constexpr int kLineChars = 3 * kBytesPerLine + 2;

bool IsSeparator(WCHAR c)
{
    return c == u' ' || c == u'\t';
}

// The value of a hexadecimal digit, or -1.
int HexDigit(WCHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The byte a token of hex digits stands for: its value modulo 256, so
// its last two digits. False when it holds anything but hex digits.
bool TokenByte(std::u16string_view token, BYTE* value)
{
    unsigned byte = 0;
    for (WCHAR c : token) {
        int digit = HexDigit(c);
        if (digit < 0)
            return false;
        // Masking at each step keeps the low byte, so "1FF" gives 01, 1F, then FF, and a long
        // token cannot overflow.
        byte = (byte * 16 + unsigned(digit)) & 0xFF;
    }
    *value = BYTE(byte);
    return true;
}

// Selects the token the user has to correct and says what is wrong.
void RefuseToken(HWND dialog, HWND edit, int start, std::u16string_view token)
{
    std::u16string text(token);
    ErrorBox(dialog, IsJapanese ? u"16 進のﾊﾞｲﾄではありません: %s" : u"Not a hexadecimal byte: %s", text.c_str());
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, WPARAM(start), LPARAM(start + int(token.size())));
}

}  // namespace

INT_PTR DlgEditBin::Edit(HWND parent, const WCHAR* name, BYTE* data, DWORD* size, DWORD capacity)
{
    return Run(parent, u"DlgEditBin", name, data, size, capacity);
}

void DlgEditBin::Fill(HWND edit, const BYTE* data, DWORD size)
{
    WCHAR piece[kLineChars + 1];
    // With 19 bytes, whole is 16: two full lines here, then three bytes in the second loop, with
    // no line break.
    DWORD whole = size - size % kBytesPerLine;
    for (DWORD i = 0; i < whole; i += kBytesPerLine) {
        const BYTE* b = data + i;
        swprintf(piece, kLineChars + 1, u"%02X %02X %02X %02X %02X %02X %02X %02X\r\n", b[0], b[1], b[2], b[3],
                 b[4], b[5], b[6], b[7]);
        AppendEditText(edit, piece);
    }
    for (DWORD i = whole; i < size; ++i) {
        swprintf(piece, kLineChars + 1, u"%02X ", data[i]);
        AppendEditText(edit, piece);
    }
}

bool DlgEditBin::Parse(HWND dialog, HWND edit, std::vector<BYTE>* data)
{
    int lines = EditLineCount(edit);
    for (int line = 0; line < lines; ++line) {
        std::u16string text = EditLine(edit, line);
        std::u16string_view rest(text);
        size_t pos = 0;
        while (pos < rest.size()) {
            if (IsSeparator(rest[pos])) {
                ++pos;
                continue;
            }
            size_t end = pos;
            while (end < rest.size() && !IsSeparator(rest[end]))
                ++end;
            std::u16string_view token = rest.substr(pos, end - pos);
            BYTE value;
            if (!TokenByte(token, &value)) {
                // EM_SETSEL counts from the start of the whole text, so the line's start is added
                // to the token's offset.
                RefuseToken(dialog, edit, EditLineStart(edit, line) + int(pos), token);
                // Bytes already pushed stay in the vector; SaveData drops it on false.
                return false;
            }
            data->push_back(value);
            pos = end;
        }
    }
    return true;
}
