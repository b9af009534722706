// The software input panel: a keyboard on the screen above the menu bar
// that types into the control with the focus.
#pragma once

#include <windows.h>

struct SIPINFO {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;  // the screen left above the panel and below the navigation bar
    RECT rcSipRect;         // the panel's rectangle on the screen
    DWORD dwImDataSize;
    void* pvImData;
};
typedef SIPINFO* PSIPINFO;

#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

#define SIP_STATUS_UNAVAILABLE 0
#define SIP_STATUS_AVAILABLE 1

BOOL SipGetInfo(SIPINFO* pSipInfo);
BOOL SipShowIM(DWORD dwFlag);
DWORD SipStatus();
