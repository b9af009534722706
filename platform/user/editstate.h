// What an "Edit" control keeps, and the view side of it (geometry,
// scrolling, painting) that its message handlers call. Internal to
// platform/user.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

#include "user/editbuffer.h"

namespace qev::user {

struct Edit {
    explicit Edit(bool multiline) : buffer(multiline), multiline(multiline) {}

    EditBuffer buffer;
    bool multiline;
    int anchor = 0;          // where the selection began
    int caret = 0;           // the selection's moving end, where the caret is
    HFONT font = nullptr;    // WM_SETFONT; the system font when none
    bool modified = false;   // EM_GETMODIFY
    int limit = 0;           // most characters the text may hold
    int firstLine = 0;       // first line shown
    int xOffset = 0;         // pixels the text is scrolled to the left
    int lineHeight = 0;      // of the font, 0 until measured
    int widest = -1;         // pixels of the widest line, -1 until measured
    int wantedX = -1;        // x the caret keeps while moving up and down, -1 for none
    // The width of the start of one line, last measured: appending to a
    // long line measures only what was added.
    int measuredLine = -1;   // -1 when nothing is kept
    int measuredColumn = 0;
    int measuredWidth = 0;
    bool focused = false;
    bool selecting = false;  // the stylus is down, extending the selection
    // The one change EM_UNDO takes back: the text and selection before it.
    // Undoing swaps them with the present ones, so a second undo redoes.
    bool canUndo = false;
    std::u16string undoText;
    int undoAnchor = 0;
    int undoCaret = 0;
    int typedEnd = -1;       // where the last typed character went; typing on there joins its undo step
};

// How a change of the text enters the undo buffer.
enum class UndoStep {
    Record,      // the text before it can be brought back
    JoinTyping,  // a typed character: joins the typing just before it
    Forget,      // cannot be undone, nor can anything before it
};

// Changing the text the way the user does: the selection replaced within
// the length limit (false when nothing changed), EN_UPDATE and EN_CHANGE
// sent.
void SetSelection(HWND hwnd, Edit& e, int anchor, int caret);
bool ReplaceSelection(HWND hwnd, Edit& e, std::u16string_view text, UndoStep undo = UndoStep::Record);
std::u16string_view Filtered(HWND hwnd, std::u16string& text);  // ES_UPPERCASE, ES_LOWERCASE
bool ReadOnly(HWND hwnd);
void NotifyChanged(HWND hwnd);

// The clipboard and the undo buffer: WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR,
// WM_UNDO and the keys that send them.
LRESULT Cut(HWND hwnd, Edit& e);
LRESULT Copy(HWND hwnd, const Edit& e);
LRESULT Paste(HWND hwnd, Edit& e);
LRESULT Clear(HWND hwnd, Edit& e);
LRESULT Undo(HWND hwnd, Edit& e);
void RecordUndo(Edit& e, UndoStep step);
void EmptyUndo(Edit& e);
// Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+Z, Ctrl+A, Shift+Delete, Shift+Insert and
// Ctrl+Insert; true when the key was one of them.
bool EditingKey(HWND hwnd, Edit& e, WPARAM key, bool shift, bool ctrl);

int SelStart(const Edit& e);
int SelEnd(const Edit& e);

// Geometry in client coordinates.
RECT TextArea(HWND hwnd);
int LineHeight(HWND hwnd, Edit& e);
int VisibleLines(HWND hwnd, Edit& e);
POINT PointOfChar(HWND hwnd, Edit& e, int pos);
int CharFromPoint(HWND hwnd, Edit& e, POINT pt);

// The width of the first `column` characters of a line, from what was
// measured last when it still holds.
int PrefixWidth(HWND hwnd, Edit& e, int line, int column);

// Keeps the widest line up to date after a change of the text at start
// that inserted characters and removed some (removed) or none.
void TextChanged(HWND hwnd, Edit& e, int start, int inserted, bool removed);

// Scrolls so the caret can be seen; sets the scroll bars from the text
// (painting does, so a run of changes sets them once).
void ScrollToCaret(HWND hwnd, Edit& e);
void SetFirstLine(HWND hwnd, Edit& e, int line);
void SetXOffset(HWND hwnd, Edit& e, int x);
void UpdateScrollBars(HWND hwnd, Edit& e);
int WidestLine(HWND hwnd, Edit& e);

void PaintEdit(HWND hwnd, Edit& e);

// The answers to the messages on lines, characters and scrolling.
LRESULT LineIndex(const Edit& e, WPARAM line);
LRESULT LineLength(const Edit& e, WPARAM pos);
LRESULT GetLine(const Edit& e, WPARAM line, WCHAR* buffer);
LRESULT LineFromChar(const Edit& e, WPARAM pos);
LRESULT Scroll(HWND hwnd, Edit& e, int code, int thumb, bool vertical);
LRESULT LineScroll(HWND hwnd, Edit& e, WPARAM columns, LPARAM lines);
LRESULT PosFromChar(HWND hwnd, Edit& e, WPARAM pos);
LRESULT CharFromPos(HWND hwnd, Edit& e, LPARAM lParam);

}  // namespace qev::user
