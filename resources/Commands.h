// The main window's command identifiers: menu items, accelerators, toolbar
// buttons and the panes' popup menus all send these.
#pragma once

#include <windows.h>

constexpr WORD IDM_FILE_IMPORT = 40101;
constexpr WORD IDM_FILE_EXPORT = 40102;
constexpr WORD IDM_FILE_EXIT = 40103;
constexpr WORD IDM_EDIT_MODIFY = 40201;
constexpr WORD IDM_EDIT_DELETE = 40202;
constexpr WORD IDM_EDIT_RENAME = 40203;
constexpr WORD IDM_EDIT_CUT = 40204;
constexpr WORD IDM_EDIT_COPY = 40205;
constexpr WORD IDM_EDIT_PASTE = 40206;
constexpr WORD IDM_EDIT_SELECTALL = 40207;
constexpr WORD IDM_EDIT_FIND = 40208;      // the toolbar's Find button and Ctrl+F: the Find dialog
constexpr WORD IDM_EDIT_FINDNEXT = 40209;  // F3: the next match of the last search
constexpr WORD IDM_NEW_KEY = 40301;
constexpr WORD IDM_NEW_STRING = 40302;
constexpr WORD IDM_NEW_DWORD = 40303;
constexpr WORD IDM_NEW_BINARY = 40304;
constexpr WORD IDM_NEW_MULTISTRING = 40305;
constexpr WORD IDM_VIEW_VERTICAL = 40401;
constexpr WORD IDM_VIEW_OPTIONS = 40402;
constexpr WORD IDM_VIEW_REFRESH = 40403;
constexpr WORD IDM_HELP_ABOUT = 40901;
