/*
 * Builds menu templates word by word in memory and registers them as resources of the running
 * module, with small helpers for a window's rectangle and for the environment variables that set
 * the screen.
 */
#include "MenuTemplate.h"

#include <cstdlib>
#include <deque>

#include <qev/resources.h>

namespace qev::test {

const std::vector<BYTE>& MenuTemplate(std::initializer_list<TemplateItem> items)
{
    // A deque, because adding at its end leaves references to earlier elements valid; a vector
    // would move them and break templates already handed out.
    static std::deque<std::vector<BYTE>> kept;
    std::vector<BYTE>& bytes = kept.emplace_back();
    auto word = [&](WORD w) {
        bytes.push_back(BYTE(w & 0xFF));
        bytes.push_back(BYTE(w >> 8));
    };
    word(0);  // version
    word(0);  // offset
    for (const TemplateItem& item : items) {
        word(item.flags);
        // A popup item has no id word: its text follows the flags directly.
        if (!(item.flags & MF_POPUP))
            word(item.id);
        for (const WCHAR* c = item.text; *c; ++c)
            word(WORD(*c));
        word(0);
    }
    return bytes;
}

void RegisterMenu(WORD id, const std::vector<BYTE>& bytes)
{
    const QEV_RESOURCE table[] = {{RT_MENU, MAKEINTRESOURCEW(id), bytes.data(), DWORD(bytes.size())}};
    QevRegisterResources(GetModuleHandleW(nullptr), table, 1);
}

RECT RectOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

void UseScreenDpi(int dpi)
{
    if (dpi == 192) {
        setenv("QEV_DEVICE_SCREEN", "480x640", 1);
        setenv("QEV_DEVICE_DPI", "192", 1);
    } else {
        unsetenv("QEV_DEVICE_SCREEN");
        unsetenv("QEV_DEVICE_DPI");
    }
}

}  // namespace qev::test
