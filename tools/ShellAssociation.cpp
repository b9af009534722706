#include "ShellAssociation.h"

#include <vector>

#include <windows.h>

namespace qev::shell {

namespace {

// The unnamed value of HKEY_CLASSES_ROOT\subKey as text, empty when the
// key or value is missing or is no text.
std::u16string DefaultText(const std::u16string& subKey)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, subKey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::u16string();
    DWORD type = REG_NONE;
    DWORD size = 0;
    std::u16string text;
    if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size >= sizeof(WCHAR)) {
        std::vector<WCHAR> data(size / sizeof(WCHAR) + 1, 0);
        if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) ==
            ERROR_SUCCESS)
            text = data.data();  // up to the first zero, however the value was stored
    }
    RegCloseKey(key);
    return text;
}

}  // namespace

OpenCommand FindOpenCommand(const std::u16string& extension)
{
    OpenCommand found;
    found.fileClass = DefaultText(extension);
    if (found.fileClass.empty())
        return found;
    found.command = DefaultText(found.fileClass + u"\\Shell\\Open\\Command");
    found.result = found.command.empty() ? OpenCommand::NoCommand : OpenCommand::Found;
    return found;
}

}  // namespace qev::shell
