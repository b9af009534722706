// The edit-control chores of the editors that show data as lines of text:
// appending at the end of the text, reading one line, and the message that
// refuses data too large for the editor's buffer.
#pragma once

#include <string>

#include <windows.h>

// Appends the text at the end of the edit's text.
void AppendEditText(HWND edit, const WCHAR* text);

// The number of lines of the edit (1 for an empty text).
int EditLineCount(HWND edit);
// The character index at which the line starts.
int EditLineStart(HWND edit, int line);
// The text of the line, without its line break.
std::u16string EditLine(HWND edit, int line);

// Tells the user that the text makes more than capacity bytes of data
// and gives the data edit the focus again; the dialog stays open.
void RefuseTooLong(HWND dialog, DWORD capacity);
