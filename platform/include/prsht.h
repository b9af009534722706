// Property sheets: a window of tabbed pages, each page a child dialog made
// from a template, run modally by PropertySheetW. The records are the
// documented fields in their documented order with pointer-sized members.
#pragma once

#include <windows.h>
#include <commctrl.h>

#define MAXPROPPAGES 100

// ---------------------------------------------------------------------------
// Pages.

struct PROPSHEETPAGEW;
typedef UINT(CALLBACK* LPFNPSPCALLBACKW)(HWND hwnd, UINT uMsg, PROPSHEETPAGEW* ppsp);

struct PROPSHEETPAGEW {
    DWORD dwSize;        // sizeof(PROPSHEETPAGEW), or more with the program's own data after the record
    DWORD dwFlags;       // PSP_*
    HINSTANCE hInstance; // the module holding the template, title and icon
    union {
        LPCWSTR pszTemplate;       // a template name or MAKEINTRESOURCEW(id)
        LPCDLGTEMPLATEW pResource; // PSP_DLGINDIRECT: a template in memory
    };
    union {
        HICON hIcon;     // PSP_USEHICON
        LPCWSTR pszIcon; // PSP_USEICONID
    };
    LPCWSTR pszTitle;             // PSP_USETITLE: the tab's label, or MAKEINTRESOURCEW(string id)
    DLGPROC pfnDlgProc;           // the page's dialog procedure
    LPARAM lParam;                // the program's value, read back from the record WM_INITDIALOG points to
    LPFNPSPCALLBACKW pfnCallback; // PSP_USECALLBACK
    UINT* pcRefParent;            // PSP_USEREFPARENT: counts the live pages
};
typedef PROPSHEETPAGEW* LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;
typedef PROPSHEETPAGEW PROPSHEETPAGE;
typedef LPPROPSHEETPAGEW LPPROPSHEETPAGE;
typedef LPCPROPSHEETPAGEW LPCPROPSHEETPAGE;

#define PROPSHEETPAGE_V1_SIZE sizeof(PROPSHEETPAGEW)

#define PSP_DEFAULT 0x00000000
#define PSP_DLGINDIRECT 0x00000001
#define PSP_USEHICON 0x00000002
#define PSP_USEICONID 0x00000004
#define PSP_USETITLE 0x00000008
#define PSP_RTLREADING 0x00000010
#define PSP_HASHELP 0x00000020
#define PSP_USEREFPARENT 0x00000040
#define PSP_USECALLBACK 0x00000080
#define PSP_PREMATURE 0x00000400  // the page's window is made with the sheet, not when first shown

// The page callback's messages.
#define PSPCB_RELEASE 1  // the page is destroyed; answer ignored
#define PSPCB_CREATE 2   // the page's window is about to be made; 0 refuses it

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW lppsp);
BOOL DestroyPropertySheetPage(HPROPSHEETPAGE hPSPage);
#define CreatePropertySheetPage CreatePropertySheetPageW

// ---------------------------------------------------------------------------
// The sheet.

typedef int(CALLBACK* PFNPROPSHEETCALLBACK)(HWND hwndDlg, UINT uMsg, LPARAM lParam);

struct PROPSHEETHEADERW {
    DWORD dwSize;        // sizeof(PROPSHEETHEADERW)
    DWORD dwFlags;       // PSH_*
    HWND hwndParent;     // the owner, disabled while the sheet runs
    HINSTANCE hInstance; // the module of the icon and of a caption given by id
    union {
        HICON hIcon;     // PSH_USEHICON
        LPCWSTR pszIcon; // PSH_USEICONID
    };
    LPCWSTR pszCaption; // the sheet's title, or MAKEINTRESOURCEW(string id)
    UINT nPages;
    union {
        UINT nStartPage;     // the page shown first
        LPCWSTR pStartPage;  // PSH_USEPSTARTPAGE: the label of that page
    };
    union {
        LPCPROPSHEETPAGEW ppsp;  // PSH_PROPSHEETPAGE: nPages page records
        HPROPSHEETPAGE* phpage;  // else nPages pages made by CreatePropertySheetPageW
    };
    PFNPROPSHEETCALLBACK pfnCallback;  // PSH_USECALLBACK
};
typedef PROPSHEETHEADERW* LPPROPSHEETHEADERW;
typedef const PROPSHEETHEADERW* LPCPROPSHEETHEADERW;
typedef PROPSHEETHEADERW PROPSHEETHEADER;

#define PROPSHEETHEADER_V1_SIZE sizeof(PROPSHEETHEADERW)

#define PSH_DEFAULT 0x00000000
#define PSH_PROPTITLE 0x00000001
#define PSH_USEHICON 0x00000002
#define PSH_USEICONID 0x00000004
#define PSH_PROPSHEETPAGE 0x00000008
#define PSH_WIZARD 0x00000020
#define PSH_USEPSTARTPAGE 0x00000040
#define PSH_NOAPPLYNOW 0x00000080
#define PSH_USECALLBACK 0x00000100
#define PSH_HASHELP 0x00000200
#define PSH_MODELESS 0x00000400
#define PSH_RTLREADING 0x00000800
#define PSH_MAXIMIZE 0x00002000  // Pocket PC: the whole screen below the navigation bar

// The sheet callback's messages. Pocket PC asks for the common controls'
// version the program was written for; from 0x020C on it lays the sheet out
// in its own manner and asks for the title and the link text.
#define PSCB_INITIALIZED 1   // the sheet and its first page are made; lParam: the PROPSHEETHEADERW
#define PSCB_PRECREATE 2     // no window yet; lParam: the sheet's DLGTEMPLATEW, which may be changed
#define PSCB_GETVERSION 3    // no window yet; answer: the common controls' version
#define PSCB_GETTITLE 4      // lParam: a buffer for the title above the pages, up to 256 characters
#define PSCB_GETLINKTEXT 5   // lParam: a buffer for the text under the tabs, up to 256 characters;
                             // "<file:target{label}>" in it shows the label as a link
#define COMCTL32_VERSION 0x020C

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW lppsph);
#define PropertySheet PropertySheetW

// PropertySheetW's answers besides 0 (cancelled) and -1 (failed).
#define ID_PSRESTARTWINDOWS 0x2
#define ID_PSREBOOTSYSTEM (ID_PSRESTARTWINDOWS | 0x1)

// ---------------------------------------------------------------------------
// Notifications to the pages: WM_NOTIFY pointing to a PSHNOTIFY from the
// sheet; a page answers through DWL_MSGRESULT.

struct PSHNOTIFY {
    NMHDR hdr;     // hwndFrom the sheet, idFrom 0, code PSN_*
    LPARAM lParam; // PSN_APPLY: TRUE when OK closes the sheet
};
typedef PSHNOTIFY* LPPSHNOTIFY;

#define PSN_FIRST (0U - 200U)
#define PSN_LAST (0U - 299U)
#define PSN_SETACTIVE (PSN_FIRST - 0)     // 0 accepts, -1 skips the page
#define PSN_KILLACTIVE (PSN_FIRST - 1)    // TRUE keeps the page
#define PSN_APPLY (PSN_FIRST - 2)         // a PSNRET_ code
#define PSN_RESET (PSN_FIRST - 3)
#define PSN_HELP (PSN_FIRST - 5)
#define PSN_WIZBACK (PSN_FIRST - 6)
#define PSN_WIZNEXT (PSN_FIRST - 7)
#define PSN_WIZFINISH (PSN_FIRST - 8)
#define PSN_QUERYCANCEL (PSN_FIRST - 9)   // TRUE keeps the sheet open

#define PSNRET_NOERROR 0
#define PSNRET_INVALID 1                  // the sheet stays, showing the page that answered
#define PSNRET_INVALID_NOCHANGEPAGE 2     // the sheet stays on the page that was showing

// ---------------------------------------------------------------------------
// Messages to the sheet.

#define PSM_SETCURSEL (WM_USER + 101)        // wParam index, lParam page (preferred): TRUE when shown
#define PSM_REMOVEPAGE (WM_USER + 102)       // wParam index, lParam page (preferred)
#define PSM_ADDPAGE (WM_USER + 103)          // lParam page: TRUE when added
#define PSM_CHANGED (WM_USER + 104)          // wParam the page window
#define PSM_RESTARTWINDOWS (WM_USER + 105)
#define PSM_REBOOTSYSTEM (WM_USER + 106)
#define PSM_CANCELTOCLOSE (WM_USER + 107)
#define PSM_QUERYSIBLINGS (WM_USER + 108)    // passed to every made page until one answers non-zero
#define PSM_UNCHANGED (WM_USER + 109)        // wParam the page window
#define PSM_APPLY (WM_USER + 110)            // applies as OK does, without closing: TRUE when all pages agreed
#define PSM_SETTITLEW (WM_USER + 120)        // wParam PSH_PROPTITLE or 0, lParam text or MAKEINTRESOURCEW(id)
#define PSM_SETWIZBUTTONS (WM_USER + 112)
#define PSM_PRESSBUTTON (WM_USER + 113)      // wParam PSBTN_*
#define PSM_SETCURSELID (WM_USER + 114)      // lParam the template id of the page
#define PSM_SETFINISHTEXTW (WM_USER + 121)
#define PSM_GETTABCONTROL (WM_USER + 116)
#define PSM_ISDIALOGMESSAGE (WM_USER + 117)  // lParam MSG*: TRUE when the sheet took it
#define PSM_GETCURRENTPAGEHWND (WM_USER + 118)
#define PSM_SETTITLE PSM_SETTITLEW

#define PSBTN_BACK 0
#define PSBTN_NEXT 1
#define PSBTN_FINISH 2
#define PSBTN_OK 3
#define PSBTN_APPLYNOW 4
#define PSBTN_CANCEL 5
#define PSBTN_HELP 6
#define PSBTN_MAX 6

#define PSWIZB_BACK 0x00000001
#define PSWIZB_NEXT 0x00000002
#define PSWIZB_FINISH 0x00000004
#define PSWIZB_DISABLEDFINISH 0x00000008

#define PropSheet_SetCurSel(hDlg, hpage, index) \
    SendMessageW(hDlg, PSM_SETCURSEL, WPARAM(index), reinterpret_cast<LPARAM>(hpage))
#define PropSheet_Changed(hDlg, hwnd) SendMessageW(hDlg, PSM_CHANGED, reinterpret_cast<WPARAM>(hwnd), 0)
#define PropSheet_UnChanged(hDlg, hwnd) SendMessageW(hDlg, PSM_UNCHANGED, reinterpret_cast<WPARAM>(hwnd), 0)
#define PropSheet_PressButton(hDlg, button) SendMessageW(hDlg, PSM_PRESSBUTTON, WPARAM(button), 0)
#define PropSheet_GetTabControl(hDlg) reinterpret_cast<HWND>(SendMessageW(hDlg, PSM_GETTABCONTROL, 0, 0))
#define PropSheet_GetCurrentPageHwnd(hDlg) reinterpret_cast<HWND>(SendMessageW(hDlg, PSM_GETCURRENTPAGEHWND, 0, 0))
