#include "editors/ValueEditor.h"

#include <algorithm>
#include <cstring>

#include "app/AppValues.h"
#include "app/MessageBoxes.h"
#include "editors/DlgEditBin.h"
#include "editors/DlgEditDword.h"
#include "editors/DlgEditMStr.h"
#include "editors/DlgEditStr.h"
#include "registry/FRegKey.h"
#include "registry/KeyPaths.h"

namespace {

INT_PTR EditString(HWND owner, const WCHAR* name, BYTE* data, DWORD* size, DWORD capacity)
{
    // The registry need not have stored a terminator; the buffer's room
    // beyond its capacity takes one.
    DWORD end = std::min(*size, capacity) & ~DWORD(1);
    std::memset(data + end, 0, sizeof(WCHAR));
    auto text = reinterpret_cast<WCHAR*>(data);
    DlgEditStr editor;
    INT_PTR result = editor.Edit(owner, name, text, capacity / sizeof(WCHAR));
    if (result == IDOK)
        *size = DWORD((wcslen(text) + 1) * sizeof(WCHAR));
    return result;
}

INT_PTR EditDword(HWND owner, const WCHAR* name, BYTE* data, DWORD* size)
{
    // A DWORD stored with fewer than four bytes reads as those bytes.
    DWORD value = 0;
    std::memcpy(&value, data, std::min<DWORD>(*size, sizeof(value)));
    DlgEditDword editor;
    INT_PTR result = editor.Edit(owner, name, &value);
    if (result == IDOK) {
        std::memcpy(data, &value, sizeof(value));
        *size = sizeof(value);
    }
    return result;
}

}  // namespace

INT_PTR RunValueEditor(HWND owner, const WCHAR* name, DWORD type, BYTE* data, DWORD* size, DWORD capacity)
{
    switch (type) {
    case REG_SZ: return EditString(owner, name, data, size, capacity);
    case REG_BINARY: {
        DlgEditBin editor;
        return editor.Edit(owner, name, data, size, capacity);
    }
    case REG_DWORD: return EditDword(owner, name, data, size);
    case REG_MULTI_SZ: {
        DlgEditMStr editor;
        return editor.Edit(owner, name, reinterpret_cast<WCHAR*>(data), size, capacity);
    }
    }
    FatalBox(owner, u"Unknown type");
    return 0;
}

BOOL ModifyRegValue(HWND owner, HKEY root, const WCHAR* subKey, const WCHAR* name)
{
    // Room beyond the capacity for the terminator of string data.
    BYTE data[ValueDataCapacity + sizeof(WCHAR)];
    DWORD type = 0, size = ValueDataCapacity;
    if (ReadRegValue(root, subKey, name, &type, data, &size) != ERROR_SUCCESS)
        return FALSE;
    if (RunValueEditor(owner, name, type, data, &size, ValueDataCapacity) != IDOK)
        return FALSE;
    // The key is opened again: it is not held while the editor runs.
    FRegKey key(root);
    LONG error = key.Open(subKey);
    if (error == ERROR_SUCCESS)
        error = RegSetValueExW(key.Handle(), name, 0, type, data, size);
    if (error != ERROR_SUCCESS) {
        ErrorBox(owner, IsJapanese ? u"ﾚｼﾞｽﾄﾘの設定に失敗しました %d" : u"Can't set registry value %d", int(error));
        return FALSE;
    }
    return TRUE;
}
