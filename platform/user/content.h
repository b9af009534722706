// What a window class shows beyond its window text, for the device script:
// the items tap-text can find (tree items, list rows, menu entries, tabs)
// and the class's part of the window-tree dump. Controls register a
// provider for their class name. Internal to the platform.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "user/json.h"

namespace qev::user {

struct VisibleItem {
    std::u16string text;  // as shown, & prefixes already removed
    RECT rect;            // on the screen
};

class ContentProvider {
public:
    virtual ~ContentProvider() = default;
    // The visible items of one window of the class.
    virtual void Items(HWND hwnd, std::vector<VisibleItem>& out) = 0;
    // Adds the class's members ("items", "rows", "entries", ...) to the
    // window's JSON object; the writer is inside that object.
    virtual void Describe(HWND hwnd, JsonWriter& json) = 0;
};

// Registers the provider of a class (compared without regard to case); the
// provider lives as long as the process. A second call replaces the first.
void RegisterContentProvider(const WCHAR* className, ContentProvider* provider);
ContentProvider* FindContentProvider(HWND hwnd);

// One button of a tool bar or the menu bar in a "buttons" array:
// {"command", "enabled", "state"} from its command and TBSTATE_ flags.
void WriteButton(JsonWriter& json, int command, BYTE state);

}  // namespace qev::user
