// The SDL back end: a desktop window showing the device screen at an
// integer zoom; the left mouse button is the stylus, the right one the
// right button, keys are keys and text from the host's input method
// arrives as characters.
#include "display/backend.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>

#include "crt/crt.h"
#include "display/hostinput.h"
#include "gdi/gdi.h"
#include "user/cursor.h"
#include "user/user.h"

namespace qev::display {

namespace {

constexpr int kSliceMs = 20;  // how often a wait looks at the peer channel

// The desktop window as the desktop knows it: its title, and the class
// that the desktop entry's StartupWMClass names.
constexpr char kWindowTitle[] = "Qev";
constexpr char kWindowClass[] = "qev";
constexpr DWORD kPollEveryMs = 10;  // how often a look for input without waiting takes the window's events

struct KeyMap {
    SDL_Keycode sdl;
    UINT vk;
};

constexpr KeyMap kKeyMap[] = {
    {SDLK_RETURN, VK_RETURN},     {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},           {SDLK_SPACE, VK_SPACE},     {SDLK_DELETE, VK_DELETE},   {SDLK_INSERT, VK_INSERT},
    {SDLK_HOME, VK_HOME},         {SDLK_END, VK_END},         {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_UP, VK_UP},             {SDLK_DOWN, VK_DOWN},       {SDLK_LEFT, VK_LEFT},       {SDLK_RIGHT, VK_RIGHT},
    {SDLK_LSHIFT, VK_SHIFT},      {SDLK_RSHIFT, VK_SHIFT},    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},         {SDLK_RALT, VK_MENU},       {SDLK_SEMICOLON, VK_OEM_1}, {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},   {SDLK_MINUS, VK_OEM_MINUS}, {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
};

// Letters and digits convert by offset because SDL gives them their ASCII codes and virtual keys
// are the upper-case ones: SDLK_c becomes 'A' + 2, which is 'C'. Zero means no mapping, and Handle
// drops such a key.
UINT VirtualKey(SDL_Keycode sym)
{
    if (sym >= SDLK_a && sym <= SDLK_z)
        return UINT('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return UINT('0' + (sym - SDLK_0));
    if (sym >= SDLK_F1 && sym <= SDLK_F12)
        return UINT(VK_F1 + (sym - SDLK_F1));
    for (const KeyMap& entry : kKeyMap) {
        if (entry.sdl == sym)
            return entry.vk;
    }
    return 0;
}

// Keys whose character the input method sends as text.
bool MakesText(SDL_Keycode sym, Uint16 mod)
{
    // With Ctrl or Alt held the key is not treated as typing, so its KeyDown goes out with
    // textFollows false.
    if (mod & (KMOD_CTRL | KMOD_ALT))
        return false;
    // Return, Tab and Backspace lie below the space character, while arrow and function keycodes
    // lie far above 'z', so the range leaves them all out.
    return sym >= SDLK_SPACE && sym <= SDLK_z && sym != SDLK_DELETE;
}

// An unset variable, text that atoi reads as 0, or a number outside 1 to 8 falls back to the
// default. A 240 pixel wide screen then gets zoom 2 and a 480 pixel wide window; a 480 pixel wide
// one gets zoom 1.
int Zoom(int screenWidth)
{
    const char* value = std::getenv("QEV_DEVICE_ZOOM");
    int zoom = value ? std::atoi(value) : 0;
    if (zoom >= 1 && zoom <= 8)
        return zoom;
    return screenWidth <= 320 ? 2 : 1;
}

class Sdl final : public Backend {
public:
    bool Open(std::string* error)
    {
        // The desktop finds the window's entry (StartupWMClass) by this class.
        setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            *error = SDL_GetError();
            return false;
        }
        initialised_ = true;
        const gdi::Surface& screen = gdi::Screen();
        zoom_ = Zoom(screen.width);
        window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen.width * zoom_,
                                   screen.height * zoom_, SDL_WINDOW_HIDDEN);
        if (!window_) {
            *error = SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            *error = SDL_GetError();
            return false;
        }
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, screen.width,
                                     screen.height);
        if (!texture_) {
            *error = SDL_GetError();
            return false;
        }
        start_ = SDL_GetTicks();
        SDL_StartTextInput();
        BridgeClipboard();
        return true;
    }

    ~Sdl() override
    {
        user::SetClipboardHost({});
        SetPreeditText(u"");
        if (texture_)
            SDL_DestroyTexture(texture_);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        if (window_)
            SDL_DestroyWindow(window_);
        if (initialised_)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool Headless() const override { return false; }
    // Milliseconds since Open succeeded. The 32-bit count wraps, so times must be compared by
    // signed difference, as WaitEvents does.
    DWORD Now() override { return DWORD(SDL_GetTicks() - start_); }

    void Present() override
    {
        if (!shown_) {
            // The desktop window opens with the program's first visible
            // window, so a command-line import that shows nothing opens none.
            if (!AnyProgramWindowVisible())
                return;
            SetProgramIcon();
            SDL_ShowWindow(window_);
            shown_ = true;
        }
        std::uint64_t serial = gdi::ScreenSerial();
        bool cursor = user::CursorVisible();
        if (serial == shownSerial_ && cursor == shownCursor_ && !exposed_)
            return;
        shownSerial_ = serial;
        shownCursor_ = cursor;
        exposed_ = false;
        gdi::TakeScreenDamage();
        int width, height;
        ComposeScreen(pixels_, &width, &height);
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width * int(sizeof(std::uint32_t)));
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    // Returns once the deadline has passed, an event counted as input, or the user module has work
    // pending. Present runs on each turn, so whatever was drawn while serving peers appears
    // without waiting for host input.
    bool WaitEvents(bool hasUntil, DWORD until) override
    {
        for (;;) {
            Present();
            int timeout = kSliceMs;
            if (hasUntil) {
                // The signed difference stays right across a wrap of the clock: with until at 5
                // and Now() at 0xFFFFFFFB, 10 ms are left.
                int32_t left = static_cast<int32_t>(until - Now());
                if (left <= 0)
                    return true;
                // With 7 ms left the wait is 7 ms; with 500 ms left it is one slice of 20 ms,
                // after which the loop looks at the peers again.
                timeout = std::min(timeout, int(left));
            }
            SDL_Event event;
            if (SDL_WaitEventTimeout(&event, timeout)) {
                bool input = Handle(event);
                // Empties the queue before returning. Handle stands first in the expression so
                // that it runs for each event even after an earlier one has already set input.
                while (SDL_PollEvent(&event))
                    input = Handle(event) || input;
                if (input)
                    return true;
            }
            user::ServePeers();
            if (user::WorkPending())
                return true;
        }
    }

    void Poll() override
    {
        // Often enough for the stylus, seldom enough to cost nothing.
        if (DWORD(Now() - polledAt_) < kPollEveryMs)
            return;
        polledAt_ = Now();
        Present();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            Handle(event);
    }

    void Raise() override { SDL_RaiseWindow(window_); }

private:
    static bool AnyProgramWindowVisible()
    {
        for (HWND hwnd : user::ProgramWindows()) {
            if (IsWindowVisible(hwnd))
                return true;
        }
        return false;
    }

    // The icon of the program's first visible window's class, as the
    // desktop window's icon.
    void SetProgramIcon()
    {
        for (HWND hwnd : user::ProgramWindows()) {
            WCHAR name[256];
            WNDCLASSW wc{};
            if (!IsWindowVisible(hwnd) || !GetClassNameW(hwnd, name, 256) ||
                !GetClassInfoW(GetModuleHandleW(nullptr), name, &wc) || !wc.hIcon)
                continue;
            gdi::Surface image;
            if (!gdi::IconImage(wc.hIcon, &image))
                continue;
            SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(image.pixels.data(), image.width, image.height, 32,
                                                                   image.width * 4, SDL_PIXELFORMAT_ARGB8888);
            if (icon) {
                SDL_SetWindowIcon(window_, icon);
                SDL_FreeSurface(icon);
            }
            return;
        }
    }

    // The device's text on the clipboard goes to the desktop's at once; a
    // text copied on the desktop since is what the device then reads.
    void BridgeClipboard()
    {
        user::ClipboardHost host;
        host.textChanged = [this](const std::u16string& text) {
            hostText_ = crt::ToUtf8(text);
            SDL_SetClipboardText(hostText_.c_str());
            // The display may hold the claim back until the next look at
            // events; the desktop is to know at once who has the clipboard.
            SDL_PumpEvents();
        };
        host.newerText = [this](std::u16string* text) {
            if (!SDL_HasClipboardText())
                return false;
            char* now = SDL_GetClipboardText();
            std::string copied = now ? now : "";
            SDL_free(now);
            if (copied.empty() || copied == hostText_)
                return false;
            hostText_ = copied;
            *text = crt::FromUtf8(copied);
            return true;
        };
        user::SetClipboardHost(std::move(host));
    }

    // Integer division maps all window pixels of one zoomed block to the same device pixel: at
    // zoom 2, window columns 10 and 11 both give 5.
    POINT ScreenPoint(int x, int y) const { return POINT{x / zoom_, y / zoom_}; }

    bool Handle(const SDL_Event& event)
    {
        user::InputEvent input;
        switch (event.type) {
        case SDL_QUIT:
            for (HWND hwnd : user::ProgramWindows())
                PostMessageW(hwnd, WM_CLOSE, 0, 0);
            return true;
        case SDL_WINDOWEVENT:
            exposed_ = true;
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT)
                input.kind = down ? user::InputKind::StylusDown : user::InputKind::StylusUp;
            else if (event.button.button == SDL_BUTTON_RIGHT)
                input.kind = down ? user::InputKind::RightDown : user::InputKind::RightUp;
            else
                return false;
            input.point = ScreenPoint(event.button.x, event.button.y);
            break;
        }
        case SDL_MOUSEMOTION:
            if (!(event.motion.state & SDL_BUTTON_LMASK))
                return false;  // a stylus has no hover
            input.kind = user::InputKind::StylusMove;
            input.point = ScreenPoint(event.motion.x, event.motion.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            input.key = VirtualKey(event.key.keysym.sym);
            if (!input.key)
                return false;
            input.kind = event.type == SDL_KEYDOWN ? user::InputKind::KeyDown : user::InputKind::KeyUp;
            input.textFollows = event.type == SDL_KEYDOWN && MakesText(event.key.keysym.sym, event.key.keysym.mod);
            break;
        case SDL_MOUSEWHEEL: {
            // Away from the user scrolls up, as on a desktop.
            int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            ScrollUnder(ScreenPoint(event.wheel.mouseX, event.wheel.mouseY), -sign * event.wheel.y,
                        sign * event.wheel.x);
            return true;
        }
        case SDL_TEXTEDITING:
            SetPreeditText(crt::FromUtf8(event.edit.text));
            exposed_ = true;
            return false;
        case SDL_TEXTINPUT:
            SetPreeditText(u"");  // committed: the text arrives as characters
            exposed_ = true;
            for (char16_t c : crt::FromUtf8(event.text.text)) {
                user::InputEvent ch;
                ch.kind = user::InputKind::Char;
                ch.ch = c;
                user::PostInput(ch);
            }
            return true;
        default: return false;
        }
        user::PostInput(input);
        return true;
    }

    bool initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int zoom_ = 2;
    Uint32 start_ = 0;
    std::uint64_t shownSerial_ = ~std::uint64_t(0);
    bool shownCursor_ = false;
    DWORD polledAt_ = 0;  // when Poll last took the window's events
    bool exposed_ = true;
    bool shown_ = false;  // the window has been shown on the host desktop
    std::vector<std::uint32_t> pixels_;
    std::string hostText_;  // the clipboard text last given to or taken from the desktop
};

}  // namespace

// Returns null with *error set when Open fails; the unique_ptr then destroys the half-opened
// object, which frees what it had acquired.
std::unique_ptr<Backend> MakeSdlBackend(std::string* error)
{
    auto sdl = std::make_unique<Sdl>();
    if (!sdl->Open(error))
        return nullptr;
    return sdl;
}

}  // namespace qev::display
