// The stylus on the toolbar: a press on an enabled button that is not
// indeterminate holds it down while the stylus stays on it; the release
// over it turns a check button over and sends WM_COMMAND with the
// button's command to the parent. TBN_BEGINDRAG and TBN_ENDDRAG frame
// the press; a drop-down button sends TBN_DROPDOWN instead.
#include "controls/controls.h"
#include "controls/toolbar.h"

namespace qev::controls {

namespace {

LRESULT NotifyButton(HWND hwnd, UINT code, const TBBUTTON& b)
{
    NMTOOLBARW note{};
    note.iItem = b.idCommand;
    note.tbButton = b;
    return SendNotify(hwnd, code, &note.hdr);
}

void SetPressed(HWND hwnd, Toolbar& tb, bool pressed)
{
    TBBUTTON& b = tb.buttons[size_t(tb.pressed)];
    b.fsState = BYTE(pressed ? (b.fsState | TBSTATE_PRESSED) : (b.fsState & ~TBSTATE_PRESSED));
    InvalidateRect(hwnd, &tb.rects[size_t(tb.pressed)], TRUE);
}

// A check button turns over; one of a check group is checked and the
// others of its group, the neighbours with TBSTYLE_GROUP, are cleared.
void Check(HWND hwnd, Toolbar& tb, size_t index)
{
    TBBUTTON& b = tb.buttons[index];
    if (!(b.fsStyle & TBSTYLE_CHECK))
        return;
    if ((b.fsStyle & TBSTYLE_CHECKGROUP) != TBSTYLE_CHECKGROUP) {
        b.fsState ^= TBSTATE_CHECKED;
        return;
    }
    auto inGroup = [&](size_t i) { return (tb.buttons[i].fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; };
    size_t first = index, last = index;
    while (first > 0 && inGroup(first - 1))
        --first;
    while (last + 1 < tb.buttons.size() && inGroup(last + 1))
        ++last;
    for (size_t i = first; i <= last; ++i)
        tb.buttons[i].fsState = BYTE(i == index ? (tb.buttons[i].fsState | TBSTATE_CHECKED)
                                                : (tb.buttons[i].fsState & ~TBSTATE_CHECKED));
    InvalidateRect(hwnd, nullptr, TRUE);
}

}  // namespace

int HitButton(const Toolbar& tb, POINT pt)
{
    for (size_t i = 0; i < tb.buttons.size(); ++i) {
        if (PtInRect(&tb.rects[i], pt))
            return int(i);
    }
    return -1;
}

LRESULT StylusDown(HWND hwnd, Toolbar& tb, LPARAM lParam)
{
    int index = HitButton(tb, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (index < 0 || tb.pressed >= 0)
        return 0;
    const TBBUTTON& b = tb.buttons[size_t(index)];
    if (IsSeparator(b) || !(b.fsState & TBSTATE_ENABLED) || (b.fsState & TBSTATE_INDETERMINATE))
        return 0;
    if (b.fsStyle & TBSTYLE_DROPDOWN) {
        NotifyButton(hwnd, TBN_DROPDOWN, b);
        return 0;
    }
    tb.pressed = index;
    tb.inside = true;
    SetCapture(hwnd);
    SetPressed(hwnd, tb, true);
    NotifyButton(hwnd, TBN_BEGINDRAG, b);
    return 0;
}

LRESULT StylusMove(HWND hwnd, Toolbar& tb, LPARAM lParam)
{
    if (tb.pressed < 0)
        return 0;
    bool inside = HitButton(tb, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == tb.pressed;
    if (inside != tb.inside) {
        tb.inside = inside;
        SetPressed(hwnd, tb, inside);
    }
    return 0;
}

LRESULT StylusUp(HWND hwnd, Toolbar& tb)
{
    if (tb.pressed < 0)
        return 0;
    size_t index = size_t(tb.pressed);
    bool inside = tb.inside;
    SetPressed(hwnd, tb, false);
    tb.pressed = -1;
    ReleaseCapture();
    NotifyButton(hwnd, TBN_ENDDRAG, tb.buttons[index]);
    if (!inside || index >= tb.buttons.size())
        return 0;
    Check(hwnd, tb, index);
    if (HWND parent = GetParent(hwnd))
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(WORD(tb.buttons[index].idCommand), 0), reinterpret_cast<LPARAM>(hwnd));
    return 0;
}

// The capture went elsewhere during a press: the press is given up.
LRESULT CaptureLost(HWND hwnd, Toolbar& tb)
{
    if (tb.pressed >= 0) {
        SetPressed(hwnd, tb, false);
        tb.pressed = -1;
    }
    return 0;
}

}  // namespace qev::controls
