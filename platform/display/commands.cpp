// What the device script's commands look at: key names, the visible texts
// tap-text searches, the window tree and the screenshot.
#include <algorithm>
#include <cctype>
#include <map>

#include <commctrl.h>

#include "crt/crt.h"
#include "display/backend.h"
#include "display/hostinput.h"
#include "display/script.h"
#include "gdi/gdi.h"
#include "user/content.h"

namespace qev::display {

using user::ContentProvider;
using user::FindContentProvider;
using user::JsonWriter;
using user::VisibleItem;

namespace {

struct Named {
    const char* name;
    UINT key;
};

// Names are in lower case because KeyByName lowers its input before comparing. Several keys have
// two names, such as "esc" and "escape".
constexpr Named kKeys[] = {
    {"up", VK_UP},         {"down", VK_DOWN},       {"left", VK_LEFT},       {"right", VK_RIGHT},
    {"return", VK_RETURN}, {"enter", VK_RETURN},    {"escape", VK_ESCAPE},   {"esc", VK_ESCAPE},
    {"tab", VK_TAB},       {"space", VK_SPACE},     {"back", VK_BACK},       {"backspace", VK_BACK},
    {"delete", VK_DELETE}, {"insert", VK_INSERT},   {"home", VK_HOME},       {"end", VK_END},
    {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},   {"ctrl", VK_CONTROL},    {"shift", VK_SHIFT},
    {"alt", VK_MENU},
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Tries a single letter or digit, then f1 to f12, then the table, ignoring case. *key is written
// only on success.
bool KeyByName(const std::string& name, UINT* key)
{
    std::string lower = Lower(name);
    // The virtual-key code of a letter or digit is its upper-case ASCII code, so "a" gives 0x41. A
    // lone "f" is taken here as the letter and never reaches the function-key test.
    if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
        *key = UINT(std::toupper(static_cast<unsigned char>(lower[0])));
        return true;
    }
    if (lower.size() >= 2 && lower[0] == 'f' && std::all_of(lower.begin() + 1, lower.end(), ::isdigit)) {
        int n = std::stoi(lower.substr(1));
        // "f12" gives VK_F1 + 11, which is VK_F12; "f13" falls through to the table and is not
        // found there.
        if (n >= 1 && n <= 12) {
            *key = UINT(VK_F1 + n - 1);
            return true;
        }
    }
    for (const Named& named : kKeys) {
        if (lower == named.name) {
            *key = named.key;
            return true;
        }
    }
    return false;
}

// Text as a control shows it: "&" marks the next character, "&&" is one "&".
std::u16string WithoutPrefixes(const std::u16string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skipping the mark and copying what follows handles both cases: "&Open" gives "Open" and
        // "A&&B" gives "A&B". A single "&" at the very end marks nothing and is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

std::u16string TextOf(HWND hwnd)
{
    // The extra unit is room for the terminating zero that GetWindowTextW writes; the resize to
    // the count it returns cuts that off again.
    int length = GetWindowTextLengthW(hwnd);
    std::u16string text(size_t(length) + 1, u'\0');
    int n = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(size_t(std::max(n, 0)));
    return text;
}

std::u16string ClassOf(HWND hwnd)
{
    WCHAR name[256];
    int n = GetClassNameW(hwnd, name, 256);
    return std::u16string(name, size_t(std::max(n, 0)));
}

struct Candidate {
    RECT rect;
    POINT centre;
    size_t order;  // z-order, to keep equal positions stable
};

// A point of the rectangle that the region shows, the centre when it can.
bool VisiblePoint(const gdi::Region& visible, const RECT& rect, POINT* point)
{
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    if (visible.Contains(centre)) {
        *point = centre;
        return true;
    }
    // The centre is covered, so the point comes from the first rectangle still showing. If only x
    // from 0 to 40 is left of a rectangle 100 wide and 20 high at the origin, the point is (20,
    // 10). The Empty test must come before front(), which needs at least one rectangle.
    gdi::Region part = visible;
    part.Intersect(rect);
    if (part.Empty())
        return false;
    const RECT& first = part.Rects().front();
    *point = POINT{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    return true;
}

// The items showing `text` that the window's class reports.
void CollectItems(HWND hwnd, const gdi::Region& visible, const std::u16string& text, std::vector<Candidate>& out)
{
    ContentProvider* provider = FindContentProvider(hwnd);
    if (!provider)
        return;
    std::vector<VisibleItem> items;
    provider->Items(hwnd, items);
    POINT point;
    for (const VisibleItem& item : items) {
        // Item texts are compared as reported, without removing "&" marks as Collect does for
        // window texts.
        if (item.text == text && VisiblePoint(visible, item.rect, &point))
            out.push_back(Candidate{item.rect, point, out.size()});
    }
}

// Walks the children depth first, adding each window before its items and its own children. A
// hidden child is skipped with all its descendants, while a disabled one still counts.
void Collect(HWND hwnd, const std::u16string& text, std::vector<Candidate>& out)
{
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        gdi::Region visible = user::VisibleRegionOf(child);
        RECT rect;
        GetWindowRect(child, &rect);
        POINT point;
        if (WithoutPrefixes(TextOf(child)) == text && VisiblePoint(visible, rect, &point))
            out.push_back(Candidate{rect, point, out.size()});
        CollectItems(child, visible, text, out);
        Collect(child, text, out);
    }
}

// The shell's own top-level windows (the navigation bar) offer only what
// their classes report: their window texts are nothing the user sees.
void CollectShell(const std::vector<HWND>& program, const std::u16string& text, std::vector<Candidate>& out)
{
    for (HWND top = GetWindow(GetDesktopWindow(), GW_CHILD); top; top = GetWindow(top, GW_HWNDNEXT)) {
        // The program's windows are left out because FindVisibleText has already searched them; a
        // second pass would list their items twice and shift the numbering.
        if (IsWindowVisible(top) && std::find(program.begin(), program.end(), top) == program.end())
            CollectItems(top, user::VisibleRegionOf(top), text, out);
    }
}

void DescribeWindow(HWND hwnd, JsonWriter& json)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    json.BeginObject();
    json.Key("hwnd");
    json.Number(static_cast<long long>(reinterpret_cast<ULONG_PTR>(hwnd)));
    json.Key("class");
    json.String(ClassOf(hwnd));
    json.Key("id");
    json.Number(GetDlgCtrlID(hwnd));
    json.Key("text");
    json.String(TextOf(hwnd));
    json.Key("rect");
    json.BeginArray();
    json.Number(rect.left);
    json.Number(rect.top);
    // The array holds left, top, width and height: edges 10, 20, 110, 50 are written as 10, 20,
    // 100, 30.
    json.Number(rect.right - rect.left);
    json.Number(rect.bottom - rect.top);
    json.EndArray();
    json.Key("style");
    // Passing through DWORD keeps a style with the top bit set, such as WS_POPUP, from being
    // written as a negative number.
    json.Number(static_cast<long long>(DWORD(GetWindowLongW(hwnd, GWL_STYLE))));
    json.Key("visible");
    json.Bool(IsWindowVisible(hwnd));
    json.Key("enabled");
    json.Bool(IsWindowEnabled(hwnd));
    json.Key("focus");
    json.Bool(GetFocus() == hwnd);
    // The window's object is still open here, so what the provider writes lands beside the common
    // keys.
    if (ContentProvider* provider = FindContentProvider(hwnd))
        provider->Describe(hwnd, json);
    json.Key("children");
    json.BeginArray();
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        DescribeWindow(child, json);
    json.EndArray();
    json.EndObject();
}

}  // namespace

// Peels modifiers off the front until no "+" is left: "ctrl+shift+a" pushes VK_CONTROL and
// VK_SHIFT, then sets *key to 'A'. The last word may itself be a modifier, so "ctrl" alone is a
// valid key. On failure, *modifiers may already hold the words accepted so far.
bool ParseKey(const std::string& name, std::vector<UINT>* modifiers, UINT* key)
{
    std::string rest = name;
    for (;;) {
        // Searching from index 1 keeps a leading "+" from being split off as an empty word.
        size_t plus = rest.find('+', 1);
        if (plus == std::string::npos)
            break;
        UINT modifier;
        std::string word = Lower(rest.substr(0, plus));
        if (!KeyByName(word, &modifier) || (modifier != VK_CONTROL && modifier != VK_SHIFT && modifier != VK_MENU))
            return false;
        modifiers->push_back(modifier);
        rest = rest.substr(plus + 1);
    }
    return KeyByName(rest, key);
}

// n counts from 1 in reading order, top to bottom and then left to right. *centre receives a point
// that shows, not always the rectangle's middle, and stays untouched when there is no nth match.
bool FindVisibleText(const std::u16string& text, int n, POINT* centre)
{
    std::vector<Candidate> found;
    std::vector<HWND> program = user::ProgramWindows();
    for (HWND top : program) {
        // A disabled top-level window, such as an owner behind its modal box, offers no texts.
        if (!IsWindowVisible(top) || !IsWindowEnabled(top))
            continue;
        // A top-level window that lists its own contents (an open popup menu).
        CollectItems(top, user::VisibleRegionOf(top), text, found);
        Collect(top, text, found);
    }
    CollectShell(program, text, found);
    // Matches at (left 50, top 10), (5, 10) and (0, 40) are numbered 2, 1 and 3. The stable sort
    // leaves equal positions in the order found, with program windows ahead of the shell's.
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        if (a.rect.top != b.rect.top)
            return a.rect.top < b.rect.top;
        return a.rect.left < b.rect.left;
    });
    // Testing n < 1 first keeps a negative n from turning into a huge size_t.
    if (n < 1 || size_t(n) > found.size())
        return false;
    *centre = found[size_t(n) - 1].centre;
    return true;
}

// Hidden and disabled windows are listed too, with their state in "visible" and "enabled", unlike
// in FindVisibleText.
std::string WindowTree()
{
    JsonWriter json;
    json.BeginArray();
    for (HWND top : user::ProgramWindows())
        DescribeWindow(top, json);
    json.EndArray();
    return json.Text();
}

void ComposeScreen(std::vector<std::uint32_t>& pixels, int* width, int* height)
{
    const gdi::Surface& screen = gdi::Screen();
    pixels = screen.pixels;
    *width = screen.width;
    *height = screen.height;
    user::ComposeOverlay(pixels, screen.width, screen.height);
    // Drawn last, so the pre-edit text covers the overlay where they meet.
    DrawPreedit(pixels, screen.width, screen.height);
}

bool WriteScreenshot(const std::string& path)
{
    gdi::Surface shot;
    ComposeScreen(shot.pixels, &shot.width, &shot.height);
    return gdi::SavePng(shot, path);
}

}  // namespace qev::display
