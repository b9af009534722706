// What the program's dialog templates share: the Pocket PC dialog frame,
// the property page frame, and controls written once as rows carrying both languages' texts, from
// which each language's control records are made.
#pragma once

#include <array>
#include <cstddef>

#include <windows.h>

// A full-screen Pocket PC dialog with the OK button in its caption, 134 x
// 152 dialog units in Tahoma 9.
constexpr DWORD DialogStyle = WS_POPUP | WS_CAPTION | DS_SETFONT;
constexpr DWORD DialogExStyle = WS_EX_CAPTIONOKBTN;
constexpr short DialogWidth = 134;
constexpr short DialogHeight = 152;
constexpr WORD DialogFontPoints = 9;
inline constexpr WCHAR DialogFontFace[] = u"Tahoma";

// A property page: a child window with caption and system menu, used as a
// control inside its sheet, 134 x 136 dialog units in Tahoma 9; its
// caption is the tab's label.
constexpr DWORD PageStyle = WS_CHILD | WS_CAPTION | WS_SYSMENU | DS_CONTROL | DS_SETFONT;
constexpr short PageWidth = 134;
constexpr short PageHeight = 136;

constexpr DWORD LabelStyle = WS_VISIBLE | SS_LEFT;
// A text that wraps within its box; "&" in it is no mnemonic.
constexpr DWORD TextStyle = WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
constexpr DWORD IconStyle = WS_VISIBLE | SS_ICON;
// Automatic radio buttons: the first of a group, and the others.
constexpr DWORD FirstRadioStyle = WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON;
constexpr DWORD RadioStyle = WS_VISIBLE | BS_AUTORADIOBUTTON;

// The id of controls nobody looks up.
constexpr WORD NoControlId = 0xFFFF;

// One control with its English and Japanese text.
struct ControlRow {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    const WCHAR* windowClass;
    const WCHAR* english;
    const WCHAR* japanese;
};

// The control records of one language.
template <size_t N>
constexpr std::array<DLGITEMTEMPLATEW, N> ControlItems(const ControlRow (&rows)[N], bool japanese)
{
    std::array<DLGITEMTEMPLATEW, N> items{};
    for (size_t i = 0; i < N; ++i) {
        const ControlRow& r = rows[i];
        items[i] = {r.style, 0, r.x, r.y, r.cx, r.cy, r.id, r.windowClass, japanese ? r.japanese : r.english};
    }
    return items;
}

// The Pocket PC dialog with the title and the controls.
template <size_t N>
constexpr DLGTEMPLATEW PocketPcDialog(const WCHAR* title, const std::array<DLGITEMTEMPLATEW, N>& items)
{
    return {DialogStyle, DialogExStyle, WORD(N), 0, 0, DialogWidth, DialogHeight, title, DialogFontPoints,
            DialogFontFace, items.data()};
}

// A property page with the tab's label and count controls (none: a page
// that draws itself).
constexpr DLGTEMPLATEW PropertyPage(const WCHAR* tab, const DLGITEMTEMPLATEW* items, size_t count)
{
    return {PageStyle, 0, WORD(count), 0, 0, PageWidth, PageHeight, tab, DialogFontPoints, DialogFontFace, items};
}
