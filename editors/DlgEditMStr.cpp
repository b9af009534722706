#include "editors/DlgEditMStr.h"

#include <cstring>
#include <string>

#include "editors/EditLines.h"

namespace {

// Appends the characters and a terminating zero as the registry stores them.
void AppendString(std::vector<BYTE>* data, std::u16string_view text)
{
    size_t at = data->size();
    data->resize(at + (text.size() + 1) * sizeof(WCHAR));
    std::memcpy(data->data() + at, text.data(), text.size() * sizeof(WCHAR));
    std::memset(data->data() + data->size() - sizeof(WCHAR), 0, sizeof(WCHAR));
}

}  // namespace

INT_PTR DlgEditMStr::Edit(HWND parent, const WCHAR* name, WCHAR* data, DWORD* size, DWORD capacity)
{
    return Run(parent, u"DlgEditMStr", name, data, size, capacity);
}

void DlgEditMStr::Fill(HWND edit, const BYTE* data, DWORD size)
{
    // The characters are copied out, as the buffer need not be aligned.
    std::u16string chars(size / sizeof(WCHAR), u'\0');
    std::memcpy(chars.data(), data, chars.size() * sizeof(WCHAR));
    // Every string that starts before the last character is a line; the
    // last character is the list's final zero, unless the data was stored
    // without it, and then it is a string of its own that is kept.
    size_t start = 0;
    while (start < chars.size() && (start + 1 < chars.size() || chars[start] != u'\0')) {
        size_t end = chars.find(u'\0', start);
        if (end == std::u16string::npos)
            end = chars.size();
        std::u16string line = chars.substr(start, end - start) + u"\r\n";
        AppendEditText(edit, line.c_str());
        start = end + 1;
    }
}

bool DlgEditMStr::Parse(HWND, HWND edit, std::vector<BYTE>* data)
{
    int lines = EditLineCount(edit);
    for (int line = 0; line < lines; ++line) {
        std::u16string text = EditLine(edit, line);
        if (line == lines - 1 && text.empty())
            break;
        AppendString(data, text);
    }
    AppendString(data, u"");
    return true;
}
