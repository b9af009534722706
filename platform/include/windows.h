// The device platform's Win32 API, as a Windows CE program includes it.
#pragma once

#include <windef.h>
#include <winerror.h>
#include <wcecrt.h>
#include <winbase.h>
#include <winnls.h>
#include <winreg.h>
#include <winuser.h>
#include <windlg.h>
#include <wingdi.h>
#include <commdlg.h>
