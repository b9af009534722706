// What each window class registers for the device script: the provider
// of its visible items and of its part of the window-tree dump.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <commctrl.h>

#include "crt/casefold.h"
#include "user/content.h"

namespace qev::user {

namespace {

// Keeps the table that leads from a window's class name to the provider describing its windows to
// the device script. Registration and lookup share one list, built on first use, and both match
// through SameClass, so they ignore case alike. The list stores bare pointers and frees none of
// them.
std::vector<std::pair<std::u16string, ContentProvider*>>& Providers()
{
    static std::vector<std::pair<std::u16string, ContentProvider*>> providers;
    return providers;
}

bool SameClass(const std::u16string& a, const std::u16string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (crt::FoldCase(a[i]) != crt::FoldCase(b[i]))
            return false;
    }
    return true;
}

std::u16string ClassOf(HWND hwnd)
{
    WCHAR name[256];
    int n = GetClassNameW(hwnd, name, 256);
    // GetClassNameW answers 0 for an unknown window, which gives an empty name here.
    return std::u16string(name, size_t(std::max(n, 0)));
}

}  // namespace

void RegisterContentProvider(const WCHAR* className, ContentProvider* provider)
{
    auto& providers = Providers();
    std::u16string name = className;
    for (auto& entry : providers) {
        if (SameClass(entry.first, name)) {
            // Replacing in place keeps one entry per class, so the lookup's first match is the
            // latest provider.
            entry.second = provider;
            return;
        }
    }
    providers.emplace_back(name, provider);
}

ContentProvider* FindContentProvider(HWND hwnd)
{
    auto& providers = Providers();
    if (providers.empty())
        return nullptr;
    std::u16string name = ClassOf(hwnd);
    for (auto& entry : providers) {
        if (SameClass(entry.first, name))
            return entry.second;
    }
    return nullptr;
}

void WriteButton(JsonWriter& json, int command, BYTE state)
{
    json.BeginObject();
    json.Key("command");
    json.Number(command);
    json.Key("enabled");
    // The flag is also part of the raw state: state 5 writes enabled true and state 5.
    json.Bool((state & TBSTATE_ENABLED) != 0);
    json.Key("state");
    json.Number(state);
    json.EndObject();
}

}  // namespace qev::user
