// The clipboard: the formats the device's windows hand each other, each a
// LocalAlloc block the system owns from SetClipboardData until it is
// emptied, and the text the host's clipboard may stand behind.
#include <algorithm>
#include <cstring>
#include <vector>

#include "user/user.h"
#include "user/wm.h"

namespace qev::user {

namespace {

struct Format {
    UINT id = 0;
    HANDLE data = nullptr;  // null: promised by the owner, rendered when asked for
};

struct Clipboard {
    bool open = false;
    HWND openedBy = nullptr;      // the window given to OpenClipboard (may be none)
    HWND owner = nullptr;         // the window that emptied it last, which renders promises
    UINT rendering = 0;           // the format WM_RENDERFORMAT asks the owner for now
    std::vector<Format> formats;  // in the order they were set
    ClipboardHost host;
};

Clipboard& Board()
{
    static Clipboard& board = *new Clipboard;
    return board;
}

Format* FindFormat(UINT id)
{
    auto& formats = Board().formats;
    auto it = std::find_if(formats.begin(), formats.end(), [id](const Format& f) { return f.id == id; });
    return it == formats.end() ? nullptr : &*it;
}

void FreeFormats()
{
    for (Format& format : Board().formats)
        LocalFree(format.data);
    Board().formats.clear();
}

bool RequireOpen()
{
    if (Board().open)
        return true;
    SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
    return false;
}

std::u16string TextOf(HANDLE data)
{
    const auto* text = static_cast<const WCHAR*>(data);
    size_t capacity = LocalSize(data) / sizeof(WCHAR);
    return std::u16string(text, std::find(text, text + capacity, u'\0'));
}

HANDLE NewText(const std::u16string& text)
{
    HANDLE data = LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(WCHAR));
    if (data)
        std::memcpy(data, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return data;
}

// The device's windows lose the clipboard to the owner of another one.
void TakeOver(HWND owner)
{
    Clipboard& board = Board();
    HWND previous = board.owner;
    board.owner = owner;
    if (previous)
        SendTo(previous, WM_DESTROYCLIPBOARD, 0, 0);
    FreeFormats();
}

// A text copied on the host since the device last looked replaces what the
// device's clipboard holds, as a copy in another program would.
void PullHostText()
{
    Clipboard& board = Board();
    std::u16string text;
    if (!board.host.newerText || !board.host.newerText(&text))
        return;
    if (HANDLE data = NewText(text)) {
        TakeOver(nullptr);
        board.formats.push_back({CF_UNICODETEXT, data});
    }
}

void PushHostText(const Format& format)
{
    Clipboard& board = Board();
    if (format.id == CF_UNICODETEXT && format.data && board.host.textChanged)
        board.host.textChanged(TextOf(format.data));
}

}  // namespace

void SetClipboardHost(ClipboardHost host)
{
    Board().host = std::move(host);
}

void ClipboardWindowGone(HWND hwnd)
{
    Clipboard& board = Board();
    if (board.owner == hwnd) {
        bool promised = std::any_of(board.formats.begin(), board.formats.end(),
                                    [](const Format& f) { return !f.data; });
        if (promised)
            SendTo(hwnd, WM_RENDERALLFORMATS, 0, 0);
        std::erase_if(board.formats, [](const Format& f) { return !f.data; });
        board.owner = nullptr;
    }
    if (board.open && board.openedBy == hwnd) {
        board.open = false;
        board.openedBy = nullptr;
    }
}

void ResetClipboard()
{
    FreeFormats();
    Board() = Clipboard{};
}

}  // namespace qev::user

using namespace qev::user;

BOOL OpenClipboard(HWND hWndNewOwner)
{
    if (hWndNewOwner && !Find(hWndNewOwner))
        return FALSE;
    Clipboard& board = Board();
    if (board.open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    board.open = true;
    board.openedBy = hWndNewOwner;
    PullHostText();
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!RequireOpen())
        return FALSE;
    Board().open = false;
    Board().openedBy = nullptr;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!RequireOpen())
        return FALSE;
    TakeOver(Board().openedBy);
    return TRUE;
}

HANDLE SetClipboardData(UINT uFormat, HANDLE hMem)
{
    Clipboard& board = Board();
    // The owner answers WM_RENDERFORMAT without opening the clipboard.
    bool rendering = board.rendering == uFormat && hMem;
    if (!rendering) {
        if (!RequireOpen())
            return nullptr;
        // Opened for no window and emptied, the clipboard has no owner to
        // hold data for.
        if (!board.owner) {
            SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return nullptr;
        }
    }
    if (!uFormat) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Format* format = FindFormat(uFormat);
    if (!format) {
        board.formats.push_back({uFormat, nullptr});
        format = &board.formats.back();
    }
    if (format->data != hMem)
        LocalFree(format->data);
    format->data = hMem;
    PushHostText(*format);
    return hMem;
}

HANDLE GetClipboardData(UINT uFormat)
{
    if (!RequireOpen())
        return nullptr;
    Clipboard& board = Board();
    Format* format = FindFormat(uFormat);
    if (format && !format->data && board.owner) {
        board.rendering = uFormat;
        SendTo(board.owner, WM_RENDERFORMAT, uFormat, 0);
        board.rendering = 0;
        format = FindFormat(uFormat);
    }
    if (!format || !format->data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return format->data;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (!Board().open)
        PullHostText();
    return FindFormat(format) != nullptr;
}

int CountClipboardFormats()
{
    if (!Board().open)
        PullHostText();
    return int(Board().formats.size());
}

UINT EnumClipboardFormats(UINT format)
{
    if (!RequireOpen())
        return 0;
    auto& formats = Board().formats;
    SetLastError(ERROR_SUCCESS);
    if (format == 0)
        return formats.empty() ? 0 : formats.front().id;
    auto it = std::find_if(formats.begin(), formats.end(), [format](const Format& f) { return f.id == format; });
    return it == formats.end() || it + 1 == formats.end() ? 0 : (it + 1)->id;
}

HWND GetClipboardOwner()
{
    return Board().owner;
}

HWND GetOpenClipboardWindow()
{
    return Board().open ? Board().openedBy : nullptr;
}
