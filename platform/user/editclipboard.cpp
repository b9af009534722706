// The edit control's text clipboard and its one-step undo: WM_CUT,
// WM_COPY, WM_PASTE, WM_CLEAR, WM_UNDO / EM_UNDO, and the keys of desktop
// edits that send them.
#include <algorithm>
#include <cstring>

#include "user/editstate.h"

namespace qev::user {

namespace {

bool Password(HWND hwnd)
{
    return (GetWindowLongW(hwnd, GWL_STYLE) & ES_PASSWORD) != 0;
}

// The clipboard's text, up to its terminating zero and within its block.
bool ClipboardText(HWND hwnd, std::u16string* text)
{
    // The order matters: the handle from GetClipboardData is read only while the clipboard is
    // open, so the text is copied out before CloseClipboard.
    if (!OpenClipboard(hwnd))
        return false;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        const auto* chars = static_cast<const WCHAR*>(data);
        const WCHAR* end = chars + LocalSize(data) / sizeof(WCHAR);
        // The search for the zero stops at the block's size, so a block without one gives all its
        // characters and is never read past its end.
        text->assign(chars, std::find(chars, end, u'\0'));
    }
    CloseClipboard();
    return data != nullptr;
}

// What a paste puts in: a single-line edit takes the first line only, and
// a number edit no text that holds anything but digits.
bool PasteText(HWND hwnd, const Edit& e, std::u16string& text)
{
    // The cut comes before the digit check, so "12\r\nab" pasted into a single-line number edit
    // becomes "12" and passes. A multiline one keeps the break and refuses it.
    if (size_t lineEnd = text.find_first_of(u"\r\n"); !e.multiline && lineEnd != std::u16string::npos)
        text.erase(lineEnd);
    if (GetWindowLongW(hwnd, GWL_STYLE) & ES_NUMBER)
        return std::all_of(text.begin(), text.end(), [](WCHAR c) { return c >= u'0' && c <= u'9'; });
    return true;
}

}  // namespace

LRESULT Copy(HWND hwnd, const Edit& e)
{
    int start = SelStart(e), end = SelEnd(e);
    if (start == end || Password(hwnd))
        return 0;
    size_t count = size_t(end - start);
    // One extra character holds the terminating zero: 3 selected characters take 4 WCHARs.
    // LMEM_FIXED makes the handle the address itself, so it needs no lock. The block is filled
    // before the clipboard is emptied, so a failed allocation leaves the old contents there.
    HANDLE block = LocalAlloc(LMEM_FIXED, (count + 1) * sizeof(WCHAR));
    if (!block)
        return 0;
    auto* chars = static_cast<WCHAR*>(block);
    std::copy_n(e.buffer.Text().begin() + start, count, chars);
    chars[count] = 0;
    if (!OpenClipboard(hwnd)) {
        LocalFree(block);
        return 0;
    }
    EmptyClipboard();
    // Once SetClipboardData succeeds the system owns the block and it must not be freed here;
    // after a failure it is still ours.
    if (!SetClipboardData(CF_UNICODETEXT, block))
        LocalFree(block);
    CloseClipboard();
    return 0;
}

LRESULT Cut(HWND hwnd, Edit& e)
{
    // Password is asked here as well as in Copy: Copy would merely return, and the selection would
    // then be deleted without having been copied.
    if (ReadOnly(hwnd) || Password(hwnd))
        return 0;
    Copy(hwnd, e);
    ReplaceSelection(hwnd, e, u"");
    return 0;
}

LRESULT Paste(HWND hwnd, Edit& e)
{
    std::u16string text;
    if (ReadOnly(hwnd) || !ClipboardText(hwnd, &text))
        return 0;
    if (!PasteText(hwnd, e, text)) {
        MessageBeep(MB_OK);
        return 0;
    }
    ReplaceSelection(hwnd, e, Filtered(hwnd, text));
    return 0;
}

LRESULT Clear(HWND hwnd, Edit& e)
{
    if (!ReadOnly(hwnd))
        ReplaceSelection(hwnd, e, u"");
    return 0;
}

// Keeps the whole text and the selection as they are now, so it has to run before the buffer
// changes.
void RecordUndo(Edit& e, UndoStep step)
{
    if (step == UndoStep::Forget) {
        EmptyUndo(e);
        return;
    }
    // A typed character joins when nothing is selected and the caret is still where typing
    // stopped. With typedEnd 6, a character typed at 6 adds to the step, while one typed after
    // moving to 2 records a new one.
    bool joins = step == UndoStep::JoinTyping && e.canUndo && e.typedEnd >= 0 && e.anchor == e.caret &&
                 e.caret == e.typedEnd;
    if (joins)
        return;
    e.canUndo = true;
    e.undoText = e.buffer.Text();
    e.undoAnchor = e.anchor;
    e.undoCaret = e.caret;
}

void EmptyUndo(Edit& e)
{
    e.canUndo = false;
    e.undoText.clear();
    e.undoText.shrink_to_fit();
    e.typedEnd = -1;
}

// Swaps the present text and selection with the kept ones and leaves canUndo set. After "ab"
// became "abc", one call gives "ab" and the next "abc" again.
LRESULT Undo(HWND hwnd, Edit& e)
{
    if (!e.canUndo || ReadOnly(hwnd))
        return FALSE;
    std::u16string now = e.buffer.Text();
    e.buffer.SetText(e.undoText);
    e.undoText = std::move(now);
    std::swap(e.anchor, e.undoAnchor);
    std::swap(e.caret, e.undoCaret);
    // canUndo stays true, so without this a character typed at the old place would join the undone
    // step.
    e.typedEnd = -1;
    // These measurements belong to the text just replaced. They must go before ScrollToCaret,
    // which measures the caret's line through PrefixWidth.
    e.widest = -1;
    e.measuredLine = -1;
    e.wantedX = -1;
    e.modified = true;
    InvalidateRect(hwnd, nullptr, FALSE);
    ScrollToCaret(hwnd, e);
    NotifyChanged(hwnd);
    return TRUE;
}

bool EditingKey(HWND hwnd, Edit& e, WPARAM key, bool shift, bool ctrl)
{
    UINT message = 0;
    if (ctrl && !shift) {
        switch (key) {
        case 'C':
        case VK_INSERT: message = WM_COPY; break;
        case 'X': message = WM_CUT; break;
        case 'V': message = WM_PASTE; break;
        case 'Z': message = WM_UNDO; break;
        // No message stands for selecting everything, so this one is done directly.
        case 'A': SetSelection(hwnd, e, 0, e.buffer.Length()); return true;
        }
    } else if (shift && !ctrl) {
        switch (key) {
        case VK_DELETE: message = WM_CUT; break;
        case VK_INSERT: message = WM_PASTE; break;
        }
    }
    if (!message)
        return false;
    // Sent, not called, so that a program that subclasses the edit sees them.
    SendMessageW(hwnd, message, 0, 0);
    // True even if the handler did nothing, such as a paste into a read-only edit.
    return true;
}

}  // namespace qev::user
