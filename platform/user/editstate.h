// What an "Edit" control keeps, and the view side of it (geometry,
// scrolling, painting) that its message handlers call. Internal to
// platform/controls.
#pragma once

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
};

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
