// Registration of the common controls and what they share.
#include <algorithm>

#include "controls/controls.h"
#include "controls/bars.h"

namespace qev::controls {

void RegisterClasses()
{
    RegisterToolbar();
    RegisterRebar();
    RegisterStatusBar();
    RegisterTabControl();
    RegisterHeader();
    RegisterListView();
    RegisterTreeView();
}

void CopyTextOut(const std::u16string& text, WCHAR* out, int capacity)
{
    if (!out || capacity <= 0)
        return;
    // One place stays free for the terminator, so capacity 1 yields an empty string.
    size_t n = std::min(text.size(), size_t(capacity - 1));
    std::copy_n(text.data(), n, out);
    out[n] = u'\0';
}

LabelEditKey LabelEditKeyOf(UINT message, WPARAM wParam)
{
    constexpr WPARAM kEscapeChar = 0x1B;
    if (message == WM_KEYDOWN && wParam == VK_RETURN)
        return LabelEditKey::Keep;
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE)
        return LabelEditKey::Drop;
    if (message == WM_CHAR && (wParam == u'\r' || wParam == kEscapeChar))
        return LabelEditKey::Swallow;
    return LabelEditKey::Other;
}

int FontHeight(HWND hwnd, HFONT font)
{
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The old font goes back in before the release, so the context does not keep the caller's font
    // selected.
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return metrics.tmHeight;
}

LRESULT SendNotify(HWND hwnd, UINT code, NMHDR* header)
{
    HWND parent = GetParent(hwnd);
    header->hwndFrom = hwnd;
    header->idFrom = UINT_PTR(GetDlgCtrlID(hwnd));
    header->code = code;
    return parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

}  // namespace qev::controls
