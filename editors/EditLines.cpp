/*
 * Wraps edit-control messages for the editors that treat text as lines, and refuses data that is
 * too long. EditLine goes from line number to character index to length before it copies the text.
 */
#include "editors/EditLines.h"

#include <vector>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "resources/EditorDialogs.h"

void AppendEditText(HWND edit, const WCHAR* text)
{
    LRESULT end = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    // An empty selection at the end makes the replacement an insertion.
    SendMessageW(edit, EM_SETSEL, WPARAM(end), end);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

int EditLineCount(HWND edit)
{
    return int(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
}

int EditLineStart(HWND edit, int line)
{
    return int(SendMessageW(edit, EM_LINEINDEX, WPARAM(line), 0));
}

std::u16string EditLine(HWND edit, int line)
{
    int start = EditLineStart(edit, line);
    if (start < 0)
        return {};
    // EM_LINELENGTH takes a character index, not a line number, hence the start.
    int length = int(SendMessageW(edit, EM_LINELENGTH, WPARAM(start), 0));
    // EM_GETLINE reads the buffer's capacity from its first word.
    std::vector<WCHAR> buffer(size_t(length) + 1);
    buffer[0] = WCHAR(length);
    LRESULT copied = SendMessageW(edit, EM_GETLINE, WPARAM(line), reinterpret_cast<LPARAM>(buffer.data()));
    if (length == 0 || copied <= 0)
        return {};
    // EM_GETLINE adds no terminator, so the count it returns sets the string's length.
    return std::u16string(buffer.data(), size_t(copied));
}

void RefuseTooLong(HWND dialog, DWORD capacity)
{
    ErrorBox(dialog, IsJapanese ? u"ﾃﾞｰﾀが %d ﾊﾞｲﾄを超えています" : u"The data is longer than %d bytes.",
             int(capacity));
    SetFocus(GetDlgItem(dialog, IDC_VALUE_DATA));
}
