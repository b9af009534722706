// The window handle table and window classes. A handle is a slot index in
// bits 1-16 and the slot's generation above them, so a handle that outlived
// its window never reaches the slot's next window; bit 0 stays free, as
// SetForegroundWindow(hwnd | 1) asks for the window's last active popup.
#include <algorithm>

#include "crt/casefold.h"
#include "crt/handletable.h"
#include "user/window.h"

namespace qev::user {

namespace {

// The mask covers slots 0 to 0xFFFF. The generation starts one bit higher than the slot width
// because the slot itself is shifted up by one to leave bit 0 free.
constexpr ULONG_PTR kSlotBits = 16;
constexpr ULONG_PTR kSlotMask = (ULONG_PTR(1) << kSlotBits) - 1;
constexpr ULONG_PTR kGenerationShift = kSlotBits + 1;

struct WindowEncoding {
    using Handle = HWND;
    static constexpr std::size_t kFirstSlot = 1;  // no handle is 0
    static constexpr std::size_t kMaxSlots = kSlotMask + 1;
    // The largest handle is (0x1FFF << 17) | (0xFFFF << 1), which is 0x3FFFFFFE, so every window
    // handle stays positive as a 32-bit value.
    static constexpr std::uint32_t kMaxGeneration = 0x1FFF;  // values above belong to windows of other processes
    static constexpr std::size_t kSlotsBeforeReuse = 0;
    static constexpr bool kReuseOldestFirst = false;
    static std::uintptr_t Encode(std::size_t slot, std::uint32_t generation, unsigned)
    {
        // Slot 3 in generation 2 becomes 0x40006: 2 << 17 is 0x40000 and 3 << 1 is 6. Decode gets
        // 3 back from bits 1-16 and 2 from the bits above.
        return (ULONG_PTR(generation) << kGenerationShift) | (ULONG_PTR(slot) << 1);
    }
    static bool Decode(std::uintptr_t value, std::size_t& slot, std::uint32_t& generation, unsigned& kind)
    {
        // An odd value names no slot here, so a caller that accepts hwnd | 1 has to clear the bit
        // before it looks the window up.
        if (value & 1)
            return false;
        slot = (value >> 1) & kSlotMask;
        generation = std::uint32_t(value >> kGenerationShift);
        kind = 0;
        return true;
    }
    static void Refuse() { SetLastError(ERROR_INVALID_WINDOW_HANDLE); }
};

// Windows are shared so that a caller of Hold can keep one in memory after its slot is gone. The
// desktop has two owners, its slot and the pointer here.
struct Tables {
    crt::HandleTable<std::shared_ptr<Window>, WindowEncoding> windows;
    std::vector<std::shared_ptr<WindowClass>> classes;
    // ResetWindows leaves this counter where it is, so classes registered afterwards continue the
    // numbering.
    ATOM nextAtom = 0xC000;
    std::shared_ptr<Window> desktop;
};

// The desktop holds the first slot for the life of the process.
Tables& State()
{
    // Built on the first call and never deleted, so the tables can still be used while other
    // static objects are destroyed at exit.
    static Tables& tables = *[] {
        auto* t = new Tables;
        t->desktop = std::make_shared<Window>();
        t->desktop->life = Life::Alive;
        t->desktop->shell = true;
        t->desktop->style = WS_VISIBLE | WS_CLIPCHILDREN;
        t->desktop->hwnd = t->windows.Insert(t->desktop);
        return t;
    }();
    return tables;
}

// Compares without regard to case. Both strings must end together: "ab" against "abc" fails inside
// the loop when a runs out, and "abc" against "ab" fails at the final length test.
bool SameName(const std::u16string& a, const WCHAR* b)
{
    size_t n = 0;
    for (; b[n]; ++n) {
        if (n >= a.size() || crt::FoldCase(a[n]) != crt::FoldCase(b[n]))
            return false;
    }
    return n == a.size();
}

}  // namespace

Window& Desktop()
{
    return *State().desktop;
}

// Sets no last error itself, for callers to whom a missing window is an ordinary answer. A window
// marked dead counts as missing even while its slot is still filled.
Window* Peek(HWND hwnd)
{
    std::shared_ptr<Window>* held = State().windows.Peek(hwnd);
    Window* window = held ? held->get() : nullptr;
    return window && window->life != Life::Dead ? window : nullptr;
}

Window* Find(HWND hwnd)
{
    Window* window = Peek(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// Turns a plain pointer into an owner, for code that must keep using a window across calls that
// may release it. The pointer must still be valid, as its handle is read; a window already
// released gives an empty result.
std::shared_ptr<Window> Hold(Window* window)
{
    if (!window)
        return {};
    std::shared_ptr<Window>* held = State().windows.Peek(window->hwnd);
    return held ? *held : std::shared_ptr<Window>();
}

Window* NewWindow()
{
    auto window = std::make_shared<Window>();
    // Taken before the move empties the local owner. It stays valid because the table then owns
    // the same object.
    Window* made = window.get();
    HWND hwnd = State().windows.Insert(std::move(window));
    if (!hwnd)
        return nullptr;  // the table was full and did not keep the window
    made->hwnd = hwnd;
    return made;
}

// The table's share may be the last one, so the pointer must not be used after this call unless
// the caller holds the window. Marking it dead first makes Peek refuse it for anyone still holding
// its handle.
void Release(Window* window)
{
    window->life = Life::Dead;
    auto& windows = State().windows;
    if (windows.Peek(window->hwnd))
        windows.Remove(window->hwnd);
}

// Returns handles rather than pointers, so a caller that runs window code between entries can look
// each one up again and notice those that are gone.
std::vector<HWND> AllWindows()
{
    std::vector<HWND> all;
    Tables& tables = State();
    tables.windows.ForEach([&](HWND hwnd, std::shared_ptr<Window>& window) {
        if (window && window->life != Life::Dead && window != tables.desktop)
            all.push_back(hwnd);
    });
    return all;
}

// A class of the asking instance wins over a global one wherever it stands in the list. Among
// global matches the earliest registered is used. An atom is compared by number, a string by name.
std::shared_ptr<WindowClass> FindClass(HINSTANCE instance, const WCHAR* name)
{
    if (!name)
        return {};
    bool byAtom = IS_INTRESOURCE(name);
    ATOM atom = byAtom ? ATOM(reinterpret_cast<ULONG_PTR>(name)) : 0;
    std::shared_ptr<WindowClass> global;
    for (const auto& cls : State().classes) {
        bool match = byAtom ? cls->atom == atom : SameName(cls->name, name);
        if (!match)
            continue;
        if (cls->instance == instance)
            return cls;
        if (!global && (cls->instance == nullptr || cls->style & CS_GLOBALCLASS))
            global = cls;
    }
    return global;
}

void RegisterSystemClass(const WCHAR* name, WNDPROC proc, UINT style, HBRUSH background)
{
    // A name already reachable as a global class is left alone. ResetWindows empties the class
    // list, so these classes must be registered again after it.
    if (FindClass(nullptr, name))
        return;
    auto cls = std::make_shared<WindowClass>();
    cls->atom = State().nextAtom++;
    cls->name = name;
    cls->proc = proc;
    cls->style = style | CS_GLOBALCLASS;
    cls->background = background;
    State().classes.push_back(cls);
}

// A window's rect is relative to its parent's client area, and its client rect to its own corner.
// A child at (5, 5) with client offset (1, 1), in a top-level window at (10, 20) with client
// offset (2, 18), gives (18, 44).
POINT ClientOrigin(const Window& window)
{
    POINT origin{window.rect.left + window.client.left, window.rect.top + window.client.top};
    for (const Window* up = window.parent; up && up != &Desktop(); up = up->parent) {
        origin.x += up->rect.left + up->client.left;
        origin.y += up->rect.top + up->client.top;
    }
    return origin;
}

RECT ScreenRect(const Window& window)
{
    // A top-level window's rect is already in screen coordinates, so nothing is added to it.
    POINT origin = window.parent && window.parent != &Desktop() ? ClientOrigin(*window.parent) : POINT{0, 0};
    RECT rect = window.rect;
    OffsetRect(&rect, origin.x, origin.y);
    return rect;
}

RECT ScreenClient(const Window& window)
{
    POINT origin = ClientOrigin(window);
    // The origin already includes the client offset, so only the client's width and height are
    // added.
    return RECT{origin.x, origin.y, origin.x + (window.client.right - window.client.left),
                origin.y + (window.client.bottom - window.client.top)};
}

bool IsTopLevel(const Window& window)
{
    return window.parent == &Desktop();
}

Window* TopLevelOf(Window* window)
{
    // A window without a parent is its own top level; the desktop and null both give null.
    while (window && window->parent && window->parent != &Desktop())
        window = window->parent;
    return window == &Desktop() ? nullptr : window;
}

bool ReallyVisible(const Window& window)
{
    for (const Window* w = &window; w && w != &Desktop(); w = w->parent) {
        if (!(w->style & WS_VISIBLE))
            return false;
    }
    return true;
}

// Program classes registered with RegisterClassW.
ATOM AddProgramClass(const WNDCLASSW& wc)
{
    auto cls = std::make_shared<WindowClass>();
    cls->atom = State().nextAtom++;
    cls->name = wc.lpszClassName;
    cls->instance = wc.hInstance;
    cls->style = wc.style;
    cls->proc = wc.lpfnWndProc;
    // A negative byte count is taken as 0.
    cls->classExtra = std::max(0, wc.cbClsExtra);
    cls->windowExtra = std::max(0, wc.cbWndExtra);
    cls->icon = wc.hIcon;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    // The menu name is either a resource number packed into the pointer or a real string; only the
    // second may be read as text.
    if (wc.lpszMenuName && IS_INTRESOURCE(wc.lpszMenuName))
        cls->menuId = reinterpret_cast<ULONG_PTR>(wc.lpszMenuName);
    else if (wc.lpszMenuName)
        cls->menuName = wc.lpszMenuName;
    State().classes.push_back(cls);
    return cls->atom;
}

bool RemoveProgramClass(HINSTANCE instance, const WCHAR* name)
{
    auto& classes = State().classes;
    auto cls = FindClass(instance, name);
    // FindClass may fall back on a global class of another instance, which this caller may not
    // remove.
    if (!cls || cls->instance != instance)
        return false;
    classes.erase(std::find(classes.begin(), classes.end(), cls));
    return true;
}

void ResetWindows()
{
    // Generations keep counting, so handles of the previous device stay stale.
    Tables& tables = State();
    // Collected first because Release removes slots, which must not happen while ForEach walks the
    // table.
    std::vector<Window*> live;
    tables.windows.ForEach([&](HWND, std::shared_ptr<Window>& window) {
        if (window && window != tables.desktop)
            live.push_back(window.get());
    });
    for (Window* window : live)
        Release(window);
    tables.classes.clear();
    // The desktop outlives the reset, and its child list would otherwise still name the released
    // windows.
    tables.desktop->children.clear();
}

}  // namespace qev::user
