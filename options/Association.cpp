#include "options/Association.h"

#include <iterator>

#include "app/AppValues.h"
#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"
#include "resources/Icons.h"

namespace {

// One association entry: the key under HKEY_CLASSES_ROOT and the format of
// its default value, given the program path and the icon's number.
struct AssocEntry {
    const WCHAR* subKey;
    const WCHAR* format;
    bool quotePath;  // the path in double quotes when it holds a space
};

// The icon's path is never quoted: the shell reads it up to the last comma.
// The command's %1 is the opened file, quoted so that a path with spaces
// arrives as one argument.
const AssocEntry kAssocEntries[] = {
    {u".reg", u"regfile", false},
    {u"regfile", u"Registry File", false},
    {u"regfile\\DefaultIcon", u"%s,-%d", false},
    {u"regfile\\Shell\\Open\\Command", u"%s \"%%1\"", true},
};

LONG SetDefaultText(HKEY key, const WCHAR* text)
{
    DWORD size = DWORD((wcslen(text) + 1) * sizeof(WCHAR));
    return RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size);
}

}  // namespace

LONG GetProgramPath(WCHAR* path, DWORD capacity)
{
    DWORD length = GetModuleFileNameW(AppInstance, path, capacity);
    if (length == 0 || length >= capacity) {
        LONG error = LONG(GetLastError());
        if (capacity > 0)
            path[0] = 0;
        return error != ERROR_SUCCESS ? error : ERROR_INSUFFICIENT_BUFFER;
    }
    return ERROR_SUCCESS;
}

LONG AssociateRegFiles(const WCHAR* programPath)
{
    if (!programPath || !*programPath || wcslen(programPath) >= MAX_PATH)
        return ERROR_INVALID_PARAMETER;
    WCHAR quoted[AssocTextSize];
    wcscpy(quoted, programPath);
    QuoteIfSpaces(quoted, std::size(quoted));

    LONG firstError = ERROR_SUCCESS;
    FRegKey key(HKEY_CLASSES_ROOT);
    for (const AssocEntry& entry : kAssocEntries) {
        WCHAR text[AssocTextSize];
        _snwprintf(text, std::size(text), entry.format, entry.quotePath ? quoted : programPath, int(IDI_REG_FILE));
        LONG error = key.Create(entry.subKey);
        if (error == ERROR_SUCCESS)
            error = SetDefaultText(key.Handle(), text);
        key.Close();
        if (firstError == ERROR_SUCCESS)
            firstError = error;
    }
    return firstError;
}
