// A device program that stops its device from an exit handler registered
// before anything of the window system existed, as a host does that starts
// the device lazily: the handler runs after the static destructors of
// everything made later, and must still find the tables of windows,
// controls, menus, timers, image lists and GDI objects it releases. Ends
// with 0, and the registry value it wrote is committed; a use of freed
// memory shows in the sanitizer build.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <windows.h>
#include <commctrl.h>

#include <qev/device.h>

namespace {

std::string folder;

qev::device::Options DeviceOptions()
{
    qev::device::Options options;
    options.deviceDir = folder + "/device";
    options.runtimeDir = folder + "/runtime";
    return options;
}

void StopAndCheck()
{
    qev::device::Stop();
    // A fresh start of the same device reads back what was written.
    qev::device::Start(DeviceOptions());
    HKEY key = nullptr;
    DWORD value = 0;
    DWORD size = sizeof value;
    bool kept = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\ExitTest", 0, 0, &key) == ERROR_SUCCESS &&
                RegQueryValueExW(key, u"Written", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                value == 7;
    if (key)
        RegCloseKey(key);
    qev::device::Stop();
    std::filesystem::remove_all(folder);
    if (!kept) {
        std::fprintf(stderr, "the value written before exit was not committed\n");
        std::_Exit(1);
    }
}

}  // namespace

int main()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "qev-exit-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 3;
    folder = pattern;
    std::atexit(StopAndCheck);
    qev::device::Start(DeviceOptions());

    HKEY key = nullptr;
    DWORD seven = 7;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\ExitTest", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    RegSetValueExW(key, u"Written", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&seven), sizeof seven);
    RegCloseKey(key);

    InitCommonControls();
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = u"ExitTestWindow";
    RegisterClassW(&wc);
    HWND top = CreateWindowExW(0, u"ExitTestWindow", u"Exit", WS_VISIBLE, 0, 0, 240, 300, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExW(0, u"Edit", u"text", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0, 100, 40, top, nullptr, nullptr, nullptr);
    CreateWindowExW(0, u"Button", u"OK", WS_CHILD | WS_VISIBLE, 0, 40, 60, 20, top, nullptr, nullptr, nullptr);
    HWND tree = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 0, 60, 100, 100, top, nullptr, nullptr, nullptr);
    TVINSERTSTRUCTW insert{};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPWSTR>(u"item");
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 100, 60, 140, 100, top, nullptr, nullptr, nullptr);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 80;
    column.pszText = const_cast<LPWSTR>(u"Name");
    SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR, 2, 2);
    SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images));
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, 1, u"Entry");
    SetTimer(top, 1, 100, nullptr);
    LOGFONTW font{};
    font.lfHeight = -12;
    HFONT created = CreateFontIndirectW(&font);
    SendMessageW(top, WM_SETFONT, reinterpret_cast<WPARAM>(created), FALSE);
    PostMessageW(top, WM_NULL, 0, 0);
    UpdateWindow(top);
    return 0;  // the window, menu, timer, font and posted message are left for the exit handler
}
