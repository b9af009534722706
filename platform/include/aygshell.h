// The Pocket PC shell: dialog initialisation, the menu bar at the bottom
// of the screen, the shell's extra controls and tap-and-hold recognition.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <sipapi.h>

// ---------------------------------------------------------------------------
// Dialogs.

struct SHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
};
typedef SHINITDLGINFO* PSHINITDLGINFO;

#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001          // an OK button in the navigation bar, sending IDOK
#define SHIDIF_SIZEDLG 0x0002             // sized to the screen above the input panel
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004   // sized to the whole screen below the navigation bar
#define SHIDIF_SIPDOWN 0x0008             // the input panel lowered
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010 // the whole screen below the navigation bar, no room for a menu bar
#define SHIDIF_EMPTYMENU 0x0020           // an empty menu bar

BOOL SHInitDialog(PSHINITDLGINFO pshidi);

// ---------------------------------------------------------------------------
// The menu bar.

struct SHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;     // the menu bar resource (SHCMBF_HMENU: a menu resource)
    HINSTANCE hInstRes;  // the module holding the resources
    int nBmpId;          // bitmap resource of the button images, 0 for none
    int cBmpImages;      // images side by side in that bitmap
    HWND hwndMB;         // out: the menu bar window
};
typedef SHMENUBARINFO* PSHMENUBARINFO;

#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

BOOL SHCreateMenuBar(SHMENUBARINFO* pmbi);

// The menu bar a window owns, nullptr when it has none.
HWND SHFindMenuBar(HWND hwnd);

#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)
#define SHCMBM_GETMENU (WM_USER + 402)

// A menu bar resource (RT_RCDATA, named by nToolBarId): the menu whose
// popups its text buttons open, and the buttons it declares itself.
struct SHMENUBARBUTTON {
    int iBitmap;      // image index, or I_IMAGENONE for a text button
    int idCommand;
    BYTE fsState;     // TBSTATE_*
    BYTE fsStyle;     // TBSTYLE_*
    UINT idString;    // string-table entry of the button's text, 0 for none
    int iSubMenu;     // the popup of menuId it opens, -1 for none
};
struct SHMENUBARRESOURCE {
    WORD menuId;      // 0: no menu
    WORD count;       // entries in buttons
    const SHMENUBARBUTTON* buttons;
};

#define I_IMAGENONE (-2)

// ---------------------------------------------------------------------------
// Extra controls and the input-panel preference.

// Registers the shell's extra control classes ("SIPPREF").
BOOL SHInitExtraControls();

#define WC_SIPPREF u"SIPPREF"

enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
BOOL SHSipPreference(HWND hwnd, SIPSTATE st);

// ---------------------------------------------------------------------------
// Tap and hold.

struct SHRGINFO {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;  // client coordinates of hwndClient
    DWORD dwFlags;
};
typedef SHRGINFO* PSHRGINFO;

#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010

#define GN_CONTEXTMENU 1000

struct NMRGINFO {
    NMHDR hdr;
    POINT ptAction;  // screen coordinates
    DWORD dwItemSpec;
};
typedef NMRGINFO* PNMRGINFO;

// Follows the stylus from a press at ptDown: GN_CONTEXTMENU when it is
// held still for the tap-and-hold time, 0 when it is lifted or moved first.
DWORD SHRecognizeGesture(SHRGINFO* shrg);
