// The rebar's band records: REBARBANDINFOW's fields into a band and back,
// by fMask and as far as the record's cbSize reaches (the least record
// ends before cyChild, as the first rebars had it).
#include <algorithm>
#include <cstddef>

#include "controls/rebar.h"

namespace qev::controls {

namespace {

// The band record's fields as far as its size reaches.
constexpr UINT kLeastInfoSize = offsetof(REBARBANDINFOW, cyChild);
// True when the caller's record reaches at least to byte offset end. Callers pass the offset of
// the field after the last one they want, so a record that stops partway through a field counts as
// lacking it.
bool Covers(const REBARBANDINFOW* info, size_t end)
{
    return info->cbSize >= end;
}

}  // namespace

// The size check comes before any write, so a refused record leaves the band untouched and the
// callers skip their layout. Past that check the result is true even if a masked field lay beyond
// cbSize and was passed over.
bool ApplyBandInfo(HWND hwnd, Band& band, const REBARBANDINFOW* info)
{
    if (!info || info->cbSize < kLeastInfoSize)
        return false;
    UINT mask = info->fMask;
    if (mask & RBBIM_STYLE)
        band.style = info->fStyle;
    if (mask & RBBIM_COLORS) {
        band.fore = info->clrFore;
        band.back = info->clrBack;
    }
    // The mask bit with a null lpText clears the text.
    if (mask & RBBIM_TEXT)
        band.text = info->lpText ? std::u16string(info->lpText) : std::u16string();
    if (mask & RBBIM_IMAGE)
        band.image = info->iImage;
    if (mask & RBBIM_CHILD) {
        // Setting the same child again must not hide it, so only a replaced or removed child is
        // hidden, and only if its window still exists.
        if (band.child && band.child != info->hwndChild && IsWindow(band.child))
            ShowWindow(band.child, SW_HIDE);
        band.child = info->hwndChild;
        // PlaceChild positions the child in the bar's client coordinates, which holds only for a
        // child of the bar.
        if (band.child && GetParent(band.child) != hwnd)
            SetParent(band.child, hwnd);
    }
    if (mask & RBBIM_CHILDSIZE) {
        band.cxMinChild = info->cxMinChild;
        band.cyMinChild = info->cyMinChild;
        // These three are taken together or not at all; a shorter record sets the two minimums and
        // keeps the band's earlier values here.
        if (Covers(info, offsetof(REBARBANDINFOW, cxIdeal))) {
            band.cyChild = info->cyChild;
            band.cyMaxChild = info->cyMaxChild;
            band.cyIntegral = info->cyIntegral;
        }
    }
    if (mask & RBBIM_SIZE)
        band.cx = info->cx;
    if (mask & RBBIM_BACKGROUND)
        band.background = info->hbmBack;
    if (mask & RBBIM_ID)
        band.id = info->wID;
    if ((mask & RBBIM_IDEALSIZE) && Covers(info, offsetof(REBARBANDINFOW, lParam)))
        band.cxIdeal = info->cxIdeal;
    if ((mask & RBBIM_LPARAM) && Covers(info, offsetof(REBARBANDINFOW, cxHeader)))
        band.lParam = info->lParam;
    // From here on HeaderWidth returns cxHeader instead of measuring gripper and text, and nothing
    // sets headerSet back.
    if ((mask & RBBIM_HEADERSIZE) && Covers(info, sizeof(REBARBANDINFOW))) {
        band.cxHeader = info->cxHeader;
        band.headerSet = true;
    }
    return true;
}

bool ReadBandInfo(const Band& band, REBARBANDINFOW* info)
{
    if (!info || info->cbSize < kLeastInfoSize)
        return false;
    UINT mask = info->fMask;
    if (mask & RBBIM_STYLE)
        info->fStyle = band.style;
    if (mask & RBBIM_COLORS) {
        info->clrFore = band.fore;
        info->clrBack = band.back;
    }
    // cch counts the terminator: with cch 4 the text "Tools" comes back as "Too" and a null. Zero
    // is kept out because cch - 1 would wrap round.
    if ((mask & RBBIM_TEXT) && info->lpText && info->cch > 0) {
        size_t n = std::min<size_t>(band.text.size(), info->cch - 1);
        std::copy_n(band.text.c_str(), n, info->lpText);
        info->lpText[n] = 0;
    }
    if (mask & RBBIM_IMAGE)
        info->iImage = band.image;
    if (mask & RBBIM_CHILD)
        info->hwndChild = band.child;
    if (mask & RBBIM_CHILDSIZE) {
        info->cxMinChild = band.cxMinChild;
        info->cyMinChild = band.cyMinChild;
        if (Covers(info, offsetof(REBARBANDINFOW, cxIdeal))) {
            info->cyChild = band.cyChild;
            info->cyMaxChild = band.cyMaxChild;
            info->cyIntegral = band.cyIntegral;
        }
    }
    if (mask & RBBIM_SIZE)
        info->cx = band.cx;
    if (mask & RBBIM_BACKGROUND)
        info->hbmBack = band.background;
    if (mask & RBBIM_ID)
        info->wID = band.id;
    if ((mask & RBBIM_IDEALSIZE) && Covers(info, offsetof(REBARBANDINFOW, lParam)))
        info->cxIdeal = band.cxIdeal;
    if ((mask & RBBIM_LPARAM) && Covers(info, offsetof(REBARBANDINFOW, cxHeader)))
        info->lParam = band.lParam;
    // This is the width the program set, 0 if none, not the measured one in band.header.
    if ((mask & RBBIM_HEADERSIZE) && Covers(info, sizeof(REBARBANDINFOW)))
        info->cxHeader = band.cxHeader;
    return true;
}

}  // namespace qev::controls
