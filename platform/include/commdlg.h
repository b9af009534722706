// The common file-name dialogs: GetOpenFileNameW and GetSaveFileNameW show
// the Pocket PC file dialog, a full-screen window below the navigation bar
// that lists the files of one folder matching the chosen filter, and hand
// the chosen file back as a full device path.
#pragma once

#include <windef.h>

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// The record a program fills to ask for a file name. lStructSize is
// sizeof(OPENFILENAMEW), or 76, the record's size on the device.
struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;       // pairs of description and pattern ("*.reg;*.txt"), each ended, the list by an empty text
    LPWSTR lpstrCustomFilter;  // not used by the device's dialog
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;        // in: the filter shown first (1-based, 0 for the first); out: the one chosen
    LPWSTR lpstrFile;          // in: the name the Name box starts with; out: the chosen full path
    DWORD nMaxFile;            // characters in lpstrFile, the terminating zero included
    LPWSTR lpstrFileTitle;     // out: the chosen file's name without its folder, or nullptr
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;   // the folder shown first; nullptr: the device's "My Documents"
    LPCWSTR lpstrTitle;        // the dialog's title; nullptr: "Open" or "Save As"
    DWORD Flags;               // OFN_ flags
    WORD nFileOffset;          // out: where the name starts in lpstrFile
    WORD nFileExtension;       // out: where the extension starts (after the dot), the end without one, 0 after a trailing dot
    LPCWSTR lpstrDefExt;       // the extension (without the dot) a typed name without one gets
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;    // the device's dialog calls no hook
    LPCWSTR lpTemplateName;    // the device's dialog takes no template
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;
typedef OPENFILENAMEW OPENFILENAME;
typedef LPOPENFILENAMEW LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_PROJECT 0x00400000
#define OFN_SHOW_ALL 0x01000000

// TRUE with the chosen file in lpstrFile; FALSE when the user cancelled or
// closed the dialog (CommDlgExtendedError 0) or the call failed (its code).
BOOL GetOpenFileNameW(LPOPENFILENAMEW lpofn);
BOOL GetSaveFileNameW(LPOPENFILENAMEW lpofn);
#define GetOpenFileName GetOpenFileNameW
#define GetSaveFileName GetSaveFileNameW

// Why the last common dialog call failed; 0 when it did not, or when the
// user cancelled.
DWORD CommDlgExtendedError();

#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define CDERR_REGISTERMSGFAIL 0x000C

#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
// The chosen path did not fit lpstrFile: its first character holds the
// size needed, in characters with the terminating zero.
#define FNERR_BUFFERTOOSMALL 0x3003
