// The "Edit" control: one line or many (lines end with "\r\n"), typing,
// selection by keys and stylus, read-only text, a length limit, scrolling
// with the caret, and the EM_ messages on its text and lines. Every change
// tells the parent EN_UPDATE and EN_CHANGE.
//
// FIXME: a multi-line edit without ES_AUTOHSCROLL does not wrap words yet,
// and ES_CENTER, ES_RIGHT and ES_PASSWORD show as plain left-aligned text.
#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>

#include "user/classes.h"
#include "user/editstate.h"
#include "user/statetable.h"

namespace qev::user {

namespace {

constexpr int kDefaultLimit = 32767;  // before EM_LIMITTEXT, as documented
constexpr int kNoLimit = 0x7FFFFFFE;
const WCHAR kLineBreak[] = u"\r\n";

StateTable<Edit>& Edits()
{
    static StateTable<Edit>& edits = *new StateTable<Edit>;
    return edits;
}

Edit* StateOf(HWND hwnd)
{
    return Edits().Find(hwnd);
}

LONG StyleOf(HWND hwnd)
{
    return GetWindowLongW(hwnd, GWL_STYLE);
}

bool IsBreakAt(const Edit& e, int pos)
{
    const auto& text = e.buffer.Text();
    return pos >= 0 && pos + 1 < int(text.size()) && text[size_t(pos)] == u'\r' && text[size_t(pos) + 1] == u'\n';
}

// The position one character before or after pos; a line break counts as one.
int Step(const Edit& e, int pos, int direction)
{
    if (direction < 0)
        return pos <= 0 ? 0 : (IsBreakAt(e, pos - 2) ? pos - 2 : pos - 1);
    return pos >= e.buffer.Length() ? pos : (IsBreakAt(e, pos) ? pos + 2 : pos + 1);
}

}  // namespace

void NotifyChanged(HWND hwnd)
{
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

void SetSelection(HWND hwnd, Edit& e, int anchor, int caret)
{
    int length = e.buffer.Length();
    anchor = std::clamp(anchor, 0, length);
    caret = std::clamp(caret, 0, length);
    if (anchor == e.anchor && caret == e.caret)
        return;
    e.anchor = anchor;
    e.caret = caret;
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool ReplaceSelection(HWND hwnd, Edit& e, std::u16string_view text, UndoStep undo)
{
    int start = SelStart(e), end = SelEnd(e);
    int room = e.limit - (e.buffer.Length() - (end - start));
    if (int(text.size()) > room) {
        text = text.substr(0, size_t(std::max(room, 0)));
        NotifyParent(hwnd, EN_MAXTEXT);
    }
    if (text.empty() && start == end)
        return false;
    RecordUndo(e, undo);
    e.buffer.Replace(start, end, text);
    TextChanged(hwnd, e, start, int(text.size()), end > start);
    e.anchor = e.caret = start + int(text.size());
    e.modified = true;
    e.wantedX = -1;
    InvalidateRect(hwnd, nullptr, FALSE);
    e.typedEnd = undo == UndoStep::JoinTyping ? e.caret : -1;
    ScrollToCaret(hwnd, e);
    NotifyChanged(hwnd);
    return true;
}

std::u16string_view Filtered(HWND hwnd, std::u16string& text)
{
    LONG style = StyleOf(hwnd);
    for (auto& c : text) {
        if (style & ES_UPPERCASE)
            c = WCHAR(std::towupper(c));
        else if (style & ES_LOWERCASE)
            c = WCHAR(std::towlower(c));
    }
    return text;
}

bool ReadOnly(HWND hwnd)
{
    return (StyleOf(hwnd) & ES_READONLY) != 0;
}

namespace {

LRESULT TypeChar(HWND hwnd, Edit& e, WCHAR ch)
{
    if (ch == u'\b') {
        if (ReadOnly(hwnd))
            return 0;
        if (e.anchor == e.caret)
            e.anchor = Step(e, e.caret, -1);
        ReplaceSelection(hwnd, e, u"");
        return 0;
    }
    if (ch == u'\r' || ch == u'\n') {
        if (e.multiline && !ReadOnly(hwnd))
            ReplaceSelection(hwnd, e, kLineBreak);
        return 0;
    }
    if (ch == u'\t' && !e.multiline)
        return 0;
    constexpr WCHAR kDelete = 0x7F;  // Ctrl+Backspace
    if ((ch < 0x20 && ch != u'\t') || ch == kDelete || ReadOnly(hwnd))
        return 0;
    if ((StyleOf(hwnd) & ES_NUMBER) && (ch < u'0' || ch > u'9'))
        return 0;
    std::u16string text(1, ch);
    ReplaceSelection(hwnd, e, Filtered(hwnd, text), UndoStep::JoinTyping);
    return 0;
}

// The caret position a movement key leads to.
int Target(HWND hwnd, Edit& e, WPARAM key, bool ctrl)
{
    int line = e.buffer.LineFromChar(e.caret);
    switch (key) {
    case VK_LEFT: return Step(e, e.caret, -1);
    case VK_RIGHT: return Step(e, e.caret, 1);
    case VK_HOME: return ctrl ? 0 : e.buffer.LineStart(line);
    case VK_END: return ctrl ? e.buffer.Length() : e.buffer.LineStart(line) + e.buffer.LineLength(line);
    }
    int lines = (key == VK_UP || key == VK_DOWN) ? 1 : VisibleLines(hwnd, e);
    int target = std::clamp(line + ((key == VK_UP || key == VK_PRIOR) ? -lines : lines), 0, e.buffer.LineCount() - 1);
    if (target == line)
        return key == VK_UP || key == VK_PRIOR ? (line == 0 ? 0 : e.caret) : e.caret;
    POINT at = PointOfChar(hwnd, e, e.caret);
    if (e.wantedX < 0)
        e.wantedX = at.x + e.xOffset;
    int height = LineHeight(hwnd, e);
    POINT pt{e.wantedX - e.xOffset, at.y + (target - line) * height};
    return CharFromPoint(hwnd, e, pt);
}

LRESULT KeyDown(HWND hwnd, Edit& e, WPARAM key)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (EditingKey(hwnd, e, key, shift, ctrl))
        return 0;
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT: {
        int keepX = e.wantedX;
        bool vertical = key == VK_UP || key == VK_DOWN || key == VK_PRIOR || key == VK_NEXT;
        int target = Target(hwnd, e, key, ctrl);
        if (!shift && e.anchor != e.caret && (key == VK_LEFT || key == VK_RIGHT))
            target = key == VK_LEFT ? SelStart(e) : SelEnd(e);
        SetSelection(hwnd, e, shift ? e.anchor : target, target);
        e.wantedX = vertical ? (keepX >= 0 ? keepX : e.wantedX) : -1;
        ScrollToCaret(hwnd, e);
        return 0;
    }
    case VK_DELETE:
        if (ReadOnly(hwnd))
            return 0;
        if (e.anchor == e.caret)
            e.caret = Step(e, e.caret, 1);
        ReplaceSelection(hwnd, e, u"");
        return 0;
    }
    return 0;
}

LRESULT StylusDown(HWND hwnd, Edit& e, UINT message, LPARAM lParam)
{
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int pos = CharFromPoint(hwnd, e, pt);
    if (message == WM_LBUTTONDBLCLK) {
        int start = pos, end = pos;
        const auto& text = e.buffer.Text();
        auto word = [&](int i) { return std::iswalnum(text[size_t(i)]) != 0; };
        while (start > 0 && word(start - 1))
            --start;
        while (end < int(text.size()) && word(end))
            ++end;
        SetSelection(hwnd, e, start, end);
        return 0;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    SetSelection(hwnd, e, shift ? e.anchor : pos, pos);
    e.wantedX = -1;
    e.selecting = true;
    SetCapture(hwnd);
    return 0;
}

LRESULT StylusMove(HWND hwnd, Edit& e, UINT message, LPARAM lParam)
{
    if (!e.selecting)
        return 0;
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    SetSelection(hwnd, e, e.anchor, CharFromPoint(hwnd, e, pt));
    ScrollToCaret(hwnd, e);
    if (message == WM_LBUTTONUP) {
        e.selecting = false;
        ReleaseCapture();
    }
    return 0;
}

LRESULT Focus(HWND hwnd, Edit& e, bool focused)
{
    e.focused = focused;
    e.selecting = false;
    InvalidateRect(hwnd, nullptr, FALSE);
    NotifyParent(hwnd, focused ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

LRESULT SetText(HWND hwnd, Edit& e, const WCHAR* text)
{
    e.buffer.SetText(text ? std::u16string_view(text) : std::u16string_view());
    e.anchor = e.caret = 0;
    e.firstLine = 0;
    e.xOffset = 0;
    e.widest = -1;
    e.measuredLine = -1;
    e.modified = false;
    EmptyUndo(e);
    InvalidateRect(hwnd, nullptr, FALSE);
    // A multi-line edit does not report a text the program set.
    if (!e.multiline)
        NotifyChanged(hwnd);
    return TRUE;
}

LRESULT GetText(const Edit& e, WPARAM capacity, WCHAR* out)
{
    if (!out || capacity == 0)
        return 0;
    size_t n = std::min(e.buffer.Text().size(), size_t(capacity) - 1);
    std::copy_n(e.buffer.Text().begin(), n, out);
    out[n] = 0;
    return LRESULT(n);
}

LRESULT SetFont(HWND hwnd, Edit& e, HFONT font, BOOL redraw)
{
    e.font = font;
    e.lineHeight = 0;
    e.widest = -1;
    e.measuredLine = -1;
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT DialogCode(const Edit& e, HWND hwnd, const MSG* msg)
{
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && e.multiline &&
        (StyleOf(hwnd) & ES_WANTRETURN))
        code |= DLGC_WANTALLKEYS;
    return code;
}

LRESULT SetSel(HWND hwnd, Edit& e, WPARAM wParam, LPARAM lParam)
{
    int start = int(wParam), end = int(lParam);
    if (start == -1) {
        SetSelection(hwnd, e, e.caret, e.caret);
        return 0;
    }
    if (end < 0)
        end = e.buffer.Length();
    SetSelection(hwnd, e, start, end);
    return 0;
}

LRESULT GetSel(const Edit& e, WPARAM wParam, LPARAM lParam)
{
    if (wParam)
        *reinterpret_cast<DWORD*>(wParam) = DWORD(SelStart(e));
    if (lParam)
        *reinterpret_cast<DWORD*>(lParam) = DWORD(SelEnd(e));
    return MAKELRESULT(std::min(SelStart(e), 0xFFFF), std::min(SelEnd(e), 0xFFFF));
}

LRESULT ReplaceSel(HWND hwnd, Edit& e, BOOL canUndo, const WCHAR* text)
{
    std::u16string copy = text ? text : u"";
    ReplaceSelection(hwnd, e, Filtered(hwnd, copy), canUndo ? UndoStep::Record : UndoStep::Forget);
    return 0;
}

LRESULT LimitText(Edit& e, WPARAM wParam)
{
    e.limit = wParam == 0 ? kNoLimit : int(std::min<WPARAM>(wParam, kNoLimit));
    return 0;
}

LRESULT SetReadOnly(HWND hwnd, WPARAM readOnly)
{
    LONG style = StyleOf(hwnd);
    SetWindowLongW(hwnd, GWL_STYLE, readOnly ? (style | ES_READONLY) : (style & ~ES_READONLY));
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
}

LRESULT Create(HWND hwnd, const CREATESTRUCTW* cs)
{
    Edit* e = Edits().Add(hwnd, std::make_unique<Edit>((cs->style & ES_MULTILINE) != 0));
    e->limit = kDefaultLimit;
    if (cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
        e->buffer.SetText(cs->lpszName);
    return DefWindowProcW(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(cs));
}

LRESULT Destroy(HWND hwnd)
{
    Edits().Remove(hwnd);
    return 0;
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        return Create(hwnd, reinterpret_cast<const CREATESTRUCTW*>(lParam));
    Edit* e = StateOf(hwnd);
    if (!e)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    auto text = reinterpret_cast<const WCHAR*>(lParam);
    switch (message) {
    case WM_NCDESTROY: return Destroy(hwnd);
    case WM_PAINT: PaintEdit(hwnd, *e); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: ScrollToCaret(hwnd, *e); InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_SETTEXT: return SetText(hwnd, *e, text);
    case WM_GETTEXT: return GetText(*e, wParam, reinterpret_cast<WCHAR*>(lParam));
    case WM_GETTEXTLENGTH: return e->buffer.Length();
    case WM_SETFONT: return SetFont(hwnd, *e, reinterpret_cast<HFONT>(wParam), BOOL(lParam));
    case WM_GETFONT: return reinterpret_cast<LRESULT>(e->font);
    case WM_GETDLGCODE: return DialogCode(*e, hwnd, reinterpret_cast<const MSG*>(lParam));
    case WM_CHAR: return TypeChar(hwnd, *e, WCHAR(wParam));
    case WM_KEYDOWN: return KeyDown(hwnd, *e, wParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return StylusDown(hwnd, *e, message, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: return StylusMove(hwnd, *e, message, lParam);
    case WM_CAPTURECHANGED: e->selecting = false; return 0;
    case WM_SETFOCUS: return Focus(hwnd, *e, true);
    case WM_KILLFOCUS: return Focus(hwnd, *e, false);
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_VSCROLL: return Scroll(hwnd, *e, LOWORD(wParam), SHORT(HIWORD(wParam)), true);
    case WM_HSCROLL: return Scroll(hwnd, *e, LOWORD(wParam), SHORT(HIWORD(wParam)), false);
    case WM_CUT: return Cut(hwnd, *e);
    case WM_COPY: return Copy(hwnd, *e);
    case WM_PASTE: return Paste(hwnd, *e);
    case WM_CLEAR: return Clear(hwnd, *e);
    case EM_GETSEL: return GetSel(*e, wParam, lParam);
    case EM_SETSEL: return SetSel(hwnd, *e, wParam, lParam);
    case EM_REPLACESEL: return ReplaceSel(hwnd, *e, BOOL(wParam), text);
    case EM_GETMODIFY: return e->modified;
    case EM_SETMODIFY: e->modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return e->buffer.LineCount();
    case EM_LINEINDEX: return LineIndex(*e, wParam);
    case EM_LINELENGTH: return LineLength(*e, wParam);
    case EM_GETLINE: return GetLine(*e, wParam, reinterpret_cast<WCHAR*>(lParam));
    case EM_LINEFROMCHAR: return LineFromChar(*e, wParam);
    case EM_LIMITTEXT: return LimitText(*e, wParam);
    case EM_GETLIMITTEXT: return e->limit;
    case EM_GETFIRSTVISIBLELINE: return e->multiline ? e->firstLine : 0;
    case EM_SCROLL: return Scroll(hwnd, *e, int(wParam), 0, true);
    case EM_LINESCROLL: return LineScroll(hwnd, *e, wParam, lParam);
    case EM_SCROLLCARET: ScrollToCaret(hwnd, *e); return TRUE;
    case EM_GETRECT: *reinterpret_cast<RECT*>(lParam) = TextArea(hwnd); return 0;
    case EM_POSFROMCHAR: return PosFromChar(hwnd, *e, wParam);
    case EM_CHARFROMPOS: return CharFromPos(hwnd, *e, lParam);
    case EM_SETREADONLY: return SetReadOnly(hwnd, wParam);
    case EM_CANUNDO: return e->canUndo;
    case EM_UNDO:
    case WM_UNDO: return Undo(hwnd, *e);
    case EM_EMPTYUNDOBUFFER: EmptyUndo(*e); return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void RegisterEdit()
{
    Edits().Purge();
    RegisterControlClass(WC_EDIT, EditProc, CS_GLOBALCLASS | CS_DBLCLKS, IDC_IBEAM);
}

}  // namespace qev::user
