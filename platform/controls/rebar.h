// The rebar's state as its two files share it: its bands and the rows of
// the last layout. Internal to the platform's controls.
#pragma once

#include <string>
#include <vector>

#include <commctrl.h>

namespace qev::controls {

// The colour a band has until RBBIM_COLORS gives it one.
constexpr COLORREF kDefaultColour = 0xFF000000;

struct Band {
    UINT style = 0;                  // RBBS_ flags
    COLORREF fore = kDefaultColour;  // RBBIM_COLORS, kept for RB_GETBANDINFOW
    COLORREF back = kDefaultColour;
    std::u16string text;             // shown in the header
    int image = -1;                  // RBBIM_IMAGE, kept
    HWND child = nullptr;
    UINT cxMinChild = 0, cyMinChild = 0;
    UINT cx = 0;                     // the band's length, header included
    HBITMAP background = nullptr;    // RBBIM_BACKGROUND, kept
    UINT id = 0;
    UINT cyChild = 0, cyMaxChild = 0, cyIntegral = 0, cxIdeal = 0;
    LPARAM lParam = 0;
    UINT cxHeader = 0;
    bool headerSet = false;          // cxHeader came with RBBIM_HEADERSIZE
    RECT rect{};                     // from the last layout, client coordinates
    int header = 0;                  // width before the child, from the last layout
    int row = -1;                    // from the last layout; -1 when hidden
};

struct Rebar {
    std::vector<Band> bands;
    std::vector<int> rowHeights;  // from the last layout
    int height = 0;               // bar height of the last layout, for RBN_HEIGHTCHANGE
    bool placing = false;         // resizing itself: a nested WM_SIZE only lays out
    HFONT font = nullptr;         // WM_SETFONT; the system font when none
};

// Takes the fields the record's mask names into the band (a new child
// becomes the rebar's child; an old one is hidden); false for a record
// too small.
bool ApplyBandInfo(HWND hwnd, Band& band, const REBARBANDINFOW* info);
// Gives the fields the record's mask names; false for a record too small.
bool ReadBandInfo(const Band& band, REBARBANDINFOW* info);

}  // namespace qev::controls
