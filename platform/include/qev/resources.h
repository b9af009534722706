// How a program hands its resources to the device. A Windows CE program's
// resources live in its module; here the program registers a table of
// them for its module instance at start, and FindResourceW, LoadStringW,
// LoadIconW and the other loaders read that table. The one non-Win32
// header the program's resources may include.
#pragma once

#include <cstddef>

#include <windows.h>

// One resource: its type (an RT_ constant or a type name), its name
// (MAKEINTRESOURCEW(id) or a text name, compared without regard to case)
// and its bytes, which must outlive the program's use of them.
//
// Data by type: RT_STRING one string, UTF-16 (a trailing zero is allowed
// and not counted); RT_BITMAP and RT_ICON a PNG image; RT_GROUP_ICON a
// QEV_ICON_GROUP naming RT_ICON images of several sizes; RT_DIALOG a
// DLGTEMPLATEW record of <windlg.h>; RT_RCDATA of a menu bar an
// SHMENUBARRESOURCE record; RT_MENU and RT_ACCELERATOR the documented
// binary forms.
struct QEV_RESOURCE {
    LPCWSTR type;
    LPCWSTR name;
    const void* data;
    DWORD size;
};

// Adds the records to the resources of the module; a record with the type
// and name of one already registered replaces it. The first module that
// registers resources is the program's own: a null module handle names it.
void QevRegisterResources(HINSTANCE instance, const QEV_RESOURCE* table, std::size_t count);

// Forgets every registered resource (for tests that start over).
void QevClearResources();

// A string-table entry from a literal: QEV_STRING(101, u"Qev").
#define QEV_STRING(id, text) \
    QEV_RESOURCE { RT_STRING, MAKEINTRESOURCEW(id), (text), static_cast<DWORD>(sizeof(text)) }

// The documented layout of an icon group: a header and one entry per
// image. Only nId is needed here; the size of each image is read from the
// image itself.
#pragma pack(push, 2)
struct GRPICONDIRENTRY {
    BYTE bWidth;
    BYTE bHeight;
    BYTE bColorCount;
    BYTE bReserved;
    WORD wPlanes;
    WORD wBitCount;
    DWORD dwBytesInRes;
    WORD nId;
};

template <std::size_t N>
struct QEV_ICON_GROUP {
    WORD idReserved;  // 0
    WORD idType;      // 1 for icons
    WORD idCount;     // N
    GRPICONDIRENTRY idEntries[N];
};
#pragma pack(pop)
